#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Paragraph" window.
class TForm_Paragraph : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_Paragraph(QWidget *parent = nullptr);
};

extern TForm_Paragraph *Form_Paragraph;

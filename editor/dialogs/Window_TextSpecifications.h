#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Font" window.
class TForm_TextSpecifications : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_TextSpecifications(QWidget *parent = nullptr);
};

extern TForm_TextSpecifications *Form_TextSpecifications;

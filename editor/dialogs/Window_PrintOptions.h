#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Print options" window.
class TForm_PrintOptions : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_PrintOptions(QWidget *parent = nullptr);
};

extern TForm_PrintOptions *Form_PrintOptions;

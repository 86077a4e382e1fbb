#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Additional functions" window.
class TForm_Shortcuts : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_Shortcuts(QWidget *parent = nullptr);
};

extern TForm_Shortcuts *Form_Shortcuts;

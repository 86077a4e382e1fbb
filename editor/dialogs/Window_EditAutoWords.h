#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Edit auto words" window.
class TForm_EditAutoWords : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_EditAutoWords(QWidget *parent = nullptr);
};

extern TForm_EditAutoWords *Form_EditAutoWords;

// Shows the auto-word picker at the caret.
void ShowAutoWordPicker();

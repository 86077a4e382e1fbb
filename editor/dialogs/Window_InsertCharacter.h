#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Insert character" window.
class TForm_InsertCharacter : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_InsertCharacter(QWidget *parent = nullptr);
};

extern TForm_InsertCharacter *Form_InsertCharacter;

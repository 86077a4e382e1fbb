#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Editor width" window.
class TForm_EditorWidth : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_EditorWidth(QWidget *parent = nullptr);
};

extern TForm_EditorWidth *Form_EditorWidth;

#pragma once

#include "editor/dialogs/EditorDialog.h"

// The "Go to line" window.
class TForm_GoToLine : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_GoToLine(QWidget *parent = nullptr);
};

extern TForm_GoToLine *Form_GoToLine;

// Marks the caret's line.
void MarkCurrentLine();

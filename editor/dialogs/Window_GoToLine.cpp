#include "editor/dialogs/Window_GoToLine.h"

TForm_GoToLine *Form_GoToLine = nullptr;

TForm_GoToLine::TForm_GoToLine(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_GoToLine"), QStringLiteral("Go to line"), parent)
{ }

// Line marks arrive with Go to line.
void MarkCurrentLine() { }

#include "editor/dialogs/Window_EditorWidth.h"

TForm_EditorWidth *Form_EditorWidth = nullptr;

TForm_EditorWidth::TForm_EditorWidth(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_EditorWidth"), QStringLiteral("Editor width"), parent)
{
}

#include "editor/dialogs/Window_InsertCharacter.h"

TForm_InsertCharacter *Form_InsertCharacter = nullptr;

TForm_InsertCharacter::TForm_InsertCharacter(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_InsertCharacter"), QStringLiteral("Insert character"), parent)
{
}

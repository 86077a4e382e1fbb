#include "editor/dialogs/Window_TextSpecifications.h"

TForm_TextSpecifications *Form_TextSpecifications = nullptr;

TForm_TextSpecifications::TForm_TextSpecifications(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_TextSpecifications"), QStringLiteral("Font"), parent)
{
}

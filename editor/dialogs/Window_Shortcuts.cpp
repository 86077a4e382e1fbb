#include "editor/dialogs/Window_Shortcuts.h"

TForm_Shortcuts *Form_Shortcuts = nullptr;

TForm_Shortcuts::TForm_Shortcuts(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_Shortcuts"), QStringLiteral("Additional functions"), parent)
{
}

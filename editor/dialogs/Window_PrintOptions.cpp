#include "editor/dialogs/Window_PrintOptions.h"

TForm_PrintOptions *Form_PrintOptions = nullptr;

TForm_PrintOptions::TForm_PrintOptions(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_PrintOptions"), QStringLiteral("Print options"), parent)
{
}

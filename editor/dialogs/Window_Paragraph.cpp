#include "editor/dialogs/Window_Paragraph.h"

TForm_Paragraph *Form_Paragraph = nullptr;

TForm_Paragraph::TForm_Paragraph(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_Paragraph"), QStringLiteral("Paragraph"), parent)
{
}

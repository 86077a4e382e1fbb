#include "editor/dialogs/Window_MyFiles.h"

TForm_MyFiles *Form_MyFiles = nullptr;

TForm_MyFiles::TForm_MyFiles(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_MyFiles"), QStringLiteral("My files"), parent)
{
}

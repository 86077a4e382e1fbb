#include "editor/dialogs/Window_RecentFiles.h"

TForm_RecentFiles *Form_RecentFiles = nullptr;

TForm_RecentFiles::TForm_RecentFiles(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_RecentFiles"), QStringLiteral("Recent files"), parent)
{
}

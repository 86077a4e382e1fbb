#include "editor/dialogs/Window_MyFiles.h"

TForm_MyFiles *Form_MyFiles = nullptr;

TForm_MyFiles::TForm_MyFiles(QWidget *parent)
    : FileSlotDialog(QStringLiteral("Form_MyFiles"), QStringLiteral("My files"),
        QStringLiteral("My file "), parent)
{
    Form_MyFiles = this;
    FormCreate();
}

void TForm_MyFiles::FormCreate()
{
    LoadMyFiles();
}

void LoadMyFiles()
{
    if (Form_MyFiles)
        Form_MyFiles->loadSlots();
}

void SaveMyFiles()
{
    if (Form_MyFiles)
        Form_MyFiles->saveSlots();
}

void RefreshMyFilesNames()
{
    if (Form_MyFiles)
        Form_MyFiles->refreshNames();
}

void OpenMyFilesEntry(const QString &path, bool)
{
    OpenFileSlotEntry(Form_MyFiles, path);
}

#include "editor/dialogs/Window_RecentFiles.h"

#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"

TForm_RecentFiles *Form_RecentFiles = nullptr;

TForm_RecentFiles::TForm_RecentFiles(QWidget *parent)
    : FileSlotDialog(QStringLiteral("Form_RecentFiles"), QStringLiteral("Recent files"),
        QStringLiteral("Recent file "), parent)
{
    Form_RecentFiles = this;
    FormCreate();
}

void TForm_RecentFiles::FormCreate()
{
    LoadRecentFiles();
}

void LoadRecentFiles()
{
    if (Form_RecentFiles)
        Form_RecentFiles->loadSlots();
}

void SaveRecentFiles()
{
    if (Form_RecentFiles)
        Form_RecentFiles->saveSlots();
}

void RefreshRecentFilesNames()
{
    if (Form_RecentFiles)
        Form_RecentFiles->refreshNames();
}

void OpenRecentFilesEntry(const QString &path, bool)
{
    OpenFileSlotEntry(Form_RecentFiles, path);
}

void AddToRecentFiles()
{
    if (!Form_RecentFiles)
        return;
    Form_RecentFiles->setSlotPaths(
        FileSlotList::AddToTop(Form_RecentFiles->slotPaths(), DocumentFileName));
    SaveRecentFiles();
    RefreshRecentFilesNames();
}

/*
 * Shows the recent-files list and provides the free routines the rest of the editor uses to load,
 * save, refresh, open and extend it. The window is a FileSlotDialog whose slots hold file paths,
 * newest first, and the global Form_RecentFiles points at it. Most of the routines reach the
 * window through RequirePart on that global, so the window has to be built before they run. Adding
 * a name moves it to the top through FileSlotList::AddToTop, then saves the list and refreshes the
 * captions.
 */
#include "editor/dialogs/Window_RecentFiles.h"

#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"
#include "editor/core/QuestionsAndNotices.h"
#include "platform/core/SilentAbort.h"
#include "platform/keyboard/MenuEntry.h"

#include <QMenu>
#include <QPushButton>

TForm_RecentFiles *Form_RecentFiles = nullptr;

TForm_RecentFiles::TForm_RecentFiles(QWidget *parent)
    : FileSlotDialog(QStringLiteral("Form_RecentFiles"), QStringLiteral("Recent files"),
        QStringLiteral("Recent file "), QKeySequence(Qt::Key_F8), parent)
{
    // This is set before FormCreate runs, because LoadRecentFiles reaches the window only through
    // this global.
    Form_RecentFiles = this;
    Button1->move(112, 178);
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Clear &list"), 216);
    PopupMenu1->removeAction(FileInfo_Ctrl_I);
    FileInfoCtrlI1 = AddMenuEntry(PopupMenu1, FileInfo_Ctrl_I, QStringLiteral("FileInfoCtrlI1"));
    connect(
        Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
    FormCreate();
}

void TForm_RecentFiles::FormCreate()
{
    LoadRecentFiles();
}

void TForm_RecentFiles::UpdateButtons()
{
    // OK is enabled only while the selected row holds a path.
    Button1->setEnabled(currentRowUsed());
}

void TForm_RecentFiles::Button2Click()
{
    // If the user declines, Abort ends the command and the list stays as it was.
    if (!ConfirmDeleteAllRecentFiles())
        Abort();
    // Each of the SlotCount slots gets an empty string, so the list keeps its length. The
    // captions, the file and the buttons then follow in that order.
    setSlotPaths(QStringList(FileSlotList::SlotCount, QString()));
    refreshNames();
    saveSlots();
    UpdateButtons();
}

void TForm_RecentFiles::OpenEntry(const QString &path, bool fromMenu)
{
    OpenRecentFilesEntry(path, fromMenu);
}

void LoadRecentFiles()
{
    RequirePart(Form_RecentFiles, "Form_RecentFiles")->loadSlots();
}

void SaveRecentFiles()
{
    RequirePart(Form_RecentFiles, "Form_RecentFiles")->saveSlots();
}

void RefreshRecentFilesNames()
{
    RequirePart(Form_RecentFiles, "Form_RecentFiles")->refreshNames();
}

void OpenRecentFilesEntry(const QString &path, bool fromMenu)
{
    OpenFileSlotEntry(Form_RecentFiles, path, fromMenu);
}

void AddToRecentFiles()
{
    AddToRecentFiles(DocumentFileName);
}

void AddToRecentFiles(const QString &FileName)
{
    TForm_RecentFiles *form = RequirePart(Form_RecentFiles, "Form_RecentFiles");
    // An unnamed document leaves the list and the file untouched.
    if (FileName.isEmpty())
        return;
    form->setSlotPaths(FileSlotList::AddToTop(form->slotPaths(), FileName));
    SaveRecentFiles();
    RefreshRecentFilesNames();
}

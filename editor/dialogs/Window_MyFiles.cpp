/*
 * Builds the "My files" window on the shared file-slot dialog, adding Add, Delete, Add current
 * file and Move up/down to its buttons and popup menu, and routes the module-level load, save,
 * refresh and open functions to the one window held in Form_MyFiles. Every command runs inside
 * RunCommand, and Abort() in a handler cuts that command short before the slot is changed. Each
 * handler that changes a slot's path then calls UpdateButtons, and a move also saves the slots.
 */
#include "editor/dialogs/Window_MyFiles.h"

#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/QuestionsAndNotices.h"
#include "platform/core/SilentAbort.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

TForm_MyFiles *Form_MyFiles = nullptr;

TForm_MyFiles::TForm_MyFiles(QWidget *parent)
    : FileSlotDialog(QStringLiteral("Form_MyFiles"), QStringLiteral("My files"),
        QStringLiteral("My file "), QKeySequence(Qt::Key_F7), parent)
{
    // The global is set before FormCreate below, because LoadMyFiles reaches the window only
    // through Form_MyFiles.
    Form_MyFiles = this;
    Button3 = makeButton("Button3", QStringLiteral("D&elete"), 112);
    Button2 = makeButton("Button2", QStringLiteral("&Add..."), 216);
    Button1->setDefault(true);
    AddCurrent = makeAction(
        "AddCurrent", QStringLiteral("&Add current file"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Action_Up
        = makeAction("Action_Up", QStringLiteral("Move &up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    Action_Down = makeAction(
        "Action_Down", QStringLiteral("Move &Down"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(AddCurrent);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Action_Up);
    PopupMenu1->addAction(Action_Down);
    OpenDialog1.Title = QStringLiteral("Add File");
    connect(
        Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
    connect(
        Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });
    connect(AddCurrent, &QAction::triggered, this,
        [this] { RunCommand([this] { AddCurrentExecute(); }); });
    connect(Action_Up, &QAction::triggered, this,
        [this] { RunCommand([this] { Action_UpExecute(); }); });
    connect(Action_Down, &QAction::triggered, this,
        [this] { RunCommand([this] { Action_DownExecute(); }); });
    FormCreate();
}

void TForm_MyFiles::FormCreate()
{
    LoadMyFiles();
}

void TForm_MyFiles::FormShow()
{
    FileSlotDialog::FormShow();
    OpenDialog1.Filter = FileFilter;
}

void TForm_MyFiles::UpdateButtons()
{
    const FileSlotList::MyFilesButtons state = FileSlotList::MyFilesButtonsFor(currentRowUsed());
    Button1->setEnabled(state.openEnabled);
    Button1->setDefault(state.openDefault);
    Button3->setEnabled(state.deleteEnabled);
    Button2->setDefault(state.addDefault);
}

void TForm_MyFiles::putInSlot(const std::function<QString()> &path)
{
    bool put = true;
    // A slot that already holds a path needs a Yes to be overwritten; No aborts the command, and
    // any other answer leaves the slot as it is but still refreshes the buttons.
    if (!currentPath().isEmpty()) {
        const int answer = ShowMessageDialog(TextConfirmation, TextOverwriteSelectedFile,
            mtConfirmation, mbYes | mbNo, {TextYes, TextNo});
        if (answer == mrNo)
            Abort();
        put = answer == mrYes;
    }
    if (put)
        setCurrentPath(path());
    UpdateButtons();
}

void TForm_MyFiles::Button2Click()
{
    putInSlot([this] {
        // Cancelling the file dialog aborts, so the slot keeps its path.
        if (!OpenDialog1.Execute(this))
            Abort();
        return OpenDialog1.FileName;
    });
}

void TForm_MyFiles::AddCurrentExecute()
{
    // The current document's file name goes through the same overwrite question as a picked file.
    putInSlot([] { return DocumentFileName; });
}

void TForm_MyFiles::Button3Click()
{
    if (currentPath().isEmpty())
        return;
    // Declining the confirmation aborts, so the path stays in the slot.
    if (!ConfirmDeleteSelectedFile())
        Abort();
    setCurrentPath(QString());
    UpdateButtons();
}

void TForm_MyFiles::move(int step)
{
    const int row = ListBox2->currentRow();
    const std::optional<QStringList> moved = FileSlotList::Moved(slotPaths(), row, step);
    // Moved gives no list when the step cannot be taken, and then nothing changes.
    if (!moved)
        return;
    setSlotPaths(*moved);
    refreshNames();
    {
        // Signals are blocked while the selection follows the moved entry, so the list's
        // row-change handling does not run for this move.
        const QSignalBlocker quiet(ListBox2);
        ListBox2->setCurrentRow(row + step);
    }
    // CurrentSlot counts from 1 while rows count from 0: moving row 0 down gives row 1 and slot 2.
    CurrentSlot = row + step + 1;
    saveSlots();
    UpdateButtons();
}

void TForm_MyFiles::Action_UpExecute()
{
    move(-1);
}

void TForm_MyFiles::Action_DownExecute()
{
    move(1);
}

void TForm_MyFiles::OpenEntry(const QString &path, bool fromMenu)
{
    OpenMyFilesEntry(path, fromMenu);
}

void LoadMyFiles()
{
    // The three module functions reach the window through RequirePart with its name rather than by
    // using the global directly.
    RequirePart(Form_MyFiles, "Form_MyFiles")->loadSlots();
}

void SaveMyFiles()
{
    RequirePart(Form_MyFiles, "Form_MyFiles")->saveSlots();
}

void RefreshMyFilesNames()
{
    RequirePart(Form_MyFiles, "Form_MyFiles")->refreshNames();
}

void OpenMyFilesEntry(const QString &path, bool fromMenu)
{
    OpenFileSlotEntry(Form_MyFiles, path, fromMenu);
}

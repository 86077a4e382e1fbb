/*
 * Keeps a list of file slots in two lists. The hidden ListBox1 holds each slot's full path, and
 * the visible ListBox2 holds a name for each path, built by FileSlotList::NameOf. FormShow loads
 * the paths for prefix_, builds the names and selects slot 1. Clicks and row changes in ListBox2
 * set CurrentSlot, which is 1-based, so row r is slot r+1, and then call the subclass's
 * UpdateButtons. setCurrentPath writes one slot, rebuilds the names and saves at once, and opening
 * a file goes through the subclass's OpenEntry or the shared OpenFileSlotEntry.
 */
#include "editor/dialogs/FileSlotDialog.h"

#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/core/Tools_File.h"
#include "platform/core/SilentAbort.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {
// Copies each row's text in row order; an empty list gives an empty QStringList.
QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Replaces every row and restores the selected index only if the new list still reaches it. With
// row 2 selected, a new list of two rows leaves the selection unrestored.
void setRows(QListWidget *list, const QStringList &rows)
{
    // Read before clear(), which drops the selection.
    const int selected = list->currentRow();
    list->clear();
    list->addItems(rows);
    if (selected >= 0 && selected < list->count())
        list->setCurrentRow(selected);
}
} // namespace

FileSlotDialog::FileSlotDialog(const QString &name, const QString &caption, const QString &prefix,
    const QKeySequence &closeKey, QWidget *parent)
    : EditorDialog(name, caption, parent)
    , prefix_(prefix)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(322, 209);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // ListBox1 is never shown; it only stores the paths behind slotPaths() and setSlotPaths().
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setGeometry(8, 8, 305, 161);
    // A custom policy lets PopupMenu1Popup set the menu entry's state before the menu appears.
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    Button1 = makeButton("Button1", QStringLiteral("Ope&n"), 8);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    FileInfo_Ctrl_I = makeAction(
        "FileInfo_Ctrl_I", QStringLiteral("&Show full path"), QKeySequence(Qt::CTRL | Qt::Key_I));
    PopupMenu1->addAction(FileInfo_Ctrl_I);
    // Close_Key has no caption and sits in no menu; it only adds the subclass's close key to the
    // window.
    Close_Key = makeAction("Close_Key", QString(), closeKey);
    Close_Esc = makeAction("Close_Esc", QString(), QKeySequence(Qt::Key_Escape));

    connect(ListBox2, &QListWidget::itemClicked, this,
        [this] { RunCommand([this] { ListBox2Click(); }); });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this](int row) {
        // Keyboard moves change the row without a click. A row of -1, sent while no row is
        // current, is skipped, so CurrentSlot keeps its slot.
        if (row >= 0)
            RunCommand([this] { ListBox2Click(); });
    });
    connect(ListBox2, &QListWidget::itemDoubleClicked, this,
        [this] { RunCommand([this] { ListBox2DblClick(); }); });
    connect(ListBox2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Runs before popup(), so the path entry is enabled or disabled for the slot that is
        // current at this moment.
        RunCommand([this] { PopupMenu1Popup(); });
        PopupMenu1->popup(ListBox2->viewport()->mapToGlobal(at));
    });
    connect(Button1, &QPushButton::clicked, this,
        [this] { RunCommand([this] { OpenEntry(QString(), false); }); });
    connect(FileInfo_Ctrl_I, &QAction::triggered, this,
        [this] { RunCommand([this] { FileInfo_Ctrl_IExecute(); }); });
    connect(Close_Key, &QAction::triggered, this, &QWidget::close);
    connect(Close_Esc, &QAction::triggered, this, &QWidget::close);
}

QPushButton *FileSlotDialog::makeButton(const char *name, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // All buttons share one bottom row at y 178 with the same size; only the left edge differs.
    button->setGeometry(left, 178, 97, 25);
    return button;
}

QAction *FileSlotDialog::makeAction(
    const char *name, const QString &caption, const QKeySequence &key)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    // With WindowShortcut the key works anywhere inside this dialog, even though the action is in
    // no menu.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

QStringList FileSlotDialog::slotPaths() const
{
    return rowsOf(ListBox1);
}

void FileSlotDialog::setSlotPaths(const QStringList &paths)
{
    setRows(ListBox1, paths);
}

void FileSlotDialog::loadSlots()
{
    // Only ListBox1 changes here; callers follow with refreshNames to rebuild the shown names.
    setSlotPaths(FileSlotList::Load(prefix_));
}

void FileSlotDialog::saveSlots() const
{
    // A failed write stays silent; the list stays as the user left it.
    FileSlotList::Save(prefix_, slotPaths());
}

void FileSlotDialog::refreshNames()
{
    QStringList names;
    for (const QString &path : slotPaths())
        names << FileSlotList::NameOf(path);
    // Blocking signals keeps the rebuild from firing currentRowChanged and running ListBox2Click
    // for a passing row.
    const QSignalBlocker quiet(ListBox2);
    setRows(ListBox2, names);
    // Every row, a free slot's too, is as high as the twelve fit the list.
    const int height = std::max(ListBox2->fontMetrics().height(),
        ListBox2->contentsRect().height() / FileSlotList::SlotCount);
    // For example, a contents height of 156 and a SlotCount of 12 give 13 pixels a row. A font
    // height of 15 wins over that and gives 15.
    const QSize row(0, height);
    for (int i = 0; i < ListBox2->count(); ++i)
        ListBox2->item(i)->setSizeHint(row);
}

QString FileSlotDialog::currentPath() const
{
    // Slot 1 is row 0. A slot outside the list gives an empty path.
    const int row = CurrentSlot - 1;
    return row >= 0 && row < ListBox1->count() ? ListBox1->item(row)->text() : QString();
}

bool FileSlotDialog::currentRowUsed() const
{
    const int row = CurrentSlot - 1;
    // Checks the shown name, not the stored path.
    return row >= 0 && row < ListBox2->count() && !ListBox2->item(row)->text().isEmpty();
}

void FileSlotDialog::setCurrentPath(const QString &path)
{
    QStringList paths = slotPaths();
    const int row = CurrentSlot - 1;
    // An out-of-range slot changes nothing and saves nothing.
    if (row < 0 || row >= paths.size())
        return;
    paths[row] = path;
    setSlotPaths(paths);
    refreshNames();
    // Saved on every change, so the settings never wait for the window to close.
    saveSlots();
}

void FileSlotDialog::ListBox2Click()
{
    // With no current row, CurrentSlot keeps its last slot, but the buttons are still updated.
    if (ListBox2->currentRow() >= 0)
        CurrentSlot = ListBox2->currentRow() + 1;
    UpdateButtons();
}

void FileSlotDialog::ListBox2DblClick()
{
    // A double click on a free slot does nothing.
    if (!currentPath().isEmpty())
        OpenEntry(QString(), false);
}

void FileSlotDialog::PopupMenu1Popup()
{
    FileInfo_Ctrl_I->setEnabled(!currentPath().isEmpty());
}

void FileSlotDialog::FileInfo_Ctrl_IExecute()
{
    ShowNotice(currentPath());
}

void FileSlotDialog::FormShow()
{
    // Order matters: the paths must be loaded before the names are built from them. Slot 1 is then
    // selected with signals blocked, so UpdateButtons runs only once, at the end.
    loadSlots();
    refreshNames();
    ListBox2->setFocus();
    ListBox1->setCurrentRow(0);
    CurrentSlot = 1;
    {
        const QSignalBlocker quiet(ListBox2);
        ListBox2->setCurrentRow(0);
    }
    UpdateButtons();
}

void OpenFileSlotEntry(FileSlotDialog *form, const QString &path, bool fromMenu)
{
    // The save question comes before the existence check, so it is asked even when the file turns
    // out to be missing.
    AskSaveChanges();
    // The name goes to the load by value: a declined or failed load leaves
    // the document's name as it was.
    const QString file = fromMenu || !form ? path : form->currentPath();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ReportFileMissing();
        return;
    }
    // The form closes only once the file is known to exist. A missing entry leaves the list open
    // for another choice.
    if (form)
        form->close();
    LoadDocument(file);
}

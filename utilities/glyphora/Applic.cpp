/*
 * Builds Glyphora's fixed-size window: a read-only three-column grid of kTableRows rows, a hidden
 * line edit that carries text to the clipboard, Ctrl+C, Info and Esc commands, and a context menu.
 * FormShow fills the grid from the character table the first time the window is made visible. A
 * failed load quits the application with code 1 before the window appears. Changes of the current
 * cell update SelectedCol and SelectedRow, which Action1Execute reads to copy one cell's text.
 */
#include "utilities/glyphora/Applic.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "utilities/frame/AboutBox.h"
#include "utilities/frame/UtilityMessages.h"
#include "utilities/glyphora/CharacterTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableWidget>

namespace {
// The client area is fixed at 240 by 365. The grid sits one pixel in from the left and is 238 by
// 364.
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 365;
// Three 72-pixel columns take 216 of the grid's 238 pixels, leaving room beside them for the
// vertical scroll bar, which is always shown.
constexpr int kColumnWidth = 72;
constexpr int kRowHeight = 18;

} // namespace

TApp_Glyphora::TApp_Glyphora(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("App_Glyphora"));
    setWindowTitle(QStringLiteral("Glyphora"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kClientWidth, kClientHeight);

    StringGrid1 = new QTableWidget(kTableRows, kTableColumns, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(1, 0, 238, 364);
    QFont gridFont(QStringLiteral("Courier New"));
    gridFont.setPixelSize(13);
    StringGrid1->setFont(gridFont);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    // Lowering the floor to one pixel keeps the 18-pixel rows and 72-pixel columns below from
    // being raised to a larger minimum section size.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every cell gets an item up front, so FormShow and Action1Execute call item() without a null
    // check. The items can be selected but never edited.
    for (int row = 0; row < kTableRows; ++row) {
        for (int col = 0; col < kTableColumns; ++col) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            StringGrid1->setItem(row, col, item);
        }
    }
    // Cell (0,0) starts as current, matching the initial SelectedCol and SelectedRow of 0. The
    // signal is not connected yet, so this does not call StringGrid1SelectCell.
    StringGrid1->setCurrentCell(0, 0);
    // The signal gives the row before the column. The lambda swaps them into
    // StringGrid1SelectCell's column-first order and drops the previous cell.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
        [this](int row, int col, int, int) { StringGrid1SelectCell(col, row); });

    // Edit1 is never shown. It only carries a cell's text to the clipboard.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setVisible(false);

    auto *actionList = new QObject(this);
    actionList->setObjectName(QStringLiteral("ActionList1"));
    Action1 = AddWindowCommand(
        this, actionList, "Action1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Action_Info = AddWindowCommand(
        this, actionList, "Action_Info", QStringLiteral("&Info..."), QKeySequence());
    Action_Close = AddCloseOnEscape(this);
    connect(
        Action1, &QAction::triggered, this, [this] { RunCommand([this] { Action1Execute(); }); });
    connect(Action_Info, &QAction::triggered, this,
        [this] { RunCommand([this] { Action_InfoExecute(); }); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Action1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Action_Info);
    // A table reports context-menu positions relative to its viewport, so the point is mapped from
    // the viewport to the screen.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
    });

    // Centres the window on the primary screen's available area. Without a primary screen, the
    // window keeps the position the system gives it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TApp_Glyphora::setVisible(bool visible)
{
    // The table is read before the window first appears; without it the
    // program ends and the window is never shown.
    if (visible && !shown_) {
        shown_ = true;
        if (!FormShow()) {
            // setVisible is first reached through show() before QApplication::exec() starts. An
            // immediate exit() would come before any event loop runs and do nothing, so the exit
            // is queued for when the loop starts.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(1); },
                Qt::QueuedConnection);
            return;
        }
    }
    QWidget::setVisible(visible);
}

bool TApp_Glyphora::FormShow()
{
    QList<TableRow> rows;
    QString reason;
    const TableStatus status = ReadCharacterTable(ProgramFile(TableFileName()), rows, reason);
    // Both failure kinds show a warning and return false, leaving the grid untouched.
    if (status != TableStatus::Loaded) {
        UtilityMessageBox(this, QMessageBox::Warning, QStringLiteral("Glyphora"),
            status == TableStatus::Missing ? TableMissingMessage()
                                           : TableUnreadableMessage(reason));
        return false;
    }
    // Rows the file did not reach are set to empty text. For example, a table of 200 lines leaves
    // rows 200 to 223 blank.
    for (int row = 0; row < kTableRows; ++row) {
        for (int col = 0; col < kTableColumns; ++col)
            StringGrid1->item(row, col)->setText(
                row < rows.size() ? rows.at(row).at(col) : QString());
    }
    return true;
}

void TApp_Glyphora::StringGrid1SelectCell(int col, int row)
{
    // Qt reports -1 when there is no current cell. That case is ignored, so the last valid cell is
    // kept.
    if (col < 0 || row < 0)
        return;
    SelectedCol = col;
    SelectedRow = row;
}

void TApp_Glyphora::Action1Execute()
{
    // Selecting all and calling copy() puts the text on the clipboard as plain text. A cell with
    // empty text has nothing to select, so the clipboard stays as it was.
    Edit1->clear();
    Edit1->setText(StringGrid1->item(SelectedRow, SelectedCol)->text());
    Edit1->selectAll();
    Edit1->copy();
}

void TApp_Glyphora::Action_InfoExecute()
{
    ShowAboutBox(this, QStringLiteral("Glyphora"));
}

/*
 * Tests for the Glyphora window: its fixed layout and widget names, filling the grid from a table
 * file, the message and false result when the table is missing, and copying a grid cell to the
 * clipboard. Message boxes are caught through the utility message answerer instead of being shown.
 * Each test writes its own table into a temporary program folder.
 */
#include "tests/support/TempProgramFolder.h"
#include "utilities/frame/UtilityMessages.h"
#include "utilities/glyphora/Applic.h"
#include "utilities/glyphora/CharacterTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Collects the message boxes the window would show.
class MessageLog
{
public:
    // Records each message as its title and text joined by a bar, and answers Ok so that no box
    // waits for a user.
    MessageLog()
    {
        SetUtilityMessageAnswerer([this](QMessageBox::Icon, const QString &title,
                                      const QString &text, QMessageBox::StandardButtons) {
            messages << title + QLatin1Char('|') + text;
            return QMessageBox::Ok;
        });
    }
    // Removing the answerer keeps later tests from calling a lambda that captures this destroyed
    // log.
    ~MessageLog() { SetUtilityMessageAnswerer(nullptr); }
    QStringList messages;
};

// Twelve lines, one per code from 40 to 51. For n = 0 the line reads "&#40;..cA text 0", and for n
// = 10 the grid's character cell becomes "cK ".
QByteArray smallTable()
{
    QByteArray table;
    for (int n = 0; n < 12; ++n)
        table += "&#" + QByteArray::number(40 + n) + ";..c" + QByteArray(1, char('A' + n))
            + " text " + QByteArray::number(n) + "\n";
    return table;
}
} // namespace

TEST(GlyphoraWindow, LayoutAndNames)
{
    TApp_Glyphora window;
    EXPECT_EQ(window.objectName(), QStringLiteral("App_Glyphora"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Glyphora"));
    EXPECT_EQ(window.size(), QSize(240, 365));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    QTableWidget *grid = window.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    ASSERT_EQ(grid, window.StringGrid1);
    EXPECT_EQ(grid->geometry(), QRect(1, 0, 238, 364));
    EXPECT_EQ(grid->rowCount(), kTableRows);
    EXPECT_EQ(grid->columnCount(), kTableColumns);
    EXPECT_EQ(grid->columnWidth(2), 72);
    EXPECT_EQ(grid->rowHeight(223), 18);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(window.Edit1->isVisibleTo(&window));
    EXPECT_EQ(window.Action1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(window.Action_Close->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_NE(window.findChild<QObject *>(QStringLiteral("ActionList1")), nullptr);

    MessageLog log;
    window.Action_Info->trigger();
    ASSERT_EQ(log.messages.size(), 1);
    // The title comes before the bar, and the message text breaks its lines with a carriage
    // return.
    EXPECT_TRUE(log.messages[0].startsWith(QStringLiteral("Information|Glyphora 1.01\r")));
}

TEST(GlyphoraWindow, FillsTheGridAndKeepsItsRows)
{
    TempProgramFolder folder;
    folder.write(TableFileName(), smallTable());
    TApp_Glyphora window;
    ASSERT_TRUE(window.FormShow());
    QTableWidget *grid = window.StringGrid1;
    EXPECT_EQ(grid->rowCount(), kTableRows);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("&#40;"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("cA "));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("text 0"));
    EXPECT_EQ(grid->item(11, 2)->text(), QStringLiteral("text 11"));
    // The grid keeps all kTableRows rows, and the rows past the twelve that were read have empty
    // cells.
    EXPECT_TRUE(grid->item(12, 0)->text().isEmpty());
    EXPECT_TRUE(grid->item(223, 2)->text().isEmpty());
}

TEST(GlyphoraWindow, MissingTableEndsTheProgramWithItsMessage)
{
    TempProgramFolder folder;
    MessageLog log;
    TApp_Glyphora window;
    // With no table written, FormShow returns false after showing exactly one message that names
    // the file.
    EXPECT_FALSE(window.FormShow());
    EXPECT_EQ(log.messages,
        QStringList {QStringLiteral("Glyphora|The file 'Glyphora character table.txt' is "
                                    "missing.\rThe program will be closed.")});
}

TEST(GlyphoraWindow, CopiesTheTopLeftCellBeforeAnySelection)
{
    TempProgramFolder folder;
    folder.write(TableFileName(), smallTable());
    TApp_Glyphora window;
    ASSERT_TRUE(window.FormShow());
    // The clipboard is set first, so the check proves that the action itself wrote the top-left
    // cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    window.Action1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#40;"));
}

TEST(GlyphoraWindow, CtrlCCopiesExactlyTheSelectedCell)
{
    TempProgramFolder folder;
    folder.write(TableFileName(), smallTable());
    TApp_Glyphora window;
    window.show();
    // The window must be active for the key presses sent below to reach it.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.StringGrid1->setFocus();

    // Making a cell current updates SelectedCol and SelectedRow. Ctrl+C then copies row 10, column
    // 2, which holds "text 10".
    window.StringGrid1->setCurrentCell(10, 2);
    EXPECT_EQ(window.SelectedCol, 2);
    EXPECT_EQ(window.SelectedRow, 10);
    QTest::keyClick(window.StringGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("text 10"));

    // Moving with the keyboard selects too.
    QTest::keyClick(window.StringGrid1, Qt::Key_Left);
    // Left moves from column 2 to column 1 of row 10, whose character cell is "cK ".
    QTest::keyClick(window.StringGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window.SelectedCol, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cK "));
}

/*
 * Tests helpers of the main window: centring a form on it, locking the edit menus, swapping the
 * status bar for a progress bar, enabling actions by the selection, and keeping the
 * control-character strip above the status bar. The fixture builds the editor's parts, and the
 * tests reach the built widgets and actions through App.
 */
#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The main window's parts and the built-in texts.
class ToolsOtherTest : public ::testing::Test
{
protected:
    EditorParts parts;
};

TEST_F(ToolsOtherTest, CentringIsPlainArithmeticAndNotClamped)
{
    // The form's top-left is the main window's corner plus half the size difference: 100 + (640 -
    // 200) / 2 = 320 and 50 + (480 - 100) / 2 = 240. A form larger than the main window gets a
    // negative offset, and nothing is clamped.
    const struct
    {
        QRect main;
        QSize form;
        QPoint expected;
    } cases[] = {
        {QRect(100, 50, 640, 480), QSize(200, 100), QPoint(320, 240)},
        {QRect(0, 0, 641, 481), QSize(201, 101), QPoint(220, 190)},
        {QRect(10, 10, 300, 200), QSize(500, 400), QPoint(-90, -90)}, // larger than the main
        {QRect(-700, -20, 640, 480), QSize(100, 100), QPoint(-430, 170)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CenteredOnMainWindow(c.main, c.form), c.expected);

    QWidget &main = parts.window();
    // A main window partly off screen and a bigger form must still give a negative x, computed
    // from both frame geometries.
    main.setGeometry(-300, -200, 400, 300);
    QWidget form;
    form.resize(600, 500);
    CenterOnMainWindow(&form);
    EXPECT_EQ(form.pos(), CenteredOnMainWindow(main.frameGeometry(), form.frameGeometry().size()));
    EXPECT_LT(form.x(), 0);
}

TEST(CenteredContents, TheWindowsFrameIsCentredAndItsContentsPlacedInIt)
{
    const QRect main(320, 272, 640, 480);
    // The framed size is centred on the main window's middle with each half truncated, and the
    // contents then sit inside the frame's left and top borders. In the third case the frame is
    // 434 by 189, so x = 640 - 217 + 4 = 427 and y = 512 - 94 + 22 = 440.
    const struct
    {
        const char *name;
        QSize contents;
        QMargins frame;
        QPoint at;
    } cases[] = {
        {"no frame", {322, 209}, {}, {479, 408}},
        {"caption and thin borders", {322, 209}, {1, 20, 1, 1}, {479, 417}},
        {"wider borders", {426, 163}, {4, 22, 4, 4}, {427, 440}},
        {"halves truncated", {265, 233}, {1, 20, 1, 1}, {508, 405}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CenteredContents(main, c.contents, c.frame), c.at) << c.name;
}

TEST_F(ToolsOtherTest, EditMenusLockWithoutTouchingTheOthers)
{
    const MenuId menus[] = {MenuId::File1, MenuId::Edit1, MenuId::Insert1, MenuId::Format1,
        MenuId::Search1, MenuId::Tools1, MenuId::View1, MenuId::Help1};
    const QAction *inner = App.action(ActionId::EditCut1);

    // Locking disables the Edit, Insert, Format, Search and Tools menus but not File, View or
    // Help, and leaves the actions inside them enabled.
    SetEditMenusLocked(true);
    for (const MenuId id : menus) {
        const bool locked = id != MenuId::File1 && id != MenuId::View1 && id != MenuId::Help1;
        EXPECT_EQ(App.menuItem(id)->isEnabled(), !locked) << static_cast<int>(id);
    }
    EXPECT_TRUE(inner->isEnabled());
    SetEditMenusLocked(false);
    for (const MenuId id : menus)
        EXPECT_TRUE(App.menuItem(id)->isEnabled()) << static_cast<int>(id);
}

TEST_F(ToolsOtherTest, ProgressBarTakesThePlaceOfTheStatusBar)
{
    const StatusBar *status = parts.bar();
    const StatusBar *progress = App.StatusBar3;
    ASSERT_TRUE(progress->isHidden());

    // While shown, the progress bar hides the status bar and carries the text in its first panel;
    // hiding it brings the status bar back and clears that text.
    ShowProgressBar(true, QStringLiteral("Printing..."), Qt::AlignBottom);
    EXPECT_TRUE(status->isHidden());
    EXPECT_FALSE(progress->isHidden());
    EXPECT_EQ(progress->panelText(0), QStringLiteral("Printing..."));

    ShowProgressBar(false, QString());
    EXPECT_FALSE(status->isHidden());
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(progress->panelText(0), QString());
}

TEST_F(ToolsOtherTest, SelectionActionsFollowTheSelection)
{
    RichEdit &edit = *parts.edit();
    edit.setText(QStringLiteral("Some text"));
    const QAction *find = App.action(ActionId::Action_Search_FindSelection);
    const QAction *changeCase = App.action(ActionId::Action_Edit_ChangeCase);
    const QAction *removeFormat = App.action(ActionId::Action_Format_RemoveFormat);
    const QAction *print = App.action(ActionId::Action_File_Print);

    // The lengths go from none to one and back, so both enabling and disabling are checked.
    for (const int length : {0, 1, 0}) {
        edit.setSelection(2, length);
        UpdateSelectionActions();
        for (const QAction *a : {find, changeCase, removeFormat})
            EXPECT_EQ(a->isEnabled(), length > 0);
        EXPECT_EQ(print->text(),
            length > 0 ? QStringLiteral("Print &selection...") : QStringLiteral("&Print..."));
    }
}

TEST_F(ToolsOtherTest, ControlCharactersStayDirectlyAboveTheStatusBar)
{
    QVBoxLayout *column = parts.column();
    QWidget *editor = column->itemAt(0)->widget();
    StatusBar *status = parts.bar();
    QWidget *panel = App.Panel2;
    // Putting the strip below the status bar first gives the function a wrong order to repair.
    column->removeWidget(panel);
    column->insertWidget(column->indexOf(status) + 1, panel); // below the status bar
    ASSERT_EQ(column->indexOf(panel), 2);

    KeepControlCharsAboveStatusBar();
    EXPECT_EQ(column->indexOf(panel), 1);
    EXPECT_EQ(column->indexOf(status), 2);
    KeepControlCharsAboveStatusBar(); // already in place: nothing changes
    EXPECT_EQ(column->indexOf(panel), 1);
    EXPECT_EQ(column->indexOf(editor), 0);
}

} // namespace

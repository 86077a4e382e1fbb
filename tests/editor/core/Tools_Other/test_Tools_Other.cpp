#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/UiTexts.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ToolsOtherTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadDefaultTexts(); }
    void TearDown() override { App = MainWindowParts(); }
};

TEST_F(ToolsOtherTest, CentringIsPlainArithmeticAndNotClamped)
{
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

    QWidget main;
    main.setGeometry(-300, -200, 400, 300);
    App.window = &main;
    QWidget form;
    form.resize(600, 500);
    CenterOnMainWindow(&form);
    EXPECT_EQ(form.pos(), CenteredOnMainWindow(main.frameGeometry(), form.frameGeometry().size()));
    EXPECT_LT(form.x(), 0);
}

TEST_F(ToolsOtherTest, EditMenusLockWithoutTouchingTheOthers)
{
    QAction file, edit, insert, format, search, tools, view, help, inner;
    const std::pair<MenuId, QAction *> items[] = {{MenuId::File1, &file}, {MenuId::Edit1, &edit},
        {MenuId::Insert1, &insert}, {MenuId::Format1, &format}, {MenuId::Search1, &search},
        {MenuId::Tools1, &tools}, {MenuId::View1, &view}, {MenuId::Help1, &help}};
    for (const auto &[id, action] : items)
        App.setMenuItem(id, action);
    App.setAction(ActionId::EditCut1, &inner);

    SetEditMenusLocked(true);
    for (const auto &[id, action] : items) {
        const bool locked = id != MenuId::File1 && id != MenuId::View1 && id != MenuId::Help1;
        EXPECT_EQ(action->isEnabled(), !locked) << static_cast<int>(id);
    }
    EXPECT_TRUE(inner.isEnabled());
    SetEditMenusLocked(false);
    for (const auto &[id, action] : items)
        EXPECT_TRUE(action->isEnabled()) << static_cast<int>(id);
}

TEST_F(ToolsOtherTest, ProgressBarTakesThePlaceOfTheStatusBar)
{
    EditorParts parts;
    StatusBar *status = parts.bar();
    auto *progress = new StatusBar(&parts.window());
    progress->addPanel(50);
    parts.column()->addWidget(progress);
    progress->hide();
    App.StatusBar3 = progress;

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
    RichEdit edit;
    edit.setText(QStringLiteral("Some text"));
    App.RichEdit1 = &edit;
    QAction find, changeCase, removeFormat, print;
    App.setAction(ActionId::Action_Search_FindSelection, &find);
    App.setAction(ActionId::Action_Edit_ChangeCase, &changeCase);
    App.setAction(ActionId::Action_Format_RemoveFormat, &removeFormat);
    App.setAction(ActionId::Action_File_Print, &print);

    for (const int length : {0, 1, 0}) {
        edit.setSelection(2, length);
        UpdateSelectionActions();
        for (const QAction *a : {&find, &changeCase, &removeFormat})
            EXPECT_EQ(a->isEnabled(), length > 0);
        EXPECT_EQ(print.text(),
            length > 0 ? QStringLiteral("Print &selection...") : QStringLiteral("&Print..."));
    }
}

TEST_F(ToolsOtherTest, ControlCharactersStayDirectlyAboveTheStatusBar)
{
    EditorParts parts;
    QVBoxLayout *column = parts.column();
    QWidget *editor = column->itemAt(0)->widget();
    StatusBar *status = parts.bar();
    QWidget *panel = App.Panel2;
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

/*
 * Checks writers mode, in which the editing area becomes a column with margin widgets beside it,
 * along with the view actions tied to it. The table test calls ApplyColumnCommand directly on a
 * 640-pixel width. The fixture tests go through the real window parts and the settings file of a
 * temporary program folder. Toggling writers mode stores the mode and, on leaving, the column. The
 * column commands change only the current column and write nothing.
 */
#include "editor/core/Global.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ColumnCommands, GuardsAndResultsInA640PixelWindow)
{
    // Each case gives the column before the command, whether the command reports success, and the
    // left and width afterwards; the case names call the third field the right margin. Steps are
    // 20 pixels. Increase and move right need a right margin of at least 46, decrease needs a
    // width above 30, and move left stops at 30. Maximize gives 640 - 30 - 46 = 564. Centring 480
    // gives (640 - 480) / 2 - 8 = 72, while 600 would give 12, below the minimum left of 30, so 30
    // is kept.
    const struct
    {
        const char *name;
        ColumnCommand command;
        EditorColumn before;
        bool done;
        int left;
        int width;
    } cases[] = {
        {"increase with a 46-pixel right margin", ColumnCommand::Increase, {30, 400, 46}, true, 30,
            420},
        {"increase with a 45-pixel right margin", ColumnCommand::Increase, {30, 400, 45}, false, 30,
            400},
        {"move right with 46", ColumnCommand::MoveRight, {30, 400, 46}, true, 50, 400},
        {"move right with 45", ColumnCommand::MoveRight, {30, 400, 45}, false, 30, 400},
        {"decrease a 31-pixel column", ColumnCommand::Decrease, {30, 31, 100}, true, 30, 11},
        {"decrease a 30-pixel column", ColumnCommand::Decrease, {30, 30, 100}, false, 30, 30},
        {"move left from 40 stops at 30", ColumnCommand::MoveLeft, {40, 400, 100}, true, 30, 400},
        {"move left at 30", ColumnCommand::MoveLeft, {30, 400, 100}, false, 30, 400},
        {"max width", ColumnCommand::Maximize, {100, 200, 100}, true, 30, 564},
        {"centre a 480-pixel column", ColumnCommand::Center, {30, 480, 100}, true, 72, 480},
        {"centre a 600-pixel column keeps the minimum", ColumnCommand::Center, {100, 600, 0}, true,
            30, 600},
        {"centre a column wider than the window", ColumnCommand::Center, {50, 641, 0}, false, 50,
            641},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EditorColumn column = c.before;
        // A refused command must also leave the column as it was, which the expected left and
        // width check.
        EXPECT_EQ(ApplyColumnCommand(c.command, 640, column), c.done);
        EXPECT_EQ(column.Left, c.left);
        EXPECT_EQ(column.Width, c.width);
    }
}

// The editor's parts with the two margins and their splitters beside the
// editing area, and the view actions.
class WritersModeTest : public ::testing::Test
{
protected:
    // The left margin is a global that outlives one test, so it is set to 4 for each; the window
    // is shown so widget widths come from a real layout.
    void SetUp() override
    {
        EditorLeftMargin = 4;
        window_.show();
    }

    QString settings() const { return QString::fromUtf8(folder_.read("Settings.ini")); }

    // Members are built in declaration order, so the folder exists before the parts, and the
    // references and App pointers below are taken only after parts_ is constructed.
    TempProgramFolder folder_;
    EditorParts parts_ {QSize(640, 400)};
    QWidget &window_ = parts_.window();
    RichEdit *edit_ = parts_.edit();
    QWidget *panel1_ = App.Panel1, *splitter2_ = App.Splitter2;
    StatusBar *bar_ = parts_.bar();
    QAction &wrap_ = *parts_.action(ActionId::Action_View_WordwrapEnabled);
    QAction &writers_ = *parts_.action(ActionId::Action_View_WritersMode);
    QAction &width_ = *parts_.action(ActionId::Action_View_SetEditorWidth);
};

// With no settings file, Panel1 and Splitter2 stay hidden and word wrap is on; the first entry
// into writers mode gives the 480-pixel column at left 30.
TEST_F(WritersModeTest, WithoutSettingsTheWindowStartsNormalAndTheColumnIs480)
{
    LoadWritersModeSetting();
    LoadEditorLayout();
    LoadWordWrapSetting();
    EXPECT_TRUE(panel1_->isHidden());
    EXPECT_TRUE(splitter2_->isHidden());
    EXPECT_FALSE(writers_.isChecked());
    EXPECT_FALSE(width_.isEnabled());
    EXPECT_TRUE(edit_->wordWrap());
    EXPECT_TRUE(wrap_.isChecked());

    ToggleWritersMode();
    EXPECT_TRUE(writers_.isChecked());
    EXPECT_TRUE(width_.isEnabled());
    EXPECT_FALSE(panel1_->isHidden());
    EXPECT_EQ(CurrentEditorColumn().Width, 480);
    EXPECT_EQ(CurrentEditorColumn().Left, 30);
    EXPECT_TRUE(settings().contains("Writers mode=1"));
}

TEST_F(WritersModeTest, LeavingAndEnteringRestoresTheColumn)
{
    ToggleWritersMode();
    // Leaving writers mode writes this column together with the mode, and entering again reads
    // those values back.
    SetEditorColumn(70, 300);
    ToggleWritersMode();
    EXPECT_FALSE(writers_.isChecked());
    EXPECT_TRUE(settings().contains("Editor width=300"));
    EXPECT_TRUE(settings().contains("Editor left=70"));
    EXPECT_TRUE(settings().contains("Writers mode=0"));
    // The editing area fills the row again.
    EXPECT_EQ(edit_->width(), window_.width());
    ToggleWritersMode();
    EXPECT_EQ(CurrentEditorColumn().Width, 300);
    EXPECT_EQ(CurrentEditorColumn().Left, 70);
}

TEST_F(WritersModeTest, ColumnCommandsWorkOnlyInWritersMode)
{
    // Before writers mode is on, RunCommand reports that each column command did nothing.
    LoadWritersModeSetting();
    EXPECT_FALSE(RunCommand([] { IncreaseEditorWidth(); }));
    EXPECT_FALSE(RunCommand([] { CenterEditor(); }));
    ToggleWritersMode();
    SetEditorColumn(30, 480);
    EXPECT_TRUE(RunCommand([] { CenterEditor(); }));
    // Centring uses the window's frame width: half of what is left beside the 480-pixel column,
    // less 8, which is 72 for a 640-pixel frame.
    EXPECT_EQ(CurrentEditorColumn().Left, (window_.frameGeometry().width() - 480) / 2 - 8);
    EXPECT_TRUE(RunCommand([] { IncreaseEditorWidth(); }));
    EXPECT_EQ(CurrentEditorColumn().Width, 500);
    EXPECT_TRUE(RunCommand([] { MaximizeEditorWidth(); }));
    // Maximize leaves 76 pixels of the frame width outside the column, the same 640 - 564 as in
    // the table test.
    EXPECT_EQ(CurrentEditorColumn().Width, window_.frameGeometry().width() - 76);
    // No command writes the settings file.
    EXPECT_FALSE(settings().contains("Editor width"));
}

TEST_F(WritersModeTest, WordWrapKeepsTheDocumentStateAndIsStored)
{
    // Toggling word wrap must not mark the document modified: a saved state stays saved and the
    // state panel still reads Saved.
    edit_->setText(QStringLiteral("text"));
    DocumentState = StateSaved;
    ToggleWordWrap();
    EXPECT_EQ(DocumentState, StateSaved);
    EXPECT_EQ(bar_->panelText(PanelState), QStringLiteral("Saved"));
    EXPECT_EQ(edit_->wordWrap(), wrap_.isChecked());
    // The expected key follows whichever wrap state the toggle produced, so the check holds for
    // either starting state.
    EXPECT_TRUE(settings().contains(edit_->wordWrap() ? "Wordwrap=1" : "Wordwrap=0"));
    // A file written by hand shows that loading takes the stored value over the default, turning
    // wrap and its check mark off.
    folder_.write("Settings.ini", "[SETTINGS]\nWordwrap=0\n");
    LoadWordWrapSetting();
    EXPECT_FALSE(edit_->wordWrap());
    EXPECT_FALSE(wrap_.isChecked());
}

TEST_F(WritersModeTest, TextRectangleHasAllFourInsets)
{
    EditorLeftMargin = 20;
    ApplyEditorMargins();
    // The left inset comes from EditorLeftMargin; the top and bottom keep 2 pixels and the right
    // 8.
    EXPECT_EQ(edit_->textInset(), QMargins(20, 2, 8, 2));
    edit_->setText(QStringLiteral("x"));
    edit_->setSelStart(0);
    // The caret's x is mapped from the viewport into the editing area's own coordinates, so it
    // moves with the left inset.
    const auto caretX = [this] { return edit_->viewport()->mapTo(edit_, edit_->caretPoint()).x(); };
    const int wide = caretX();
    EditorLeftMargin = 4;
    ApplyEditorMargins();
    // Going from a margin of 20 to 4 moves the caret 16 pixels left.
    EXPECT_EQ(wide - caretX(), 16);
}

} // namespace

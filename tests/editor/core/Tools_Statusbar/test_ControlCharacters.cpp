/*
 * Tests the control-character strip, a second editing area that mirrors the caret's line with
 * spaces, tabs and line ends made visible. ControlCharacterLine builds the shown text from one
 * line. UpdateControlCharacterView copies the caret's line and its selection into the strip. The
 * strip is shown on Panel2, switched by the view action and kept in the settings file.
 */
#include "editor/core/Global.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The marks for a line end, a space and a tab, used as expected output and, for Tab, as the tab
// text.
const QString Mark = QString(QChar(0x00B6));
const QString Dot = QString(QChar(0x00B7));
const QString Tab = QString(QChar(0x00AC));

TEST(ControlCharacterLine, MarksBreaksSpacesAndTabs)
{
    // A space becomes Dot and a tab the given tab text. Mark closes a line that ends in a break or
    // is the last one, and marks already in the last line are dropped. A wrapped segment gets no
    // Mark, and its trailing space shows as Dot.
    const struct
    {
        const char *name;
        QString line;
        bool endsInBreak;
        bool last;
        QString tab;
        QString shown;
    } cases[] = {
        {"middle line with space and tab", QStringLiteral("a b\tc"), true, false, Tab,
            "a" + Dot + "b" + Tab + "c" + Mark},
        {"last line without a break", QStringLiteral("end"), false, true, Tab, "end" + Mark},
        {"last line ending in a break gets one mark", QStringLiteral("end"), true, true, Tab,
            "end" + Mark},
        {"own marks of the last line are not shown", "x" + Mark + "y", false, true, Tab,
            "xy" + Mark},
        {"wrapped segment", QStringLiteral("part "), false, false, Tab, "part" + Dot},
        {"empty tab text", QStringLiteral("a\tb"), true, false, QString(), "ab" + Mark},
        {"two-character tab text", QStringLiteral("a\tb"), true, false, QStringLiteral("->"),
            "a->b" + Mark},
        {"empty line", QString(), false, false, Tab, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControlCharacterLine(c.line, c.endsInBreak, c.last, c.tab), c.shown);
    }
}

// The editor's parts with the control-character strip and the view's action.
class ControlCharactersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tab mark is a global setting. Word wrap is off so each paragraph is one display line
        // and caret offsets map straight onto lines.
        TabCharacter = Tab;
        edit_->setWordWrap(false);
    }

    // Moves the caret, refreshes the strip and returns what it now shows.
    QString stripAt(int caret)
    {
        edit_->setSelStart(caret);
        UpdateControlCharacterView();
        return strip_->text();
    }

    TempProgramFolder folder_;
    EditorParts parts_;
    QWidget &window_ = parts_.window();
    RichEdit *edit_ = parts_.edit();
    RichEdit *strip_ = App.RichEdit3;
    QWidget *panel_ = App.Panel2;
    QAction &action_ = *parts_.action(ActionId::Action_View_ControlChars);
};

TEST_F(ControlCharactersTest, StripShowsTheCaretsLine)
{
    edit_->setText(QStringLiteral("a b\tc\r\nmiddle\r\nend"));
    // Offsets count CR-LF as two positions, so middle starts at 7 and offset 9 is its column 2,
    // counted from zero.
    EXPECT_EQ(stripAt(0), "a" + Dot + "b" + Tab + "c" + Mark);
    EXPECT_EQ(CurrentLineNumber(), 1);
    EXPECT_EQ(stripAt(9), "middle" + Mark);
    EXPECT_EQ(CurrentLineNumber(), 2);
    EXPECT_EQ(CaretColumnInLine(), 2);
    EXPECT_EQ(stripAt(17), "end" + Mark);
    EXPECT_EQ(CurrentLineNumber(), 3);
}

TEST_F(ControlCharactersTest, EmptyDocumentAndTheLineAfterAFinalBreak)
{
    // An empty document shows nothing, while the empty line after a final break still shows one
    // Mark.
    EXPECT_EQ(stripAt(0), QString());
    edit_->setText(QStringLiteral("abc\r\n"));
    EXPECT_EQ(stripAt(5), Mark);
    EXPECT_EQ(stripAt(0), "abc" + Mark);
}

TEST_F(ControlCharactersTest, WrappedSegmentGetsNoMarkEvenWhenItsTextEndsAParagraphElsewhere)
{
    edit_->setWordWrap(true);
    // At 120 pixels wide, the words wrap into more than two display lines.
    edit_->resize(120, 200);
    const QString words = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj");
    edit_->setText(words + "\r\n");
    ASSERT_GT(edit_->lineCount(), 2);
    const QString first = edit_->line(0);
    // The first segment's text, ending a paragraph of its own further on.
    edit_->setText(words + "\r\n" + first + "\r\nlast");
    ASSERT_GT(edit_->lineCount(), 3);
    QString shown = first;
    shown.replace(' ', Dot);
    // The first segment shows no Mark although the same text ends a paragraph further down, so the
    // mark follows the line's place and not its text.
    EXPECT_EQ(stripAt(0), shown);
    const int own = edit_->lineCount() - 2;
    // lineCount() - 2 is the display line of the copied paragraph, just before last.
    EXPECT_EQ(stripAt(edit_->lineIndex(own)), shown + Mark);
}

TEST_F(ControlCharactersTest, SelectionIsMirroredAtItsColumn)
{
    edit_->setText(QStringLiteral("one\r\nab cdef gh"));
    // Offset 7 is column 2 of the second line, after the five positions of one and its break, so
    // the strip selects the space and cd.
    edit_->setSelection(5 + 2, 3);
    UpdateControlCharacterView();
    EXPECT_EQ(strip_->selStart(), 2);
    EXPECT_EQ(strip_->selLength(), 3);
    EXPECT_EQ(strip_->selText(), Dot + "cd");
}

TEST_F(ControlCharactersTest, ToggleShowsHidesAndTheKeyFollows)
{
    edit_->setText(QStringLiteral("x y"));
    ToggleControlCharacters();
    // Each toggle is saved explicitly, and the key is written as 1 or 0.
    SaveControlCharactersSetting();
    EXPECT_FALSE(panel_->isHidden());
    EXPECT_TRUE(action_.isChecked());
    EXPECT_EQ(strip_->text(), "x" + Dot + "y" + Mark);
    EXPECT_TRUE(folder_.read("Settings.ini").contains("Control characters enabled=1"));

    ToggleControlCharacters();
    SaveControlCharactersSetting();
    EXPECT_TRUE(panel_->isHidden());
    EXPECT_FALSE(action_.isChecked());
    EXPECT_TRUE(folder_.read("Settings.ini").contains("Control characters enabled=0"));

    // Loading the 0 just saved keeps the strip hidden, and a file written by hand with 1 shows it
    // and checks the action.
    LoadControlCharactersSetting();
    EXPECT_TRUE(panel_->isHidden());
    folder_.write("Settings.ini", "[SETTINGS]\r\nControl characters enabled=1\r\n");
    LoadControlCharactersSetting();
    EXPECT_FALSE(panel_->isHidden());
    EXPECT_TRUE(action_.isChecked());
}

} // namespace

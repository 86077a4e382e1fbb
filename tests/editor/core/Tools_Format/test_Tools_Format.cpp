/*
 * Tests for formatting commands on a RichEdit: the highlight toggle, colour decoding, line
 * spacing, font size steps, copying and pasting a format, removing all formatting after a
 * question, and undo. SetUp resets the globals these commands share, namely HighlightColor and the
 * copied font size and name. It also installs a message answerer that records each message and
 * returns answer_. The helpers at and format select a range before they read or write, so each
 * call also moves the selection, and later commands act on that range.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Format.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

class FormatCommands : public ::testing::Test
{
protected:
    // The commands keep their state in globals. They are reset before each test so that a format
    // copied by an earlier test cannot leak into the next.
    void SetUp() override
    {
        HighlightColor = clYellow;
        CopiedFontSize = 0;
        CopiedFontName.clear();
        // Each question's text goes into asked_, and the reply is whatever answer_ holds at that
        // moment.
        SetMessageDialogAnswerer([this](const QString &, const QString &msg, MsgDlgType,
                                     MsgDlgButtons, const QStringList &) {
            asked_ << msg;
            return answer_;
        });
    }
    // The answerer captures this, so it is removed before the fixture is destroyed.
    void TearDown() override { SetMessageDialogAnswerer({}); }

    RichEdit::CharAttributes at(int start, int length)
    {
        edit_->setSelection(start, length);
        return edit_->selAttributes();
    }
    // Only the attributes named in fields are applied. The rest of a, including its defaults,
    // leaves the text unchanged.
    void format(int start, int length, const RichEdit::CharAttributes &a, unsigned fields)
    {
        edit_->setSelection(start, length);
        edit_->setSelAttributes(a, fields);
    }
    // The Highlight command's toggle.
    void highlight()
    {
        // The toggle applies clWindow to a highlighted selection, which clears it, and
        // HighlightColor otherwise.
        ApplyHighlight(edit_, SelectionIsHighlighted(edit_) ? clWindow : HighlightColor);
    }

    EditorParts parts_;
    // parts_ is declared first, so it is built before this initializer asks it for the editor.
    RichEdit *edit_ = parts_.edit();
    QStringList asked_;
    // Yes by default, so a question that a test does not expect does not stop the command.
    int answer_ = mrYes;
};

} // namespace

// The selection is highlighted, then cleared again. With only a caret, the whole word around it is
// highlighted and its neighbours are not.
TEST_F(FormatCommands, HighlightTogglesOnTheSelectionOrTheWordAtTheCaret)
{
    edit_->setText("plain words here");
    edit_->setSelection(0, 5);
    highlight();
    EXPECT_EQ(at(0, 5).background, QColor(255, 255, 0));
    EXPECT_TRUE(SelectionIsHighlighted(edit_));
    // Yellow has red FF, green FF and blue 00, which is 0x00FFFF with red in the low byte.
    EXPECT_EQ(GetSelectionBackground(edit_), 0x00FFFFu);
    highlight();
    EXPECT_FALSE(at(0, 5).background.isValid()); // automatic again
    EXPECT_FALSE(SelectionIsHighlighted(edit_));
    EXPECT_EQ(GetSelectionBackground(edit_), FromQColor(ToQColor(clWindow)));

    // Offset 8 is inside "words" at offsets 6 to 10, so the word gets highlighted while the spaces
    // at 5 and 11 stay plain.
    edit_->setSelStart(8); // inside "words"
    highlight();
    EXPECT_TRUE(at(6, 5).backgroundConsistent);
    EXPECT_EQ(at(6, 5).background, QColor(255, 255, 0));
    EXPECT_FALSE(at(5, 1).background.isValid());
    EXPECT_FALSE(at(11, 1).background.isValid());
}

// The settings read as $BBGGRR: "$00FF00" is green, and "$FF0000" is blue, shown as (0, 0, 255).
TEST_F(FormatCommands, HighlightColoursDecodeAsBlueGreenRed)
{
    const struct
    {
        const char *setting;
        QColor shown;
    } cases[] = {
        {"$00FF00", QColor(0, 255, 0)},
        {"$FF0000", QColor(0, 0, 255)},
        {"clYellow", QColor(255, 255, 0)},
        {"$000000", QColor(0, 0, 0)},
    };
    for (const auto &c : cases) {
        // Every setting in the table is valid, so the optional is dereferenced without a check.
        HighlightColor = *StringToColor(QString::fromLatin1(c.setting));
        edit_->setText("text");
        edit_->selectAll();
        highlight();
        EXPECT_EQ(at(0, 4).background, c.shown) << c.setting;
        // A black background reads as the window colour, and still goes again.
        highlight();
        EXPECT_FALSE(at(0, 4).background.isValid()) << c.setting;
    }
    HighlightColor = clYellow;
    RichEdit::CharAttributes black;
    black.background = QColor(0, 0, 0);
    edit_->setText("dark");
    format(0, 4, black, RichEdit::FieldBackground);
    // Black that was set directly reads back as the window colour, so highlight() would treat it
    // as no highlight.
    EXPECT_EQ(GetSelectionBackground(edit_), FromQColor(ToQColor(clWindow)));
}

TEST_F(FormatCommands, LineSpacingAmounts)
{
    edit_->setText("para");
    // Zero means the paragraph's line spacing was never set.
    EXPECT_EQ(GetLineSpacing(), 0); // never set
    const int amounts[] = {20, 30, 40};
    // Rules 0, 1 and 2 must read back as 20, 30 and 40.
    for (int rule = 0; rule < 3; ++rule) {
        RichEdit::ParaAttributes p;
        p.lineSpacingRule = rule;
        edit_->setParaAttributes(p, RichEdit::ParaLineSpacing);
        EXPECT_EQ(GetLineSpacing(), amounts[rule]);
    }
}

TEST_F(FormatCommands, FontSizeSteps)
{
    edit_->setText("small large");
    RichEdit::CharAttributes size;
    size.size = 10;
    format(0, 5, size, RichEdit::FieldSize);
    size.size = 14;
    format(6, 5, size, RichEdit::FieldSize);

    edit_->setSelection(0, 5);
    IncreaseFontSize();
    EXPECT_EQ(at(0, 5).size, 11);
    // Sizes 11 and 14 are both selected. The step starts from the first, 11, so the whole range
    // becomes 12.
    edit_->selectAll(); // 11 and 14: reads as the first, becomes uniform
    IncreaseFontSize();
    EXPECT_EQ(at(0, 11).size, 12);
    EXPECT_TRUE(at(0, 11).sizeConsistent);
    DecreaseFontSize();
    EXPECT_EQ(at(0, 11).size, 11);

    size.size = 1;
    format(0, 11, size, RichEdit::FieldSize);
    // Size 1 is the floor, so decreasing leaves it at 1.
    DecreaseFontSize();
    EXPECT_EQ(at(0, 11).size, 1);
}

TEST_F(FormatCommands, CopyAndPasteFormat)
{
    edit_->setText("source paragraph\r\ntarget paragraph");
    RichEdit::CharAttributes a;
    a.bold = true;
    a.color = QColor(255, 0, 0);
    a.size = 14;
    format(0, 6, a, RichEdit::FieldBold | RichEdit::FieldColor | RichEdit::FieldSize);
    RichEdit::ParaAttributes p;
    p.alignment = Qt::AlignHCenter;
    p.tabs = {36, 100};
    p.startIndent = 20;
    edit_->setParaAttributes(
        p, RichEdit::ParaAlignment | RichEdit::ParaTabs | RichEdit::ParaStartIndent);

    edit_->setSelection(0, 6);
    // Character attributes and paragraph attributes are copied together: the first tab stop as the
    // tab width, and the start indent as the first indent.
    CopyFormat();
    EXPECT_EQ(CopiedFontSize, 14);
    EXPECT_EQ(CopiedTabWidth, 36);
    EXPECT_EQ(CopiedFirstIndent, 20);
    EXPECT_EQ(CopiedFontStyle, fsBold);
    EXPECT_EQ(CopiedFontColor, clRed);

    // "source paragraph\r\n" takes 18 characters, so offset 18 is where "target" starts in the
    // second paragraph.
    edit_->setSelection(18, 6);
    PasteFormat();
    const RichEdit::CharAttributes pasted = at(18, 6);
    EXPECT_TRUE(pasted.bold);
    EXPECT_FALSE(pasted.italic);
    EXPECT_EQ(pasted.color, QColor(255, 0, 0));
    EXPECT_EQ(pasted.size, 14);
    const RichEdit::ParaAttributes para = edit_->paraAttributes();
    EXPECT_EQ(para.alignment, Qt::AlignHCenter);
    EXPECT_EQ(para.startIndent, 20);
    // The copied width of 36 is laid down as 32 stops, 36 apart, so the last is at 36 × 32 = 1152.
    ASSERT_EQ(para.tabs.size(), 32);
    EXPECT_EQ(para.tabs.first(), 36);
    EXPECT_EQ(para.tabs.last(), 1152);
    // The characters of the pasted format go only to the selection, while the paragraph format
    // covers the whole paragraph.
    EXPECT_FALSE(at(25, 5).bold); // the rest of the paragraph keeps its characters
}

TEST_F(FormatCommands, PasteFormatCarriesTheHighlightAndEmptyTabs)
{
    edit_->setText("marked\r\nother");
    RichEdit::CharAttributes green;
    green.background = QColor(0, 255, 0);
    format(0, 6, green, RichEdit::FieldBackground);
    edit_->setSelection(0, 6);
    CopyFormat();
    RichEdit::CharAttributes yellow;
    yellow.background = QColor(255, 255, 0);
    format(8, 5, yellow, RichEdit::FieldBackground);
    PasteFormat();
    EXPECT_EQ(at(8, 5).background, QColor(0, 255, 0));
    const RichEdit::ParaAttributes para = edit_->paraAttributes();
    // With no tab stop to copy, the width is 0, and all 32 stops sit at 0.
    ASSERT_EQ(para.tabs.size(), 32); // a source without tab stops: 32 stops at 0
    EXPECT_EQ(para.tabs.last(), 0);
}

TEST_F(FormatCommands, PasteFormatBeforeAnyCopyDoesNothing)
{
    edit_->setText("untouched");
    RichEdit::CharAttributes a;
    a.bold = true;
    format(0, 9, a, RichEdit::FieldBold);
    const QByteArray before = edit_->rtf();
    // CopiedFontSize is still 0 from SetUp, and that counts as nothing copied.
    PasteFormat();
    EXPECT_EQ(edit_->rtf(), before);
}

TEST_F(FormatCommands, RemoveFormatAsksAndGoesOnOnlyOnYes)
{
    int fontLoads = 0;
    // Counts how often the default font is loaded, and applies a known font so the result can be
    // seen.
    App.loadDefaultFont = [this, &fontLoads] {
        ++fontLoads;
        RichEdit::CharAttributes font;
        font.fontName = "Courier New";
        font.size = 9;
        edit_->setSelAttributes(font, RichEdit::FieldFontName | RichEdit::FieldSize);
    };
    // Chars 5 to 18, "this formatted", get every character attribute. Their paragraph gets
    // alignment and indents, and that range is left selected.
    auto prepare = [this] {
        edit_->setText("keep this formatted text");
        RichEdit::CharAttributes a;
        a.bold = true;
        a.italic = true;
        a.color = QColor(0, 0, 255);
        a.size = 20;
        a.background = QColor(255, 255, 0);
        format(5, 14, a, RichEdit::FieldAll);
        RichEdit::ParaAttributes p;
        p.alignment = Qt::AlignRight;
        p.startIndent = 30;
        p.rightIndent = 10;
        edit_->setParaAttributes(p);
        edit_->setSelection(5, 14);
    };
    // No and the close box end the command silently and change nothing.
    for (const int answer : {mrNo, mrCancel}) {
        prepare();
        const QByteArray before = edit_->rtf();
        answer_ = answer;
        // No and Cancel both make the question throw SilentAbort, so RemoveFormat never runs.
        EXPECT_THROW(
            {
                ConfirmRemoveFormat();
                RemoveFormat();
            },
            SilentAbort);
        EXPECT_EQ(edit_->rtf(), before) << answer;
    }
    // Two answers give two questions, and the font hook must not have run.
    ASSERT_EQ(asked_.size(), 2);
    EXPECT_EQ(asked_[0], TextRemoveAllFormatting);
    EXPECT_EQ(fontLoads, 0);

    prepare();
    answer_ = mrYes;
    ConfirmRemoveFormat();
    RemoveFormat();
    EXPECT_EQ(fontLoads, 1);
    EXPECT_EQ(edit_->text(), "keep this formatted text");
    // The caret ends at 5 + 14 = 19, the end of the former selection, with nothing selected.
    EXPECT_EQ(edit_->selStart(), 19);
    EXPECT_EQ(edit_->selLength(), 0);
    const RichEdit::CharAttributes plain = at(5, 14);
    EXPECT_FALSE(plain.bold || plain.italic || plain.underline || plain.strikeOut);
    EXPECT_FALSE(plain.color.isValid());
    EXPECT_FALSE(plain.background.isValid());
    // Size and font come from the loadDefaultFont hook, not from the cleared attributes.
    EXPECT_EQ(plain.size, 9);
    EXPECT_EQ(plain.fontName, "Courier New");
    const RichEdit::ParaAttributes para = edit_->paraAttributes();
    EXPECT_EQ(para.alignment, Qt::AlignLeft);
    EXPECT_EQ(para.startIndent, 0);
    EXPECT_EQ(para.offset, 0);
    EXPECT_EQ(para.rightIndent, 0);
    EXPECT_EQ(edit_->palette().color(QPalette::Base), ToQColor(clWindow));
}

TEST_F(FormatCommands, CopyFormatStoresNoUndoLevel)
{
    MultipleUndoEnabled = true;
    // Returns true once an undo ring with room for 36 levels is set up. FreeUndo below releases it
    // for later tests.
    ASSERT_TRUE(InitUndo(36));
    edit_->setText("text");
    CopyFormat();
    // Copying a format changes no text, so no level is stored.
    EXPECT_EQ(UndoLevelsStored(), 0);
    FreeUndo();
}

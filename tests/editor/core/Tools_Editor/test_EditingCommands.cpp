/*
 * Drives the editor's text commands on a live RichEdit and checks the resulting text, selection,
 * character format, paragraph count and undo levels. The fixture's set() writes a text with caret
 * and selection markers into the editor and marked() reads it back in the same notation, so most
 * cases are before and after strings. SetUp turns word wrap off and builds a 36-level undo ring.
 * Tests that need visual rows show the window and turn wrap on. levelsStoredBy() rebuilds the ring
 * around one command so its stored level count can be read alone.
 */
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Editor.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"
#include "tests/support/PrintQString.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

class EditingCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With wrap off each editor line is a whole paragraph, which the marker-based cases rely
        // on.
        edit_->setWordWrap(false);
        MultipleUndoEnabled = true;
        // A ring that cannot be built aborts the test, since several tests count stored levels.
        ASSERT_TRUE(InitUndo(36));
    }
    void TearDown() override
    {
        FreeUndo();
        // Installs an empty clock function, replacing the fixed one the date test sets.
        SetEditorClock({});
    }

    // Sets TEXT ("|" marks the caret, "[" and "]" the selection).
    void set(QString text)
    {
        // Each marker's position is taken after the earlier markers are removed, so close - open
        // is the selection length: "x[ab]c" gives open 1, then "xab]c" gives close 3, length 2.
        // Without markers the caret goes to 0.
        const int caret = text.indexOf('|');
        text.remove('|');
        const int open = text.indexOf('[');
        text.remove('[');
        const int close = text.indexOf(']');
        text.remove(']');
        edit_->setText(text);
        if (open >= 0)
            edit_->setSelection(open, close - open);
        else
            edit_->setSelStart(caret >= 0 ? caret : 0);
    }
    // The text with the selection marked as set() takes it.
    QString marked() const
    {
        QString text = edit_->text();
        const int start = edit_->selStart(), length = edit_->selLength();
        if (length == 0)
            return text.insert(start, '|');
        // The closing bracket is inserted first so that inserting '[' before it cannot shift its
        // position.
        return text.insert(start + length, ']').insert(start, '[');
    }
    bool boldAt(int pos)
    {
        // The selection is saved and restored so probing one character's format leaves the caret
        // where the test put it.
        const int start = edit_->selStart(), length = edit_->selLength();
        edit_->setSelection(pos, 1);
        const bool bold = edit_->selAttributes().bold;
        edit_->setSelection(start, length);
        return bold;
    }
    void makeBold(int start, int length)
    {
        edit_->setSelection(start, length);
        RichEdit::CharAttributes a;
        a.bold = true;
        edit_->setSelAttributes(a, RichEdit::FieldBold);
    }
    // Levels stored by COMMAND, from a freshly built ring.
    int levelsStoredBy(const std::function<void()> &command)
    {
        // A fresh ring starts empty, so the count read afterwards is exactly what the single
        // command stored.
        FreeUndo();
        InitUndo(36);
        command();
        return UndoLevelsStored();
    }

    // Members are initialised in declaration order, so window_ and edit_ are taken from an already
    // constructed parts_.
    EditorParts parts_;
    QWidget *window_ = &parts_.window();
    RichEdit *edit_ = parts_.edit();
};

} // namespace

TEST_F(EditingCommands, ChangeCaseCyclesAndKeepsTheSelection)
{
    set("say [hello world] now");
    // Capitalised, upper, lower, then capitalised again; the brackets show the selection survives
    // each step.
    for (const char *step : {"say [Hello world] now", "say [HELLO WORLD] now",
             "say [hello world] now", "say [Hello world] now"}) {
        CycleSelectionCase();
        EXPECT_EQ(marked(), QString::fromLatin1(step));
    }
}

TEST_F(EditingCommands, CaseCommandsKeepFormattingAndParagraphs)
{
    set("one bold\r\ntwo");
    // Bold covers "bold" at 4 to 7, so position 2 probes a plain character and 4 and 7 the bold
    // word's ends.
    makeBold(4, 4);
    edit_->selectAll();
    const struct
    {
        void (*command)();
        const char *text;
    } steps[] = {
        {SelectionToUpperCase, "ONE BOLD\r\nTWO"},
        {SelectionToLowerCase, "one bold\r\ntwo"},
        {CycleSelectionCase, "One bold\r\ntwo"},
    };
    for (const auto &s : steps) {
        s.command();
        EXPECT_EQ(edit_->text(), QString::fromLatin1(s.text));
        // Two blocks means the line break survived as a paragraph break.
        EXPECT_EQ(edit_->document()->blockCount(), 2);
        EXPECT_FALSE(boldAt(2));
        EXPECT_TRUE(boldAt(4));
        EXPECT_TRUE(boldAt(7));
        EXPECT_EQ(edit_->selLength(), edit_->textLength());
    }
    // Nothing selected: nothing changes.
    set("abc|");
    SelectionToUpperCase();
    EXPECT_EQ(marked(), "abc|");
}

TEST_F(EditingCommands, SwitchCharacters)
{
    const struct
    {
        const char *before, *after;
    } cases[] = {
        {"|ab", "|ab"},
        {"a|b", "a|b"},
        {"ab|", "ba|"},
        {"xab|c", "xba|c"},
        {"x[ab]c", "x[ab]c"}, // the caret is the selection's start: before it only "x"
        {"xa[b]c", "ax|bc"},
        {"a\r\n|b", "a\r\n|b"},
        {"a\r\nb|", "a\r\nb|"},
        {"|", "|"},
    };
    // The two characters before the caret swap places. With fewer than two before it in the same
    // line, as in "a|b" or right after a break, nothing changes. For "xa[b]c" the selection start
    // 2 is used, "xa" becomes "ax" and the selection collapses to a caret at 2.
    for (const auto &c : cases) {
        set(QString::fromLatin1(c.before));
        SwapCharactersBeforeCaret();
        EXPECT_EQ(marked(), QString::fromLatin1(c.after)) << c.before;
    }
    // Each character takes its format along.
    set("ab|");
    // Only "a" is bold; after the swap it sits at 1, so the format moved with its character.
    makeBold(0, 1);
    edit_->setSelStart(2);
    SwapCharactersBeforeCaret();
    EXPECT_EQ(edit_->text(), "ba");
    EXPECT_FALSE(boldAt(0));
    EXPECT_TRUE(boldAt(1));
}

TEST_F(EditingCommands, DeleteLine)
{
    const struct
    {
        const char *before, *after;
    } cases[] = {
        {"one\r\ntw|o\r\nthree", "one\r\n|three"},
        {"one\r\nt[wo\r\nthr]ee", "one\r\n|three"}, // only the selection's start counts
        {"one\r\ntwo\r\nth|ree", "one\r\ntwo\r\n|"},
        {"|", "|"},
        {"one\r\n|", "one\r\n|"},
    };
    // The line holding the selection's start is removed with its break, and the caret lands where
    // the next line now begins. On the last line only its text goes, leaving the break before it.
    // An empty line or document stays as it is.
    for (const auto &c : cases) {
        set(QString::fromLatin1(c.before));
        DeleteCurrentLine();
        EXPECT_EQ(marked(), QString::fromLatin1(c.after)) << c.before;
    }
}

TEST_F(EditingCommands, DeleteLineTakesOneRowOfAWrappedParagraph)
{
    // Showing the window gives the editor a width, so the long paragraph breaks into several rows.
    window_->show();
    edit_->setWordWrap(true);
    QString paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i);
    edit_->setText(paragraph + "\r\nnext");
    ASSERT_GT(edit_->lineCount(), 3);
    const QString second = edit_->line(1);
    // The caret goes two characters into the second row; only that row's text is removed, and the
    // paragraph count stays 2.
    edit_->setSelStart(edit_->lineIndex(1) + 2);
    DeleteCurrentLine();
    EXPECT_EQ(edit_->text(), QString(paragraph).remove(second) + "\r\nnext");
    EXPECT_EQ(edit_->document()->blockCount(), 2);
}

TEST_F(EditingCommands, HtmlTagsReplaceTheSelectionAndPlaceTheCaret)
{
    const struct
    {
        const char *before, *tag;
        int offset;
        const char *after;
    } cases[] = {
        {"a [word] b", "<b></b>", 3, "a <b>|</b> b"},
        {"a |b", "<i></i>", 3, "a <i>|</i>b"},
        {"|", "<u></u>", 3, "<u>|</u>"},
        {"x[y]", "<br>", 4, "x<br>|"},
    };
    // The selection, if any, is replaced by the tag and the caret goes offset characters into it:
    // 3 in "<b></b>" lands after "<b>", 4 in "<br>" after the whole tag.
    for (const auto &c : cases) {
        set(QString::fromLatin1(c.before));
        InsertTextAtCaret(QString::fromLatin1(c.tag), c.offset);
        EXPECT_EQ(marked(), QString::fromLatin1(c.after)) << c.before;
    }
}

TEST_F(EditingCommands, DateAndTimeComeFromTheClockAndTheFormats)
{
    // The fixed clock makes the inserted strings known in advance; the same "mm" yields the month
    // in DateFormat and the minutes in TimeFormat, as the expected texts show.
    SetEditorClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    DateFormat = QStringLiteral("yyyy-mm-dd");
    TimeFormat = QStringLiteral("hh:mm:ss");
    set("on [day] at ");
    InsertDate();
    EXPECT_EQ(marked(), "on 2024-03-05| at ");
    edit_->setSelStart(edit_->textLength());
    InsertTime();
    EXPECT_EQ(marked(), "on 2024-03-05 at 14:07:09|");
}

TEST_F(EditingCommands, AddAndRemoveSpaces)
{
    const struct
    {
        const char *name;
        bool add;
        const char *before, *after;
    } cases[] = {
        {"add, three lines", true, "[a\r\n\r\nb]", " [a\r\n \r\n b]"},
        {"add, caret at a line start", true, "a\r\n|b", "a\r\n |b"},
        {"add, caret inside a line", true, "a\r\nb|c", "a\r\n b|c"},
        {"add, whole lines with their breaks", true, "[a\r\nb\r\n]c", " [a\r\n b\r\n]c"},
        {"remove", false, "[ a\r\n\r\n b]", "[a\r\n\r\nb]"},
        {"remove, a line without a space", false, "[ a\r\nb]", "[ a\r\nb]"},
        {"remove, a tab is no space", false, "\t|a", "\t|a"},
        {"remove, caret behind the space", false, " |a", "|a"},
        {"remove, from inside the line", false, " a[b\r\n c]", "a[b\r\nc]"},
    };
    // Adding puts one space before each line the selection touches, empty lines included, and
    // moves the selection to cover the same text; a selection ending just after a break leaves the
    // next line alone. Removing takes one space per line only when every non-empty line starts
    // with a space, and a tab does not count.
    for (const auto &c : cases) {
        set(QString::fromLatin1(c.before));
        ShiftLinesBySpace(c.add);
        EXPECT_EQ(marked(), QString::fromLatin1(c.after)) << c.name;
    }
}

TEST_F(EditingCommands, SpacesKeepTheFormatAndLongLines)
{
    // A 5000-character line checks that the whole long line is shifted and restored.
    const QString longLine = QString(5000, QLatin1Char('x')) + "end";
    set("bold and plain\r\n" + longLine);
    makeBold(0, 4);
    edit_->selectAll();
    ShiftLinesBySpace(true);
    EXPECT_EQ(edit_->text(), " bold and plain\r\n " + longLine);
    EXPECT_TRUE(boldAt(0)); // the space takes the format of the line's start
    EXPECT_TRUE(boldAt(1));
    // After the shift position 6 is inside "and", outside the bold word.
    EXPECT_FALSE(boldAt(6));
    ShiftLinesBySpace(false);
    EXPECT_EQ(edit_->text(), "bold and plain\r\n" + longLine);
    EXPECT_TRUE(boldAt(0));
    // After removal "bold" is back at 0 to 3, so position 4, the space, is plain.
    EXPECT_FALSE(boldAt(4));
}

TEST_F(EditingCommands, WordWrapOnlyBeeps)
{
    edit_->setWordWrap(true);
    set(" a|");
    // With wrap on, neither direction stores an undo level or changes the text.
    EXPECT_EQ(levelsStoredBy([] { ShiftLinesBySpace(true); }), 0);
    EXPECT_EQ(levelsStoredBy([] { ShiftLinesBySpace(false); }), 0);
    EXPECT_EQ(marked(), " a|");
}

TEST_F(EditingCommands, UndoLevelsAsEachCommandStoresThem)
{
    const struct
    {
        const char *name;
        std::function<void()> command;
        int levels;
    } cases[] = {
        {"delete line", DeleteCurrentLine, 1},
        {"change case", CycleSelectionCase, 1},
        {"upper case", SelectionToUpperCase, 1},
        {"lower case", SelectionToLowerCase, 1},
        {"switch characters", SwapCharactersBeforeCaret, 1},
        {"insert date", InsertDate, 1},
        {"insert time", InsertTime, 1},
        {"html tag", [] { InsertTextAtCaret(QStringLiteral("<b></b>"), 3); }, 1},
        {"add spaces", [] { ShiftLinesBySpace(true); }, 1},
        {"remove spaces, nothing removed", [] { ShiftLinesBySpace(false); }, 1},
        {"replace selection", [] { ReplaceSelection(QStringLiteral("x")); }, 0},
        {"wraps to line breaks", ConvertWrapsToLineBreaks, 0},
        {"stream out",
            [this] {
                QBuffer b;
                StreamOutSelectionRtf(edit_, &b);
            },
            0},
    };
    // Every case starts from the same two-line text with the caret inside "abc". Remove spaces
    // finds no leading space there yet stores one level. Replace selection, wrap conversion and
    // streaming store none.
    for (const auto &c : cases) {
        set("ab|c\r\ndef");
        EXPECT_EQ(levelsStoredBy(c.command), c.levels) << c.name;
    }
    // With multiple undo off nothing is stored; it is switched back on for the empty-document
    // check that follows.
    MultipleUndoEnabled = false;
    set("ab|c");
    EXPECT_EQ(levelsStoredBy(DeleteCurrentLine), 0);
    MultipleUndoEnabled = true;
    // Delete line on an empty document still stores its level.
    set("|");
    EXPECT_EQ(levelsStoredBy(DeleteCurrentLine), 1);
}

TEST_F(EditingCommands, SelectionStreamsOutAndInWithItsFormat)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line %1 of the text\r\n").arg(i);
    set(text);
    // In the source, positions 5 to 24 are bold and 100 to 149 red at size 14.
    makeBold(5, 20);
    edit_->setSelection(0, 30000);
    RichEdit::CharAttributes red;
    red.color = QColor(255, 0, 0);
    red.size = 14;
    edit_->setSelection(100, 50);
    edit_->setSelAttributes(red, RichEdit::FieldColor | RichEdit::FieldSize);
    // The selection starts at 3, so in the target each format sits 3 characters earlier: bold from
    // 2, red from 97.
    edit_->setSelection(3, 40000);
    const QString selected = edit_->selText();

    QBuffer stream;
    StreamOutSelectionRtf(edit_, &stream);
    // More than 40960 bytes must pass through the out and in callbacks, and the bytes must equal
    // what edit_->rtf(true) returns.
    ASSERT_GT(stream.size(), 10 * 4096);
    EXPECT_EQ(stream.data(), edit_->rtf(true));

    RichEdit target;
    stream.seek(0);
    StreamInSelectionRtf(&target, &stream);
    EXPECT_EQ(target.text(), selected);
    target.setSelection(2, 20);
    EXPECT_TRUE(target.selAttributes().bold);
    // boldConsistent shows all 20 characters are bold, not merely some.
    EXPECT_TRUE(target.selAttributes().boldConsistent);
    target.setSelection(97, 50);
    EXPECT_EQ(target.selAttributes().color, QColor(255, 0, 0));
    EXPECT_EQ(target.selAttributes().size, 14);

    // The callbacks' own rules.
    qint64 done = -1;
    // A zero-byte write returns 0 and reports 0 bytes done.
    EXPECT_EQ(StreamOutCallback(&stream, "x", 0, &done), 0);
    EXPECT_EQ(done, 0);
    char buffer[8];
    stream.seek(stream.size() - 3);
    // Asking for 8 bytes with 3 left yields those 3 and returns 0; at the end the next read
    // reports 0 bytes, still returning 0.
    EXPECT_EQ(StreamInCallback(&stream, buffer, 8, &done), 0);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(StreamInCallback(&stream, buffer, 8, &done), 0);
    EXPECT_EQ(done, 0);
}

TEST_F(EditingCommands, WrapsBecomeLineBreaks)
{
    window_->show();
    edit_->setWordWrap(true);
    // A paragraph that the width wraps into three rows.
    QString paragraph;
    // Words are added until one more would push the text past three rows, so the trimmed paragraph
    // fills exactly three.
    while (true) {
        edit_->setText(paragraph + "word ");
        if (edit_->lineCount() > 3)
            break;
        paragraph += "word ";
    }
    edit_->setText(paragraph.trimmed());
    ASSERT_EQ(edit_->lineCount(), 3);
    const QStringList rows = edit_->lines();
    ConvertWrapsToLineBreaks();
    // Each row becomes its own paragraph and the last also ends with a break, giving three rows
    // plus an empty final block.
    EXPECT_EQ(edit_->text(), rows.join("\r\n") + "\r\n");
    EXPECT_EQ(edit_->document()->blockCount(), 4);

    // Without word wrap every paragraph stays whole, the last one ends too.
    edit_->setWordWrap(false);
    const QString longLine = QString(5000, QLatin1Char('y'));
    edit_->setText("first\r\n" + longLine);
    // Without wrap each paragraph is one row, so only the break appended at the end changes the
    // text.
    ConvertWrapsToLineBreaks();
    EXPECT_EQ(edit_->text(), "first\r\n" + longLine + "\r\n");
}

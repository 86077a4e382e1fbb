#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

class UndoRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit_.setWordWrap(false);
        ASSERT_TRUE(InitUndo(36));
    }
    void TearDown() override { FreeUndo(); }

    // Sets the document to TEXT and stores it as a level.
    void store(const QString &text)
    {
        edit_.setText(text);
        ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    }
    QString undo()
    {
        EXPECT_TRUE(RestoreUndoLevel(&edit_, true));
        return edit_.text();
    }
    QString redo()
    {
        EXPECT_TRUE(RestoreUndoLevel(&edit_, false));
        return edit_.text();
    }
    // Types TEXT at the end without storing a level, as typing between
    // boundary keys does.
    void type(const QString &text)
    {
        edit_.setSelStart(edit_.textLength());
        edit_.replaceSelection(text);
    }
    bool bold(int pos)
    {
        edit_.setSelection(pos, 1);
        return edit_.selAttributes().bold;
    }

    EditorParts parts_ {QSize(300, 200)};
    RichEdit &edit_ = *parts_.edit();
};

TEST_F(UndoRingTest, WorkedSequenceWalksTheRing)
{
    store("A");
    store("B");
    store("C");
    edit_.setText("D");
    EXPECT_EQ(UndoHead, 3);

    const struct
    {
        bool isUndo;
        const char *shown;
        int head, depth, redo;
    } steps[] = {
        {true, "C", 4, 2, 0},
        {true, "B", 4, 3, 0},
        {false, "C", 4, 3, 1},
        {true, "B", 4, 3, 0},
        {false, "C", 4, 3, 1},
        {false, "D", 4, 3, 2},
        {false, "D", 4, 1, 0},
        {true, "C", 4, 2, 0},
    };
    int i = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(s.isUndo ? undo() : redo(), QString::fromLatin1(s.shown));
        EXPECT_EQ(UndoHead, s.head);
        EXPECT_EQ(UndoDepth, s.depth);
        EXPECT_EQ(RedoCount, s.redo);
    }
}

TEST_F(UndoRingTest, FortyStoresKeepTheNewestThirtySixSlots)
{
    for (int i = 1; i <= 40; ++i)
        store(QStringLiteral("L%1").arg(i));
    edit_.setText("present");
    EXPECT_EQ(UndoHead, 4);
    EXPECT_EQ(UndoLevelsStored(), 36);
    // The first undo step stores the present state over the oldest slot, so
    // 35 steps reach L6.
    for (int step = 1; step <= 35; ++step)
        ASSERT_EQ(undo(), QStringLiteral("L%1").arg(41 - step)) << step;
    EXPECT_EQ(UndoDepth, 36);
    EXPECT_EQ(undo(), "L6"); // nothing older
    EXPECT_EQ(UndoDepth, 36);
    for (int step = 1; step <= 34; ++step)
        ASSERT_EQ(redo(), QStringLiteral("L%1").arg(6 + step)) << step;
    EXPECT_EQ(redo(), "present");
    EXPECT_EQ(redo(), "present");
}

TEST_F(UndoRingTest, NeverGoesPastTheOldestStoredLevel)
{
    store("A");
    store("B");
    edit_.setText("C");
    EXPECT_EQ(undo(), "B");
    EXPECT_EQ(undo(), "A");
    EXPECT_EQ(undo(), "A"); // no slot older than A was ever written
    EXPECT_EQ(UndoDepth, 3);
    EXPECT_EQ(redo(), "B");
    EXPECT_EQ(redo(), "C");
    EXPECT_EQ(redo(), "C");
}

TEST_F(UndoRingTest, UndoOnAFreshRingKeepsTheDocument)
{
    edit_.setText("only");
    EXPECT_EQ(undo(), "only");
    EXPECT_EQ(redo(), "only");
}

TEST_F(UndoRingTest, SelectionAndFirstVisibleLineComeBack)
{
    parts_.show();
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit_.setText(lines.join("\r\n"));
    edit_.setSelection(edit_.lineIndex(60) + 2, 7);
    edit_.lineScroll(50 - edit_.firstVisibleLine());
    const int first = edit_.firstVisibleLine();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    const int start = edit_.selStart();

    // The selected text is replaced, and the view scrolled to the top.
    edit_.replaceSelection("changed ");
    edit_.lineScroll(-edit_.firstVisibleLine());

    ASSERT_TRUE(RestoreUndoLevel(&edit_, true));
    EXPECT_EQ(edit_.line(60), "line 60");
    EXPECT_EQ(edit_.selStart(), start);
    EXPECT_EQ(edit_.selLength(), 7);
    EXPECT_EQ(edit_.firstVisibleLine(), first);

    // Redo returns to the state before the undo, with its own selection and
    // first visible line.
    ASSERT_TRUE(RestoreUndoLevel(&edit_, false));
    EXPECT_EQ(edit_.line(60), "lichanged line 61");
    EXPECT_EQ(edit_.selStart(), start + 8);
    EXPECT_EQ(edit_.selLength(), 0);
    EXPECT_EQ(edit_.firstVisibleLine(), 0);
}

TEST(UndoChangeRules, ChangedTextSpansWhatDiffers)
{
    const struct
    {
        const char *name;
        const char *before, *after;
        int start, end;
    } cases[] = {
        {"equal", "abc", "abc", 0, 0},
        // Text inserted or removed next to text like it: any place it may
        // have been made is in the span ("def " after "abc ", or " def"
        // after "abc").
        {"inserted", "abc ghi", "abc def ghi", 3, 8},
        {"removed", "abc def ghi", "abc ghi", 3, 4},
        {"replaced", "abc def ghi", "abc Xghi", 4, 5},
        {"replaced back", "abc Xghi", "abc def ghi", 4, 8},
        {"at the end", "abc", "abcxy", 3, 5},
        {"at the start", "abc", "xyabc", 0, 2},
        {"emptied", "abc", "", 0, 0},
        {"from nothing", "", "abc", 0, 3},
        {"repeated letter removed", "aaa", "aa", 0, 2},
        {"repeated text inserted", "abab", "ababab", 0, 6},
        // A break is never cut in two.
        {"break added before text", "a\r\nb", "a\r\n\r\nb", 1, 5},
        {"break removed", "a\r\n\r\nb", "a\r\nb", 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const UndoChange change
            = ChangedText(QString::fromLatin1(c.before), QString::fromLatin1(c.after));
        EXPECT_EQ(change.start, c.start);
        EXPECT_EQ(change.end, c.end);
    }
    // Nor a surrogate pair: U+1F600 and U+1F601 share their first half.
    const UndoChange change
        = ChangedText(QString::fromUcs4(U"x\U0001F600y"), QString::fromUcs4(U"x\U0001F601y"));
    EXPECT_EQ(change.start, 1);
    EXPECT_EQ(change.end, 3);
}

TEST(UndoChangeRules, StepKeepsTheLevelsSelectionOnlyWhereItReachesTheChange)
{
    const struct
    {
        const char *name;
        int selStart, selLength;
        UndoChange change;
        bool own;
        int start, length;
    } cases[] = {
        {"selection is the change", 4, 4, {4, 8}, true, 4, 4},
        {"caret at the change", 8, 0, {8, 8}, true, 8, 0},
        {"caret right behind it", 8, 0, {4, 8}, true, 8, 0},
        {"caret right before it", 4, 0, {4, 8}, true, 4, 0},
        {"selection over it", 0, 20, {4, 8}, true, 0, 20},
        {"caret far before", 0, 0, {4, 8}, false, 8, 0},
        {"selection far behind", 20, 5, {4, 8}, false, 8, 0},
        {"selection ends before it", 0, 3, {4, 4}, false, 4, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int start = -1, length = -1;
        EXPECT_EQ(SelectionAfterStep(c.selStart, c.selLength, c.change, start, length), c.own);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(length, c.length);
    }
}

TEST(UndoChangeRules, KeysThatReplaceASelectionStoreTheirLevel)
{
    // Boundary keys store a level after the quiet period, and at any time
    // when they remove a selection.
    EXPECT_TRUE(KeyDownStoresLevel(32, false, false));
    EXPECT_FALSE(KeyDownStoresLevel(32, true, false));
    EXPECT_TRUE(KeyDownStoresLevel(46, true, true));
    EXPECT_FALSE(KeyDownStoresLevel('X', false, true)); // its character does
    // A typed character stores one when it replaces a selection, unless its
    // key was a boundary key.
    EXPECT_TRUE(TypedCharacterStoresLevel(QLatin1Char('X'), true));
    EXPECT_TRUE(TypedCharacterStoresLevel(QLatin1Char('\t'), true));
    EXPECT_FALSE(TypedCharacterStoresLevel(QLatin1Char('X'), false));
    EXPECT_FALSE(TypedCharacterStoresLevel(QLatin1Char(' '), true));
    for (const char16_t c : {char16_t(8), char16_t(13), char16_t(27), char16_t(127)})
        EXPECT_FALSE(TypedCharacterStoresLevel(QChar(c), true)) << int(c);
}

// A level whose selection lies away from the change (an older level, or the
// one stored when the file was opened) leaves the caret at the change, and
// the view goes there.
TEST_F(UndoRingTest, StepLeavesTheCaretAtTheChange)
{
    parts_.show();
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit_.setText(lines.join("\r\n"));
    edit_.setSelStart(0);
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    const int at = edit_.lineIndex(200) + 4;
    edit_.setSelStart(at);
    edit_.replaceSelection("xy");

    ASSERT_TRUE(RestoreUndoLevel(&edit_, true));
    EXPECT_EQ(edit_.line(200), "line 200");
    EXPECT_EQ(edit_.selStart(), at);
    EXPECT_EQ(edit_.selLength(), 0);
    EXPECT_GT(edit_.firstVisibleLine(), 150);
    EXPECT_LE(edit_.firstVisibleLine(), 200);
    ASSERT_TRUE(RestoreUndoLevel(&edit_, false));
    EXPECT_EQ(edit_.line(200), "linexy 200");
    EXPECT_EQ(edit_.selStart(), at + 2);
}

// A change of formats only: the caret goes to the characters whose format
// changed, and a paragraph format change to its paragraph.
TEST_F(UndoRingTest, FormatStepLeavesTheCaretAtTheFormattedText)
{
    parts_.show();
    edit_.setText("first paragraph\r\nsecond paragraph\r\nthird paragraph");
    RichEdit::CharAttributes strong;
    strong.bold = true;
    edit_.setSelection(0, 5);
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    edit_.setSelAttributes(strong, RichEdit::FieldBold); // "first" bold
    edit_.setSelection(35, 5);
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    RichEdit::ParaAttributes centred;
    centred.alignment = Qt::AlignHCenter;
    edit_.setParaAttributes(centred, RichEdit::ParaAlignment); // the third centred
    edit_.setSelStart(20);

    ASSERT_TRUE(RestoreUndoLevel(&edit_, true)); // the centring undone
    EXPECT_EQ(edit_.selStart(), 35);
    EXPECT_EQ(edit_.selLength(), 5);
    ASSERT_TRUE(RestoreUndoLevel(&edit_, true)); // the bold undone
    EXPECT_EQ(edit_.selStart(), 0);
    EXPECT_EQ(edit_.selLength(), 5);
    EXPECT_FALSE(bold(0));
    // Redo of the bold: the level shown was stored with the third
    // paragraph selected, but the change is "first".
    ASSERT_TRUE(RestoreUndoLevel(&edit_, false));
    EXPECT_EQ(edit_.selStart(), 5);
    EXPECT_EQ(edit_.selLength(), 0);
    EXPECT_TRUE(bold(0));
    // Redo of the centring: the present state, stored with the caret in the
    // second paragraph, comes back with the caret in the third.
    ASSERT_TRUE(RestoreUndoLevel(&edit_, false));
    EXPECT_EQ(edit_.paraAttributes().alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(edit_.selStart(), 50);
}

TEST_F(UndoRingTest, EditsAfterAnUndoAreNeverThrownAway)
{
    store("A");
    store("B");
    edit_.setText("C");
    EXPECT_EQ(undo(), "B");
    type(" typed"); // no boundary key, so no level
    // Redo would replace the typed text by C: it does nothing.
    EXPECT_EQ(redo(), "B typed");
    // Undo goes back to where the typing began, and redo brings it back.
    EXPECT_EQ(undo(), "B");
    EXPECT_EQ(redo(), "B typed");
    EXPECT_EQ(undo(), "B");
    EXPECT_EQ(undo(), "C");
}

TEST_F(UndoRingTest, EditsAfterARedoAreKeptToo)
{
    store("A");
    store("B");
    edit_.setText("C");
    EXPECT_EQ(undo(), "B");
    EXPECT_EQ(undo(), "A");
    EXPECT_EQ(redo(), "B");
    RichEdit::CharAttributes red;
    red.color = Qt::red;
    edit_.selectAll();
    edit_.setSelAttributes(red, RichEdit::FieldColor); // the colour box stores no level
    EXPECT_EQ(redo(), "B");
    edit_.setSelection(0, 1);
    EXPECT_EQ(edit_.selAttributes().color, QColor(Qt::red));
    EXPECT_EQ(undo(), "B");
    edit_.setSelection(0, 1);
    EXPECT_NE(edit_.selAttributes().color, QColor(Qt::red));
    EXPECT_EQ(redo(), "B");
    edit_.setSelection(0, 1);
    EXPECT_EQ(edit_.selAttributes().color, QColor(Qt::red));
}

TEST_F(UndoRingTest, StoreAfterUndoDropsTheRedoSteps)
{
    store("A");
    edit_.setText("B");
    EXPECT_EQ(undo(), "A");
    type(" word");
    ASSERT_TRUE(SaveUndoLevel(&edit_, true)); // the boundary key after the word
    type(" ");
    EXPECT_EQ(UndoDepth, 0);
    EXPECT_EQ(redo(), "A word ");
}

TEST_F(UndoRingTest, LevelsKeepFormatting)
{
    edit_.setText("plain bold");
    RichEdit::CharAttributes attrs;
    attrs.bold = true;
    edit_.setSelection(6, 4);
    edit_.setSelAttributes(attrs, RichEdit::FieldBold);
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    edit_.selectAll();
    edit_.replaceSelection("gone");
    EXPECT_EQ(undo(), "plain bold");
    EXPECT_FALSE(bold(0));
    EXPECT_TRUE(bold(7));
}

// A level holds the document as the editing area streams it: loading it
// back gives what loading that stream gives.
TEST_F(UndoRingTest, LevelIsTheDocumentAsStreamed)
{
    edit_.setDefaultFont("Courier New", 10);
    edit_.setText("Heading\r\nfirst paragraph with\ttab\r\n\r\nlast one, caf\u00e9 \u20ac");
    RichEdit::CharAttributes chars;
    chars.bold = true;
    chars.size = 16;
    chars.color = QColor(0x20, 0x40, 0x80);
    chars.background = Qt::yellow;
    edit_.setSelection(0, 7);
    edit_.setSelAttributes(chars, RichEdit::FieldAll & ~RichEdit::FieldFontName);
    RichEdit::ParaAttributes para;
    para.alignment = Qt::AlignHCenter;
    para.startIndent = 18;
    para.offset = -9;
    para.tabs = {36, 72};
    para.lineSpacingRule = 1;
    edit_.setSelection(9, 30);
    edit_.setParaAttributes(para);
    chars = RichEdit::CharAttributes {};
    chars.italic = true;
    chars.underline = true;
    chars.fontName = "Arial";
    edit_.setSelection(15, 9);
    edit_.setSelAttributes(
        chars, RichEdit::FieldItalic | RichEdit::FieldUnderline | RichEdit::FieldFontName);

    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "rich");
        edit_.setPlainTextMode(plain);
        const QByteArray stream = edit_.streamOut();
        ASSERT_TRUE(SaveUndoLevel(&edit_, true));
        RichEdit loaded;
        loaded.setPlainTextMode(plain);
        loaded.setDefaultFont("Courier New", 10);
        loaded.streamIn(stream);

        edit_.selectAll();
        edit_.replaceSelection("replaced");
        ASSERT_TRUE(RestoreUndoLevel(&edit_, true));
        EXPECT_EQ(edit_.streamOut(), loaded.streamOut());
        EXPECT_EQ(edit_.text(), loaded.text());
        ASSERT_TRUE(SaveUndoLevel(&edit_, true));
        edit_.setPlainTextMode(false);
    }
}

TEST_F(UndoRingTest, PlainTextLevelDropsFormattingAndStaysPlain)
{
    // A plain level of text that looks like RTF, then a rich level.
    edit_.setPlainTextMode(true);
    store("{\\rtf1 not rich}");
    edit_.setPlainTextMode(false);
    edit_.setText("rich");
    RichEdit::CharAttributes attrs;
    attrs.bold = true;
    edit_.selectAll();
    edit_.setSelAttributes(attrs, RichEdit::FieldBold);
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    edit_.setText("present");

    // In rich mode the plain level comes back as its text.
    EXPECT_EQ(undo(), "rich");
    EXPECT_EQ(undo(), "{\\rtf1 not rich}");
    EXPECT_FALSE(bold(0));
    // In plain mode the rich level comes back rich, not as RTF source.
    edit_.setPlainTextMode(true);
    EXPECT_EQ(redo(), "rich");
    EXPECT_TRUE(bold(0));
    EXPECT_TRUE(edit_.plainTextMode());
}

TEST_F(UndoRingTest, DocumentWithAListIsStoredWhole)
{
    edit_.setText("before");
    QTextCursor c(edit_.document());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.createList(QTextListFormat::ListDisc);
    c.insertText("item");
    const QString text = edit_.text();
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    edit_.setText("other");
    EXPECT_EQ(undo(), text);
}

TEST_F(UndoRingTest, DisabledAndEmptyRingStoreNothing)
{
    store("A");
    edit_.setText("B");
    EXPECT_FALSE(SaveUndoLevel(&edit_, false));
    EXPECT_EQ(UndoHead, 1);
    EXPECT_EQ(UndoLevelsStored(), 1);

    EXPECT_TRUE(FreeUndo());
    EXPECT_TRUE(FreeUndo()); // twice in a row
    EXPECT_FALSE(SaveUndoLevel(&edit_, true));
    EXPECT_FALSE(RestoreUndoLevel(&edit_, true));
    EXPECT_FALSE(RestoreUndoLevel(&edit_, false));
    EXPECT_EQ(edit_.text(), "B");
    EXPECT_EQ(UndoMemoryUsage(), 0);
    EXPECT_FALSE(InitUndo(0));
}

TEST_F(UndoRingTest, OwnUndoIsOffWhileTheRingIsBuilt)
{
    EXPECT_FALSE(edit_.document()->isUndoRedoEnabled());
    FreeUndo();
    EXPECT_TRUE(edit_.document()->isUndoRedoEnabled());
    InitUndo(36);
    EXPECT_FALSE(edit_.document()->isUndoRedoEnabled());
}

TEST_F(UndoRingTest, UnchangedParagraphsAreHeldOnce)
{
    QStringList paragraphs;
    const QString words
        = QStringLiteral(" of a long manuscript, with some words in it.").repeated(6);
    for (int i = 0; i < 2000; ++i)
        paragraphs << QStringLiteral("Paragraph %1").arg(i) + words;
    edit_.setText(paragraphs.join("\r\n"));
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    const qint64 one = UndoMemoryUsage();
    for (int i = 1; i < 35; ++i) {
        edit_.setSelStart(edit_.lineIndex(i * 50));
        edit_.replaceSelection("x");
        ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    }
    // 36 copies would hold 36 times as much.
    EXPECT_LT(UndoMemoryUsage(), 3 * one);
    // Every level still holds its own document: 35 undo steps go back
    // through the 34 edits to the first level.
    edit_.setText("present");
    EXPECT_EQ(undo().left(11), "Paragraph 0");
    EXPECT_EQ(edit_.line(34 * 50).left(1), "x");
    for (int i = 1; i < 35; ++i)
        ASSERT_TRUE(RestoreUndoLevel(&edit_, true));
    EXPECT_TRUE(edit_.text() == paragraphs.join("\r\n"));
}

// --- Loading a level by the paragraphs that differ -----------------------------

// The first position of PARAGRAPH and its length without the break.
int ParagraphStart(const RichEdit &edit, int paragraph)
{
    return edit.fromDocumentPosition(edit.document()->findBlockByNumber(paragraph).position());
}

int ParagraphLength(const RichEdit &edit, int paragraph)
{
    return edit.document()->findBlockByNumber(paragraph).length() - 1;
}

// Eight wrapping paragraphs with character and paragraph formats, one of
// them empty.
void FillFormattedDocument(RichEdit &edit)
{
    QStringList paragraphs;
    for (int i = 0; i < 8; ++i) {
        paragraphs << (i == 5 ? QString()
                              : QStringLiteral("Paragraph %1 of the chapter,").arg(i)
                    + QStringLiteral(" with words that wrap\tover lines").repeated(3));
    }
    edit.setText(paragraphs.join("\r\n"));
    const auto select = [&edit](int paragraph, int from, int length) {
        edit.setSelection(ParagraphStart(edit, paragraph) + from, length);
    };
    RichEdit::CharAttributes chars;
    chars.bold = true;
    select(1, 0, 11);
    edit.setSelAttributes(chars, RichEdit::FieldBold);
    chars = {};
    chars.italic = true;
    chars.color = QColor(0x80, 0x20, 0x20);
    chars.size = 14;
    select(6, 5, 20);
    edit.setSelAttributes(
        chars, RichEdit::FieldItalic | RichEdit::FieldColor | RichEdit::FieldSize);
    RichEdit::ParaAttributes para;
    para.alignment = Qt::AlignHCenter;
    select(2, 0, 0);
    edit.setParaAttributes(para, RichEdit::ParaAlignment);
    para = {};
    para.startIndent = 24;
    para.offset = 12;
    para.tabs = {30, 90};
    select(4, 0, 0);
    edit.setParaAttributes(
        para, RichEdit::ParaStartIndent | RichEdit::ParaOffset | RichEdit::ParaTabs);
    edit.setSelStart(0);
}

// The state of an editing area as a full load of its stream gives it.
struct Reload
{
    Reload(const RichEdit &from, QSize size)
        : stream(from.streamOut())
        , plain(from.plainTextMode())
        , selStart(from.selStart())
        , selLength(from.selLength())
    {
        edit.resize(size);
        edit.setWordWrap(true);
        edit.show();
        edit.setPlainTextMode(plain);
        edit.streamIn(stream);
        edit.setPlainTextMode(false);
    }
    QByteArray stream;
    bool plain;
    int selStart, selLength;
    RichEdit edit;
};

// The paragraphs of a document that no edit since it was built touched.
class UntouchedParagraphs
{
public:
    explicit UntouchedParagraphs(QTextDocument *document)
        : document_(document)
    {
        connection_ = QObject::connect(
            document, &QTextDocument::contentsChange, [this](int position, int, int added) {
                from_ = std::min(from_, position);
                to_ = std::max(to_, position + added);
            });
    }
    ~UntouchedParagraphs() { QObject::disconnect(connection_); }
    int count() const
    {
        const int blocks = document_->blockCount();
        if (from_ > to_)
            return blocks;
        // The range [from_, to_) may end at the start of the next paragraph.
        const QTextBlock last = document_->findBlock(std::max(from_, to_ - 1));
        return blocks - (last.blockNumber() - document_->findBlock(from_).blockNumber() + 1);
    }

private:
    QTextDocument *document_;
    QMetaObject::Connection connection_;
    int from_ = INT_MAX, to_ = -1;
};

class ChangedParagraphsTest : public UndoRingTest
{
protected:
    void SetUp() override
    {
        UndoRingTest::SetUp();
        edit_.setWordWrap(true);
        parts_.show();
        QObject::connect(&edit_, &RichEdit::change, &edit_, [this] { ++changes_; });
    }

    // EDIT_ equals REF in text, formats, breaks, selection and lines.
    void expectEqual(const Reload &ref)
    {
        EXPECT_EQ(edit_.text(), ref.edit.text());
        EXPECT_EQ(edit_.rtf(), ref.edit.rtf());
        EXPECT_EQ(edit_.document()->blockCount(), ref.edit.document()->blockCount());
        EXPECT_EQ(edit_.selStart(), ref.selStart);
        EXPECT_EQ(edit_.selLength(), ref.selLength);
        // Line counts as a fresh layout of the same text at the same width
        // gives them.
        RichEdit fresh;
        fresh.resize(edit_.size());
        fresh.setWordWrap(true);
        fresh.show();
        fresh.setRtf(edit_.rtf());
        EXPECT_EQ(edit_.lineCount(), fresh.lineCount());
        EXPECT_EQ(edit_.lines(), fresh.lines());
        EXPECT_EQ(edit_.lineFromChar(edit_.textLength()), fresh.lineFromChar(fresh.textLength()));
    }

    int changes_ = 0;
};

TEST_F(ChangedParagraphsTest, StepEndsInTheDocumentAFullLoadGives)
{
    const auto insertAt = [this](int paragraph, int offset, const QString &text) {
        edit_.setSelStart(ParagraphStart(edit_, paragraph) + offset);
        edit_.replaceSelection(text);
    };
    const auto removeParagraphs = [this](int from, int count) {
        const int start = ParagraphStart(edit_, from);
        const int end = from + count < 8 ? ParagraphStart(edit_, from + count) : edit_.textLength();
        // The last paragraphs go with the break before them.
        const int s = from + count < 8 ? start : start - 2;
        edit_.setSelection(s, end - s);
        edit_.replaceSelection(QString());
    };
    const auto format = [this](int paragraph, unsigned fields, bool paragraphFormat) {
        edit_.setSelection(ParagraphStart(edit_, paragraph), 9);
        if (paragraphFormat) {
            RichEdit::ParaAttributes para;
            para.alignment = Qt::AlignRight;
            edit_.setParaAttributes(para, RichEdit::ParaAlignment);
        } else {
            RichEdit::CharAttributes chars;
            chars.underline = true;
            edit_.setSelAttributes(chars, fields);
        }
    };
    const struct
    {
        const char *name;
        std::function<void()> change;
        int untouchedByUndo; // paragraphs the undo step leaves as they are
        int untouchedByRedo;
    } cases[] = {
        {"first paragraph", [&] { insertAt(0, 0, "New "); }, 7, 7},
        {"middle paragraph", [&] { insertAt(3, 10, "word "); }, 7, 7},
        {"last paragraph", [&] { insertAt(7, 20, " end"); }, 7, 7},
        {"several paragraphs",
            [&] {
                insertAt(2, 3, "two ");
                insertAt(5, 0, "five");
            },
            4, 4},
        {"paragraph added", [&] { insertAt(3, ParagraphLength(edit_, 3), "\r\nextra"); }, 7, 7},
        {"paragraph split", [&] { insertAt(4, 12, "\r\n"); }, 7, 7},
        {"paragraph removed", [&] { removeParagraphs(3, 1); }, 6, 6},
        {"first paragraph removed", [&] { removeParagraphs(0, 1); }, 6, 6},
        {"last paragraphs removed", [&] { removeParagraphs(6, 2); }, 5, 5},
        {"character format only", [&] { format(4, RichEdit::FieldUnderline, false); }, 7, 7},
        {"paragraph format only", [&] { format(6, 0, true); }, 7, 7},
        {"everything",
            [&] {
                edit_.selectAll();
                edit_.replaceSelection("gone");
            },
            0, 0},
        {"nothing", [] {}, 8, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FillFormattedDocument(edit_);
        // A selection that every change reaches, so that the undo step
        // brings it back.
        edit_.setSelection(0, ParagraphStart(edit_, 7) + 30);
        ASSERT_TRUE(SaveUndoLevel(&edit_, true));
        const Reload before(edit_, edit_.size());
        c.change();
        const Reload after(edit_, edit_.size());

        for (const bool isUndo : {true, false}) {
            SCOPED_TRACE(isUndo ? "undo" : "redo");
            const UntouchedParagraphs untouched(edit_.document());
            changes_ = 0;
            ASSERT_TRUE(RestoreUndoLevel(&edit_, isUndo));
            EXPECT_EQ(untouched.count(), isUndo ? c.untouchedByUndo : c.untouchedByRedo);
            EXPECT_EQ(changes_, 1);
            expectEqual(isUndo ? before : after);
        }
    }
}

// A level keeps the mode it was stored in: a plain level drops the formats
// of the area it goes into, a rich one brings its own into a plain area.
TEST_F(ChangedParagraphsTest, LevelOfTheOtherModeEndsAsAFullLoadGivesIt)
{
    for (const bool plainLevel : {true, false}) {
        SCOPED_TRACE(plainLevel ? "plain level, rich area" : "rich level, plain area");
        edit_.setPlainTextMode(plainLevel);
        if (plainLevel)
            edit_.streamIn("one\r\ntwo\r\nthree\r\nfour");
        else
            FillFormattedDocument(edit_);
        ASSERT_TRUE(SaveUndoLevel(&edit_, true));
        const Reload before(edit_, edit_.size());

        edit_.setPlainTextMode(!plainLevel);
        if (plainLevel)
            FillFormattedDocument(edit_);
        else
            edit_.streamIn("one\r\ntwo");
        const Reload after(edit_, edit_.size());

        ASSERT_TRUE(RestoreUndoLevel(&edit_, true));
        expectEqual(before);
        EXPECT_EQ(edit_.plainTextMode(), !plainLevel);
        ASSERT_TRUE(RestoreUndoLevel(&edit_, false));
        expectEqual(after);
    }
}

// Formats typed into a plain area go when it goes back to a plain level,
// though the text of their paragraphs is the same.
TEST_F(ChangedParagraphsTest, PlainLevelDropsFormatsOfUnchangedText)
{
    edit_.setPlainTextMode(true);
    edit_.streamIn("one\r\ntwo\r\nthree");
    edit_.setSelection(5, 3);
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    const Reload before(edit_, edit_.size());
    RichEdit::CharAttributes chars;
    chars.bold = true;
    edit_.setSelAttributes(chars, RichEdit::FieldBold);
    const UntouchedParagraphs untouched(edit_.document());
    ASSERT_TRUE(RestoreUndoLevel(&edit_, true));
    expectEqual(before);
    EXPECT_FALSE(bold(6));
    // The paragraphs loaded as plain text are left as they are.
    EXPECT_EQ(untouched.count(), 2);
}

// A step that finds nothing to replace is a change all the same: the
// document is marked modified as after every step.
TEST_F(ChangedParagraphsTest, StepWithoutDifferenceStillReportsAChange)
{
    edit_.setText("same\r\ntext");
    ASSERT_TRUE(SaveUndoLevel(&edit_, true));
    changes_ = 0;
    const UntouchedParagraphs untouched(edit_.document());
    ASSERT_TRUE(RestoreUndoLevel(&edit_, true));
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(untouched.count(), 2);
}

} // namespace

#include "platform/richedit/RichEdit.h"
#include "platform/richedit/SelectionMimeData.h"
#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// An editing area of a fixed size, shown on the offscreen platform so that
// wrapped lines have a real width.
struct Area
{
    explicit Area(bool wrap = false, QSize size = QSize(400, 300))
    {
        edit.resize(size);
        edit.setWordWrap(wrap);
        edit.show();
    }
    RichEdit edit;
};

void Key(RichEdit &edit, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
    const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&edit, &press);
}

// Counts the emissions of a signal.
struct Spy
{
    template<typename Signal> Spy(RichEdit *edit, Signal signal)
    {
        QObject::connect(edit, signal, edit, [this] { ++count_; });
    }
    int count() const { return count_; }
    void clear() { count_ = 0; }
    int count_ = 0;
};

} // namespace

// --- Text and positions -------------------------------------------------------

TEST(RichEditText, BreaksAreCrLfWhateverCameIn)
{
    struct Case
    {
        QString in, out;
        int length;
    };
    const Case cases[] = {
        {"", "", 0},
        {"abc", "abc", 3},
        {"a\r\nb", "a\r\nb", 4},
        {"a\rb", "a\r\nb", 4},
        {"a\nb", "a\r\nb", 4},
        {"a\n\rb", "a\r\n\r\nb", 6},
        {"a\r\n", "a\r\n", 3},
        // A line separator is a line break inside the paragraph: one character.
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c",
            QString("a") + QChar(0x2028) + "b\r\nc", 6},
        {QString("a") + QChar(0) + "b", "ab", 2},
        {QString("x") + QChar(0xA0) + "y", QString("x") + QChar(0xA0) + "y", 3},
    };
    Area area;
    for (const Case &c : cases) {
        area.edit.setText(c.in);
        EXPECT_EQ(area.edit.text(), c.out) << c.in.toStdString();
        EXPECT_EQ(area.edit.textLength(), c.length) << c.in.toStdString();
    }
}

TEST(RichEditText, PositionsCountABreakAsTwo)
{
    Area area;
    area.edit.setText("ab\r\ncd\r\n\r\ne");
    // rich: a0 b1 CR2 LF3 c4 d5 CR6 LF7 CR8 LF9 e10 | end 11
    struct Case
    {
        int rich, document, back;
    };
    const Case cases[] = {
        {-5, 0, 0},
        {0, 0, 0},
        {2, 2, 2},
        {3, 2, 2},
        {4, 3, 4},
        {6, 5, 6},
        {7, 5, 6},
        {8, 6, 8},
        {9, 6, 8},
        {10, 7, 10},
        {11, 8, 11},
        {500, 8, 11},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(area.edit.toDocumentPosition(c.rich), c.document) << c.rich;
        EXPECT_EQ(area.edit.fromDocumentPosition(c.document), c.back) << c.rich;
    }
}

TEST(RichEditText, SelectionRoundTrips)
{
    Area area;
    area.edit.setText("one\ntwo\nthree");
    struct Case
    {
        int start, length, gotStart, gotLength;
        QString text;
    };
    const Case cases[] = {
        {0, 3, 0, 3, "one"},
        {0, 5, 0, 5, "one\r\n"},
        {0, 4, 0, 5, "one\r\n"}, // half a break takes the whole break
        {3, 2, 3, 2, "\r\n"},
        {5, 3, 5, 3, "two"},
        {2, 6, 2, 6, "e\r\ntwo"},
        {10, 100, 10, 5, "three"},
        {10, -11, 10, 5, "three"}, // an end before 0 selects to the end
        {10, -1, 8, 2, "\r\n"},
        {8, -3, 5, 3, "two"},
        {20, 0, 15, 0, ""},
    };
    for (const Case &c : cases) {
        area.edit.setSelection(c.start, c.length);
        EXPECT_EQ(area.edit.selStart(), c.gotStart) << c.start << "," << c.length;
        EXPECT_EQ(area.edit.selLength(), c.gotLength) << c.start << "," << c.length;
        EXPECT_EQ(area.edit.selText(), c.text) << c.start << "," << c.length;
    }
    area.edit.setSelStart(6);
    area.edit.setSelLength(2);
    EXPECT_EQ(area.edit.selText(), "wo");
    area.edit.selectAll();
    EXPECT_EQ(area.edit.selStart(), 0);
    EXPECT_EQ(area.edit.selLength(), 15);
}

TEST(RichEditText, ReplaceSelectionLeavesTheCaretBehindAndIsUndoable)
{
    Area area;
    area.edit.setText("hello world");
    area.edit.setSelection(6, 5);
    area.edit.replaceSelection("there\rnew\nline");
    EXPECT_EQ(area.edit.text(), "hello there\r\nnew\r\nline");
    EXPECT_EQ(area.edit.selStart(), 22);
    EXPECT_EQ(area.edit.selLength(), 0);
    area.edit.undo();
    EXPECT_EQ(area.edit.text(), "hello world");

    area.edit.setOwnUndoEnabled(false);
    area.edit.setSelection(0, 5);
    area.edit.replaceSelection("bye");
    area.edit.undo();
    EXPECT_EQ(area.edit.text(), "bye world");
}

// --- Lines ----------------------------------------------------------------------

struct LineCase
{
    const char *name;
    QString text;
    bool wrap;
    int count;
};

class RichEditLines : public ::testing::TestWithParam<LineCase>
{
};

// Every line's index, length and text agree with the text itself, whatever
// the wrap mode; the lines joined give the text back.
TEST_P(RichEditLines, AgreeWithTheText)
{
    const LineCase &c = GetParam();
    Area area(c.wrap);
    area.edit.setText(c.text);
    const QString all = area.edit.text();
    const int count = area.edit.lineCount();
    if (c.count >= 0) {
        EXPECT_EQ(count, c.count);
    }
    QString joined;
    for (int i = 0; i < count; ++i) {
        const int index = area.edit.lineIndex(i);
        const QString line = area.edit.line(i);
        EXPECT_EQ(area.edit.lineLength(i), line.size()) << i;
        EXPECT_EQ(all.mid(index, line.size()), line) << i;
        EXPECT_EQ(area.edit.lineFromChar(index), i) << i;
        if (!line.isEmpty()) {
            EXPECT_EQ(area.edit.lineFromChar(index + line.size() - 1), i) << i;
        }
        joined += line;
        if (i + 1 < count && area.edit.lineIndex(i + 1) > index + line.size())
            joined += "\r\n";
    }
    if (all.endsWith("\r\n"))
        joined += "\r\n";
    EXPECT_EQ(joined, all);
    EXPECT_EQ(area.edit.lines().size(), count);
    EXPECT_EQ(area.edit.lines().join(QString()), QString(all).remove("\r\n"));
    // Beyond the last line.
    EXPECT_EQ(area.edit.lineIndex(count + 1), -1);
    EXPECT_EQ(area.edit.lineFromChar(area.edit.textLength() + 10),
        area.edit.lineFromChar(area.edit.textLength()));
}

const QString kLongLine = QString("abcdefghij ").repeated(909) + "x"; // 10,000 characters

INSTANTIATE_TEST_SUITE_P(WrappedAndUnwrapped, RichEditLines,
    ::testing::Values(LineCase {"Empty", "", false, 0}, LineCase {"EmptyWrapped", "", true, 0},
        LineCase {"OneLine", "abc", false, 1}, LineCase {"TrailingBreak", "abc\r\n", false, 1},
        LineCase {"TrailingBreakWrapped", "abc\r\n", true, 1},
        LineCase {"EmptyLines", "\r\n\r\n\r\n", false, 3},
        LineCase {"EmptyLinesWrapped", "\r\n\r\n\r\n", true, 3},
        LineCase {"LoneCrAndLf", "a\rb\nc", false, 3}, LineCase {"LongLine", kLongLine, false, 1},
        LineCase {"LongLineWrapped", kLongLine, true, -1},
        LineCase {"LongWordWrapped", QString(10000, 'w'), true, -1},
        LineCase {"MixedWrapped", "short\r\n" + kLongLine + "\r\n\r\nend", true, -1}),
    [](const ::testing::TestParamInfo<LineCase> &param) { return std::string(param.param.name); });

TEST(RichEditLines, ALongLineIsNeverCutAndWrapsIntoDisplayLines)
{
    Area unwrapped(false);
    unwrapped.edit.setText(kLongLine + "\nnext");
    EXPECT_EQ(unwrapped.edit.lineCount(), 2);
    EXPECT_EQ(unwrapped.edit.line(0), kLongLine);
    EXPECT_EQ(unwrapped.edit.lineLength(0), 10000);
    EXPECT_EQ(unwrapped.edit.lineIndex(1), 10002);

    Area wrapped(true);
    wrapped.edit.setText(kLongLine + "\nnext");
    EXPECT_GT(wrapped.edit.lineCount(), 20);
    EXPECT_EQ(wrapped.edit.lineFromChar(10002), wrapped.edit.lineCount() - 1);
    EXPECT_EQ(wrapped.edit.line(wrapped.edit.lineCount() - 1), "next");

    // Switching the wrap changes the lines, not the text.
    wrapped.edit.setWordWrap(false);
    EXPECT_EQ(wrapped.edit.lineCount(), 2);
    wrapped.edit.setWordWrap(true);
    EXPECT_GT(wrapped.edit.lineCount(), 20);
}

// A very long paragraph keeps its shaping while the caret is in it (else the
// caret's every blink analyses the whole paragraph again); edits in it still
// give the lines a copy laid out at once has.
TEST(RichEditLines, TheCaretsLongParagraphKeepsItsLayoutAndStaysExact)
{
    QString words;
    while (words.size() < 300000)
        words += QStringLiteral("long paragraph of words ");
    Area area(true);
    area.edit.setText(QStringLiteral("short\n") + words + QStringLiteral("\nshort"));
    const QTextBlock longBlock = area.edit.document()->findBlockByNumber(1);
    EXPECT_FALSE(longBlock.layout()->cacheEnabled());

    area.edit.setSelStart(10);
    EXPECT_TRUE(longBlock.layout()->cacheEnabled());
    area.edit.replaceSelection(QStringLiteral("typed "));
    Key(area.edit, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_TRUE(area.edit.document()->findBlockByNumber(1).layout()->cacheEnabled());

    Area copy(true);
    copy.edit.setText(area.edit.text());
    EXPECT_EQ(area.edit.lineCount(), copy.edit.lineCount());
    EXPECT_EQ(area.edit.lineIndex(area.edit.lineCount() - 1),
        copy.edit.lineIndex(copy.edit.lineCount() - 1));

    area.edit.setSelStart(0);
    EXPECT_FALSE(area.edit.document()->findBlockByNumber(1).layout()->cacheEnabled());
}

namespace {

// Counts the paint events of a widget.
struct PaintCount : QObject
{
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

// Whether the caret is drawn: the text around it is spaces, so any dark
// pixel at its place is the caret.
bool CaretShown(RichEdit &edit)
{
    const QImage image = edit.viewport()->grab().toImage();
    const QRect place = edit.cursorRect().adjusted(-1, 0, 1, 0) & image.rect();
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

} // namespace

// In a paragraph too long to keep its layout, every blink would analyse the
// whole paragraph again: there the caret is shown and not repainted while
// nothing happens. It blinks in another paragraph and once the paragraph is
// short again, and it is shown again wherever it goes.
TEST(RichEditLines, TheCaretIsSteadyInAParagraphTooLongToKeepItsLayout)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(40);
    Area area(false);
    area.edit.setLongestBlinkingParagraph(1000);
    area.edit.setText(QString(1500, ' ') + QStringLiteral("\r\n") + QString(20, ' '));
    area.edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area.edit));
    area.edit.setFocus();
    PaintCount paints(area.edit.viewport());

    struct Step
    {
        const char *what;
        std::function<void()> act;
        bool blinks;
    };
    const Step steps[] = {
        {"in the short paragraph", [&] { area.edit.setSelStart(1510); }, true},
        {"in the long one", [&] { area.edit.setSelStart(10); }, false},
        {"back in the short one", [&] { area.edit.setSelStart(1505); }, true},
        {"clicked in the long one",
            [&] {
                QTextCursor inLongLine(area.edit.document());
                inLongLine.setPosition(5);
                QTest::mouseClick(area.edit.viewport(), Qt::LeftButton, {},
                    area.edit.cursorRect(inLongLine).center());
                EXPECT_LT(area.edit.selStart(), 1500);
            },
            false},
        {"in the short one again", [&] { area.edit.setSelStart(1505); }, true},
        {"back in the long one", [&] { area.edit.setSelStart(20); }, false},
        {"typed in the long one", [&] { Key(area.edit, Qt::Key_X, Qt::NoModifier, "x"); }, false},
        {"the long one made short",
            [&] {
                area.edit.setSelection(30, 600);
                area.edit.replaceSelection(QStringLiteral(" "));
            },
            true},
        {"the short one made long",
            [&] {
                area.edit.setSelStart(900);
                area.edit.replaceSelection(QString(700, ' '));
            },
            false},
        {"a key moves it in the long one", [&] { Key(area.edit, Qt::Key_Left); }, false},
    };
    bool blinking = false;
    for (const Step &step : steps) {
        // Where the caret blinks, the step starts in a blink's off half, so
        // that it has to show the caret again.
        for (int i = 0; blinking && i < 50 && CaretShown(area.edit); ++i)
            QTest::qWait(10);
        EXPECT_FALSE(blinking && CaretShown(area.edit)) << step.what;
        step.act();
        if (step.blinks) {
            EXPECT_TRUE(CaretShown(area.edit)) << step.what;
        }
        QApplication::processEvents(); // the repaints of the step
        if (!step.blinks) {
            // In a paragraph just entered, the first blink held shows the
            // caret again (a repaint of the caret).
            paints.count = 0;
            for (int i = 0; i < 50 && paints.count == 0; ++i)
                QTest::qWait(10);
            EXPECT_TRUE(CaretShown(area.edit)) << step.what;
        }
        paints.count = 0;
        QTest::qWait(6 * 40);
        if (step.blinks)
            EXPECT_GT(paints.count, 0) << step.what;
        else
            EXPECT_EQ(paints.count, 0) << step.what;
        EXPECT_TRUE(step.blinks || CaretShown(area.edit)) << step.what;
        blinking = step.blinks;
    }
    QApplication::setCursorFlashTime(flashTime);
}

TEST(RichEditLines, BothSidesOfABreak)
{
    for (const bool wrap : {false, true}) {
        Area area(wrap);
        area.edit.setText("ab\ncd\n");
        // a0 b1 CR2 LF3 c4 d5 CR6 LF7 | end 8
        const int lines[] = {0, 0, 0, 0, 1, 1, 1, 1, 2};
        for (int pos = 0; pos <= 8; ++pos)
            EXPECT_EQ(area.edit.lineFromChar(pos), lines[pos]) << pos << " wrap " << wrap;
        EXPECT_EQ(area.edit.lineCount(), 2);
        EXPECT_EQ(area.edit.lineIndex(2), 8); // the empty line after the break
        EXPECT_EQ(area.edit.lineIndex(3), -1);
        area.edit.setSelStart(5);
        EXPECT_EQ(area.edit.lineFromChar(-1), 1);
        EXPECT_EQ(area.edit.lineIndex(-1), 4);
    }
}

TEST(RichEditLines, CountsFollowEditsAndResizes)
{
    Area area(true, QSize(300, 200));
    area.edit.setText("first\n" + kLongLine);
    const int before = area.edit.lineCount();
    area.edit.setSelStart(0);
    area.edit.replaceSelection("x\ny\n");
    EXPECT_EQ(area.edit.lineCount(), before + 2);
    area.edit.resize(600, 200);
    QApplication::processEvents();
    const int wider = area.edit.lineCount();
    EXPECT_LT(wider, before + 2);
    area.edit.setTextInset(200);
    EXPECT_GT(area.edit.lineCount(), wider);
    area.edit.undo();
    EXPECT_EQ(area.edit.line(0), "first");
}

// --- Lines counted in the background ------------------------------------------

namespace {

// A manuscript of ROUGHLY 350,000 characters in paragraphs of different
// lengths: more than the area counts at once when asked for the count so far.
QString LargeManuscript()
{
    QStringList paragraphs;
    for (int i = 0; i < 500; ++i)
        paragraphs << QString("word%1 ").arg(i).repeated(40 + i % 90);
    return paragraphs.join('\n');
}

// The display lines of EDIT worked out apart from the area's own bookkeeping:
// the whole document laid out, each block's lines added up.
int LaidOutLines(RichEdit &edit)
{
    QTextDocument *doc = edit.document();
    int lines = 0;
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b);
        lines += std::max(1, b.layout()->lineCount());
    }
    return lines - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

// Lets the background counting run until it reports the end.
bool WaitForLineCount(RichEdit &edit)
{
    bool done = false;
    const QMetaObject::Connection c
        = QObject::connect(&edit, &RichEdit::lineCountChanged, [&done] { done = true; });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 30000)
        QCoreApplication::processEvents();
    QObject::disconnect(c);
    return done;
}

} // namespace

TEST(RichEditBackgroundLines, ALargeTextIsCountedWhenIdleAndExactWhenAsked)
{
    const QString text = LargeManuscript();
    Area area(true);
    area.edit.setText(text);

    // Right after the load nothing beyond the first paragraphs is laid out:
    // the count so far is one line per paragraph.
    EXPECT_FALSE(area.edit.linesCounted());
    EXPECT_EQ(area.edit.lineCountSoFar(), 500);
    EXPECT_EQ(area.edit.lineFromChar(0), 0);
    EXPECT_EQ(area.edit.firstVisibleLine(), 0);
    EXPECT_FALSE(area.edit.linesCounted());

    ASSERT_TRUE(WaitForLineCount(area.edit));
    EXPECT_TRUE(area.edit.linesCounted());
    Area reference(true);
    reference.edit.setText(text);
    const int lines = LaidOutLines(reference.edit);
    EXPECT_GT(lines, 1000);
    EXPECT_EQ(area.edit.lineCountSoFar(), lines);
    EXPECT_EQ(area.edit.lineCount(), lines);
}

TEST(RichEditBackgroundLines, QuestionsWhileCountingGetExactAnswers)
{
    const QString text = LargeManuscript();
    Area reference(true);
    reference.edit.setText(text);
    const int total = LaidOutLines(reference.edit);

    struct Question
    {
        const char *name;
        std::function<int(RichEdit &)> ask;
    };
    const int middle = text.size() / 2;
    const Question questions[] = {
        {"line of a middle position", [middle](RichEdit &e) { return e.lineFromChar(middle); }},
        {"start of a middle line", [total](RichEdit &e) { return e.lineIndex(total / 2); }},
        {"length of a middle line", [total](RichEdit &e) { return e.lineLength(total / 2); }},
        {"start of the last line", [total](RichEdit &e) { return e.lineIndex(total - 1); }},
        {"line of the end", [](RichEdit &e) { return e.lineFromChar(e.textLength()); }},
        {"count", [](RichEdit &e) { return e.lineCount(); }},
    };
    for (const Question &q : questions) {
        Area area(true);
        area.edit.setText(text);
        ASSERT_FALSE(area.edit.linesCounted()) << q.name;
        EXPECT_EQ(q.ask(area.edit), q.ask(reference.edit)) << q.name;
        // Whatever the question counted, the rest still comes out exact.
        ASSERT_TRUE(WaitForLineCount(area.edit)) << q.name;
        EXPECT_EQ(area.edit.lineCount(), total) << q.name;
    }
}

TEST(RichEditBackgroundLines, EditsAndNewWidthsDuringTheCountKeepItExact)
{
    const QString text = LargeManuscript();
    struct Change
    {
        const char *name;
        std::function<void(RichEdit &)> apply;
    };
    const QString pasted = QString("pasted words ").repeated(8000); // beyond a small edit
    const Change changes[] = {
        {"typing near the start",
            [](RichEdit &e) {
                e.setSelStart(10);
                e.replaceSelection(QString("typed ").repeated(30));
            }},
        {"a new paragraph far behind the counted part",
            [](RichEdit &e) {
                e.setSelStart(e.textLength() - 5);
                e.replaceSelection("\nnew paragraph\n");
            }},
        {"joining the first two paragraphs",
            [](RichEdit &e) {
                // The first paragraph's CR LF.
                e.setSelection(e.document()->firstBlock().length() - 1, 2);
                e.replaceSelection(QString());
            }},
        {"a large paste after everything was counted",
            [&pasted](RichEdit &e) {
                e.lineCount();
                e.setSelStart(100);
                e.replaceSelection(pasted);
            }},
        {"a narrower area", [](RichEdit &e) { e.resize(250, 300); }},
        {"a key typed", [](RichEdit &e) { Key(e, Qt::Key_A, Qt::NoModifier, "a"); }},
        {"a key typed right after a new width",
            [](RichEdit &e) {
                e.lineCount();
                e.resize(300, 300);
                Key(e, Qt::Key_Return, Qt::NoModifier, "\r");
            }},
        {"a paragraph format during the count",
            [](RichEdit &e) {
                RichEdit::ParaAttributes a;
                a.startIndent = 72;
                e.setSelStart(5);
                e.setParaAttributes(a, RichEdit::ParaStartIndent);
            }},
        // The scroll bar goes with the text and comes back with it: the
        // new width lays the text out again while the edit is shown.
        {"the whole text deleted and put back from its paragraphs",
            [](RichEdit &e) {
                std::vector<SharedParagraph> paragraphs;
                ASSERT_TRUE(e.captureParagraphs(paragraphs));
                e.selectAll();
                e.replaceSelection(QString());
                QCoreApplication::processEvents();
                ASSERT_TRUE(e.replaceParagraphs(0, 1, paragraphs, 0, paragraphs.size(), true));
                e.setSelection(0, -1);
            }},
    };
    for (const Change &c : changes) {
        Area area(true);
        area.edit.setText(text);
        area.edit.lineFromChar(2000); // part of the text counted
        c.apply(area.edit);
        const QString after = area.edit.text();
        Area reference(true, area.edit.size());
        reference.edit.setRtf(area.edit.rtf());
        ASSERT_EQ(reference.edit.text(), after) << c.name;
        const int expected = LaidOutLines(reference.edit);
        ASSERT_TRUE(WaitForLineCount(area.edit)) << c.name;
        EXPECT_EQ(area.edit.lineCount(), expected) << c.name;
        EXPECT_EQ(
            area.edit.lineFromChar(after.size() / 3), reference.edit.lineFromChar(after.size() / 3))
            << c.name;
    }
}

// An edit right after a load or a new width waits for no layout of the rest
// of the text; the rest is laid out afterwards, so that lines and the height of the
// text end as in a copy laid out at once, with word wrap on and off.
TEST(RichEditBackgroundLines, AnEditRightAfterALoadLeavesTheRestToTheBackground)
{
    const QString text = LargeManuscript();
    const QString pasted = QString("pasted words ").repeated(200);
    const struct
    {
        const char *name;
        bool wrap;
        std::function<void(RichEdit &)> apply;
    } edits[] = {
        {"a key typed", true, [](RichEdit &e) { Key(e, Qt::Key_A, Qt::NoModifier, "a"); }},
        {"a key typed, no wrap", false,
            [](RichEdit &e) { Key(e, Qt::Key_A, Qt::NoModifier, "a"); }},
        {"a key typed right after a new width", true,
            [](RichEdit &e) {
                e.lineCount();
                e.resize(300, 300);
                Key(e, Qt::Key_A, Qt::NoModifier, "a");
            }},
        {"a new default font while the rest is laid out", true,
            [](RichEdit &e) {
                Key(e, Qt::Key_A, Qt::NoModifier, "a");
                e.lineFromChar(e.textLength() * 2 / 3); // part of the rest laid out
                // The whole text is laid out again, from the start.
                e.setDefaultFont(QStringLiteral("Sans"), 14);
                Key(e, Qt::Key_B, Qt::NoModifier, "b");
            }},
        {"typing on while the rest is laid out", true,
            [](RichEdit &e) {
                for (int i = 0; i < 5; ++i) {
                    Key(e, Qt::Key_A, Qt::NoModifier, "a");
                    QElapsedTimer pause;
                    pause.start();
                    while (pause.elapsed() < 40)
                        QCoreApplication::processEvents();
                    Key(e, Qt::Key_Return, Qt::NoModifier, "\r");
                }
            }},
        {"spaces put before paragraphs and taken away", true,
            [](RichEdit &e) {
                e.insertAt({0, 100, 5000}, QStringLiteral(" "));
                e.removeAt({0, 101}, 1);
            }},
        {"a selection replaced in place", true,
            [](RichEdit &e) {
                e.setSelection(10, 5);
                e.replaceSelectionInPlace(e.selText().toUpper());
            }},
        {"two characters exchanged", true, [](RichEdit &e) { e.exchangeCharacters(20); }},
        {"a paste", true,
            [&pasted](RichEdit &e) {
                auto *mime = new QMimeData;
                mime->setText(pasted);
                QApplication::clipboard()->setMimeData(mime);
                e.setSelStart(30);
                e.paste();
            }},
    };
    for (const auto &c : edits) {
        Area area(c.wrap);
        area.edit.setText(text);
        c.apply(area.edit);
        QTextDocument *doc = area.edit.document();
        EXPECT_EQ(doc->lastBlock().layout()->lineCount(), 0) << c.name; // not laid out yet
        QElapsedTimer timer;
        timer.start();
        while (doc->lastBlock().layout()->lineCount() == 0 && timer.elapsed() < 30000)
            QCoreApplication::processEvents();
        Area reference(c.wrap, area.edit.size());
        reference.edit.setRtf(area.edit.rtf());
        ASSERT_EQ(reference.edit.text(), area.edit.text()) << c.name;
        EXPECT_EQ(area.edit.lineCount(), reference.edit.lineCount()) << c.name;
        EXPECT_EQ(LaidOutLines(area.edit), LaidOutLines(reference.edit)) << c.name;
        EXPECT_EQ(doc->documentLayout()->documentSize(),
            reference.edit.document()->documentLayout()->documentSize())
            << c.name;
    }
}

// The line and column of a caret in text still being counted come without
// laying the text out: first where the counts so far put them, and once the
// counting is done exactly those of a copy laid out at once.
TEST(RichEditBackgroundLines, CaretLineAndColumnSoFarNeedNoLayout)
{
    const QString text = LargeManuscript();
    const struct
    {
        const char *name;
        std::function<void(RichEdit &)> apply;
    } states[] = {
        {"just loaded", [](RichEdit &) {}},
        {"the whole text deleted and undone",
            [](RichEdit &e) {
                e.lineCount();
                e.selectAll();
                e.replaceSelection(QString());
                e.undo();
            }},
        {"a new width",
            [](RichEdit &e) {
                e.lineCount();
                e.resize(250, 300);
            }},
    };
    for (const auto &s : states) {
        Area area(true);
        area.edit.setText(text);
        s.apply(area.edit);
        const int positions[] = {area.edit.textLength(), area.edit.textLength() * 2 / 3};
        QTextDocument *doc = area.edit.document();
        // An undo lays the text out as far as its caret by itself.
        const bool laidOut = doc->lastBlock().layout()->lineCount() > 0;
        for (const int pos : positions) {
            int line = -1, column = -1;
            if (!area.edit.lineAndColumnSoFar(pos, line, column)) {
                // The paragraph's start, as the counts so far have it.
                const QTextBlock block = doc->findBlock(area.edit.toDocumentPosition(pos));
                EXPECT_EQ(line, block.firstLineNumber()) << s.name;
                EXPECT_EQ(column, pos - area.edit.fromDocumentPosition(block.position())) << s.name;
            }
        }
        // Nothing laid out or counted for the answers.
        EXPECT_EQ(doc->lastBlock().layout()->lineCount() > 0, laidOut) << s.name;
        EXPECT_FALSE(area.edit.linesCounted()) << s.name;
        ASSERT_TRUE(WaitForLineCount(area.edit)) << s.name;
        Area reference(true, area.edit.size());
        reference.edit.setRtf(area.edit.rtf());
        ASSERT_EQ(reference.edit.text(), area.edit.text()) << s.name;
        reference.edit.lineCount();
        for (const int pos : positions) {
            int line = -1, column = -1;
            EXPECT_TRUE(area.edit.lineAndColumnSoFar(pos, line, column)) << s.name;
            const int expectedLine = reference.edit.lineFromChar(pos);
            EXPECT_EQ(line, expectedLine) << s.name << " " << pos;
            EXPECT_EQ(column, pos - reference.edit.lineIndex(expectedLine)) << s.name << " " << pos;
        }
    }

    // A short text is answered exactly at once.
    Area small(true);
    small.edit.setText(
        QStringLiteral("one two three four five six seven eight nine ten\n").repeated(40));
    int line = -1, column = -1;
    EXPECT_TRUE(small.edit.lineAndColumnSoFar(small.edit.textLength() - 3, line, column));
    EXPECT_EQ(line, small.edit.lineFromChar(small.edit.textLength() - 3));
    EXPECT_EQ(column, small.edit.textLength() - 3 - small.edit.lineIndex(line));
}

TEST(RichEditLines, ScrollingByLines)
{
    for (const bool wrap : {false, true}) {
        Area area(wrap, QSize(300, 150));
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QString("line %1").arg(i);
        area.edit.setText(lines.join('\n'));
        EXPECT_EQ(area.edit.firstVisibleLine(), 0);
        area.edit.lineScroll(40);
        EXPECT_EQ(area.edit.firstVisibleLine(), 40) << wrap;
        area.edit.lineScroll(-10);
        EXPECT_EQ(area.edit.firstVisibleLine(), 30) << wrap;
        area.edit.lineScroll(-100);
        EXPECT_EQ(area.edit.firstVisibleLine(), 0) << wrap;
        // Not past the end: the last page stays full.
        area.edit.lineScroll(1000);
        const int last = area.edit.firstVisibleLine();
        EXPECT_GT(last, 150) << wrap;
        EXPECT_LT(last, 199) << wrap;
        EXPECT_EQ(area.edit.verticalScrollBar()->value(), area.edit.verticalScrollBar()->maximum());
    }
}

// --- Texts taller than the layout's own limits ----------------------------------------

namespace {

// Empty paragraphs in a font so large that few of them lay out to HEIGHT
// pixels: the number of lines and the text.
QString TallText(RichEdit &edit, double height, int &lines)
{
    edit.setDefaultFont(QStringLiteral("Sans Serif"), 200);
    lines = int(height / QFontMetricsF(edit.document()->defaultFont()).lineSpacing()) + 1;
    return QString(lines, QLatin1Char('\n'));
}

// The height the text edit's layout reaches at most without a page height
// (8,388,607 pixels), and the height from which its own scroll range
// overflows (21,474,836 pixels).
constexpr double kLayoutPageLimit = std::numeric_limits<int>::max() / 256;
constexpr double kScrollRangeLimit = std::numeric_limits<int>::max() / 100.0;
// The height past which the layout's y positions overflow (33,554,431 pixels).
constexpr double kLayoutHeightLimit = std::numeric_limits<int>::max() / 64.0;

} // namespace

// A text taller than the document layout's page of "no height" is laid out
// to its end, after a load, a new width and a change of wrapping, at the top
// and scrolled to the end: its lines and its height are those of a copy laid
// out at once.
TEST(RichEditTallText, IsLaidOutToItsEnd)
{
    struct Case
    {
        const char *name;
        std::function<void(RichEdit &)> apply;
    };
    const Case cases[] = {
        {"after the load", [](RichEdit &) {}},
        {"after a new width", [](RichEdit &e) { e.resize(e.width() + 60, e.height()); }},
        {"scrolled to the end, then a new width",
            [](RichEdit &e) {
                e.setSelStart(e.textLength());
                e.ensureCursorVisible();
                e.resize(e.width() - 40, e.height() + 20);
            }},
        {"word wrap off and on again",
            [](RichEdit &e) {
                e.setWordWrap(false);
                e.setWordWrap(true);
            }},
        {"an edit at the end",
            [](RichEdit &e) {
                e.setSelStart(e.textLength());
                e.replaceSelection(QStringLiteral("."));
            }},
    };
    for (const Case &c : cases) {
        Area area(true);
        int lines = 0;
        area.edit.setText(TallText(area.edit, kLayoutPageLimit + 400000, lines));
        c.apply(area.edit);
        ASSERT_TRUE(WaitForLineCount(area.edit)) << c.name;
        const int expected = c.name == std::string("an edit at the end") ? lines + 1 : lines;
        EXPECT_EQ(area.edit.lineCount(), expected) << c.name;
        EXPECT_EQ(LaidOutLines(area.edit), expected) << c.name;
        const QSizeF size = area.edit.document()->documentLayout()->documentSize();
        EXPECT_GT(size.height(), kLayoutPageLimit) << c.name;

        Area reference(true, area.edit.size());
        reference.edit.setDefaultFont(QStringLiteral("Sans Serif"), 200);
        reference.edit.setText(area.edit.text());
        reference.edit.layOutCompletely();
        EXPECT_EQ(size, reference.edit.document()->documentLayout()->documentSize()) << c.name;
        EXPECT_EQ(area.edit.lineCount(), reference.edit.lineCount()) << c.name;
    }
}

// A text taller than the text edit's scroll range can hold keeps its scroll
// bar and a range to its end, so that its layout ends (a hidden bar would
// widen the area and start it again) and its end can be scrolled to; a short
// text after it shows the bar as needed again.
TEST(RichEditTallText, CanBeScrolledToItsEnd)
{
    Area area(true);
    int lines = 0;
    area.edit.setText(TallText(area.edit, kScrollRangeLimit + 400000, lines));
    ASSERT_TRUE(WaitForLineCount(area.edit));
    QTextDocument *doc = area.edit.document();
    const double height = doc->documentLayout()->documentSize().height();
    ASSERT_GT(height, kScrollRangeLimit);
    // The layout is over (its size reported), and nothing starts it again.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_GT(doc->lastBlock().layout()->lineCount(), 0);
    QScrollBar *bar = area.edit.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NEAR(bar->maximum(), height - area.edit.viewport()->height(), 1.0);

    Key(area.edit, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(bar->value(), bar->maximum() - area.edit.viewport()->height());
    EXPECT_TRUE(area.edit.viewport()->rect().intersects(area.edit.cursorRect()));
    EXPECT_EQ(area.edit.lineFromChar(area.edit.selStart()), lines);

    area.edit.setDefaultFont(QStringLiteral("Sans Serif"), 10);
    area.edit.setText(QStringLiteral("short"));
    area.edit.layOutCompletely();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(bar->isVisible());
}

// Whether the viewport of EDIT shows anything but its base colour in its top
// half (the big letters typed at the top of a tall text).
bool PaintsTop(RichEdit &edit)
{
    const QImage image = edit.viewport()->grab().toImage();
    const QRgb base = edit.palette().color(QPalette::Base).rgb();
    for (int y = 0; y < image.height() / 2; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != base)
                return true;
    return false;
}

// Whether the viewport of EDIT shows anything but its base colour (and the
// caret's colour) inside RECT.
bool Paints(RichEdit &edit, const QRect &rect)
{
    const QImage image = edit.viewport()->grab().toImage();
    const QRgb base = edit.palette().color(QPalette::Base).rgb();
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != base)
                return true;
    return false;
}

// Whether the viewport of EDIT shows the selection's colour anywhere.
bool PaintsSelection(RichEdit &edit)
{
    const QImage image = edit.viewport()->grab().toImage();
    const QRgb highlight = edit.palette().color(QPalette::Highlight).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == highlight)
                return true;
    return false;
}

void Click(RichEdit &edit, const QPoint &at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, edit.viewport()->mapToGlobal(at),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, edit.viewport()->mapToGlobal(at),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &release);
}

void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A text taller than the toolkit's layout can place at all (its y positions
// overflow past 33,554,431 pixels, and wrap around to positive ones again
// past twice that) is laid out by a layout of its own: every part of it can
// be scrolled to, shown, clicked, edited and selected, and its lines are
// those of a copy laid out at once.
TEST(RichEditTallText, PastTheLayoutLimitAllOfItIsShown)
{
    for (const double height : {kLayoutHeightLimit + 400000, 2 * kLayoutHeightLimit + 400000}) {
        Area area(true);
        int lines = 0;
        area.edit.setText(TallText(area.edit, height, lines));
        QTextDocument *doc = area.edit.document();
        EXPECT_TRUE(doc->documentLayout()->inherits("TallTextLayout")) << height;
        QScrollBar *bar = area.edit.verticalScrollBar();
        const int viewHeight = area.edit.viewport()->height();
        EXPECT_GT(bar->maximum(), height - viewHeight) << height;

        // The end: the caret's line is in view, and what is typed there is
        // shown where the caret is, and gone again after an undo.
        Key(area.edit, Qt::Key_End, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(area.edit.lineFromChar(area.edit.selStart()), lines) << height;
        EXPECT_GT(bar->value(), height - 2 * viewHeight) << height;
        // (A line of this font is about as tall as the area.)
        EXPECT_GE(area.edit.cursorRect().top(), 0) << height;
        EXPECT_LT(area.edit.cursorRect().top(), viewHeight / 2) << height;
        Key(area.edit, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
        Settle();
        const QRect caret = area.edit.cursorRect();
        EXPECT_TRUE(area.edit.viewport()->rect().intersects(caret)) << height;
        Key(area.edit, Qt::Key_Z, Qt::ControlModifier);
        Settle();
        const QRect typed(area.edit.cursorRect().right() + 2, caret.top(),
            caret.left() - 4 - area.edit.cursorRect().right(), caret.height());
        EXPECT_FALSE(Paints(area.edit, typed)) << height;
        Key(area.edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Settle();
        EXPECT_EQ(doc->lastBlock().text(), QStringLiteral("W")) << height;
        EXPECT_TRUE(Paints(area.edit, typed)) << height;
        Key(area.edit, Qt::Key_Z, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(doc->lastBlock().text(), QString()) << height;
        EXPECT_FALSE(Paints(area.edit, typed)) << height;
        Key(area.edit, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));

        // A selection from the end upwards is shown.
        Key(area.edit, Qt::Key_Up, Qt::ShiftModifier);
        Settle();
        EXPECT_TRUE(area.edit.viewport()->rect().intersects(area.edit.cursorRect())) << height;
        EXPECT_TRUE(PaintsSelection(area.edit)) << height;

        // The middle, past the limit: the paragraph that lies there is shown,
        // and a click on it puts the caret into it.
        const QTextBlock middle = doc->findBlockByNumber(int(lines * 0.75));
        QTextCursor(middle).insertText(QStringLiteral("M"));
        const QRectF place = doc->documentLayout()->blockBoundingRect(middle);
        EXPECT_GT(place.top(), kLayoutHeightLimit * 0.7) << height;
        bar->setValue(int(place.top()) - 10);
        Settle();
        EXPECT_EQ(area.edit.cursorForPosition(QPoint(5, 20)).block(), middle) << height;
        EXPECT_TRUE(Paints(area.edit, QRect(0, 10, 100, int(place.height()) - 4))) << height;
        Click(area.edit, QPoint(5, 20));
        EXPECT_EQ(area.edit.textCursor().block(), middle) << height;
        EXPECT_EQ(area.edit.textCursor().positionInBlock(), 0) << height;

        // The top is shown and edited in place as well.
        Key(area.edit, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_LT(bar->value(), viewHeight) << height;
        Key(area.edit, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
        Settle();
        EXPECT_EQ(doc->documentLayout()->blockBoundingRect(doc->firstBlock()).top(),
            doc->documentMargin());
        EXPECT_TRUE(PaintsTop(area.edit)) << height;
        EXPECT_TRUE(area.edit.viewport()->rect().intersects(area.edit.cursorRect())) << height;

        EXPECT_EQ(area.edit.lineCount(), lines + 1) << height;
        EXPECT_EQ(LaidOutLines(area.edit), lines + 1) << height;
        Area reference(true, area.edit.size());
        reference.edit.setDefaultFont(QStringLiteral("Sans Serif"), 200);
        reference.edit.setText(area.edit.text());
        reference.edit.layOutCompletely();
        EXPECT_EQ(area.edit.lineCount(), reference.edit.lineCount()) << height;
        EXPECT_EQ(doc->documentLayout()->documentSize(),
            reference.edit.document()->documentLayout()->documentSize())
            << height;
    }
}

// The lines of a copy of EDIT's text in an area of its size, laid out at once.
int ReferenceLineCount(RichEdit &edit)
{
    Area reference(true, edit.size());
    reference.edit.setDefaultFont(QStringLiteral("Sans Serif"), 200);
    reference.edit.setText(edit.text());
    reference.edit.layOutCompletely();
    return reference.edit.lineCount();
}

// Ordinary texts keep the toolkit's layout. A text that grows past the
// height switches to the tall text layout, and one that gets short again
// back to the toolkit's; the caret, the selection, the undo steps and the
// modified flag stay as they were.
TEST(RichEditTallText, SwitchesLayoutsWhenTheTextGrowsOrShrinks)
{
    Area area(true);
    area.edit.setText(QStringLiteral("short\ntext"));
    QTextDocument *doc = area.edit.document();
    EXPECT_FALSE(doc->documentLayout()->inherits("TallTextLayout"));

    int lines = 0;
    const QString tall = TallText(area.edit, kScrollRangeLimit / 2 + 100000, lines);
    area.edit.setSelStart(area.edit.textLength());
    area.edit.replaceSelection(tall);
    area.edit.setModified(false);
    area.edit.setSelection(2, 3);
    const quint64 changes = area.edit.changeCount();
    Spy changed(&area.edit, &RichEdit::change);
    Settle();
    EXPECT_TRUE(doc->documentLayout()->inherits("TallTextLayout"));
    // Nothing of the text changed.
    EXPECT_EQ(area.edit.changeCount(), changes);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(area.edit.selStart(), 2);
    EXPECT_EQ(area.edit.selLength(), 3);
    EXPECT_FALSE(area.edit.modified());
    EXPECT_TRUE(area.edit.viewport()->rect().intersects(area.edit.cursorRect()));
    EXPECT_EQ(area.edit.lineCount(), ReferenceLineCount(area.edit));

    // The undo step of the insertion takes the text back; short again, it
    // has the toolkit's layout again.
    area.edit.undo();
    Settle();
    EXPECT_EQ(area.edit.text(), QStringLiteral("short\r\ntext"));
    EXPECT_FALSE(doc->documentLayout()->inherits("TallTextLayout"));
    EXPECT_EQ(area.edit.lineCount(), ReferenceLineCount(area.edit));
    area.edit.redo();
    Settle();
    EXPECT_TRUE(doc->documentLayout()->inherits("TallTextLayout"));
    EXPECT_EQ(area.edit.textLength(), 11 + 2 * lines);
    EXPECT_EQ(area.edit.lineCount(), ReferenceLineCount(area.edit));
}

// A new width lays a wrapped text out once, with the page height the tall
// texts need (not first without it and then again with it).
TEST(RichEditTallText, NewWidthLaysOutOnce)
{
    Area area(true);
    area.edit.setText(QStringLiteral("word ").repeated(20000));
    area.edit.layOutCompletely();
    QCoreApplication::processEvents();
    int layouts = 0;
    QObject::connect(area.edit.document()->documentLayout(),
        &QAbstractTextDocumentLayout::update, &area.edit, [&layouts] { ++layouts; });
    area.edit.resize(area.edit.width() + 50, area.edit.height() + 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(area.edit.document()->pageSize().width(), area.edit.viewport()->width());
    EXPECT_EQ(area.edit.document()->pageSize().height(), kLayoutHeightLimit);
    EXPECT_EQ(area.edit.verticalScrollBar()->pageStep(), area.edit.viewport()->height());
    EXPECT_EQ(area.edit.verticalScrollBar()->maximum(),
        int(area.edit.document()->documentLayout()->documentSize().height())
            - area.edit.viewport()->height());
}

// --- Modes ------------------------------------------------------------------------

TEST(RichEditModes, ReadOnlyRefusesEveryProgrammaticEdit)
{
    const std::function<void(RichEdit &)> edits[] = {
        [](RichEdit &e) { e.setText("changed"); },
        [](RichEdit &e) { e.clear(); },
        [](RichEdit &e) { e.replaceSelection("changed"); },
        [](RichEdit &e) { e.streamIn("changed"); },
        [](RichEdit &e) { e.streamIn("changed", true); },
        [](RichEdit &e) { e.setRtf("{\\rtf1 changed}"); },
        [](RichEdit &e) { e.setRtf("{\\rtf1 changed}", true); },
        [](RichEdit &e) {
            RichEdit::CharAttributes a;
            a.bold = true;
            e.setSelAttributes(a, RichEdit::FieldBold);
        },
        [](RichEdit &e) {
            RichEdit::ParaAttributes p;
            p.alignment = Qt::AlignRight;
            e.setParaAttributes(p);
        },
        [](RichEdit &e) {
            QMimeData m;
            m.setText("changed");
            QApplication::clipboard()->setMimeData(new QMimeData);
            QApplication::clipboard()->setText("changed");
            e.paste();
        },
        [](RichEdit &e) { Key(e, Qt::Key_1, Qt::ControlModifier); },
    };
    int i = 0;
    for (const auto &edit : edits) {
        Area area;
        area.edit.setText("keep");
        area.edit.selectAll();
        area.edit.setModified(false);
        area.edit.setReadOnly(true);
        Spy changes(&area.edit, &RichEdit::change);
        edit(area.edit);
        EXPECT_EQ(area.edit.text(), "keep") << "edit " << i;
        EXPECT_FALSE(area.edit.modified()) << "edit " << i;
        EXPECT_EQ(changes.count(), 0) << "edit " << i;
        ++i;
    }
}

TEST(RichEditModes, InsetAndWrapLeaveTheDocumentAlone)
{
    Area area(true);
    area.edit.setText("some text\nmore");
    area.edit.setModified(false);
    Spy changes(&area.edit, &RichEdit::change);
    area.edit.setTextInset(30, 2, 8, 2);
    EXPECT_EQ(area.edit.textInset(), QMargins(30, 2, 8, 2));
    area.edit.setWordWrap(false);
    area.edit.setWordWrap(true);
    area.edit.resize(200, 200);
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(area.edit.modified());
    EXPECT_EQ(area.edit.text(), "some text\r\nmore");
}

TEST(RichEditModes, PlainTextStreamingRoundTrip)
{
    Area area;
    area.edit.setPlainTextMode(true);
    const QByteArray data = "first\r\nsecond \xc3\xa4\r\n\r\n\tlast";
    area.edit.streamIn(data);
    EXPECT_EQ(area.edit.streamOut(), data);
    EXPECT_EQ(area.edit.textLength(), 24);

    // Lone breaks come back as CR LF.
    area.edit.streamIn("a\nb\rc");
    EXPECT_EQ(area.edit.streamOut(), QByteArray("a\r\nb\r\nc"));

    // A selection streams in and out on its own; "{\rtf" is text here.
    area.edit.setSelection(3, 1);
    area.edit.streamIn("{\\rtf1 x}", true);
    EXPECT_EQ(area.edit.text(), "a\r\n{\\rtf1 x}\r\nc");
    area.edit.setSelection(0, 4);
    EXPECT_EQ(area.edit.streamOut(true), QByteArray("a\r\n{"));
}

TEST(RichEditModes, ModifiedFlag)
{
    Area area;
    EXPECT_FALSE(area.edit.modified());
    area.edit.setText("x");
    EXPECT_TRUE(area.edit.modified());
    area.edit.setModified(false);
    EXPECT_FALSE(area.edit.modified());
    Key(area.edit, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(area.edit.modified());
}

// --- Signals ----------------------------------------------------------------------

TEST(RichEditSignals, OncePerChange)
{
    Area area;
    Spy changes(&area.edit, &RichEdit::change);
    Spy selections(&area.edit, &RichEdit::selectionChange);
    struct Step
    {
        const char *name;
        std::function<void()> run;
        int changes, selections;
    };
    RichEdit &e = area.edit;
    const Step steps[] = {
        {"setText", [&] { e.setText("hello\nworld"); }, 1, 1},
        {"caret", [&] { e.setSelStart(3); }, 0, 1},
        {"same caret", [&] { e.setSelStart(3); }, 0, 0},
        {"select", [&] { e.setSelection(0, 5); }, 0, 1},
        {"replace", [&] { e.replaceSelection("bye"); }, 1, 1},
        {"type", [&] { Key(e, Qt::Key_X, Qt::NoModifier, "x"); }, 1, 1},
        {"enter", [&] { Key(e, Qt::Key_Return); }, 1, 1},
        {"delete", [&] { Key(e, Qt::Key_Delete); }, 1, 1},
        {"arrow", [&] { Key(e, Qt::Key_Right); }, 0, 1},
        {"format",
            [&] {
                e.setSelection(0, 2);
                RichEdit::CharAttributes a;
                a.bold = true;
                e.setSelAttributes(a, RichEdit::FieldBold);
            },
            1, 2},
        {"inset", [&] { e.setTextInset(20); }, 0, 0},
    };
    for (const Step &s : steps) {
        changes.clear();
        selections.clear();
        s.run();
        EXPECT_EQ(changes.count(), s.changes) << s.name;
        EXPECT_EQ(selections.count(), s.selections) << s.name;
    }
}

// --- Keys -------------------------------------------------------------------------

// Edits made in a group are one edit of the document: one change of its
// content, one step of the control's own undo, the signals once at the end,
// and the lines of the result.
TEST(RichEditSignals, AGroupOfEditsIsOneEdit)
{
    Area area(true);
    RichEdit &e = area.edit;
    const QString before = QStringLiteral("first paragraph\r\nsecond paragraph\r\nthird");
    e.setText(before);
    e.selectAll();
    Spy changes(&e, &RichEdit::change);
    Spy selections(&e, &RichEdit::selectionChange);
    int contentChanges = 0;
    QObject::connect(e.document(), &QTextDocument::contentsChange, &e,
        [&contentChanges](int, int, int) { ++contentChanges; });
    {
        const RichEdit::EditGroup group(&e);
        RichEdit::CharAttributes bold;
        bold.bold = true;
        e.setSelAttributes(bold, RichEdit::FieldBold);
        RichEdit::ParaAttributes centred;
        centred.alignment = Qt::AlignHCenter;
        e.setParaAttributes(centred, RichEdit::ParaAlignment);
        {
            const RichEdit::EditGroup inner(&e);
            e.replaceSelection(e.selText().toUpper() + QStringLiteral(" and more words"));
        }
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(selections.count(), 0);
        EXPECT_EQ(contentChanges, 0);
    }
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(contentChanges, 1);
    EXPECT_EQ(e.text(), before.toUpper() + QStringLiteral(" and more words"));
    EXPECT_EQ(e.paraAttributes().alignment, Qt::AlignHCenter);
    EXPECT_EQ(e.lineCount(), LaidOutLines(e));
    e.undo();
    EXPECT_EQ(e.text(), before);
    EXPECT_EQ(e.paraAttributes().alignment, Qt::AlignLeft);
}

TEST(RichEditKeys, HooksSwallowAndChange)
{
    Area area;
    RichEdit &e = area.edit;
    QList<int> downs;
    e.onKeyDown = [&](int &vk, Qt::KeyboardModifiers) {
        downs << vk;
        if (vk == 'Q')
            vk = 0;
    };
    e.onKeyPress = [&](QChar &ch) {
        if (ch == 'z')
            ch = QChar();
        else if (ch == 'a')
            ch = 'b';
        else if (ch == '\r')
            ch = QChar();
    };
    Key(e, Qt::Key_Q, Qt::NoModifier, "q"); // swallowed at key down
    Key(e, Qt::Key_Z, Qt::NoModifier, "z"); // swallowed at key press
    Key(e, Qt::Key_A, Qt::NoModifier, "a"); // typed as b
    Key(e, Qt::Key_C, Qt::NoModifier, "c");
    Key(e, Qt::Key_Return); // swallowed
    EXPECT_EQ(e.text(), "bc");
    EXPECT_EQ(downs, (QList<int> {'Q', 'Z', 'A', 'C', 13}));
}

// Alt with a letter is a menu key (also where no menu answers it, as in
// full screen): it types nothing over the selection. With Ctrl it is the
// AltGr of some keyboards and types.
TEST(RichEditKeys, AltWithALetterTypesNothing)
{
    Area area;
    RichEdit &e = area.edit;
    QList<QChar> pressed;
    e.onKeyPress = [&](QChar &ch) { pressed << ch; };
    e.setText("line");
    e.setSelection(0, 4);
    Key(e, Qt::Key_F, Qt::AltModifier, "f");
    Key(e, Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "K");
    EXPECT_EQ(e.text(), "line");
    EXPECT_TRUE(pressed.isEmpty());
    Key(e, Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier, "@");
    EXPECT_EQ(e.text(), "@");
}

TEST(RichEditKeys, EnterTabInsertAndLineSpacing)
{
    Area area;
    RichEdit &e = area.edit;
    QList<QChar> pressed;
    e.onKeyPress = [&](QChar &ch) { pressed << ch; };
    Key(e, Qt::Key_A, Qt::NoModifier, "a");
    Key(e, Qt::Key_Return, Qt::ShiftModifier);
    Key(e, Qt::Key_Enter, Qt::KeypadModifier);
    Key(e, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(e.text(), "a\r\n\r\n\t");
    EXPECT_EQ(pressed, (QList<QChar> {'a', '\r', '\r', '\t'}));

    EXPECT_FALSE(e.overwriteMode());
    Key(e, Qt::Key_Insert);
    EXPECT_TRUE(e.overwriteMode());
    e.setText("abc");
    e.setSelStart(0);
    Key(e, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(e.text(), "xbc");
    Key(e, Qt::Key_Insert);
    EXPECT_FALSE(e.overwriteMode());

    EXPECT_EQ(e.paraAttributes().lineSpacingRule, -1);
    const std::pair<int, int> spacing[] = {{Qt::Key_5, 1}, {Qt::Key_2, 2}, {Qt::Key_1, 0}};
    for (const auto &[key, rule] : spacing) {
        Key(e, key, Qt::ControlModifier);
        EXPECT_EQ(e.paraAttributes().lineSpacingRule, rule);
    }
}

TEST(RichEditKeys, VirtualKeyFromQt)
{
    const std::pair<int, int> cases[] = {
        {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},
        {Qt::Key_Space, 32},
        {Qt::Key_Backspace, 8},
        {Qt::Key_Tab, 9},
        {Qt::Key_Escape, 27},
        {Qt::Key_Delete, 46},
        {Qt::Key_Insert, 45},
        {Qt::Key_Clear, 12},
        {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},
        {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},
        {Qt::Key_A, 'A'},
        {Qt::Key_Z, 'Z'},
        {Qt::Key_0, '0'},
        {Qt::Key_9, '9'},
        {Qt::Key_F1, 112},
        {Qt::Key_F12, 123},
        {Qt::Key_Period, 190},
        {Qt::Key_Greater, 190},
        {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},
        {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219},
        {Qt::Key_BracketRight, 221},
        {Qt::Key_BraceRight, 221},
        {Qt::Key_Minus, 189},
        {Qt::Key_Underscore, 189},
        {Qt::Key_Plus, 187},
        {Qt::Key_Equal, 187},
        {Qt::Key_Semicolon, 186},
        {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},
        {Qt::Key_Apostrophe, 222},
        {Qt::Key_Backslash, 220},
        {Qt::Key_QuoteLeft, 192},
        {Qt::Key_Exclam, '1'},
        {Qt::Key_ParenRight, '0'},
        {Qt::Key_Adiaeresis, 0},
        {Qt::Key_unknown, 0},
    };
    for (const auto &[qt, vk] : cases)
        EXPECT_EQ(VirtualKeyFromQt(qt), vk) << std::hex << qt;
}

// --- Clipboard and drops ------------------------------------------------------------

// A copy offers RTF, HTML (for mail programs and web editors) and plain
// text, all of the same selection.
TEST(RichEditClipboard, CopyOffersRtfHtmlAndPlainText)
{
    Area area;
    area.edit.setText("one\ntwo");
    area.edit.setSelection(2, 5);
    area.edit.copy();
    const QMimeData *m = QApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasFormat("text/rtf"));
    EXPECT_TRUE(m->hasHtml());
    EXPECT_EQ(m->text(), "e\ntw");
    QTextDocument html;
    html.setHtml(m->html());
    EXPECT_EQ(html.toPlainText(), "e\ntw");
}

// A small green PNG file.
QByteArray SmallPng()
{
    QByteArray png;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The plain text of a copy is the text a Text save writes: a line break
// inside a paragraph is a line end as a paragraph break is, and a picture
// has no text.
TEST(RichEditClipboard, CopiedPlainTextIsTheTextASaveWrites)
{
    const struct
    {
        const char *name;
        QByteArray rtf;
        const char *text;
    } cases[] = {
        {"paragraphs", "{\\rtf1 one\\par two\\par}", "one\ntwo"},
        {"line break", "{\\rtf1 one\\line two\\line\\line three\\par}", "one\ntwo\n\nthree"},
        {"picture", "{\\rtf1 a{\\pict\\pngblip " + SmallPng().toHex() + "}b\\par}", "ab"},
        {"page break and tab stay", "{\\rtf1 a\\tab b\\page c\\par}", "a\tb\fc"},
    };
    for (const auto &c : cases) {
        Area area;
        area.edit.setRtf(c.rtf);
        area.edit.selectAll();
        area.edit.copy();
        const QMimeData *m = QApplication::clipboard()->mimeData();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->text().toStdString(), c.text) << c.name;
    }
}

// The HTML keeps the formats, the link's address and the picture's data.
TEST(RichEditClipboard, CopiedHtmlKeepsFormatsLinksAndPictures)
{
    const QByteArray png = SmallPng();
    Area area;
    area.edit.setRtf("{\\rtf1 {\\b bold} {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}"
                     "{\\fldrslt site}} {\\pict\\pngblip "
        + png.toHex() + "}\\par}");
    area.edit.selectAll();
    const QString html = SelectionToHtml(area.edit.textCursor());
    EXPECT_TRUE(html.contains("font-weight:700")) << html.toStdString();
    EXPECT_TRUE(html.contains("href=\"https://example.org/\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64())))
        << html.toStdString();
    EXPECT_FALSE(html.contains("rtf-picture:")) << html.toStdString();
}

// What a copy offers is made when asked for, and it is the same, byte for
// byte, as the RTF, HTML and plain text of the selection made at the copy.
// (A copy puts it on the clipboard: CopyOffersRtfHtmlAndPlainText.)
TEST(RichEditClipboard, FormatsMadeWhenAskedForEqualThoseMadeAtTheCopy)
{
    const QByteArray png = SmallPng();
    const QByteArray formatted = "{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                                 "{\\colortbl ;\\red200\\green0\\blue0;}"
                                 "\\pard\\qc\\sb120 {\\b Centred} title\\par"
                                 "\\pard\\li720\\fi-360 {\\i indented} {\\f1\\fs30 mono} "
                                 "{\\cf1 red}\\par\\pard\\par"
                                 "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}"
                                 "{\\fldrslt a link}} and {\\pict\\pngblip "
        + png.toHex() + "} a picture\\par\\pard\\qr\\ul last\\ulnone  line\\par}";
    const struct
    {
        const char *name;
        QByteArray rtf; // empty: the plain text below
        const char *text;
        int from, to; // document positions; -1: the end
    } cases[] = {
        {"all plain", {}, "one\ntwo\n\nthree", 0, -1},
        {"inside one paragraph", {}, "one\ntwo", 1, 2},
        {"across paragraphs", {}, "one\ntwo\nthree", 2, 9},
        {"up to a paragraph's start", {}, "one\ntwo", 0, 4},
        {"a break alone", {}, "one\ntwo", 3, 4},
        {"no-break spaces, tabs and line breaks", {}, "one\u00a0two\tthree\nfour\u2028five\u00a0", 2, -1},
        {"nothing", {}, "one", 1, 1},
        {"all formatted", formatted, "", 0, -1},
        {"from inside a centred paragraph", formatted, "", 3, 20},
        {"from inside an indented one to the end", formatted, "", 16, -1},
        {"the link and the picture", formatted, "", 30, 50},
        {"from a paragraph's start", formatted, "", 14, 40},
        {"from the end of a paragraph", formatted, "", 31, 45},
        {"an empty paragraph", formatted, "", 32, 33},
    };
    for (const auto &c : cases) {
        Area area;
        if (c.rtf.isEmpty())
            area.edit.setText(QString::fromUtf8(c.text));
        else
            area.edit.setRtf(c.rtf);
        QTextDocument *document = area.edit.document();
        const int end = document->characterCount() - 1;
        QTextCursor selection(document);
        selection.setPosition(qMin(c.from, end));
        selection.setPosition(c.to < 0 ? end : qMin(c.to, end), QTextCursor::KeepAnchor);
        const SelectionMimeData made(selection);
        const QMimeData *m = &made;
        EXPECT_EQ(m->formats(), QStringList({"text/rtf", "text/html", "text/plain"})) << c.name;
        EXPECT_EQ(m->data("text/rtf").toStdString(), SelectionToRtf(selection).toStdString())
            << c.name;
        EXPECT_EQ(m->html(), SelectionToHtml(selection)) << c.name;
        const QString plain = PlainTextOf(selection.selectedText(), QLatin1String("\n"));
        EXPECT_EQ(m->text(), plain) << c.name;
        EXPECT_EQ(SelectionToPlainText(selection), plain) << c.name;
    }
}

// What was copied stays what it was when the text changes afterwards or the
// editor is gone.
TEST(RichEditClipboard, CopiedFormatsOutliveEditsAndTheEditor)
{
    QByteArray rtf;
    QString html;
    QString plain;
    {
        Area area;
        area.edit.setRtf("{\\rtf1 {\\b one} two\\par three\\par}");
        area.edit.selectAll();
        rtf = SelectionToRtf(area.edit.textCursor());
        html = SelectionToHtml(area.edit.textCursor());
        plain = SelectionToPlainText(area.edit.textCursor());
        area.edit.copy();
        area.edit.setRtf("{\\rtf1 {\\i something} else\\par}");
    }
    const QMimeData *m = QApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data("text/rtf"), rtf);
    EXPECT_EQ(m->html(), html);
    EXPECT_EQ(m->text(), plain);
    EXPECT_TRUE(plain.startsWith("one two\nthree")) << plain.toStdString();
}

// RTF alone on the clipboard is pasted too (as its text in plain-text
// mode), and a paste that had to leave parts out says so once.
TEST(RichEditClipboard, RtfAloneIsPastedAndWhatItLeftOutIsReportedOnce)
{
    const struct
    {
        const char *name;
        const char *format;
        bool plainMode;
        const char *rtf;
        QString expected;
        unsigned leftOut;
    } cases[] = {
        {"text/rtf", "text/rtf", false, "{\\rtf1 {\\b rich}\\par}", "rich", 0},
        {"application/rtf", "application/rtf", false, "{\\rtf1 rich\\par}", "rich", 0},
        {"plain-text mode", "text/rtf", true, "{\\rtf1 one\\par two\\par}", "one\r\ntwo", 0},
        {"with a footnote", "text/rtf", false, "{\\rtf1 a{\\*\\footnote f}b\\par}", "ab",
            RtfDroppedFootnotes},
        {"with a table in plain-text mode", "application/rtf", true,
            "{\\rtf1\\trowd\\cellx100\\intbl a\\cell\\row}", "a", RtfDroppedTables},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Area area;
        area.edit.setPlainTextMode(c.plainMode);
        std::vector<unsigned> reported;
        QObject::connect(&area.edit, &RichEdit::insertLeftOut,
            [&reported](unsigned parts) { reported.push_back(parts); });
        auto *m = new QMimeData;
        m->setData(c.format, c.rtf);
        QApplication::clipboard()->setMimeData(m);
        EXPECT_TRUE(area.edit.canPaste());
        area.edit.paste();
        EXPECT_EQ(area.edit.text(), c.expected);
        EXPECT_TRUE(reported.empty()); // told once the paste is over
        QApplication::processEvents();
        if (c.leftOut)
            EXPECT_EQ(reported, std::vector<unsigned> {c.leftOut});
        else
            EXPECT_TRUE(reported.empty());
    }
}

TEST(RichEditClipboard, PastePrefersRtfNeverHtmlAndStripsControls)
{
    struct Case
    {
        const char *name;
        bool plainMode;
        std::function<void(QMimeData &)> fill;
        QString expected;
    };
    const Case cases[] = {
        {"plain", false, [](QMimeData &m) { m.setText(QString("a\tb") + QChar(7) + "c\r\nd"); },
            "a\tbc\r\nd"},
        {"html ignored", false,
            [](QMimeData &m) {
                m.setHtml("<b>bold</b>");
                m.setText("bold");
            },
            "bold"},
        {"rtf first", false,
            [](QMimeData &m) {
                m.setData("text/rtf", "rtf");
                m.setText("text");
            },
            "rtf"},
        {"rtf ignored in plain-text mode", true,
            [](QMimeData &m) {
                m.setData("text/rtf", "rtf");
                m.setText("text");
            },
            "text"},
    };
    for (const Case &c : cases) {
        Area area;
        area.edit.setPlainTextMode(c.plainMode);
        auto *m = new QMimeData;
        c.fill(*m);
        QApplication::clipboard()->setMimeData(m);
        area.edit.paste();
        EXPECT_EQ(area.edit.text(), c.expected) << c.name;
        EXPECT_EQ(area.edit.selStart(), area.edit.textLength()) << c.name;
    }
}

TEST(RichEditClipboard, DroppedFilesAreReportedNotPasted)
{
    for (const bool readOnly : {false, true}) {
        Area area;
        area.edit.setText("text");
        area.edit.setReadOnly(readOnly);
        QList<QStringList> dropped;
        QObject::connect(&area.edit, &RichEdit::filesDropped,
            [&](const QStringList &paths) { dropped << paths; });
        QMimeData m;
        m.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b c.rtf")});
        m.setText("/tmp/a.txt\n/tmp/b c.rtf");
        const QPoint at(20, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.edit.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.edit.viewport(), &drop);
        QApplication::processEvents();
        EXPECT_EQ(area.edit.text(), "text");
        ASSERT_EQ(dropped.size(), 1);
        EXPECT_EQ(dropped.at(0), (QStringList {"/tmp/a.txt", "/tmp/b c.rtf"}));
    }

    Area area;
    Spy dropped(&area.edit, &RichEdit::filesDropped);
    QMimeData m;
    m.setText("dropped words");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.edit.viewport(), &enter);
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.edit.viewport(), &move);
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.edit.viewport(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(area.edit.text(), "dropped words");
    EXPECT_EQ(dropped.count(), 0);
}

// --- Formats ------------------------------------------------------------------------

TEST(RichEditFormat, CharacterAttributesWithConsistentFlags)
{
    Area area;
    RichEdit &e = area.edit;
    e.setDefaultFont("Courier New", 10);
    e.setText("plain bold");
    e.setSelection(6, 4);
    RichEdit::CharAttributes a;
    a.bold = true;
    a.size = 14;
    a.color = Qt::red;
    a.background = Qt::yellow;
    e.setSelAttributes(a,
        RichEdit::FieldBold | RichEdit::FieldSize | RichEdit::FieldColor
            | RichEdit::FieldBackground);
    const RichEdit::CharAttributes bold = e.selAttributes();
    EXPECT_TRUE(bold.bold);
    EXPECT_EQ(bold.size, 14);
    EXPECT_EQ(bold.color, QColor(Qt::red));
    EXPECT_EQ(bold.background, QColor(Qt::yellow));
    EXPECT_EQ(bold.fontName, "Courier New");

    e.selectAll();
    const RichEdit::CharAttributes mixed = e.selAttributes();
    EXPECT_FALSE(mixed.boldConsistent);
    EXPECT_FALSE(mixed.sizeConsistent);
    EXPECT_FALSE(mixed.colorConsistent);
    EXPECT_FALSE(mixed.backgroundConsistent);
    EXPECT_TRUE(mixed.fontNameConsistent);
    EXPECT_TRUE(mixed.italicConsistent);

    // Automatic colour and no background take the properties away again.
    RichEdit::CharAttributes automatic;
    e.setSelAttributes(automatic, RichEdit::FieldColor | RichEdit::FieldBackground);
    const RichEdit::CharAttributes cleared = e.selAttributes();
    EXPECT_FALSE(cleared.color.isValid());
    EXPECT_FALSE(cleared.background.isValid());
    EXPECT_TRUE(cleared.colorConsistent);
    EXPECT_EQ(e.text(), "plain bold");

    // With nothing selected: the typing format, or the word at the caret.
    e.setSelStart(2);
    a.background = Qt::green;
    e.setSelAttributes(a, RichEdit::FieldBackground, true);
    e.setSelection(0, 5);
    EXPECT_EQ(e.selAttributes().background, QColor(Qt::green));
    EXPECT_TRUE(e.selAttributes().backgroundConsistent);
    e.setSelection(6, 4);
    EXPECT_FALSE(e.selAttributes().background.isValid());
}

// A mask changes only its own fields: every run of a mixed selection keeps
// the others, and so does the text typed after it.
TEST(RichEditFormat, OneFieldLeavesTheOtherFieldsOfEveryRun)
{
    const struct
    {
        const char *name;
        unsigned field;
    } masks[] = {
        {"bold", RichEdit::FieldBold},
        {"italic", RichEdit::FieldItalic},
        {"underline", RichEdit::FieldUnderline},
        {"strike out", RichEdit::FieldStrikeOut},
        {"colour", RichEdit::FieldColor},
        {"background", RichEdit::FieldBackground},
        {"superscript", RichEdit::FieldSuperscript},
        {"size", RichEdit::FieldSize},
        {"name", RichEdit::FieldFontName},
    };
    for (const auto &m : masks) {
        SCOPED_TRACE(m.name);
        Area area;
        RichEdit &e = area.edit;
        e.setText("small big");
        RichEdit::CharAttributes run;
        run.size = 8;
        run.fontName = "Courier New";
        e.setSelection(0, 5);
        e.setSelAttributes(run, RichEdit::FieldSize | RichEdit::FieldFontName);
        run.size = 20;
        run.fontName = "Serif";
        e.setSelection(5, 4);
        e.setSelAttributes(run, RichEdit::FieldSize | RichEdit::FieldFontName);

        e.selectAll();
        RichEdit::CharAttributes change;
        change.bold = change.italic = change.underline = change.strikeOut = true;
        change.superscript = true;
        change.color = Qt::red;
        change.background = Qt::yellow;
        change.size = 12;
        change.fontName = "Sans";
        e.setSelAttributes(change, m.field);

        e.setSelection(0, 5);
        const RichEdit::CharAttributes first = e.selAttributes();
        e.setSelection(6, 3);
        const RichEdit::CharAttributes second = e.selAttributes();
        EXPECT_EQ(first.size, m.field == RichEdit::FieldSize ? 12 : 8);
        EXPECT_EQ(second.size, m.field == RichEdit::FieldSize ? 12 : 20);
        EXPECT_EQ(first.fontName, m.field == RichEdit::FieldFontName ? "Sans" : "Courier New");
        EXPECT_EQ(second.fontName, m.field == RichEdit::FieldFontName ? "Sans" : "Serif");
        EXPECT_EQ(first.bold, m.field == RichEdit::FieldBold);
        EXPECT_EQ(second.color.isValid(), m.field == RichEdit::FieldColor);
        e.selectAll();
        EXPECT_TRUE(e.selAttributes().boldConsistent);
        EXPECT_EQ(e.selAttributes().sizeConsistent, m.field == RichEdit::FieldSize);
    }
}

TEST(RichEditFormat, ParagraphAttributesInPoints)
{
    Area area;
    RichEdit &e = area.edit;
    e.setText("one\ntwo\nthree");
    e.setSelection(2, 5); // the first two paragraphs
    RichEdit::ParaAttributes p;
    p.alignment = Qt::AlignHCenter;
    p.startIndent = 20;
    p.offset = 10;
    p.rightIndent = 5;
    for (int i = 0; i < 40; ++i)
        p.tabs << 36.0 * (i + 1);
    p.lineSpacingRule = 1;
    e.setParaAttributes(p);

    e.setSelStart(5);
    const RichEdit::ParaAttributes got = e.paraAttributes();
    EXPECT_EQ(got.alignment, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(got.startIndent, 20);
    EXPECT_DOUBLE_EQ(got.offset, 10);
    EXPECT_DOUBLE_EQ(got.rightIndent, 5);
    ASSERT_EQ(got.tabs.size(), 32);
    EXPECT_DOUBLE_EQ(got.tabs.first(), 36);
    EXPECT_DOUBLE_EQ(got.tabs.last(), 1152);
    EXPECT_EQ(got.lineSpacingRule, 1);

    // The third paragraph was not touched.
    e.setSelStart(12);
    EXPECT_EQ(e.paraAttributes().alignment, Qt::AlignLeft);
    EXPECT_EQ(e.paraAttributes().lineSpacingRule, -1);

    // One field alone: a new start indent keeps each paragraph's offset.
    e.setSelection(0, 12);
    RichEdit::ParaAttributes indent;
    indent.startIndent = 30;
    e.setParaAttributes(indent, RichEdit::ParaStartIndent);
    e.setSelStart(0);
    EXPECT_DOUBLE_EQ(e.paraAttributes().startIndent, 30);
    EXPECT_DOUBLE_EQ(e.paraAttributes().offset, 10);
    EXPECT_EQ(e.paraAttributes().alignment, Qt::AlignHCenter);
    e.setSelStart(12);
    EXPECT_DOUBLE_EQ(e.paraAttributes().startIndent, 30);
    EXPECT_DOUBLE_EQ(e.paraAttributes().offset, 0);
    EXPECT_EQ(e.text(), "one\r\ntwo\r\nthree");
}

// Text in the Symbol font is read as the Unicode characters its bytes
// show; the face the system picks for "Symbol" may have its symbols at the
// codes of Latin letters only, and then they must come from another face.
// Every character is drawn with a glyph of its own, while the text still
// names its font.
TEST(RichEditFormat, SymbolFontCharactersAreDrawn)
{
    Area area;
    RichEdit &e = area.edit;
    e.setRtf("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset2 Symbol;}}\\f0 a b g \\'b3 \\'ae\\par}");
    EXPECT_EQ(e.text(), "\u03b1 \u03b2 \u03b3 \u2265 \u2192");
    const QTextBlock block = e.document()->begin();
    EXPECT_EQ(
        block.begin().fragment().charFormat().fontFamilies().toStringList().value(0), "Symbol");
    e.document()->documentLayout()->blockBoundingRect(block); // lays it out
    ASSERT_GE(block.layout()->lineCount(), 1);
    const QList<QGlyphRun> runs = block.layout()->lineAt(0).glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    int glyphs = 0;
    for (const QGlyphRun &run : runs) {
        for (const quint32 glyph : run.glyphIndexes()) {
            EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
            ++glyphs;
        }
    }
    EXPECT_EQ(glyphs, 9);
    EXPECT_TRUE(e.rtf().contains("Symbol;")) << e.rtf().constData();
}

// An alignment set on a right-to-left paragraph is shown where it says, as
// a read one is (the toolkit would mirror left and right).
TEST(RichEditFormat, AlignmentOfRightToLeftParagraphsIsShownWhereItSays)
{
    Area area(true);
    RichEdit &e = area.edit;
    e.setRtf("{\\rtf1\\pard\\rtlpar\\ql \\u1513?\\u1500?\\par\\pard\\rtlpar\\qr "
             "\\u1513?\\u1500?\\par}");
    // The side a paragraph's line is shown at: 'l', 'c' or 'r'.
    const auto side = [&e](int paragraph) {
        QTextBlock block = e.document()->findBlockByNumber(paragraph);
        e.document()->documentLayout()->blockBoundingRect(block); // lays it out
        const QRectF line = block.layout()->lineAt(0).naturalTextRect();
        const double width = e.viewport()->width();
        return line.left() < width / 4 ? 'l' : line.right() > width * 3 / 4 ? 'r' : 'c';
    };
    EXPECT_EQ(side(0), 'l');
    EXPECT_EQ(side(1), 'r');
    const struct
    {
        int paragraph;
        Qt::Alignment alignment;
        char side;
    } cases[] = {
        {0, Qt::AlignRight, 'r'},
        {1, Qt::AlignLeft, 'l'},
        {1, Qt::AlignHCenter, 'c'},
        {1, Qt::AlignRight, 'r'},
        {0, Qt::AlignLeft, 'l'},
    };
    for (const auto &c : cases) {
        e.setSelStart(c.paragraph * 4);
        RichEdit::ParaAttributes p;
        p.alignment = c.alignment;
        e.setParaAttributes(p, RichEdit::ParaAlignment);
        EXPECT_EQ(e.paraAttributes().alignment, c.alignment) << c.paragraph;
        EXPECT_EQ(side(c.paragraph), c.side) << c.paragraph << " " << c.alignment;
    }
}

TEST(RichEditFormat, SuperscriptAndSubscriptExcludeEachOther)
{
    Area area;
    RichEdit &e = area.edit;
    e.setText("E=mc2 H2O");
    e.setSelection(4, 1);
    RichEdit::CharAttributes a;
    a.superscript = true;
    e.setSelAttributes(a, RichEdit::FieldSuperscript);
    EXPECT_TRUE(e.selAttributes().superscript);
    EXPECT_FALSE(e.selAttributes().subscript);
    e.setSelection(7, 1);
    a.superscript = false;
    a.subscript = true;
    e.setSelAttributes(a, RichEdit::FieldSubscript);
    EXPECT_TRUE(e.selAttributes().subscript);
    e.setSelection(4, 4);
    const RichEdit::CharAttributes mixed = e.selAttributes();
    EXPECT_FALSE(mixed.superscriptConsistent);
    EXPECT_FALSE(mixed.subscriptConsistent);
    // Subscript over the superscript: one replaces the other.
    e.setSelection(4, 1);
    e.setSelAttributes(a, RichEdit::FieldSubscript);
    EXPECT_FALSE(e.selAttributes().superscript);
    EXPECT_TRUE(e.selAttributes().subscript);
    // Saved and loaded again.
    const QByteArray rtf = e.rtf();
    EXPECT_TRUE(rtf.contains("mc\\sub 2")) << rtf.constData();
    e.setRtf(rtf);
    e.setSelection(4, 1);
    EXPECT_TRUE(e.selAttributes().subscript);
}

TEST(RichEditFormat, SpaceBeforeAndAfterInPoints)
{
    Area area;
    RichEdit &e = area.edit;
    e.setText("one\ntwo");
    e.setSelStart(0);
    RichEdit::ParaAttributes p = e.paraAttributes();
    EXPECT_DOUBLE_EQ(p.spaceBefore, 0);
    p.spaceBefore = 6;
    p.spaceAfter = 12;
    e.setParaAttributes(p, RichEdit::ParaSpaceBefore | RichEdit::ParaSpaceAfter);
    EXPECT_DOUBLE_EQ(e.paraAttributes().spaceBefore, 6);
    EXPECT_DOUBLE_EQ(e.paraAttributes().spaceAfter, 12);
    const QByteArray rtf = e.rtf();
    EXPECT_TRUE(rtf.contains("\\pard\\sb120\\sa240 ")) << rtf.constData();
    e.setSelStart(5);
    EXPECT_DOUBLE_EQ(e.paraAttributes().spaceAfter, 0);
}

// A line break inside a paragraph is one character and stays a line break
// when text holding it is put back, when it is undone and when it is saved.
TEST(RichEditText, LineBreakStaysALineBreak)
{
    Area area;
    RichEdit &e = area.edit;
    e.setRtf("{\\rtf1 one\\line two\\par}");
    const QString lineBreak = QString(QChar::LineSeparator);
    EXPECT_EQ(e.text(), "one" + lineBreak + "two");
    EXPECT_EQ(e.textLength(), 7);
    EXPECT_EQ(e.document()->blockCount(), 1);
    // Taken and put back, as a case change or a replace does.
    e.selectAll();
    const QString selected = e.selText();
    e.replaceSelection(selected.toUpper());
    EXPECT_EQ(e.text(), "ONE" + lineBreak + "TWO");
    EXPECT_EQ(e.document()->blockCount(), 1);
    e.undo();
    EXPECT_EQ(e.text(), "one" + lineBreak + "two");
    // Typed after, streamed out and in again in both modes.
    e.setSelStart(7);
    e.replaceSelection("!");
    EXPECT_TRUE(e.rtf().contains("one\\line two!")) << e.rtf().constData();
    e.setPlainTextMode(true);
    const QByteArray plain = e.streamOut();
    e.streamIn(plain);
    EXPECT_EQ(e.text(), "one" + lineBreak + "two!");
    EXPECT_EQ(e.document()->blockCount(), 1);
}

// The document's own settings: default tab stops of half an inch unless
// the RTF names others, page and tab settings kept through snapshots that
// do not name them, and gone with a new text.
TEST(RichEditModes, DocumentSettingsAndDroppedParts)
{
    Area area;
    RichEdit &e = area.edit;
    EXPECT_DOUBLE_EQ(e.document()->defaultTextOption().tabStopDistance(), 48.0);
    e.setRtf("{\\rtf1\\deftab360\\paperw11906\\paperh16838 a{\\*\\footnote f}\\par}");
    EXPECT_DOUBLE_EQ(e.document()->defaultTextOption().tabStopDistance(), 24.0);
    EXPECT_EQ(e.droppedParts(), unsigned(RtfDroppedFootnotes));
    // A snapshot without settings (as the undo ring writes one) keeps them.
    e.setRtf("{\\rtf1 b\\par}");
    EXPECT_EQ(DocumentSettings(*e.document()).paperWidth, 11906);
    EXPECT_DOUBLE_EQ(e.document()->defaultTextOption().tabStopDistance(), 24.0);
    EXPECT_EQ(e.droppedParts(), 0u);
    EXPECT_TRUE(e.rtf().contains("\\deftab360\\paperw11906\\paperh16838")) << e.rtf().constData();
    e.clear();
    EXPECT_EQ(DocumentSettings(*e.document()), RtfDocumentSettings());
    EXPECT_DOUBLE_EQ(e.document()->defaultTextOption().tabStopDistance(), 48.0);
    EXPECT_FALSE(e.rtf().contains("\\paperw"));
}

namespace {

// The text an edit leaves, and whether the control's own undo takes it back
// in one step.
void ExpectOneUndoStep(RichEdit &edit, const QString &before)
{
    edit.undo();
    EXPECT_EQ(edit.text(), before);
}

} // namespace

// Replace all's primitives, in the area's positions (a break counts two):
// the ranges and the paragraphs' hits are replaced left to right, breaks in
// the replacement become paragraphs, the command is one undo step, and a
// stop before the first slice changes nothing.
TEST(RichEditReplaceAll, RangesAndParagraphHitsAreReplacedInOneUndoStep)
{
    const QString text = QStringLiteral("ab ab\r\nxab\r\n\r\nab");
    const struct
    {
        const char *name;
        QVector<int> starts; // replaceRanges; empty: replaceInParagraphs of "ab"
        int length;
        QString replacement;
        bool stop;
        QString expected;
        int count;
    } cases[] = {
        {"ranges", {0, 3, 8, 14}, 2, QStringLiteral("Z"), false,
            QStringLiteral("Z Z\r\nxZ\r\n\r\nZ"), 4},
        {"ranges over breaks", {5, 12}, 2, QStringLiteral("-"), false,
            QStringLiteral("ab ab-xab\r\n-ab"), 2},
        {"paragraph hits", {}, 2, QStringLiteral("1\r\n2"), false,
            QStringLiteral("1\r\n2 1\r\n2\r\nx1\r\n2\r\n\r\n1\r\n2"), 4},
        {"stopped", {0, 3}, 2, QStringLiteral("Z"), true, text, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RichEdit edit;
        edit.setText(text);
        const auto stop = [&c] { return c.stop; };
        int count = 0;
        int end = -1;
        if (c.starts.isEmpty()) {
            count = edit.replaceInParagraphs(
                [](const QString &paragraph) {
                    QVector<int> hits;
                    for (int at = paragraph.indexOf(QLatin1String("ab")); at >= 0;
                         at = paragraph.indexOf(QLatin1String("ab"), at + 2))
                        hits.append(at);
                    return hits;
                },
                c.length, c.replacement, stop, &end);
            EXPECT_EQ(end, edit.textLength());
        } else {
            count = edit.replaceRanges(c.starts, c.length, c.replacement, stop);
        }
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(edit.text(), c.expected);
        ExpectOneUndoStep(edit, text);
    }

    RichEdit readOnly;
    readOnly.setText(text);
    readOnly.setReadOnly(true);
    EXPECT_EQ(readOnly.replaceRanges({0}, 2, QStringLiteral("Z"), {}), 0);
    EXPECT_EQ(readOnly.text(), text);
}

// Counts, character codes and paragraph captures in the area's positions.
TEST(RichEditParagraphs, CountsCodesAndCapturedParagraphs)
{
    RichEdit edit;
    edit.setText(QStringLiteral("one two\r\nthree \U0001F600"));
    EXPECT_EQ(edit.textCounts().Characters, 14);
    EXPECT_EQ(edit.textCounts().Words, 4);
    EXPECT_EQ(edit.textCounts(4, 7).Words, 2); // "two", CR LF, "th"
    EXPECT_EQ(edit.textCounts(4, 7).Characters, 5);
    const struct
    {
        int pos;
        uint code;
    } codes[] = {{0, 'o'}, {7, 13}, {8, 10}, {15, 0x1F600}, {17, 0}, {-1, 0}};
    for (const auto &c : codes)
        EXPECT_EQ(edit.characterCode(c.pos), c.code) << c.pos;
    EXPECT_TRUE(edit.isParagraphBreak(7));
    EXPECT_FALSE(edit.isParagraphBreak(8));
    EXPECT_FALSE(edit.isParagraphBreak(3));

    // Paragraphs captured before an edit put the text back, and only the
    // paragraph that differs counts as changed.
    std::vector<SharedParagraph> before;
    ASSERT_TRUE(edit.captureParagraphs(before));
    ASSERT_EQ(before.size(), 2u);
    edit.setSelection(0, 3);
    edit.replaceSelection(QStringLiteral("1\r\n2"));
    ParagraphCache::Difference d;
    ASSERT_TRUE(edit.paragraphDifference(before, false, d));
    EXPECT_EQ(d.first, 0);
    EXPECT_EQ(d.presentCount, 2);
    EXPECT_EQ(d.levelCount, 1);
    const quint64 changes = edit.changeCount();
    ASSERT_TRUE(edit.replaceParagraphs(d.first, d.presentCount, before, 0, 1, false));
    EXPECT_GT(edit.changeCount(), changes);
    EXPECT_EQ(edit.text(), QStringLiteral("one two\r\nthree \U0001F600"));
    EXPECT_FALSE(edit.replaceParagraphs(5, 1, before, 0, 1, false));
}

// A paragraph too long to be shown is found whatever its place; a text
// longer than the bound only as a whole, or counting its breaks, is not one.
TEST(RichEditParagraphs, ParagraphLongerThanTheBoundIsFound)
{
    const struct
    {
        const char *text;
        bool found;
    } cases[] = {
        {"", false},
        {"abcd", false},
        {"abcde", true},
        {"abcd\nabcd\nabcd", false},
        {"ab\nabcdefg\ncd", true},
        {"ab\ncd\nabcdefg", true},
        {"\n\n\n\n\n\n", false},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        document.setPlainText(QString::fromLatin1(c.text));
        EXPECT_EQ(HoldsParagraphLongerThan(document, 4), c.found) << c.text;
    }
}

// Empty paragraphs of the same formats share one capture; one of other
// formats (of the paragraph or of its mark) gets its own, whether captured
// as it changed or when asked for.
TEST(RichEditParagraphs, EmptyParagraphsShareTheCaptureOfTheirFormats)
{
    const QByteArray rtf = R"({\rtf1 \par\par\pard\qc\par\par\pard{\b\par}\par a\par\par\par})";
    // Paragraphs whose captures are one: 0 1 | 2 3 | 4 (a bold mark) | 5 7 8
    // (a paragraph with text between them leaves the last empty one's).
    const std::vector<int> group = {0, 0, 1, 1, 2, 3, -1, 3, 3};
    for (const bool capturing : {false, true}) {
        RichEdit edit;
        edit.setParagraphCapturing(capturing);
        edit.setRtf(rtf);
        std::vector<SharedParagraph> paragraphs;
        ASSERT_TRUE(edit.captureParagraphs(paragraphs));
        ASSERT_EQ(paragraphs.size(), group.size());
        QTextBlock block = edit.document()->begin();
        for (size_t i = 0; i < paragraphs.size(); ++i, block = block.next()) {
            EXPECT_TRUE(*paragraphs[i] == ParagraphCapture::of(block)) << capturing << " " << i;
            for (size_t j = 0; j < i; ++j)
                EXPECT_EQ(paragraphs[i] == paragraphs[j], group[i] >= 0 && group[i] == group[j])
                    << capturing << " " << i << " " << j;
        }
    }
}

// While the paragraphs are captured as they change (an undo ring is in use),
// paragraphs written back from their captures are held once: they keep the
// very captures they were written from, unless they were written as plain
// text from captures with formats.
TEST(RichEditParagraphs, WrittenParagraphsKeepTheirCaptures)
{
    RichEdit edit;
    edit.setParagraphCapturing(true);
    edit.setText(QStringLiteral("one two\r\nthree\r\n\r\nfour"));
    std::vector<SharedParagraph> plain;
    ASSERT_TRUE(edit.captureParagraphs(plain));
    edit.selectAll();
    RichEdit::CharAttributes bold;
    bold.bold = true;
    edit.setSelAttributes(bold, RichEdit::FieldBold);
    std::vector<SharedParagraph> formatted;
    ASSERT_TRUE(edit.captureParagraphs(formatted));
    const struct
    {
        const char *name;
        const std::vector<SharedParagraph> &level;
        bool plain;
    } cases[] = {
        {"plain paragraphs as plain text", plain, true},
        {"formatted paragraphs with their formats", formatted, false},
        {"formatted paragraphs as plain text", formatted, true},
    };
    ASSERT_FALSE(formatted[0]->isPlain());
    ASSERT_TRUE(formatted[2]->isPlain()); // empty: no run to carry a format
    for (const auto &c : cases) {
        edit.selectAll();
        edit.replaceSelection(QString());
        ASSERT_TRUE(edit.replaceParagraphs(0, 1, c.level, 0, c.level.size(), c.plain)) << c.name;
        EXPECT_EQ(edit.text(), QStringLiteral("one two\r\nthree\r\n\r\nfour")) << c.name;
        std::vector<SharedParagraph> after;
        ASSERT_TRUE(edit.captureParagraphs(after)) << c.name;
        ASSERT_EQ(after.size(), c.level.size()) << c.name;
        for (size_t i = 0; i < after.size(); ++i) {
            const bool kept = !c.plain || c.level[i]->isPlain();
            EXPECT_EQ(after[i] == c.level[i], kept) << c.name << " " << i;
            EXPECT_EQ(after[i]->text, c.level[i]->text) << c.name << " " << i;
            EXPECT_EQ(after[i]->isPlain(), c.plain || c.level[i]->isPlain()) << c.name << " " << i;
        }
        EXPECT_EQ(edit.textCounts().Words, 4) << c.name;
    }
}

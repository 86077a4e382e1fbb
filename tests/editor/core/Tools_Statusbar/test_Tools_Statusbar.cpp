/*
 * Tests the status bar: the rules for counting characters and words, the layout and widths of its
 * panels, and how each panel is refreshed from the editing area and the global state. The fixture
 * sets the global word-count switch, lines per page, document state and file type before each
 * test, and resets the first two after it. Most panel tests move the caret or selection and then
 * call one Update function. refresh() runs the selection refresh, which writes several panels at
 * once. The last tests cover the settings key, occurrence counting and a bar too narrow for its
 * panels.
 */
#include "editor/core/Global.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/richedit/ParagraphCache.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// One row of the counting table: a text and the characters and words it must give.
struct CountCase
{
    const char *name;
    QString text;
    int characters;
    int words;
};

TEST(CountText, CharactersAndWordsByTheRules)
{
    // Characters count letters, spaces, dashes and symbols but not tabs, breaks or control codes,
    // and a surrogate pair counts once. Words are split by spaces, tabs and breaks, while a
    // hyphen, a no-break space or an em dash joins its two sides into one word. Dashes alone still
    // make a word; spaces alone make none. For the last row, one two with its three spaces gives 9
    // characters.
    const CountCase cases[] = {
        {"empty", QString(), 0, 0},
        {"two words", QStringLiteral("a b"), 3, 2},
        {"hyphenated pair", QStringLiteral("a-b"), 3, 1},
        {"tab separates, not counted", QStringLiteral("a\tb"), 2, 2},
        {"paragraph break", QStringLiteral("a\r\nb"), 2, 2},
        {"line separator is a break", QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"), 2,
            2},
        {"lone dashes are a word", QStringLiteral("-- --"), 5, 2},
        {"accented letter", QStringLiteral("caf\u00e9"), 4, 1},
        {"accents inside a word", QStringLiteral("r\u00e9sum\u00e9"), 6, 1},
        {"no-break space joins", QStringLiteral("a\u00a0b"), 3, 1},
        {"em dash joins", QStringLiteral("a\u2014b"), 3, 1},
        {"euro sign", QStringLiteral("\u20ac"), 1, 1},
        {"surrogate pair is one character", QString::fromUtf8("\xF0\x9F\x98\x80 x"), 3, 2},
        {"spaces only", QStringLiteral("   "), 3, 0},
        {"control codes", QStringLiteral("\x01\x1f"), 0, 0},
        {"leading and trailing breaks", QStringLiteral("\r\n one two \r\n"), 9, 2},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountCharacters(c.text), c.characters);
        EXPECT_EQ(CountWords(c.text), c.words);
    }
}

// The editor's parts around the editing area and the status-bar action.
class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are globals shared by all tests, so TearDown puts the count switch and lines per
        // page back.
        AutoWordCount = true;
        LinesPerPage = 72;
        DocumentState = StateNew;
        FileType = QStringLiteral("RTF");
        // Without wrap each paragraph is one display line, which the line and position
        // expectations rely on.
        edit_->setWordWrap(false);
    }
    void TearDown() override
    {
        AutoWordCount = false;
        LinesPerPage = 0;
    }

    QString panel(int index) const { return bar_->panelText(index); }

    // The panels a refresh after a selection change writes.
    void refresh() { UpdateSelectionPanels(); }

    EditorParts parts_;
    QWidget &window_ = parts_.window();
    RichEdit *edit_ = parts_.edit();
    StatusBar *bar_ = parts_.bar();
    QAction &action_ = *parts_.action(ActionId::Action_View_StatusBarEnabled);
};

TEST_F(StatusBarTest, PanelsAreLaidOutWithTheirWidthsAndTexts)
{
    const struct
    {
        int width;
        const char *text;
    } expected[] = {{86, "Chars:"}, {86, "Words:"}, {76, "Lines: "}, {76, "Pages:"}, {35, "RTF"},
        {76, "New"}, {76, "Insert"}, {0, ""}, {76, "1 : 1"}, {45, "#"}, {50, ""}};
    // Each panel has a fixed minimum width, and its actual width may be larger; panel 7 has a
    // width of 0 and no text.
    ASSERT_EQ(bar_->panelCount(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar_->panelMinimumWidth(i), expected[i].width);
        EXPECT_GE(bar_->panelWidth(i), expected[i].width);
        EXPECT_EQ(panel(i), QString::fromLatin1(expected[i].text));
    }
}

// True when panel INDEX of BAR shows its whole text: the room inside its
// frame, margins and indent is at least the text's advance in its font.
::testing::AssertionResult ShownWhole(const StatusBar &bar, int index)
{
    // Panels are QLabel children named Panel followed by their index.
    const auto *label = bar.findChild<QLabel *>(QStringLiteral("Panel%1").arg(index));
    if (!label)
        return ::testing::AssertionFailure() << "no panel " << index;
    // Repeats how QLabel picks its indent: a negative indent means half the width of x when the
    // label has a frame, and none otherwise.
    const int indent = label->indent() >= 0
        ? label->indent()
        : (label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                   : 0);
    // The room is the contents rectangle less the margin on both sides and the indent.
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    if (room >= advance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(label->text()) << ": room " << room
                                         << " px for an advance of " << advance << " px";
}

TEST_F(StatusBarTest, EveryPanelTextIsShownWhole)
{
    window_.show();
    // Each text is about the widest its panel can get: the largest 64-bit count, the largest
    // 32-bit line and position, and the highest code point. The pages text is 2147483647 lines at
    // 72 per page, rounded up to 29826162.
    const struct
    {
        int panel;
        QString text;
    } cases[] = {
        {PanelChars, QStringLiteral("Chars: 9223372036854775807")},
        {PanelWords, QStringLiteral("Words: 9223372036854775807")},
        {PanelLines, QStringLiteral("Lines: 121088")},
        {PanelLines, QStringLiteral("Lines: 2147483647")},
        {PanelPages, QStringLiteral("Pages: ~29826162")},
        {PanelFileType, QStringLiteral("BIN")},
        {PanelState, QStringLiteral("Modified")},
        {PanelInsertMode, QStringLiteral("Overwrite")},
        {PanelPosition, QStringLiteral("2147483647 : 2147483647")},
        {PanelCharCode, QStringLiteral("#1114111")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        bar_->setPanelText(c.panel, c.text);
        EXPECT_TRUE(ShownWhole(*bar_, c.panel));
        // A bigger font of the bar makes the panels grow with it.
        QFont big = bar_->font();
        big.setPointSizeF(big.pointSizeF() * 2);
        bar_->setFont(big);
        EXPECT_TRUE(ShownWhole(*bar_, c.panel));
        bar_->setFont(QFont());
        EXPECT_TRUE(ShownWhole(*bar_, c.panel));
    }
    // A short text again: the panel is back at its own width.
    bar_->setPanelText(PanelChars, QStringLiteral("Chars: 5"));
    // 86 is the characters panel's minimum width from the layout test, so the panel shrinks back
    // once its text fits.
    EXPECT_EQ(bar_->panelWidth(PanelChars), 86);

    // The highest code point, through the panel's own refresh.
    edit_->setText(QString::fromUcs4(U"\U0010FFFF"));
    edit_->setSelStart(0);
    UpdateCharCodePanel();
    EXPECT_EQ(panel(PanelCharCode), "#1114111");
    EXPECT_TRUE(ShownWhole(*bar_, PanelCharCode));

    // The progress strip of replace all: one panel of 50 pixels.
    StatusBar strip(&window_);
    // The strip starts with a 50-pixel panel, which the longer TextReplacing text must widen.
    strip.addPanel(50, QStringLiteral("Replacing..."));
    strip.setPanelText(0, TextReplacing);
    strip.show();
    EXPECT_EQ(strip.panelText(0), "Replacing... press ESC to abort");
    EXPECT_TRUE(ShownWhole(strip, 0));
}

TEST_F(StatusBarTest, EmptyDocumentRefreshed)
{
    // An empty document still counts one line and one page, and with no character at the caret the
    // code panel shows a bare #.
    refresh();
    UpdateStatePanel();
    EXPECT_EQ(panel(PanelChars), "Chars: 0");
    EXPECT_EQ(panel(PanelWords), "Words: 0");
    EXPECT_EQ(panel(PanelLines), "Lines: 1");
    EXPECT_EQ(panel(PanelPages), "Pages: ~1");
    EXPECT_EQ(panel(PanelPosition), "1 : 1");
    EXPECT_EQ(panel(PanelCharCode), "#");
    EXPECT_EQ(panel(PanelState), "New");
}

TEST_F(StatusBarTest, SelectionIsCountedAndItsStartShown)
{
    edit_->setText(QStringLiteral("first line\r\none two three"));
    // "two th": from the second word of the second line.
    edit_->setSelection(16, 6);
    refresh();
    EXPECT_EQ(panel(PanelChars), "Chars: 6");
    EXPECT_EQ(panel(PanelWords), "Words: 2");
    EXPECT_EQ(panel(PanelPosition), "2 : 5");
    EXPECT_EQ(panel(PanelCharCode), "#116"); // 't'

    // A selection over a paragraph break, starting inside a word.
    edit_->setSelection(6, 10);
    refresh();
    EXPECT_EQ(panel(PanelChars), "Chars: 8"); // "line" and "one "
    EXPECT_EQ(panel(PanelWords), "Words: 2");
}

TEST_F(StatusBarTest, CharacterCodeAtTheCaret)
{
    // At a break the code is 13, that of the first position of CR-LF. At the end of the text or of
    // an empty last line it is 0, and with no text at all only # is shown. A character outside the
    // basic plane shows its full code point.
    const struct
    {
        const char *name;
        QString text;
        int caret;
        const char *shown;
    } cases[] = {
        {"empty text", QString(), 0, "#"},
        {"before a break", QStringLiteral("ab\r\ncd"), 2, "#13"},
        {"at the end", QStringLiteral("ab\r\ncd"), 6, "#0"},
        {"first character", QStringLiteral("ab"), 0, "#97"},
        {"after a break", QStringLiteral("ab\r\ncd"), 4, "#99"},
        {"accented letter", QStringLiteral("\u00e9"), 0, "#233"},
        {"euro sign", QStringLiteral("\u20ac"), 0, "#8364"},
        {"outside the basic plane", QString::fromUtf8("\xF0\x9F\x98\x80"), 0, "#128512"},
        {"empty last line", QStringLiteral("ab\r\n"), 4, "#0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        edit_->setText(c.text);
        edit_->setSelStart(c.caret);
        UpdateCharCodePanel();
        EXPECT_EQ(panel(PanelCharCode), QString::fromLatin1(c.shown));
    }
}

// Builds COUNT numbered lines joined by CR-LF with no final break, so the editor holds exactly
// COUNT lines.
QString linesOf(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i + 1);
    return lines.join(QStringLiteral("\r\n"));
}

TEST_F(StatusBarTest, PageEstimate)
{
    // Pages are lines divided by lines per page, rounded up, so 73 / 10 gives 8. A value of 0 or
    // below counts like 1, which gives one page per line.
    const struct
    {
        int lines;
        int perPage;
        const char *pages;
    } cases[] = {
        {1, 72, "Pages: ~1"},
        {72, 72, "Pages: ~1"},
        {73, 72, "Pages: ~2"},
        {73, 10, "Pages: ~8"},
        {70, 10, "Pages: ~7"},
        {5, 0, "Pages: ~5"},
        {5, -3, "Pages: ~5"},
        {5, 1, "Pages: ~5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pages);
        edit_->setText(linesOf(c.lines));
        LinesPerPage = c.perPage;
        UpdateLinesPanel();
        UpdatePagesPanel();
        EXPECT_EQ(panel(PanelLines), QStringLiteral("Lines: %1").arg(c.lines));
        EXPECT_EQ(panel(PanelPages), QString::fromLatin1(c.pages));
    }
}

TEST_F(StatusBarTest, WrappedParagraphCountsItsDisplayLines)
{
    window_.show();
    edit_->setWordWrap(true);
    QStringList words;
    for (int i = 0; i < 200; ++i)
        words << QStringLiteral("word");
    edit_->setText(words.join(QLatin1Char(' ')) + QStringLiteral("\r\nshort"));
    UpdateLinesPanel();
    // With wrap on, the 200 words take several display lines, and both GetLineCount and the panel
    // give that display count rather than the two paragraphs.
    const int lines = edit_->lineCount();
    EXPECT_GT(lines, 2);
    EXPECT_EQ(GetLineCount(), lines);
    EXPECT_EQ(panel(PanelLines), QStringLiteral("Lines: %1").arg(lines));

    // The caret on the last paragraph stands on the last display line.
    edit_->setSelStart(edit_->textLength());
    UpdatePositionPanel();
    // The caret after short, five letters, is column 6 on the last display line.
    EXPECT_EQ(panel(PanelPosition), QStringLiteral("%1 : 6").arg(lines));
}

TEST_F(StatusBarTest, AutoWordCountOffShowsDashesAndTheRestUpdates)
{
    edit_->setText(QStringLiteral("one two\r\nthree"));
    edit_->setSelStart(4);
    AutoWordCount = false;
    // With automatic counting off, the two count panels show a dash. Lines, position and code
    // still follow the caret at offset 4, the t of two.
    refresh();
    EXPECT_EQ(panel(PanelChars), "Chars: -");
    EXPECT_EQ(panel(PanelWords), "Words: -");
    EXPECT_EQ(panel(PanelLines), "Lines: 2");
    EXPECT_EQ(panel(PanelPosition), "1 : 5");
    EXPECT_EQ(panel(PanelCharCode), "#116");
}

TEST_F(StatusBarTest, StateAndFileTypePanels)
{
    const struct
    {
        int state;
        const char *shown;
    } cases[]
        = {{StateModified, "Modified"}, {StateSaved, "Saved"}, {7, "Saved"}, {StateNew, "New"}};
    // 7 matches none of the other states listed here and still shows Saved.
    for (const auto &c : cases) {
        DocumentState = c.state;
        UpdateStatePanel();
        EXPECT_EQ(panel(PanelState), QString::fromLatin1(c.shown));
    }
    FileType = QStringLiteral("BIN");
    UpdateFileTypePanel();
    EXPECT_EQ(panel(PanelFileType), "BIN");
}

// The mode panel tells the typing mode of the editing area after every key:
// only a plain Insert switches it, Shift+Insert pastes and Ctrl+Insert
// copies.
TEST_F(StatusBarTest, InsertPanelShowsTheTypingMode)
{
    window_.show();
    edit_->setText(QStringLiteral("text"));
    // The key hook lets ToggleInsertModePanel see each key, and the typing-mode signal refreshes
    // the panel whenever the editor changes mode.
    edit_->onKeyDown = [](int &key, Qt::KeyboardModifiers) { ToggleInsertModePanel(key); };
    QObject::connect(edit_, &RichEdit::typingModeChange, edit_, [] { UpdateInsertModePanel(); });
    const auto press = [this](Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Insert, modifiers);
        QApplication::sendEvent(edit_, &event);
    };
    const struct
    {
        const char *keys;
        Qt::KeyboardModifiers modifiers;
        bool overwrite;
    } steps[] = {
        {"Insert", Qt::NoModifier, true},
        {"Shift+Insert", Qt::ShiftModifier, true},
        {"Ctrl+Insert", Qt::ControlModifier, true},
        {"Insert", Qt::NoModifier, false},
        {"Shift+Insert", Qt::ShiftModifier, false},
        {"Ctrl+Insert", Qt::ControlModifier, false},
        {"Insert", Qt::NoModifier, true},
    };
    // Only a plain Insert flips the mode; with Shift or Ctrl, the mode and the panel stay as they
    // were.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.keys);
        press(step.modifiers);
        EXPECT_EQ(edit_->overwriteMode(), step.overwrite);
        EXPECT_EQ(panel(PanelInsertMode), step.overwrite ? "Overwrite" : "Insert");
    }

    // The hook reads the mode; it never flips a text that has gone wrong.
    bar_->setPanelText(PanelInsertMode, QStringLiteral("Insert"));
    int key = 45;
    // Key 45 is left as it is, and the panel gets the editor's actual mode, still overwrite,
    // instead of the opposite of its text.
    ToggleInsertModePanel(key);
    EXPECT_EQ(key, 45);
    EXPECT_EQ(panel(PanelInsertMode), "Overwrite");
    int other = 65;
    bar_->setPanelText(PanelInsertMode, QStringLiteral("Insert"));
    // Another key, here 65, leaves the panel untouched.
    ToggleInsertModePanel(other);
    EXPECT_EQ(panel(PanelInsertMode), "Insert");

    // Resetting returns the editor to insert mode and updates the panel with it.
    ResetInsertMode();
    EXPECT_FALSE(edit_->overwriteMode());
    EXPECT_EQ(panel(PanelInsertMode), "Insert");
}

TEST_F(StatusBarTest, ToggleHidesAndShowsWithRefreshedPanels)
{
    window_.show();
    edit_->setText(QStringLiteral("one two"));
    ToggleStatusBar();
    EXPECT_TRUE(bar_->isHidden());
    EXPECT_FALSE(action_.isChecked());
    EXPECT_EQ(panel(PanelWords), "Words:"); // hiding refreshes nothing

    DocumentState = StateModified;
    bar_->setPanelText(PanelFileType, QStringLiteral("?"));
    // Showing the bar refreshes the count, line, page and state panels from the current text and
    // state, but not the file type, which keeps its ?.
    ToggleStatusBar();
    EXPECT_FALSE(bar_->isHidden());
    EXPECT_TRUE(action_.isChecked());
    EXPECT_EQ(panel(PanelWords), "Words: 2");
    EXPECT_EQ(panel(PanelChars), "Chars: 7");
    EXPECT_EQ(panel(PanelLines), "Lines: 1");
    EXPECT_EQ(panel(PanelPages), "Pages: ~1");
    EXPECT_EQ(panel(PanelState), "Modified");
    EXPECT_EQ(panel(PanelFileType), "?"); // not refreshed by showing
}

TEST_F(StatusBarTest, SettingIsKeptInTheSettingsFile)
{
    TempProgramFolder folder;
    window_.show();

    // No file: the status bar is shown.
    bar_->hide();
    LoadStatusBarSetting();
    EXPECT_FALSE(bar_->isHidden());
    EXPECT_TRUE(action_.isChecked());

    ToggleStatusBar();
    SaveStatusBarSetting();
    EXPECT_TRUE(folder.read(QStringLiteral("Settings.ini")).contains("Statusbar enabled=0"));

    // The bar is shown by hand before loading, so it is the stored 0 that hides it again.
    bar_->show();
    LoadStatusBarSetting();
    EXPECT_TRUE(bar_->isHidden());
    EXPECT_FALSE(action_.isChecked());

    ToggleStatusBar();
    SaveStatusBarSetting();
    LoadStatusBarSetting();
    EXPECT_FALSE(bar_->isHidden());
}

TEST_F(StatusBarTest, UnreadableSettingsFileKeepsTheDefault)
{
    TempProgramFolder folder;
    // A file that cannot be read as settings keeps the default, a shown bar.
    folder.write(
        QStringLiteral("Settings.ini"), QByteArray("\xff\xfe[SETTINGS\nStatusbar enabled"));
    bar_->hide();
    LoadStatusBarSetting();
    EXPECT_FALSE(bar_->isHidden());
}

// The counts of the whole text and of the selection stay exact through
// every kind of change, although only the changed paragraphs are counted.
TEST_F(StatusBarTest, CountsStayExactThroughEdits)
{
    auto expectExact = [this](const char *step) {
        SCOPED_TRACE(step);
        // The expected counts come from a full recount of the selection, or of the whole text when
        // nothing is selected, before refresh() runs.
        const QString source = edit_->selLength() > 0 ? edit_->selText() : edit_->text();
        refresh();
        EXPECT_EQ(panel(PanelChars), QStringLiteral("Chars: %1").arg(CountCharacters(source)));
        EXPECT_EQ(panel(PanelWords), QStringLiteral("Words: %1").arg(CountWords(source)));
    };
    refresh(); // the cache exists before the first change
    edit_->setText(QStringLiteral("alpha beta\r\ngamma\r\n\r\ndelta epsilon"));
    expectExact("set text");
    edit_->setSelStart(5);
    edit_->replaceSelection(QStringLiteral("X Y"));
    expectExact("typed inside a word");
    edit_->setSelection(3, 12);
    edit_->replaceSelection(QString());
    expectExact("deleted across a break");
    edit_->setSelStart(2);
    edit_->replaceSelection(QStringLiteral("one\r\ntwo\r\n three \tfour"));
    expectExact("pasted paragraphs");
    edit_->setSelection(0, edit_->textLength());
    expectExact("everything selected");
    edit_->setSelection(4, 9);
    expectExact("part selected");
    RichEdit::CharAttributes bold;
    bold.bold = true;
    edit_->setSelAttributes(bold, RichEdit::FieldBold);
    expectExact("formatted");
    edit_->setSelStart(edit_->textLength());
    edit_->replaceSelection(QStringLiteral("\r\n"));
    expectExact("break at the end");
    edit_->streamIn(edit_->streamOut());
    expectExact("streamed in");
    // Inserting through a QTextCursor changes the document without the RichEdit calls used above,
    // so the counts must follow changes made to the document itself.
    QTextCursor(edit_->document()).insertText(QStringLiteral("caf\u00e9 na\u00efve "));
    expectExact("document cursor");
    edit_->selectAll();
    edit_->replaceSelection(QString());
    expectExact("everything deleted");
    edit_->setText(QStringLiteral("last words"));
    // clear() after setText checks that emptying the editor leaves no count behind.
    edit_->clear();
    expectExact("cleared");
}

} // namespace

TEST(CountOccurrences, CountsWithoutRegardToCaseOnceTheExactTextOccurs)
{
    // A match ignores case, but only once the text holds the exact sub at least once. Cat in cat
    // cat gives 0, while cat counts cat, Cat and the cat inside concatenate. Matches do not
    // overlap, so aa occurs twice in aaaa and once in aaa. An empty sub or text gives 0.
    const struct
    {
        const char *sub;
        const char *text;
        int count;
    } cases[] = {
        {"cat", "cat Cat concatenate", 3},
        {"Cat", "cat cat", 0},
        {"", "text", 0},
        {"a", "", 0},
        {"aa", "aaaa", 2},
        {"aa", "aaa", 1},
        {"x", "x", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            CountOccurrences(QString::fromLatin1(c.sub), QString::fromLatin1(c.text)), c.count)
            << c.sub << " in " << c.text;
}

// A bar narrower than its panels (a small window, or labels of a language
// file longer than the English ones) keeps every panel at its width and
// side by side; what does not fit is cut off at the right edge.
TEST(StatusBarPanels, ANarrowBarCutsOffPanelsInsteadOfSqueezingThem)
{
    QWidget window;
    StatusBar bar(&window);
    const QStringList texts = {QStringLiteral("Zeichen: 1046"), QStringLiteral("Wörter: 163"),
        QStringLiteral("Zeilen: 17"), QStringLiteral("Gespeichert")};
    for (const QString &text : texts)
        bar.addPanel(40, text);
    // 120 pixels is far less than the four panels need, so the last ones run past the bar's right
    // edge.
    bar.setGeometry(0, 0, 120, bar.sizeHint().height());
    window.show();
    // Lets the pending layout run so the labels' geometry is final before it is read.
    QApplication::processEvents();
    int right = 0;
    for (int i = 0; i < bar.panelCount(); ++i) {
        const QLabel *label = bar.findChild<QLabel *>(QStringLiteral("Panel%1").arg(i));
        ASSERT_NE(label, nullptr);
        // Each label keeps the width its own text asks for and starts at or after the previous
        // one's right edge.
        EXPECT_EQ(label->width(), PanelWidthForText(label, texts[i])) << i;
        EXPECT_GE(label->x(), right) << i;
        right = label->geometry().right() + 1;
    }
    EXPECT_GT(right, bar.width());
    EXPECT_GT(bar.height(), 0);
}

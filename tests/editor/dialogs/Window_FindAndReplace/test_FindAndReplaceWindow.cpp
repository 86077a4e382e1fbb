/*
 * Tests the find-and-replace dialog against a real edit column and the main window's Find next
 * action. The tests cover its widget names, find next and find previous with the ^p, ^t and ^s
 * escapes, the wrap questions and where a hit scrolls to. They also cover replace and replace all
 * with their counts, stopping with Esc, keeping formats, undo levels and the progress strip. SetUp
 * fills the text globals with fixed English, so messages compare literally. It points
 * Form_FindAndReplace at the fixture's dialog, so the free functions FindSelection and
 * ShowFindAndReplace act on it. Message boxes are answered from the answers list front first, then
 * with OK, or No when the box has no OK button.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/SearchText.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/dialogs/Window_FindAndReplace.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <memory>

namespace {

// One recorded message box call: its title, text, buttons and button captions.
struct Message
{
    QString title;
    QString text;
    MsgDlgButtons buttons;
    QStringList captions;
};

// The main window's editing area, the Find next action and the dialog,
// with message boxes answered from a list (OK or No once it is used up).
class FindAndReplace : public ::testing::Test
{
protected:
    // Every test builds a fresh editing area; LastSearchText is cleared because several tests
    // check what a command stores in it.
    void SetUp() override
    {
        parts = std::make_unique<EditorParts>(QSize(500, 300));
        TextInformation = QStringLiteral("Information");
        TextOK = QStringLiteral("&OK");
        TextNo = QStringLiteral("&No");
        TextRetry = QStringLiteral("&Retry");
        TextNoSearchText = QStringLiteral("No text to search for.");
        TextRetryFromBegin = QStringLiteral("No more text found. Retry from begin of text?");
        TextRetryFromEnd = QStringLiteral("No more text found. Retry from end of text?");
        TextReplacementsMade = QStringLiteral("replacements maked.");
        TextReplacing = QStringLiteral("Replacing... press ESC to abort");
        LastSearchText.clear();

        edit = parts->edit();
        findNext = parts->action(ActionId::Action_Search_FindNext);
        form = std::make_unique<TForm_FindAndReplace>();
        // The global reaches this dialog from FindSelection and ShowFindAndReplace, which take no
        // dialog argument.
        Form_FindAndReplace = form.get();
        SetMessageDialogAnswerer([this](const QString &title, const QString &msg, MsgDlgType,
                                     MsgDlgButtons buttons, const QStringList &captions) {
            messages.push_back({title, msg, buttons, captions});
            if (!answers.isEmpty())
                return answers.takeFirst();
            // With the list used up, a box offering OK gets OK and any other gets No, which ends a
            // wrap question.
            return (buttons & mbOK) ? mrOk : mrNo;
        });
    }

    void TearDown() override
    {
        // The answerer is dropped first because it captures this; the global is cleared before the
        // dialog is destroyed so it never points at a freed form.
        SetMessageDialogAnswerer(nullptr);
        Form_FindAndReplace = nullptr;
        form.reset();
        parts.reset();
    }

    // Edit1 holds the find text and Edit2 the replacement; an omitted replacement leaves Edit2
    // empty.
    void Type(const QString &find, const QString &replacement = QString())
    {
        form->Edit1->setText(find);
        form->Edit2->setText(replacement);
    }

    // Runs a command as a button does; false when it ended silently.
    static bool Run(const std::function<void()> &command) { return RunCommand(command); }

    // Only the texts, for comparing whole runs of messages in one expectation.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const Message &m : messages)
            texts << m.text;
        return texts;
    }

    std::unique_ptr<EditorParts> parts;
    RichEdit *edit = nullptr;
    QAction *findNext = nullptr; // disabled until there is text to search for
    std::unique_ptr<TForm_FindAndReplace> form;
    std::vector<Message> messages;
    // Answers handed to message boxes in order, consumed from the front.
    QList<int> answers;
};

} // namespace

TEST_F(FindAndReplace, TheWindowCarriesItsNamesAndCaptions)
{
    EXPECT_EQ(form->objectName(), "Form_FindAndReplace");
    EXPECT_EQ(form->windowTitle(), "Find and replace");
    for (const char *name :
        {"Label1", "Edit1", "Button6", "Label2", "Edit2", "Button1", "GroupBox1", "CheckBox1",
            "CheckBox2", "Button2", "Button5", "Button3", "Button4", "PopupMenu1", "PopupMenu2"})
        EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    for (const char *name : {"EditUndo1", "EditCut1", "EditCopy1", "EditPaste1", "EditSelectAll1",
             "InsertParagraph", "InsertTab", "InsertSpace", "Close_Ctrl_F", "Close_Esc", "Action2"})
        EXPECT_NE(form->findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(form->Button2->isDefault());
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->CheckBox2->isChecked());
    // The dialog opens at this fixed size.
    EXPECT_EQ(form->size(), QSize(426, 163));
}

// The text holds CR LF between lines, so "a\r\n" puts b at 3, and ^p matches the two-character
// break, giving a selection of 4.
TEST_F(FindAndReplace, FindNextSelectsAcrossParagraphBreaks)
{
    edit->setText(QStringLiteral("a\nb\nc"));
    Type(QStringLiteral("b^pc"));
    ASSERT_TRUE(Run([this] { form->Button2Click(); }));
    EXPECT_EQ(edit->selStart(), 3);
    EXPECT_EQ(edit->selLength(), 4);
    EXPECT_EQ(edit->selText(), "b\r\nc");
    // A successful find next stores the find text and enables the Find next action.
    EXPECT_TRUE(findNext->isEnabled());
    EXPECT_EQ(LastSearchText, "b^pc");
}

TEST_F(FindAndReplace, FindNextWalksOnAndAsksToWrap)
{
    edit->setText(QStringLiteral("cat cat"));
    Type(QStringLiteral("cat"));
    ASSERT_TRUE(Run([this] { form->Button2Click(); }));
    EXPECT_EQ(edit->selStart(), 0);
    ASSERT_TRUE(Run([this] { form->Button2Click(); }));
    // The search starts after the selected hit, so the second click moves from 0 to the cat at 4
    // without asking anything.
    EXPECT_EQ(edit->selStart(), 4); // never the selected hit again
    EXPECT_TRUE(messages.empty());

    // Retry starts again at the beginning.
    answers = {mrRetry};
    // With no hit after 4, the wrap question comes up; Retry then finds the first cat at 0.
    ASSERT_TRUE(Run([this] { form->Button2Click(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Information");
    EXPECT_EQ(messages[0].text, "No more text found. Retry from begin of text?");
    EXPECT_EQ(messages[0].buttons, MsgDlgButtons(mbNo | mbRetry));
    EXPECT_EQ(messages[0].captions, QStringList({"&No", "&Retry"}));
    EXPECT_EQ(edit->selStart(), 0);
    EXPECT_EQ(edit->selLength(), 3);

    // No ends the command: the selection and the last search text stay.
    edit->setSelection(4, 3);
    LastSearchText = QStringLiteral("before");
    Type(QStringLiteral("cat"));
    answers = {mrNo};
    // No makes the command end silently, so Run returns false, and neither the selection nor
    // LastSearchText is touched.
    EXPECT_FALSE(Run([this] { form->Button2Click(); }));
    EXPECT_EQ(edit->selStart(), 4);
    EXPECT_EQ(edit->selLength(), 3);
    EXPECT_EQ(LastSearchText, "before");
}

// A text found nowhere asks again after each Retry; the third answer, No, ends the command, and
// Find next stays disabled.
TEST_F(FindAndReplace, RetryOnTextFoundNowhereAsksAgain)
{
    edit->setText(QStringLiteral("abc"));
    Type(QStringLiteral("zzz"));
    answers = {mrRetry, mrRetry, mrNo};
    EXPECT_FALSE(Run([this] { form->Button2Click(); }));
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_FALSE(findNext->isEnabled());
}

// Two hundred lines L000 to L199 without word wrap, so each line number is a text line. Each
// search starts at 0.
TEST_F(FindAndReplace, AForwardHitStandsTenLinesUnderTheTop)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
    edit->setWordWrap(false);
    edit->setText(lines.join(QLatin1Char('\n')));
    // Shown and given a pass of events so the edit has its layout and scrolling works.
    edit->show();
    QCoreApplication::processEvents();

    const struct
    {
        const char *find;
        int firstVisible;
    } cases[] = {{"L003", 0}, {"L050", 40}, {"L120", 110}, {"L010", 0}};
    for (const auto &c : cases) {
        edit->setSelStart(0);
        Type(QString::fromLatin1(c.find));
        ASSERT_TRUE(Run([this] { form->Button2Click(); }));
        EXPECT_EQ(edit->firstVisibleLine(), c.firstVisible) << c.find;
    }
}

TEST_F(FindAndReplace, AnEmptyFindBoxIsReported)
{
    edit->setText(QStringLiteral("abc"));
    form->show();
    // Focus is moved to the button first, so the check that it returns to Edit1 means something.
    form->Button2->setFocus();
    LastSearchText = QStringLiteral("old");
    Type(QString());
    ASSERT_TRUE(Run([this] { form->Button2Click(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Information");
    EXPECT_EQ(messages[0].text, "No text to search for.");
    EXPECT_EQ(messages[0].buttons, MsgDlgButtons(mbOK));
    EXPECT_EQ(messages[0].captions, QStringList({"&OK"}));
    // After the report the find box gets the focus and the stored search text is emptied.
    EXPECT_EQ(form->focusWidget(), form->Edit1);
    EXPECT_TRUE(LastSearchText.isEmpty());

    // Find previous reports it too, and asks nothing more.
    messages.clear();
    // Find previous (Button5) gives the same single report and no wrap question.
    ASSERT_TRUE(Run([this] { form->Button5Click(); }));
    EXPECT_EQ(MessageTexts(), QStringList({"No text to search for."}));
    form->hide();
}

// With CheckBox2 checked, the search back from 10 passes over the cat inside concat at 7 and stops
// at 0.
TEST_F(FindAndReplace, FindPreviousWalksBackAndWraps)
{
    edit->setText(QStringLiteral("cat concat"));
    form->CheckBox2->setChecked(true);
    Type(QStringLiteral("cat"));
    edit->setSelStart(10);
    ASSERT_TRUE(Run([this] { form->Button5Click(); }));
    EXPECT_EQ(edit->selStart(), 0);
    EXPECT_EQ(edit->selLength(), 3);
    // Find previous stores no search text, so Find next stays disabled.
    EXPECT_TRUE(LastSearchText.isEmpty());
    EXPECT_FALSE(findNext->isEnabled());

    // At the start it asks; Retry searches backward from the end.
    form->CheckBox2->setChecked(false);
    // Unchecked and starting at 0, nothing lies behind, so it asks; Retry searches back from the
    // end and now takes the cat at 7.
    answers = {mrRetry};
    ASSERT_TRUE(Run([this] { form->Button5Click(); }));
    EXPECT_EQ(MessageTexts(), QStringList({"No more text found. Retry from end of text?"}));
    EXPECT_EQ(edit->selStart(), 7);

    edit->setText(QStringLiteral("xa\tby"));
    edit->setSelStart(5);
    // With CheckBox1 unchecked case is ignored and ^t stands for a tab, so A^tB matches "a\tb" at
    // 1, three characters.
    Type(QStringLiteral("A^tB"));
    ASSERT_TRUE(Run([this] { form->Button5Click(); }));
    EXPECT_EQ(edit->selStart(), 1);
    EXPECT_EQ(edit->selLength(), 3);
}

TEST_F(FindAndReplace, ReplaceReplacesTheSelectionWhateverItHolds)
{
    edit->setText(QStringLiteral("hello world world"));
    Type(QStringLiteral("world"), QStringLiteral("there"));

    // Nothing selected: it only searches.
    edit->setSelStart(0);
    ASSERT_TRUE(Run([this] { form->Button3Click(); }));
    EXPECT_EQ(edit->text(), "hello world world");
    EXPECT_EQ(edit->selStart(), 6);
    EXPECT_EQ(edit->selLength(), 5);

    // A selection that is not the find text is replaced all the same.
    edit->setSelection(0, 5);
    ASSERT_TRUE(Run([this] { form->Button3Click(); }));
    EXPECT_EQ(edit->text(), "there world world");
    EXPECT_EQ(edit->selStart(), 6);
    EXPECT_EQ(edit->selLength(), 5);
    EXPECT_EQ(LastSearchText, "world");

    // Replacing the last hit asks to wrap; No still keeps the replacement.
    edit->setSelection(12, 5);
    answers = {mrNo};
    EXPECT_FALSE(Run([this] { form->Button3Click(); }));
    EXPECT_EQ(edit->text(), "there world there");
}

// Each case names the starting text, the find and replacement texts, the expected text, and the
// single message that holds the count.
TEST_F(FindAndReplace, ReplaceAllReportsItsCount)
{
    const struct
    {
        const char *text;
        const char *find;
        const char *replacement;
        const char *expected;
        const char *message;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa", "3 replacements maked."},
        {"abc", "x", "y", "abc", "0 replacements maked."},
        {"one\ntwo\nthree", "^p", "^s", "one two three", "2 replacements maked."},
        {"a b", "^s", "^p", "a\r\nb", "1 replacements maked."},
        // Breaks in the replacement, several hits to a paragraph; the
        // paragraphs a replacement adds are not searched again.
        {"a b a\nb a", "a", "x^py", "x\r\ny b x\r\ny\r\nb x\r\ny", "3 replacements maked."},
        {"a\na", "a", "a^pa", "a\r\na\r\na\r\na", "2 replacements maked."},
        {"abc", "", "y", "abc", "0 replacements maked."}, // an empty find text finds nothing
        {"Cat cat", "cat", "dog", "dog dog", "2 replacements maked."},
    };
    for (const auto &c : cases) {
        edit->setText(QString::fromUtf8(c.text));
        Type(QString::fromUtf8(c.find), QString::fromUtf8(c.replacement));
        messages.clear();
        ASSERT_TRUE(Run([this] { form->Button4Click(); })) << c.find;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected)) << c.find;
        EXPECT_EQ(MessageTexts(), QStringList({QString::fromUtf8(c.message)})) << c.find;
        EXPECT_EQ(LastSearchText, QString::fromUtf8(c.find));
        // No override cursor is left set after replace all ends.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Traced: "x bb" is 4, the CR LF makes 6, "y " makes 8, and the second bb ends at 10, where the
// caret is left.
TEST_F(FindAndReplace, ReplaceAllLeavesTheCaretBehindTheLastReplacement)
{
    edit->setText(QStringLiteral("x a\ny a z"));
    Type(QStringLiteral("a"), QStringLiteral("bb"));
    ASSERT_TRUE(Run([this] { form->Button4Click(); }));
    EXPECT_EQ(edit->text(), "x bb\r\ny bb z");
    EXPECT_EQ(edit->selStart(), 10);
    EXPECT_EQ(edit->selLength(), 0);
}

// The posted key events are queued before the run starts, and the dialog then processes them while
// replace all is running.
TEST_F(FindAndReplace, EscStopsReplaceAllAndOtherInputIsHeldBack)
{
    edit->setText(QStringLiteral("a a a"));
    Type(QStringLiteral("a"), QStringLiteral("b"));
    // Typing and closing while it runs must not reach the text or the window.
    QCoreApplication::postEvent(
        edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    QCoreApplication::postEvent(
        form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ASSERT_TRUE(Run([this] { form->Button4Click(); }));
    // The queued Esc stops the run before any paragraph is replaced, giving 0, and the x never
    // reaches the text.
    EXPECT_EQ(edit->text(), "a a a");
    EXPECT_EQ(MessageTexts(), QStringList({"0 replacements maked."}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The callback is asked whether to stop; here it says yes on its second call, so only the first
// paragraph is replaced.
TEST(ReplaceAllInEdit, EscAfterTheFirstParagraphKeepsWhatWasDone)
{
    RichEdit edit;
    edit.setText(QStringLiteral("a a\na\na"));
    int asked = 0;
    const int count = ReplaceAllInEdit(&edit, QStringLiteral("a"), QStringLiteral("bb"),
        SearchOptions(), [&asked] { return ++asked > 1; });
    // Both a's of the first paragraph count, and the caret stands after "bb bb" at 5.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(edit.text(), "bb bb\r\na\r\na");
    EXPECT_EQ(edit.selStart(), 5);
}

// Esc is also the Find window's own shortcut for closing; pressed there
// while replace all runs, it stops the loop instead.
TEST_F(FindAndReplace, EscInTheFindWindowStopsReplaceAll)
{
    // Undo is set up so the stopped run can be taken back as a whole afterwards.
    ASSERT_TRUE(InitUndo(10));
    MultipleUndoEnabled = true;
    // Two hundred paragraphs of "a a a", enough that the run is still going when Esc arrives.
    edit->setText(QStringList(200, QStringLiteral("a a a")).join(QLatin1Char('\n')));
    const QString before = edit->text();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Type(QStringLiteral("a"), QStringLiteral("b"));
    bool pressed = false;
    // The first change is the end of the first paragraph's replacements.
    const auto connection = QObject::connect(edit, &RichEdit::change, [&] {
        if (!pressed) {
            pressed = true;
            QTest::keyClick(form.get(), Qt::Key_Escape);
        }
    });
    ASSERT_TRUE(Run([this] { form->Button4Click(); }));
    QObject::disconnect(connection);
    EXPECT_TRUE(pressed);
    // The Esc stopped the loop and did not close the dialog.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(MessageTexts(), QStringList({"3 replacements maked."}));
    EXPECT_EQ(edit->text().count(QLatin1Char('b')), 3);
    // Restoring the stored undo level brings back the text from before the run.
    RestoreUndoLevel(edit, true);
    EXPECT_EQ(edit->text(), before);
    MultipleUndoEnabled = false;
    FreeUndo();
}

namespace {

// The character format of every character of the document.
QList<QTextCharFormat> CharFormats(const QTextDocument *document)
{
    QList<QTextCharFormat> formats;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            for (int i = 0; i < f.length(); ++i)
                formats << f.charFormat();
        }
    }
    return formats;
}

// The first position where the two documents' characters differ in format;
// -1 when they agree everywhere.
int FirstDifferentFormat(const QTextDocument *a, const QTextDocument *b)
{
    const QList<QTextCharFormat> fa = CharFormats(a), fb = CharFormats(b);
    for (int i = 0; i < std::min(fa.size(), fb.size()); ++i) {
        if (fa[i] != fb[i])
            return i;
    }
    // When one list is a prefix of the other, the result is where the shorter ends: sizes 5 and 7
    // give 5.
    return fa.size() == fb.size() ? -1 : static_cast<int>(std::min(fa.size(), fb.size()));
}

} // namespace

// One long paragraph in runs of different formats: replace all gives the
// text and the formats that replacing hit by hit gives.
TEST(ReplaceAllInEdit, ALongFormattedParagraphEndsAsReplacedHitByHit)
{
    const struct
    {
        const char *find;
        const char *replacement;
        // Each case gives the find text, the replacement and its own search options.
        SearchOptions options;
    } cases[] = {
        {"ab", "xyz", {}},
        {"Ab", "q", {true, false}},
        {"cab", "", {false, true}},
        {"b c", "B\tC", {}},
    };
    QString paragraph;
    // 150 pieces of seven characters, 1050 in all; every third piece starts with a capital A, so
    // there are 50 of them.
    for (int i = 0; i < 150; ++i)
        paragraph += (i % 3 == 0) ? QStringLiteral("Ab cab ") : QStringLiteral("ab cab ");
    const auto fill = [&paragraph](RichEdit &edit) {
        edit.resize(400, 300);
        edit.show();
        edit.setText(paragraph);
        // Runs of five characters every eleven get bold, italic and red in changing mixes, so hits
        // fall across format boundaries.
        for (int run = 0; run < paragraph.size(); run += 11) {
            edit.setSelection(run, 5);
            RichEdit::CharAttributes a;
            a.bold = run % 2 == 0;
            a.italic = run % 3 == 0;
            a.color = run % 5 == 0 ? QColor(Qt::red) : QColor();
            edit.setSelAttributes(
                a, RichEdit::FieldBold | RichEdit::FieldItalic | RichEdit::FieldColor);
        }
    };
    for (const auto &c : cases) {
        RichEdit whole, byHit;
        fill(whole);
        fill(byHit);
        const QString find = QString::fromUtf8(c.find);
        const QString replacement = QString::fromUtf8(c.replacement);
        // The hit positions are offsets in the unchanged text.
        const QVector<int> hits = FindReplaceAllHits(byHit.text(), find, replacement, c.options);
        // At least 50 hits, so the long paragraph is really tested.
        ASSERT_GE(hits.size(), 50) << c.find;
        // Each earlier replacement shifts later hits by the length difference: for ab to xyz the
        // growth is 1, so the third hit moves 2 to the right.
        const int growth = static_cast<int>(replacement.size() - find.size());
        for (int i = 0; i < hits.size(); ++i) {
            byHit.setSelection(hits[i] + i * growth, static_cast<int>(find.size()));
            byHit.replaceSelection(replacement);
        }
        // Replace all runs with an empty stop callback and must report as many replacements as
        // there are hits.
        EXPECT_EQ(ReplaceAllInEdit(&whole, find, replacement, c.options, {}), hits.size())
            << c.find;
        EXPECT_EQ(whole.text(), byHit.text()) << c.find;
        EXPECT_EQ(FirstDifferentFormat(whole.document(), byHit.document()), -1) << c.find;
    }
}

TEST(ReplaceAllInEdit, KeepsTheFormatOfTheReplacedText)
{
    RichEdit edit;
    edit.setText(QStringLiteral("plain bold plain"));
    edit.setSelection(6, 4);
    RichEdit::CharAttributes bold;
    bold.bold = true;
    edit.setSelAttributes(bold, RichEdit::FieldBold);
    // The replacement "thick" takes over the bold of the "bold" it replaces, across all five
    // characters.
    EXPECT_EQ(ReplaceAllInEdit(
                  &edit, QStringLiteral("bold"), QStringLiteral("thick"), SearchOptions(), {}),
        1);
    EXPECT_EQ(edit.text(), "plain thick plain");
    edit.setSelection(6, 5);
    EXPECT_TRUE(edit.selAttributes().bold);
    EXPECT_TRUE(edit.selAttributes().boldConsistent);
}

// A read-only edit reports 0 replacements and keeps its text.
TEST(ReplaceAllInEdit, ChangesNothingWhileReadOnly)
{
    RichEdit edit;
    edit.setText(QStringLiteral("aaa"));
    edit.setReadOnly(true);
    EXPECT_EQ(
        ReplaceAllInEdit(&edit, QStringLiteral("a"), QStringLiteral("b"), SearchOptions(), {}), 0);
    EXPECT_EQ(edit.text(), "aaa");
}

TEST_F(FindAndReplace, FindSelectionExpandsTheSelectedText)
{
    edit->setText(QStringLiteral("a^tb\tc"));
    edit->setSelection(1, 2); // the characters ^t
    // The selected ^t characters go into the find box as they are and are then used as an escape,
    // so the tab at 4 is found and the text is stored.
    ASSERT_TRUE(Run([] { FindSelection(); }));
    EXPECT_EQ(form->Edit1->text(), "^t");
    EXPECT_EQ(edit->selStart(), 4); // the TAB
    EXPECT_EQ(edit->selLength(), 1);
    EXPECT_EQ(LastSearchText, "^t");
    EXPECT_TRUE(findNext->isEnabled());
}

TEST_F(FindAndReplace, OpeningFillsTheFindBox)
{
    edit->setText(QStringLiteral("some text"));
    LastSearchText = QStringLiteral("last");
    // Nothing is selected, so opening the dialog fills the find box from LastSearchText, selects
    // that text and focuses the box.
    edit->setSelStart(2);
    form->show();
    EXPECT_EQ(form->Edit1->text(), "last");
    EXPECT_EQ(form->Edit1->selectedText(), "last");
    EXPECT_EQ(form->focusWidget(), form->Edit1);

    // Showing it again while open changes nothing.
    form->Edit1->setText(QStringLiteral("typed"));
    edit->setSelection(5, 4);
    // While the dialog is open, showing it again leaves the typed text, even with a selection in
    // the edit.
    ShowFindAndReplace();
    EXPECT_EQ(form->Edit1->text(), "typed");
    form->hide();

    // Reopened with "text" selected in the edit, the selection fills the find box.
    ShowFindAndReplace();
    EXPECT_EQ(form->Edit1->text(), "text");
    form->hide();
}

TEST_F(FindAndReplace, TheEscapeMenuInsertsBesideItsArrow)
{
    form->show();
    form->Edit1->setFocus();
    // Button1 opens the escape menu for the replacement box, so the tab goes into Edit2 even
    // though Edit1 has the focus.
    form->Button1Click();
    form->PopupMenu2->hide();
    form->InsertTab->trigger();
    EXPECT_EQ(form->Edit2->text(), "^t");
    EXPECT_TRUE(form->Edit1->text().isEmpty());

    form->Edit1->setText(QStringLiteral("ab"));
    form->Edit1->setCursorPosition(1);
    // Button6 opens it for the find box; each insert lands at the cursor, which then moves past
    // it, giving a^p^sb.
    form->Button6Click();
    form->PopupMenu2->hide();
    form->InsertParagraph->trigger();
    EXPECT_EQ(form->Edit1->text(), "a^pb");
    form->InsertSpace->trigger();
    EXPECT_EQ(form->Edit1->text(), "a^p^sb");
    form->hide();
}

TEST_F(FindAndReplace, CtrlFAndEscCloseTheWindow)
{
    // Both the Ctrl+F and the Esc close actions hide the dialog.
    for (QAction *action : {form->Close_Ctrl_F, form->Close_Esc}) {
        form->show();
        action->trigger();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(FindAndReplace, ReplaceAndReplaceAllStoreAnUndoLevelEvenWithoutAHit)
{
    ASSERT_TRUE(InitUndo(10));
    MultipleUndoEnabled = true;
    edit->setText(QStringLiteral("abc"));
    Type(QStringLiteral("x"), QStringLiteral("y"));
    const int before = UndoLevelsStored();
    // Replace all (Button4) adds one undo level although x is never found.
    ASSERT_TRUE(Run([this] { form->Button4Click(); }));
    EXPECT_EQ(UndoLevelsStored(), before + 1);
    // Replace finds nothing, asks to wrap and gets No, yet it still adds a level.
    EXPECT_FALSE(Run([this] { form->Button3Click(); })); // wrap question answered No
    EXPECT_EQ(UndoLevelsStored(), before + 2);
    MultipleUndoEnabled = false;
    FreeUndo();
}

TEST_F(FindAndReplace, ReplaceAllShowsTheProgressStripOnlyInPlaceOfAVisibleStatusBar)
{
    StatusBar &statusBar = *App.StatusBar1;
    StatusBar &progress = *App.StatusBar3;
    QAction &statusBarEnabled = *parts->action(ActionId::Action_View_StatusBarEnabled);
    edit->setText(QStringLiteral("a a"));
    Type(QStringLiteral("a"), QStringLiteral("b"));

    // The progress strip is checked while the count message is up, which happens before the run
    // finishes. It shows only when the status bar is visible, and afterwards it is hidden and the
    // status bar is as it was.
    for (const bool visible : {true, false}) {
        statusBar.setHidden(!visible);
        statusBarEnabled.setChecked(visible);
        bool stripShown = false;
        SetMessageDialogAnswerer(
            [&](const QString &, const QString &, MsgDlgType, MsgDlgButtons, const QStringList &) {
                stripShown = !progress.isHidden();
                return mrOk;
            });
        ASSERT_TRUE(Run([this] { form->Button4Click(); }));
        EXPECT_EQ(stripShown, visible);
        EXPECT_TRUE(progress.isHidden());
        EXPECT_EQ(statusBar.isHidden(), !visible);
    }
}

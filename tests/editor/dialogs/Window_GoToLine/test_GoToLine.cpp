/*
 * Tests cover the go-to-line dialog: first the helpers that keep the line-number history and
 * filter typed keys, then the dialog driving a 200-line editing area. The fixture builds and fills
 * the editor, publishes the form through the global Form_GoToLine and routes reported errors into
 * a list. TearDown undoes this in reverse, clearing the reporter and the global before the form
 * and the editor are destroyed. Go shows the form, types a number into the box and clicks the
 * button, and it is the only way the dialog tests move the caret.
 */
#include "editor/core/Global.h"
#include "editor/dialogs/Window_GoToLine.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList Items(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

TEST(LineHistory, UpdateSwapsWithTheTopOrAddsOnTop)
{
    const struct
    {
        const char *name;
        QStringList before;
        const char *text;
        QStringList after;
    } cases[] = {
        {"existing item swaps with the top", Items({"5", "10", "20"}), "20",
            Items({"20", "10", "5"})},
        {"new item goes on top", Items({"20", "10", "5"}), "7", Items({"7", "20", "10", "5"})},
        {"top item stays", Items({"7", "20"}), "7", Items({"7", "20"})},
        {"empty text changes nothing", Items({"7"}), "", Items({"7"})},
        {"first entry", QStringList(), "3", Items({"3"})},
    };
    // An existing entry trades places with the top one instead of moving up. In 5, 10, 20,
    // choosing 20 gives 20, 10, 5, not 20, 5, 10. Empty text leaves the list alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList history = c.before;
        UpdateLineHistory(history, QString::fromLatin1(c.text));
        EXPECT_EQ(history, c.after);
    }
}

TEST(LineHistory, MarkShowsAnExistingLineOrAddsANewOne)
{
    QStringList history = Items({"20", "10", "5"});
    // The return value is the index the line ends up at: 1 where "10" already stood, and 0 when
    // "3" is new and inserted on top.
    EXPECT_EQ(MarkLineInHistory(history, QStringLiteral("10")), 1);
    EXPECT_EQ(history, Items({"20", "10", "5"}));
    EXPECT_EQ(MarkLineInHistory(history, QStringLiteral("3")), 0);
    EXPECT_EQ(history, Items({"3", "20", "10", "5"}));
}

TEST(LineHistory, KeyFilterPassesDigitsAndEditingKeysOnly)
{
    // Kept keys are the digits plus 8, 13 and 27 (backspace, Enter and Escape). Any other key is
    // nulled in place.
    for (char16_t c : {u'0', u'5', u'9', char16_t(8), char16_t(13), char16_t(27)}) {
        QChar key(c);
        FilterGoToLineKey(key);
        EXPECT_EQ(key, QChar(c));
    }
    for (char16_t c : {u'a', u'-', u' ', u'$', u'+', u'\t'}) {
        QChar key(c);
        FilterGoToLineKey(key);
        EXPECT_TRUE(key.isNull()) << char(c);
    }
}

// The editing area with 200 lines and the window over it.
class GoToLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parts = std::make_unique<EditorParts>(QSize(400, 300));
        edit = parts->edit();
        edit->setWordWrap(false);
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("line %1").arg(i);
        edit->setText(lines.join("\r\n"));
        parts->show();
        form = std::make_unique<TForm_GoToLine>();
        Form_GoToLine = form.get();
        // The reporter lambda captures this, so TearDown clears the reporter before the fixture
        // goes away.
        SetErrorReporter([this](const QString &message) { errors << message; });
    }
    void TearDown() override
    {
        SetErrorReporter(nullptr);
        Form_GoToLine = nullptr;
        form.reset();
        parts.reset();
    }
    void Go(const QString &number)
    {
        form->show();
        form->ComboBox1->setEditText(number);
        RunCommand([this] { form->Button1Click(); });
    }

    std::unique_ptr<EditorParts> parts;
    RichEdit *edit = nullptr;
    std::unique_ptr<TForm_GoToLine> form;
    QStringList errors;
};

TEST_F(GoToLineTest, GoSelectsTheLineWithItsBreakAndScrollsItTenLinesDown)
{
    Go(QStringLiteral("50"));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(edit->firstVisibleLine(), 39);
    EXPECT_EQ(edit->selText(), QStringLiteral("line 50\r\n"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->History(), QStringList {"50"});

    Go(QStringLiteral("1"));
    EXPECT_EQ(edit->firstVisibleLine(), 0);
    EXPECT_EQ(edit->selStart(), 0);
    EXPECT_EQ(edit->selText(), QStringLiteral("line 1\r\n"));
    EXPECT_EQ(form->History(), Items({"1", "50"}));
}

TEST_F(GoToLineTest, LastLineIsSelectedToTheEndAndNumbersOutsideAreClamped)
{
    Go(QStringLiteral("200"));
    EXPECT_EQ(edit->selText(), QStringLiteral("line 200"));
    Go(QStringLiteral("999999"));
    EXPECT_EQ(edit->selText(), QStringLiteral("line 200"));
    Go(QStringLiteral("0"));
    EXPECT_EQ(edit->selText(), QStringLiteral("line 1\r\n"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GoToLineTest, EmptyOrHugeEntryReportsAConversionErrorAndStaysOpen)
{
    Go(QString());
    // A failed conversion reports one error, keeps the form open and adds nothing to the history.
    // 99999999999 fails the same way because it exceeds the int range.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("'' is not a valid integer value."));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->History().isEmpty());
    Go(QStringLiteral("99999999999"));
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(GoToLineTest, WrappedParagraphTakesOneNumberPerDisplayLine)
{
    edit->setWordWrap(true);
    edit->resize(90, 300);
    edit->setText(QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh\r\nnext"));
    // Numbers count display rows, not paragraphs. With rows display rows in the wrapped first
    // paragraph, rows + 1 reaches "next", and 2 selects exactly the second display row.
    const int rows = edit->lineCount() - 1;
    ASSERT_GE(rows, 3);
    Go(QString::number(rows + 1));
    EXPECT_EQ(edit->selText(), QStringLiteral("next"));
    Go(QStringLiteral("2"));
    EXPECT_EQ(edit->selStart(), edit->lineIndex(1));
    EXPECT_EQ(edit->selLength(), edit->lineIndex(2) - edit->lineIndex(1));
}

TEST_F(GoToLineTest, MarkLineAndTheShownLineNumber)
{
    form->SetHistory(Items({"20", "10", "5"}), 0);
    edit->setSelStart(edit->lineIndex(9));
    // With the caret on line index 9 the box shows "10", which the history already holds, so the
    // order is kept. Line index 2 shows "3", which is new and goes on top. Once the form is shown,
    // Label2 reads the same number.
    MarkCurrentLine();
    EXPECT_EQ(form->History(), Items({"20", "10", "5"}));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("10"));
    edit->setSelStart(edit->lineIndex(2));
    MarkCurrentLine();
    EXPECT_EQ(form->History(), Items({"3", "20", "10", "5"}));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("3"));

    form->show();
    EXPECT_EQ(form->Label2->text(), QStringLiteral("3"));
}

TEST_F(GoToLineTest, TypedLettersNeverReachTheBox)
{
    form->show();
    form->ComboBox1->setEditText(QString());
    // Keys reach the box (as the keyboard sends them) or its edit field.
    const QList<QWidget *> targets {form->ComboBox1, form->ComboBox1->lineEdit()};
    // Filtering has to work both on the combo box and on its line edit, so "1a2-3" leaves "123"
    // either way.
    for (QWidget *target : targets) {
        form->ComboBox1->setEditText(QString());
        for (QChar c : QStringLiteral("1a2-3")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &press);
        }
        EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("123"));
    }
}

} // namespace

/*
 * Tests the editor-width dialog in two layers. The first layer is the plain rules that turn a
 * character count into a column width and back, and the key filter of its entry box. The second
 * layer is the OK button, run against a real edit column in the writers-mode layout. Message boxes
 * and error reports are caught in a list, so nothing blocks and each refusal can be compared as
 * text.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/dialogs/Window_EditorWidth.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QFontMetricsF>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(EditorWidthRules, EstimateAndWidthForCharacters)
{
    // A column set to n characters of an 8-pixel letter reads back as n.
    const std::optional<int> width = ColumnWidthForCharacters(60, 8.0, 4, 2);
    ASSERT_TRUE(width);
    // Traced: 60 letters of 8 pixels give 480, plus 12 and the third and fourth arguments 4 and 2,
    // so 498; estimating back with 2 and 8 returns 60.
    EXPECT_EQ(*width, 60 * 8 + 12 + 4 + 2);
    EXPECT_EQ(EstimateColumnCharacters(*width, 2, 8), 60);
    // Ten characters is the smallest count given a width; 9, negatives and a count whose width
    // would overflow int give no value.
    EXPECT_TRUE(ColumnWidthForCharacters(10, 8.0, 4, 2));
    EXPECT_FALSE(ColumnWidthForCharacters(9, 8.0, 4, 2));
    EXPECT_FALSE(ColumnWidthForCharacters(-5, 8.0, 4, 2));
    EXPECT_FALSE(ColumnWidthForCharacters(2147483647, 8.0, 4, 2));
    // A letter width of zero yields 0 characters instead of dividing by it.
    EXPECT_EQ(EstimateColumnCharacters(100, 2, 0), 0);
}

TEST(EditorWidthRules, KeyFilter)
{
    // Digits, backspace (8), carriage return (13) and escape (27) pass through unchanged.
    for (char16_t c : {u'0', u'9', char16_t(8), char16_t(13), char16_t(27)}) {
        QChar key(c);
        FilterEditorWidthKey(key);
        EXPECT_EQ(key, QChar(c));
    }
    // Any other character is turned into a null QChar, so it is swallowed.
    for (char16_t c : {u'a', u'-', u' '}) {
        QChar key(c);
        FilterEditorWidthKey(key);
        EXPECT_TRUE(key.isNull());
    }
}

class EditorWidthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The writers-mode layout: the margins and splitters beside the column.
        for (QWidget *w : {App.Panel1, App.Splitter1, App.Splitter2, App.Panel3})
            w->show();
        // A fixed-pitch font at 10 points, so the letter width measured in the read-back test is
        // the same for every character.
        edit_->setDefaultFont(QStringLiteral("Courier New"), 10);
        EditorLeftMargin = 4;
        window_.show();
        form_ = std::make_unique<TForm_EditorWidth>();
        // Each message is recorded and answered OK, so a refusal never waits for a user.
        SetMessageDialogAnswerer([this](const QString &, const QString &msg, MsgDlgType,
                                     MsgDlgButtons, const QStringList &) {
            messages_ << msg;
            return mrOk;
        });
        SetErrorReporter([this](const QString &message) { messages_ << message; });
    }
    void TearDown() override
    {
        SetMessageDialogAnswerer(nullptr);
        SetErrorReporter(nullptr);
        form_.reset();
    }
    // Shows the dialog, types the count and presses OK the way a button click runs a command.
    void Ok(const QString &count)
    {
        form_->show();
        form_->Edit1->setText(count);
        RunCommand([this] { form_->Button1Click(); });
    }

    EditorParts parts_ {QSize(900, 300)};
    QWidget &window_ = parts_.window();
    RichEdit *edit_ = parts_.edit();
    std::unique_ptr<TForm_EditorWidth> form_;
    QStringList messages_;
};

// A count of 9 is refused by the range rule, an empty box by the integer parse, and an 11-digit
// count by overflow; each gives one message, the dialog stays open and the column keeps its width.
TEST_F(EditorWidthTest, CountsUnderTenAndTextAreRefusedAndTheDialogStays)
{
    const int before = edit_->width();
    Ok(QStringLiteral("9"));
    EXPECT_EQ(messages_, QStringList {"Incorrect value."});
    EXPECT_TRUE(form_->isVisible());
    Ok(QString());
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[1], QStringLiteral("'' is not a valid integer value."));
    Ok(QStringLiteral("99999999999"));
    EXPECT_EQ(messages_.size(), 3);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(edit_->width(), before);
}

TEST_F(EditorWidthTest, SixtyCharactersSetTheColumnAndReadBack)
{
    Ok(QStringLiteral("60"));
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_FALSE(form_->isVisible());
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10);
    const double letter = QFontMetricsF(font, edit_).horizontalAdvance(QLatin1Char('a'));
    // The expected width is 60 letter widths rounded, plus 12, the left margin of 4 and the scroll
    // bar allowance.
    EXPECT_EQ(edit_->width(), qRound(60 * letter) + 12 + 4 + ScrollBarAllowance());
    form_->show();
    // The box reads back exactly 60 only when the letter width is a whole number of pixels;
    // otherwise rounding may move the estimate, so it is only checked to be filled.
    if (letter == qRound(letter))
        EXPECT_EQ(form_->Edit1->text(), QStringLiteral("60"));
    else
        EXPECT_FALSE(form_->Edit1->text().isEmpty());
}

} // namespace

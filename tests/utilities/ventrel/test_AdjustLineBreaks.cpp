/*
 * Tests AdjustLineBreaks, which asks for a column width and an indentation through input boxes and
 * then wraps the text. Answers stands in for the user: it logs each question as "caption | prompt
 * | proposal" and gives back its queued answers in order. Once the queue is empty it returns the
 * proposal unchanged, which the tests treat as a cancelled box. The tests also check the width
 * left in the global ColumnWidth.
 */
#include "utilities/ventrel/InputBox.h"
#include "utilities/ventrel/LineWrap.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Answers the questions in order and records what they asked.
class Answers
{
public:
    explicit Answers(QStringList answers)
        : answers_(std::move(answers))
    {
        // The lambda captures this, so the object must live as long as the answerer; the
        // destructor removes it.
        SetInputBoxAnswerer(
            [this](const QString &caption, const QString &prompt, const QString &proposal) {
                asked << caption + " | " + prompt + " | " + proposal;
                return answers_.isEmpty() ? proposal : answers_.takeFirst();
            });
    }
    ~Answers() { SetInputBoxAnswerer(nullptr); }
    QStringList asked;

private:
    QStringList answers_;
};

} // namespace

TEST(AdjustLineBreaks, AsksForWidthAndIndentation)
{
    Answers answers({"10", "2"});
    // Width 10 cuts after "aaa bbb ", and each line then gets two spaces in front.
    EXPECT_EQ(AdjustLineBreaks("aaa bbb ccc ddd"), "  aaa bbb \r\n  ccc ddd");
    // The proposals are 60 for the width and 0 for the indentation.
    EXPECT_EQ(answers.asked,
        (QStringList {"Column width | Amount of characters per line (10 .. 500) | 60",
            "Indentation | Amount of spaces used for indentation (0 .. 100) | 0"}));
    // The chosen width is kept in ColumnWidth after the job.
    EXPECT_EQ(ColumnWidth, 10);
}

TEST(AdjustLineBreaks, TakesClampedAndProposedAnswers)
{
    const struct
    {
        QStringList answers; // missing answers: the box was cancelled
        int width;
        QString indent;
    } cases[] = {
        {{}, 60, ""},
        {{"3", "150"}, 10, QString(100, u' ')},
        {{"900", "-5"}, 500, ""},
        {{" 12 ", "+1"}, 12, " "},
    };
    // Out-of-range answers are clamped: 3 becomes 10, 900 becomes 500, 150 becomes 100 and -5
    // becomes 0. Surrounding spaces and a plus sign are accepted.
    for (const auto &c : cases) {
        Answers answers(c.answers);
        EXPECT_EQ(AdjustLineBreaks("x"), c.indent + "x") << c.answers.join(',').toStdString();
        EXPECT_EQ(ColumnWidth, c.width) << c.answers.join(',').toStdString();
    }
}

TEST(AdjustLineBreaks, AnAnswerThatIsNoWholeNumberEndsTheJob)
{
    const struct
    {
        QStringList answers;
        const char *message;
        int questions;
    } cases[] = {
        {{"abc"}, "'abc' is not a valid integer value", 1},
        {{""}, "'' is not a valid integer value", 1},
        {{"60", "2.5"}, "'2.5' is not a valid integer value", 2},
    };
    // A bad answer throws std::runtime_error with the message. The question count shows the job
    // stops at that answer: "60" then "2.5" asks two questions.
    for (const auto &c : cases) {
        Answers answers(c.answers);
        try {
            AdjustLineBreaks("some text");
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(answers.asked.size(), c.questions) << c.message;
    }
}

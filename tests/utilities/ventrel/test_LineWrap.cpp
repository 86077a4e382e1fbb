/*
 * Tests the text functions behind Ventrel's wrap: WrapText against a table of rules and two
 * randomized properties, IndentText, the clamping in AdjustLineBreaksText, and ReadWholeNumber.
 * show spells out CR, LF and tab so that failures are readable. A worked case: at width 10, "ab'cd
 * ef gh" counts the apostrophe as four columns. "ab'cd " takes 9 columns, and "ef" would end at
 * 11, so the cut falls after the space.
 */
#include "utilities/ventrel/LineWrap.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

struct WrapCase
{
    const char *name;
    int width;
    QString in;
    QString out;
};

// Readable failure output: breaks and tabs spelled out.
std::string show(QString s)
{
    return s.replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"))
        .toStdString();
}

} // namespace

TEST(WrapText, FollowsTheWrapRule)
{
    const WrapCase cases[] = {
        {"two words and their space fill a line", 10, "aaa bbb ccc ddd", "aaa bbb \r\nccc ddd"},
        {"a long word is never split", 5, "abcdefghij klm", "abcdefghij \r\nklm"},
        {"a long word without a break stays whole", 5, "abcdefghijkl", "abcdefghijkl"},
        {"a line exactly at the width with nothing after", 10, "aaaa bbbbb", "aaaa bbbbb"},
        {"hyphens are break characters and stay at the line end", 10, "aaaa-bbbb-cccc",
            "aaaa-bbbb-\r\ncccc"},
        {"tabs are break characters", 10, "aaaa\tbbbb\tcccc", "aaaa\tbbbb\t\r\ncccc"},
        {"a break character at the start of a line is no cut", 10, " aaaaaaaaaaaa bb",
            " aaaaaaaaaaaa \r\nbb"},
        {"spaces after a cut begin the next line without counting", 10, "aaaa bbbbb   ccc",
            "aaaa \r\nbbbbb   ccc"},
        {"existing breaks stay", 10, "aaa\r\nbbb", "aaa\r\nbbb"},
        {"blank lines stay", 10, "aaa\r\n\r\n\r\nbbb", "aaa\r\n\r\n\r\nbbb"},
        {"spaces after an existing break do not count", 10, "aaa\r\n      bbbb cccc",
            "aaa\r\n      bbbb cccc"},
        {"a cut before an existing break adds no blank line", 10, "aaaa bbbbb\r\nccc",
            "aaaa \r\nbbbbb\r\nccc"},
        {"lone CR and LF are ordinary characters", 10, "aa\nbb cc\rdd ee", "aa\nbb \r\ncc\rdd ee"},
        {"a lone CR is no break either", 10, "aaaa\nbbbb\rcccc", "aaaa\nbbbb\rcccc"},
        {"a single last character gets a line of its own", 10, "aaaa bbbb c", "aaaa bbbb \r\nc"},
        {"trailing spaces at the end stay on the line", 10, "aaaa bbbbb   ", "aaaa bbbbb   "},
        {"an apostrophe counts four columns", 10, "ab'cd ef gh", "ab'cd \r\nef gh"},
        {"a double quote counts four columns", 10, "ab\"cd ef gh", "ab\"cd \r\nef gh"},
        {"a curly quote counts five columns", 10, QString::fromUtf8("\u2018ab cd ef"),
            QString::fromUtf8("\u2018ab \r\ncd ef")},
        {"quotes do not hold back a cut", 10, "\"aa bb cc dd\"", "\"aa bb \r\ncc dd\""},
        {"placeholder-like text is left as typed", 10, "39## 145## 34##x", "39## \r\n145## 34##x"},
        {"empty text", 10, "", ""},
    };
    for (const WrapCase &c : cases)
        EXPECT_EQ(show(WrapText(c.in, c.width)), show(c.out)) << c.name;
}

TEST(WrapText, NeverLosesOrMovesACharacter)
{
    // Whatever the text, the wrap only inserts CR LF: with every CR LF taken
    // out, input and output are the same.
    QRandomGenerator random(7);
    // CR and LF are in the alphabet, so CR LF pairs occur in the input too; they are removed from
    // both sides before comparing.
    const QString alphabet = QString::fromUtf8("ab c-\t'\"\r\n\u2018\u201D");
    for (int round = 0; round < 300; ++round) {
        QString in;
        const int length = random.bounded(200);
        for (int i = 0; i < length; ++i)
            in += alphabet.at(random.bounded(alphabet.size()));
        // Width is from 1 to 30, never 0.
        const int width = 1 + random.bounded(30);
        QString out = WrapText(in, width);
        EXPECT_EQ(out.remove(QStringLiteral("\r\n")), QString(in).remove(QStringLiteral("\r\n")))
            << show(in);
    }
}

TEST(WrapText, QuotesWrapAsTheirPlaceholders)
{
    // Wrapping with the quotes in place gives the cuts that wrapping the text
    // with each quote spelled as its placeholder gives.
    const auto held = [](QString s) {
        // Each placeholder is as long as its quote's column count: "39##" is 4 and "145##" is 5.
        // Wrapping the placeholders should therefore cut at the same places.
        return s.replace(QChar(0x2018), QStringLiteral("145##"))
            .replace(QChar(0x2019), QStringLiteral("146##"))
            .replace(QChar(0x201C), QStringLiteral("147##"))
            .replace(QChar(0x201D), QStringLiteral("148##"))
            .replace(u'\'', QStringLiteral("39##"))
            .replace(u'"', QStringLiteral("34##"));
    };
    QRandomGenerator random(3);
    // All four curly quotes are drawn here, and the space is doubled to make words shorter.
    const QString alphabet = QString::fromUtf8("abc  -\t'\"\r\n\u2018\u2019\u201C\u201D");
    for (int round = 0; round < 500; ++round) {
        QString in;
        const int length = random.bounded(120);
        for (int i = 0; i < length; ++i)
            in += alphabet.at(random.bounded(alphabet.size()));
        const int width = 1 + random.bounded(20);
        EXPECT_EQ(show(held(WrapText(in, width))), show(WrapText(held(in), width)))
            << show(in) << " width " << width;
    }
}

TEST(IndentText, EveryLineBeginsWithTheIndentation)
{
    const struct
    {
        QString in;
        int spaces;
        QString out;
    } cases[] = {
        {"abc", 0, "abc"},
        {"abc\r\ndef", 3, "   abc\r\n   def"},
        {"abc\r\n", 2, "  abc\r\n  "},
        {"a\r\n\r\nb", 1, " a\r\n \r\n b"},
        {"a\rb\nc", 1, " a\rb\nc"},
        {"", 2, "  "},
    };
    // The indentation goes after every CR LF, including a trailing one. So "abc\r\n" ends in
    // spaces, and empty text becomes the indentation alone; a lone CR or LF starts no new line.
    for (const auto &c : cases)
        EXPECT_EQ(show(IndentText(c.in, c.spaces)), show(c.out));
}

TEST(AdjustLineBreaksText, ClampsWidthAndIndentation)
{
    // A width of 3 is raised to 10.
    EXPECT_EQ(AdjustLineBreaksText("aaa bbb ccc ddd", 3, 0), "aaa bbb \r\nccc ddd");
    // An indentation of 150 is lowered to 100, and -5 is raised to 0.
    EXPECT_EQ(AdjustLineBreaksText("aaa", 60, 150), QString(100, u' ') + "aaa");
    EXPECT_EQ(AdjustLineBreaksText("aaa", 60, -5), "aaa");

    QString words;
    for (int i = 0; i < 400; ++i)
        words += "ab ";
    // 400 "ab " make 1200 characters, so wrapping at 500 and at 900 differ, which proves 900 is
    // clamped to 500.
    EXPECT_EQ(AdjustLineBreaksText(words, 900, 0), WrapText(words, 500));
    EXPECT_NE(WrapText(words, 500), WrapText(words, 900));
}

TEST(AdjustLineBreaksText, IndentationIsNotCountedInTheWidth)
{
    // Four spaces in front still leave "aaa bbb " on the first line, so the indentation is added
    // after wrapping at width 10.
    EXPECT_EQ(
        show(AdjustLineBreaksText("aaa bbb ccc ddd", 10, 4)), show("    aaa bbb \r\n    ccc ddd"));
}

TEST(ReadWholeNumber, AcceptsWholeNumbersOnly)
{
    const struct
    {
        const char *answer;
        bool ok;
        int value;
    } cases[] = {
        {"60", true, 60},
        {" 42 ", true, 42},
        {"-5", true, -5},
        {"+7", true, 7},
        {"0", true, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"12x", false, 0},
        {"1.5", false, 0},
        {"1 2", false, 0},
        {"99999999999", false, 0},
    };
    // value is checked only on success. Surrounding spaces are accepted, but inner spaces,
    // fractions, trailing letters and a value too large for an int are not.
    for (const auto &c : cases) {
        int value = -1;
        EXPECT_EQ(ReadWholeNumber(QString::fromUtf8(c.answer), value), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.answer;
        }
    }
    EXPECT_EQ(InvalidIntegerMessage("abc"), "'abc' is not a valid integer value");
}

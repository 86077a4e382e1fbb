/*
 * Feeds broken RTF to the reader and checks what comes out. A table of cases runs through
 * PlainTextOfRtf. Three further tests load documents whose numbers are out of range, whose tab
 * stops are too many or whose binary data is huge, and then inspect the resulting formats.
 */
#include "RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <gtest/gtest.h>

namespace {

// Malformed input never fails: whatever can be read is inserted.
struct MalformedCase
{
    const char *name;
    // A QByteArray rather than a pointer, so that cases can be built with Repeat and can hold a
    // null byte, as "null bytes in the stream" does with its explicit length of 11.
    QByteArray rtf;
    const char *text;
};

class RtfMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(RtfMalformed, ReadsWhatCanBeRead)
{
    EXPECT_EQ(PlainTextOfRtf(GetParam().rtf).toStdString(), std::string(GetParam().text));
}

// Gives PIECE COUNT times over, for the inputs of 100000 braces, digits or escapes.
QByteArray Repeat(const char *piece, int count)
{
    return QByteArray(piece).repeated(count);
}

const MalformedCase kMalformedCases[] = {
    {"just the signature", "{\\rtf", ""},
    {"missing closing braces", "{\\rtf1 {\\b a{\\i b", "ab"},
    {"extra closing braces", "{\\rtf1 a}}}} b", "a"},
    {"closing brace before the text", "{\\rtf1}abc", ""},
    {"lone backslash at the end", "{\\rtf1 a\\", "a"},
    {"truncated hex escape", "{\\rtf1 a\\'", "a"},
    {"hex escape with one digit", "{\\rtf1 a\\'4", "a"},
    {"hex escape with bad digits", "{\\rtf1 a\\'zzb}", "azzb"},
    {"many truncated escapes", "{\\rtf1 a" + Repeat("\\'", 100000) + "!}", "a!"},
    {"unicode without a number", "{\\rtf1 a\\u b}", "ab"},
    {"unicode with a minus only", "{\\rtf1 a\\u-b}", "a-b"},
    {"unicode out of range", "{\\rtf1 a\\u99999999999999?b}", "a\ufffdb"},
    {"unicode skip out of range", "{\\rtf1\\uc99999999\\u8364 0123456789abcdefghij}", "\u20acghij"},
    {"negative unicode skip", "{\\rtf1\\uc-5\\u8364 ab}", "\u20acab"},
    {"unicode skip across a destination", "{\\rtf1\\u8364{\\pict 00}x}", "\u20acx"},
    {"binary longer than the input", "{\\rtf1 a\\bin2147483647 xyz}", "a"},
    {"binary length beyond the integer range", "{\\rtf1 a\\bin99999999999999999999 xyz}", "a"},
    {"negative binary length", "{\\rtf1 a\\bin-5 xyz}", "axyz"},
    {"overlong control word", "{\\rtf1 a\\" + Repeat("x", 100000) + " b}", "ab"},
    {"overlong number", "{\\rtf1 a\\fs" + Repeat("9", 100000) + " b}", "ab"},
    {"colour table without semicolons", "{\\rtf1{\\colortbl\\red255}\\cf1 a}", "a"},
    {"font table without semicolons", "{\\rtf1{\\fonttbl{\\f0 Arial}{\\f1 Times}}\\f1 a}", "a"},
    {"font table that never closes", "{\\rtf1{\\fonttbl{\\f0 Arial;}", ""},
    {"unclosed destination swallows the rest", "{\\rtf1 a{\\pict b", "a"},
    {"null bytes in the stream", QByteArray("{\\rtf1 a\0b}", 11), "ab"},
    {"deep nesting", "{\\rtf1 " + Repeat("{", 100000) + "deep" + Repeat("}", 100000) + " after}",
        "deep after"},
    {"deep nesting never closed", "{\\rtf1 " + Repeat("{\\b ", 100000) + "x", "x"},
    {"deep nesting inside a skipped destination",
        "{\\rtf1 a{\\pict" + Repeat("{", 50000) + "b" + Repeat("}", 50000) + "}c}", "ac"},
    {"paragraph marks only", "{\\rtf1" + Repeat("\\par", 3) + "}", "\n\n"},
    // Lists whose tables are broken number what they can.
    {"list table that never closes",
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'02\\'00.;}", ""},
    {"list level out of range and numbers beyond the integer range",
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc3\\levelstartat99999999999{\\leveltext"
        "\\'02\\'00.;}}\\listid-7}}{\\*\\listoverridetable{\\listoverride\\listid-7\\ls-2}}"
        "\\pard\\ls-2\\ilvl99 a\\par\\pard\\ls-2\\ilvl-3 b\\par}",
        "a\n"
        "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG"
        "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG"
        "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG\tb"},
    {"level text longer than it says",
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'05" + Repeat("\\'00", 3000)
            + ";}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
              "\\pard\\ls1 a}",
        "11111\ta"},
    {"older numbering deeply nested and never closed",
        "{\\rtf1 x{\\*\\pn\\pnlvlbody" + Repeat("{\\pntxta ", 50000) + ".", "x"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, RtfMalformed, ::testing::ValuesIn(kMalformedCases), CaseName());

// Each out-of-range value is clamped: \fs99999999999 gives 1638 points, and the colour 999, -4,
// 300 becomes 255, 0, 255. For b, \fs-5 gives 12, and \cf-1 and \highlight99, which name no entry
// of the colour table, leave no brush.
TEST(RtfMalformedFormats, NumbersOutOfRangeAreClamped)
{
    QTextDocument document;
    LoadRtf(document,
        "{\\rtf1{\\colortbl;\\red999\\green-4\\blue300;}"
        "\\fs99999999999\\li99999999999\\fi-99999999999\\sl99999999999"
        "\\cf1\\f-99999999999 a\\fs-5\\cf-1\\highlight99 b}");
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    const QTextCharFormat a = cursor.charFormat();
    EXPECT_DOUBLE_EQ(a.fontPointSize(), 1638);
    EXPECT_EQ(a.foreground().color(), QColor(255, 0, 255));
    cursor.setPosition(2);
    const QTextCharFormat b = cursor.charFormat();
    EXPECT_DOUBLE_EQ(b.fontPointSize(), 12);
    EXPECT_EQ(b.foreground().style(), Qt::NoBrush);
    EXPECT_EQ(b.background().style(), Qt::NoBrush);

    const QTextBlockFormat block = document.begin().blockFormat();
    // The huge left indent, first-line indent and line spacing are all clamped to 22 * 96, the
    // indent to its negative.
    EXPECT_DOUBLE_EQ(block.leftMargin(), 22 * 96);
    EXPECT_DOUBLE_EQ(block.textIndent(), -22 * 96);
    EXPECT_DOUBLE_EQ(block.lineHeight(), 22 * 96);
}

TEST(RtfMalformedFormats, TabStopsAreCapped)
{
    QTextDocument document;
    LoadRtf(document, "{\\rtf1" + Repeat("\\tx720", 1000) + " a}");
    // A thousand \tx720 stops leave 32 tab positions.
    EXPECT_EQ(document.begin().blockFormat().tabPositions().size(), 32);
}

TEST(RtfMalformedFormats, HugeBinaryIsSkipped)
{
    // A picture of 100 MB between two words.
    const int size = 100 * 1024 * 1024;
    // Binary data is taken by its count, so the 100 MB of "{" are skipped as bytes and never
    // opened as groups.
    QByteArray rtf = "{\\rtf1 before{\\pict\\bin" + QByteArray::number(size) + " ";
    rtf.append(size, '{');
    rtf += "}after}";
    EXPECT_EQ(PlainTextOfRtf(rtf), "beforeafter");
}

} // namespace

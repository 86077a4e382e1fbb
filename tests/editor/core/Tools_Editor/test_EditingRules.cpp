/*
 * Checks the case and line-shift rules behind the editing commands, with no editor involved.
 * Letters the code page covers are classed by its byte table, and others by their Unicode case.
 * Case mapping keeps the length in UTF-16 units. CycleCase steps through capitalised, upper and
 * lower. The line-shift helpers decide whether spaces can be removed and where the selection lands
 * afterwards.
 */
#include "editor/core/Tools_Editor.h"
#include "tests/support/PrintQString.h"

#include <gtest/gtest.h>

namespace {

// Builds a QString from a UTF-8 literal so non-ASCII texts can be written as byte escapes.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(CaseRules, LetterSetsFollowTheCodePageBytes)
{
    const struct
    {
        char32_t c;
        bool lower, upper;
    } cases[] = {
        {U'a', true, false},
        {U'Z', false, true},
        {U'5', false, false},
        {0x00A0, true, false}, // byte 160 counts as lower case
        {0x00DE, false, false}, // byte 222
        {0x00DF, false, false}, // byte 223
        {0x00D7, false, true}, // byte 215
        {0x00F7, true, false}, // byte 247
        {0x0161, true, false}, // byte 154
        {0x0160, false, true}, // byte 138
        {0x0178, false, true}, // byte 159
        {0x00FF, true, false}, // byte 255
        {0x00B5, false, false}, // byte 181
        {0x00AA, false, false}, // byte 170
        {0x0192, false, false}, // byte 131
        {0x044F, true, false}, // Cyrillic ya, beyond the code page
        {0x042F, false, true},
        {0x05D0, false, false}, // a letter without case
        {0x10428, true, false}, // beyond the first plane
        {0x10400, false, true},
    };
    // Some characters are neither case, so both predicates are checked separately for each.
    for (const auto &c : cases) {
        EXPECT_EQ(IsLowerCaseLetter(c.c), c.lower) << std::hex << c.c;
        EXPECT_EQ(IsUpperCaseLetter(c.c), c.upper) << std::hex << c.c;
    }
    // Digits and spaces have no case, so the result rests on the one other character, which the
    // table above counts as lower case.
    EXPECT_TRUE(ContainsLowerCase(U("12 \xC2\xA0 34")));
    EXPECT_FALSE(ContainsUpperCase(U("12 \xC2\xA0 34")));
    // The upper-case letter beyond the first plane takes two UTF-16 units and must still be found
    // as one letter.
    EXPECT_TRUE(ContainsUpperCase(QString::fromUcs4(U"x\U00010400")));
}

TEST(CaseRules, CaseMappingKeepsTheLength)
{
    const struct
    {
        const char *text, *upper, *lower;
    } cases[] = {
        {"hello World 12", "HELLO WORLD 12", "hello world 12"},
        {"stra\xC3\x9F"
         "e",
            "STRA\xC3\x9F"
            "E",
            "stra\xC3\x9F"
            "e"},
        {"\xC3\xBF", "\xC5\xB8", "\xC3\xBF"}, // y with diaeresis and its partner
        {"\xC2\xB5", "\xC2\xB5", "\xC2\xB5"}, // micro sign
        {"\xC3\xA0\xC5\xA1\xC5\x93\xC5\xBE\xC3\xB7", "\xC3\x80\xC5\xA0\xC5\x92\xC5\xBD\xC3\xB7",
            "\xC3\xA0\xC5\xA1\xC5\x93\xC5\xBE\xC3\xB7"},
        {"\xC3\x9E\xC3\xBE", "\xC3\x9E\xC3\x9E", "\xC3\xBE\xC3\xBE"},
        {"\xCF\x83\xD1\x8F", "\xCE\xA3\xD0\xAF", "\xCF\x83\xD1\x8F"}, // sigma, ya
        {"\xF0\x90\x90\xA8!", "\xF0\x90\x90\x80!", "\xF0\x90\x90\xA8!"}, // Deseret
    };
    // The lower mapping runs on the upper-case result and must return the lower form; the size
    // check proves no character expands into two.
    for (const auto &c : cases) {
        EXPECT_EQ(AnsiUpperCase(U(c.text)), U(c.upper)) << c.text;
        EXPECT_EQ(AnsiLowerCase(U(c.upper)), U(c.lower)) << c.text;
        EXPECT_EQ(AnsiUpperCase(U(c.text)).size(), U(c.text).size()) << c.text;
    }
}

TEST(CaseRules, CycleGoesThroughCapitalisedUpperAndLower)
{
    const struct
    {
        const char *start;
        std::vector<const char *> steps;
    } cases[] = {
        {"hello world", {"Hello world", "HELLO WORLD", "hello world", "Hello world"}},
        {"Hello", {"HELLO", "hello"}},
        {"123 - 456", {"123 - 456"}},
        {"  (x", {"  (X", "  (x"}},
        {"a\r\nb", {"A\r\nb", "A\r\nB", "a\r\nb"}},
        {"stra\xC3\x9F"
         "e",
            {"Stra\xC3\x9F"
             "e",
                "STRA\xC3\x9F"
                "E",
                "stra\xC3\x9F"
                "e"}},
        {"\xC3\xBF", {"\xC5\xB8", "\xC3\xBF"}},
        {"\xC2\xB5", {"\xC2\xB5"}},
    };
    // Each step feeds the previous result back in. Only the first letter of the whole text is
    // capitalised, so "a\r\nb" first becomes "A\r\nb", and leading spaces and punctuation are
    // skipped. A single letter has equal capitalised and upper forms, so it alternates between two
    // states, and text without a cased letter never changes.
    for (const auto &c : cases) {
        QString text = U(c.start);
        for (const char *step : c.steps) {
            text = CycleCase(text);
            EXPECT_EQ(text, U(step)) << c.start;
        }
    }
}

TEST(CaseRules, CapitalisingLooksForTheFirstLetterInTheFirstHundredCharacters)
{
    // Before the letter: digits. At 100 the letter is found; at 101 it is
    // upper-cased with the first 101 characters; at 102 and beyond the text
    // stays lower case.
    const struct
    {
        int digits;
        bool capitalised;
    } cases[] = {{0, true}, {99, true}, {100, true}, {101, false}, {200, false}};
    for (const auto &c : cases) {
        const QString digits(c.digits, QLatin1Char('7'));
        const QString expected = digits + (c.capitalised ? "Abc" : "abc");
        EXPECT_EQ(CycleCase(digits + "abc"), expected) << c.digits;
    }
    // Even a 50000-character text is cycled by capitalising only its first letter, keeping its
    // length.
    const QString longText = QString(50000, QLatin1Char('x'));
    const QString cycled = CycleCase(longText);
    EXPECT_EQ(cycled.size(), longText.size());
    EXPECT_EQ(cycled, QLatin1Char('X') + longText.mid(1));
}

TEST(LineShiftRules, RemovingNeedsASpaceAtEveryNonEmptyLine)
{
    const struct
    {
        QStringList lines;
        bool removable;
    } cases[] = {
        {{" a", "", " b"}, true},
        {{" a", "b"}, false},
        {{"\ta"}, false},
        {{""}, true},
        {{"  two"}, true},
    };
    // Empty lines need no space, and two leading spaces qualify as well as one; a non-empty line
    // without a leading space, or starting with a tab, blocks removal.
    for (const auto &c : cases)
        EXPECT_EQ(CanRemoveLeadingSpaces(c.lines), c.removable) << c.lines.join('|').toStdString();
}

TEST(LineShiftRules, SelectionCoversTheSameText)
{
    // Lines " a", "", " b" start at 0, 4 and 6.
    const struct
    {
        const char *name;
        int start, length;
        QList<int> changed;
        bool add;
        int newStart, newLength;
    } cases[] = {
        {"add, three lines from a line start", 0, 8, {0, 4, 6}, true, 1, 10},
        {"add, from inside the first line", 1, 7, {0, 4, 6}, true, 2, 9},
        {"add, caret at a line start", 4, 0, {4}, true, 5, 0},
        {"add, caret inside a line", 2, 0, {0}, true, 3, 0},
        {"remove, from a line start", 0, 8, {0, 6}, false, 0, 6},
        {"remove, from behind the space", 1, 7, {0, 6}, false, 0, 6},
        {"remove, caret behind the space", 1, 0, {0}, false, 0, 0},
        {"remove, caret at the line start", 0, 0, {0}, false, 0, 0},
    };
    // Adding to all three lines from 0 puts the start behind the first new space, 1, and the
    // length becomes 8 + 3 - 1 = 10. From 1 the space at 0 shifts the start to 2 and the other two
    // grow it to 9. Removing the spaces at 0 and 6 from start 1 moves it to 0 and leaves 7 - 1 =
    // 6.
    for (const auto &c : cases) {
        const TextSelection s = ShiftedSelection(c.start, c.length, c.changed, c.add);
        EXPECT_EQ(s.start, c.newStart) << c.name;
        EXPECT_EQ(s.length, c.newLength) << c.name;
    }
}

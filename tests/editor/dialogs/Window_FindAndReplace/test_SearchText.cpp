/*
 * Table-driven checks cover four search helpers: expanding caret escapes in find and replace text,
 * searching backward from a caret, searching forward from a start offset, and listing the hits a
 * replace-all would take. Each test walks a case table and streams its inputs into the failure
 * message, so a failing row can be told apart. The Options helper packs the two flags into
 * SearchOptions for the forward and replace-all calls. FindBackward takes the flags as plain
 * booleans.
 */
#include "editor/core/SearchText.h"

#include <gtest/gtest.h>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Builds SearchOptions from the two flags, so each case row can stay a pair of booleans.
SearchOptions Options(bool matchCase, bool wholeWord)
{
    SearchOptions options;
    options.MatchCase = matchCase;
    options.WholeWord = wholeWord;
    return options;
}

} // namespace

TEST(SearchEscapes, ExpandInTheFindAndTheReplacementText)
{
    const struct
    {
        const char *typed;
        QString expanded;
    } cases[] = {
        {"a^tb", QStringLiteral("a\tb")},
        {"a^Tb", QStringLiteral("a^Tb")}, // escapes are case-sensitive
        {"^^p", QStringLiteral("^\r\n")},
        {"^^t", QStringLiteral("^\t")},
        {"^s", QStringLiteral(" ")},
        {"^P^S", QStringLiteral("^P^S")},
        {"x^p^t^sy", QStringLiteral("x\r\n\t y")},
        {"^pp^tt", QStringLiteral("\r\np\tt")},
        {"^", QStringLiteral("^")},
        {"^^", QStringLiteral("^^")},
        {"", QString()},
    };
    // Both expanders must agree on every row. Scanning left to right, a caret escapes only a
    // following lowercase t, p or s. In "^^p" the first caret is kept and the second one, with the
    // p, becomes CRLF. A lone "^" or "^^" stays as typed, and empty input yields a null QString.
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(ExpandSearchEscapes(typed), c.expanded) << c.typed;
        EXPECT_EQ(ExpandReplaceEscapes(typed), c.expanded) << c.typed;
    }
}

TEST(FindBackward, FindsTheHitEndingNearestBeforeTheCaret)
{
    const struct
    {
        const char *find;
        const char *text;
        int caret;
        bool matchCase, wholeWord;
        int expected; // 1-based, 0 = none
    } cases[] = {
        {"cat", "cat concat", 10, false, true, 1}, // skips the cat inside concat
        {"cat", "cat concat", 10, false, false, 8},
        {"ABC", "xxabc", 5, false, false, 3},
        {"ABC", "xxabc", 5, true, false, 0},
        {"abc", "xxABC", 5, false, false, 3},
        {"ab", "xxab", 4, true, false, 3}, // may end exactly at the caret
        {"ab", "xxab", 3, true, false, 0}, // but not reach past it
        {"aa", "aaaa", 4, true, false, 3}, // overlapping candidates
        {"aa", "aaaa", 3, true, false, 2},
        {"aa", "aaaa", 2, true, false, 1},
        {"aa", "aaaa", 1, true, false, 0},
        {"cat", "cat cat", 4, true, false, 1}, // a selected hit is not found again
        {"cat", "cat2 cat", 8, true, true, 6}, // digits are word characters
        {"cat", "concat2 cat_", 12, true, true, 9}, // the underscore is not
        {"cat",
            "\xc3\xa9"
            "cat",
            4, true, true, 0}, // nor are accented letters
        {"cat", "(cat)", 5, true, true, 2},
        {"a\tb", "xa\tb", 4, true, false, 2},
        {"\n", "a\r\nb", 4, true, false, 0}, // never half a paragraph break
        {"\r\n", "a\r\nb", 4, true, false, 2},
        {"a", "a", 5, true, false, 1}, // caret behind the text
        {"abc", "ab", 2, true, false, 0},
        {"", "abc", 3, true, false, 0},
        {"a", "", 0, true, false, 0},
    };
    // A hit must end at or before the caret. In "aaaa" with caret 3, the hit at 2 ends at 3 and is
    // found, while the one at 3 would end at 4 and is not. A caret beyond the text still finds the
    // last hit. An empty find or text yields 0.
    for (const auto &c : cases) {
        EXPECT_EQ(FindBackward(QString::fromUtf8(c.find), QString::fromUtf8(c.text), c.caret,
                      c.matchCase, c.wholeWord),
            c.expected)
            << c.find << " in " << c.text << " before " << c.caret;
    }
}

TEST(FindTextForward, FindsTheFirstHitFromTheStart)
{
    const struct
    {
        const char *text;
        const char *find;
        int start;
        bool matchCase, wholeWord;
        int expected; // 0-based, -1 = none
    } cases[] = {
        {"a\r\nb\r\nc", "b\r\nc", 0, true, false, 3}, // across a paragraph break
        {"ab\r\ncd", "\r\n", 0, true, false, 2},
        {"ab\r\ncd", "\r\n", 3, true, false, -1},
        {"ab\r\ncd", "\n", 0, true, false, -1}, // never half a break
        {"ab\r\ncd", "b\r", 0, true, false, -1},
        {"concat cat", "cat", 0, false, true, 7},
        {"concat cat", "cat", 0, false, false, 3},
        {"xabc", "ABC", 0, false, false, 1},
        {"xabc", "ABC", 0, true, false, -1},
        {"cat cat", "cat", 3, true, false, 4},
        {"cat", "cat", 1, true, false, -1},
        {"cat", "cat", -5, true, false, 0},
        {"cat", "cat", 10, true, false, -1},
        {"cat", "", 0, true, false, -1},
        {"\xf0\x9f\x98\x80x", "x", 0, true, true, 2}, // an emoji is no word character
        {"\xc3\x84pfel \xc3\xa4pfel", "\xc3\xa4pfel", 0, false, true, 0},
    };
    // A negative start counts as 0, and a start past the text finds nothing. A hit has to begin at
    // or after start, so "cat" searched from 1 in "cat" gives -1.
    for (const auto &c : cases) {
        EXPECT_EQ(FindTextForward(QString::fromUtf8(c.text), QString::fromUtf8(c.find), c.start,
                      Options(c.matchCase, c.wholeWord)),
            c.expected)
            << c.find << " in " << c.text << " from " << c.start;
    }
}

TEST(FindReplaceAllHits, SearchesOnlyBehindEachReplacement)
{
    const struct
    {
        const char *text;
        const char *find;
        const char *replacement;
        bool matchCase, wholeWord;
        QVector<int> expected;
    } cases[] = {
        {"aaa", "a", "aa", true, false, {0, 1, 2}},
        {"aaaa", "aa", "a", true, false, {0, 2}},
        {"aaa", "b", "c", true, false, {}},
        {"one\r\ntwo\r\nthree", "\r\n", " ", true, false, {3, 8}},
        {"A a", "a", "b", false, false, {0, 2}},
        {"A a", "a", "b", true, false, {2}},
        // The second ".a" follows the first directly: whether it is a whole
        // word depends on what the first became.
        {".a.a", ".a", "-", true, true, {0, 2}},
        {".a.a", ".a", "x", true, true, {0}},
        {".a.a", ".a", "", true, true, {0, 2}},
        {"a.a", "a", "", true, true, {0, 2}},
        {"abc", "", "x", true, false, {}},
    };
    // Expected positions are offsets into the original text. After each replacement the search
    // resumes behind the inserted text, so replacing "a" with "aa" in "aaa" gives exactly 0, 1 and
    // 2 and never matches the inserted letters. For whole words, the character before a hit is
    // read from the text as already replaced: once ".a" has become "x", the second ".a" follows a
    // word character and is skipped.
    for (const auto &c : cases) {
        EXPECT_EQ(FindReplaceAllHits(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                      QString::fromUtf8(c.replacement), Options(c.matchCase, c.wholeWord)),
            c.expected)
            << c.find << " in " << c.text;
    }
}

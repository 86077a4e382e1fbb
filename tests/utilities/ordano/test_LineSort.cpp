/*
 * Tests Ordano's line sort: SplitLines breaks text at CR LF, a lone LF or a lone CR,
 * WordSortComparison orders lines ignoring case with hyphens and apostrophes weighed below
 * letters, and SortLinesText joins sorted lines back with CR LF. QuickSortList is checked against
 * a reference that recurses into both parts, since its order for equal keys depends on the exact
 * partition steps. SortLinesText takes either a locale, for a keyed sort, or a comparison, and
 * both forms must give the same text on every input tried.
 */
#include "utilities/ordano/LineSort.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A fixed locale keeps collation the same on every machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Makes CR and LF visible in failure messages; s is taken by value, so the replacements change
// only the copy.
std::string show(QString s)
{
    return s.replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"))
        .toStdString();
}

// Reduces a comparison to -1, 0 or 1, since results need only agree in sign.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The sort as a recursion into both parts, the shape whose result the loop
// over the larger part must keep.
template<typename T, typename Compare>
void RecursiveReference(std::vector<T> &list, qsizetype L, qsizetype R, const Compare &compare)
{
    qsizetype I;
    do {
        I = L;
        qsizetype J = R;
        // The pivot is a copy, so swaps that move the middle element do not change it during the
        // partition.
        const T P = list[size_t((L + R) / 2)];
        do {
            // Both scans stop at keys equal to the pivot, and such pairs are swapped too, so equal
            // keys change places.
            while (compare(list[size_t(I)], P) < 0)
                ++I;
            while (compare(list[size_t(J)], P) > 0)
                --J;
            if (I <= J) {
                std::swap(list[size_t(I)], list[size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            RecursiveReference(list, L, J, compare);
        L = I;
    } while (I < R);
}

// Builds count lines of 0 to maxLength characters from alphabet, each ended by CR LF; bounded(n)
// gives 0 to n-1, hence maxLength + 1.
QString randomLines(QRandomGenerator &random, int count, const QString &alphabet, int maxLength)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        const int length = random.bounded(maxLength + 1);
        for (int k = 0; k < length; ++k)
            text += alphabet.at(random.bounded(alphabet.size()));
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

TEST(SplitLines, EndsLinesAtEveryKindOfBreak)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
    };
    // LF then CR counts as two breaks with an empty line between, while a trailing break adds no
    // empty last line, so "\r\n" alone is one empty line.
    for (const auto &c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << show(c.text);
}

TEST(WordSortComparison, IgnoresCaseAndWeighsHyphensAndApostrophesLess)
{
    const LineComparison compare = WordSortComparison(kEnglish);
    const struct
    {
        const char *a;
        const char *b;
        int sign;
    } cases[] = {
        {"apple", "Apple", 0},
        {"APPLE", "banana", -1},
        {"Zeta", "alpha", 1},
        {"", "a", -1},
        {"coo", "co-op", -1},
        {"co-op", "coop", -1},
        {"coop", "cop", -1},
        {"co-op", "coat", 1},
        {"canal", "can't", -1},
        {"can't", "cant", -1},
        {"cant", "canto", -1},
    };
    // Each pair is checked both ways, so the comparison must flip its sign when the arguments
    // swap.
    for (const auto &c : cases) {
        EXPECT_EQ(sign(compare(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(sign(compare(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
}

TEST(SortLinesText, SortsLinesByTheWordSort)
{
    const struct
    {
        const char *name;
        QString in;
        QString out;
    } cases[] = {
        {"empty text stays empty", "", ""},
        {"a single line gets its break", "only", "only\r\n"},
        {"case ignored, case kept", "Cherry\r\nbanana\r\nAPPLE", "APPLE\r\nbanana\r\nCherry\r\n"},
        {"blank lines gather at the top", "b\r\n\r\na\r\n\r\n", "\r\n\r\na\r\nb\r\n"},
        {"lone LF breaks become CR LF", "b\na\n", "a\r\nb\r\n"},
        {"lone CR breaks become CR LF", "c\rb\r\na\n", "a\r\nb\r\nc\r\n"},
        {"hyphen weighs less", "coop\r\nco-op\r\ncoo\r\ncop", "coo\r\nco-op\r\ncoop\r\ncop\r\n"},
        {"apostrophe weighs less", "canto\r\ncant\r\ncan't\r\ncanal",
            "canal\r\ncan't\r\ncant\r\ncanto\r\n"},
        {"equal lines change places as the partition meets them", "a\r\nA", "A\r\na\r\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(show(SortLinesText(c.in, kEnglish)), show(c.out)) << c.name;
        EXPECT_EQ(show(SortLinesText(c.in, WordSortComparison(kEnglish))), show(c.out)) << c.name;
    }
}

TEST(QuickSortList, EqualKeysEndInThePartitionOrder)
{
    std::vector<QString> list {"a1", "A2", "a3"};
    const auto firstLetter = [](const QString &a, const QString &b) {
        return QString::compare(a.left(1), b.left(1), Qt::CaseInsensitive);
    };
    // With pivot A2, both scans stop at once and swap a1 with a3, then A2 with itself; neither
    // part has two elements, so the result is a3, A2, a1.
    QuickSortList(list, 0, 2, firstLetter);
    EXPECT_EQ(list, (std::vector<QString> {"a3", "A2", "a1"}));
}

TEST(QuickSortList, KeepsTheResultOfTheRecursionIntoBothParts)
{
    // A fixed seed makes every round repeatable; up to 3000 lines of at most three of a, A, b, B
    // give many equal keys, where partition order shows.
    QRandomGenerator random(11);
    const auto byLetters = [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive);
    };
    for (int round = 0; round < 20; ++round) {
        const QStringList lines
            = SplitLines(randomLines(random, 1 + random.bounded(3000), "aAbB", 3));
        std::vector<QString> ours(lines.cbegin(), lines.cend());
        std::vector<QString> reference = ours;
        QuickSortList(ours, 0, qsizetype(ours.size()) - 1, byLetters);
        RecursiveReference(reference, 0, qsizetype(reference.size()) - 1, byLetters);
        ASSERT_EQ(ours, reference) << "round " << round;
    }
}

TEST(QuickSortList, SurvivesAComparisonThatContradictsItself)
{
    std::vector<int> list(500);
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = int(i % 7);
    // The values run 0 to 6 but the comparisons ignore them, answering always less, then always
    // greater; the sort must end with the list's size kept.
    QuickSortList(list, 0, qsizetype(list.size()) - 1, [](int, int) { return -1; });
    QuickSortList(list, 0, qsizetype(list.size()) - 1, [](int, int) { return 1; });
    EXPECT_EQ(list.size(), 500u);
}

TEST(SortLinesText, KeyedSortMatchesTheComparison)
{
    QRandomGenerator random(5);
    // The keyed sort must agree with the plain comparison on 4000 lines that hold spaces, hyphens
    // and apostrophes.
    const QString text = randomLines(random, 4000, "aAbB-' c", 6);
    EXPECT_EQ(SortLinesText(text, kEnglish), SortLinesText(text, WordSortComparison(kEnglish)));
}

TEST(SortLinesText, KeyedSortMatchesTheComparisonOnEveryKindOfText)
{
    // The cases cover empty text, breaks alone, mixed breaks, accents, a non-breaking hyphen and a
    // typographic apostrophe, a character outside the basic plane, tabs and lines that differ only
    // by case or sign.
    const QString cases[] = {
        QString(),
        QStringLiteral("\r\n"),
        QStringLiteral("\n\n\r\r\n"),
        QStringLiteral("last line\r\nwithout break"),
        QStringLiteral("b\na\rc\r\nB\n\rA"),
        QStringLiteral("\u00E9t\u00E9\r\nEte\r\n\u00C9T\u00C9\r\nzebra\r\n\u0161koda\r\nSkoda"),
        QStringLiteral("co-op\r\ncoop\r\nCo\u2011op\r\ncan\u2019t\r\ncan't\r\ncant\r\n-\r\n'"),
        QStringLiteral("\U0001F600 smile\r\n\U0001F600\r\nsmile\r\n\t tab\r\n  spaces"),
        QStringLiteral("same\r\nSame\r\nSAME\r\nsame\r\nsa-me\r\nsa'me"),
    };
    for (const QString &text : cases)
        EXPECT_EQ(show(SortLinesText(text, kEnglish)),
            show(SortLinesText(text, WordSortComparison(kEnglish))))
            << show(text);
    QRandomGenerator random(9);
    // CR and LF in the alphabet put lone and paired breaks inside the random lines.
    const QString mixed
        = randomLines(random, 3000, QStringLiteral("aA\u00E9\u00C9-'\u2019 \r\n"), 5);
    EXPECT_EQ(SortLinesText(mixed, kEnglish), SortLinesText(mixed, WordSortComparison(kEnglish)));
}

TEST(SortLinesText, ManyEqualLines)
{
    QString text;
    // 200000 lines that differ only by case are all equal keys; the size and the count show no
    // line is lost or doubled.
    for (int i = 0; i < 200000; ++i)
        text += (i % 2 ? QStringLiteral("Same\r\n") : QStringLiteral("same\r\n"));
    const QString sorted = SortLinesText(text, kEnglish);
    EXPECT_EQ(sorted.size(), text.size());
    EXPECT_EQ(sorted.count(QStringLiteral("Same\r\n")), 100000);
}

TEST(SortLinesText, TheCLocaleStillIgnoresCase)
{
    // Case stays ignored under the C locale in both forms, so b, C, a sorts as a, b, C.
    EXPECT_EQ(SortLinesText("b\r\nC\r\na", QLocale::c()), "a\r\nb\r\nC\r\n");
    EXPECT_EQ(SortLinesText("b\r\nC\r\na", WordSortComparison(QLocale::c())), "a\r\nb\r\nC\r\n");
}

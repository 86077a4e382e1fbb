#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// Ordano's job as pure functions over a text with CR LF line breaks.

// Compares two lines: less than, equal to or greater than zero.
using LineComparison = std::function<int(const QString &a, const QString &b)>;

// The lines of TEXT: a line ends at CR LF, a lone CR or a lone LF; a break at
// the very end makes no empty last line.
QStringList SplitLines(const QString &text);
// Every line followed by CR LF, the last one too.
QString JoinLines(const QStringList &lines);

// The case-insensitive word sort of LOCALE: whole lines compared, hyphens
// and apostrophes weighing less than every other character.
LineComparison WordSortComparison(const QLocale &locale);

// Sorts LIST[L..R] (both included) in place: a quicksort partitioning from
// both ends around the middle line; lines that compare equal may end in any
// order. The smaller part is sorted by recursion and the larger one in the
// loop, so the depth stays logarithmic whatever the input.
template<typename T, typename Compare>
void QuickSortList(std::vector<T> &List, qsizetype L, qsizetype R, const Compare &compare)
{
    while (L < R) {
        qsizetype I = L;
        qsizetype J = R;
        const T P = List[size_t((L + R) / 2)];
        do {
            // The bounds only matter for a comparison that contradicts itself.
            while (I < R && compare(List[size_t(I)], P) < 0)
                ++I;
            while (J > L && compare(List[size_t(J)], P) > 0)
                --J;
            if (I <= J) {
                std::swap(List[size_t(I)], List[size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (J - L < R - I) {
            if (L < J)
                QuickSortList(List, L, J, compare);
            L = I;
        } else {
            if (I < R)
                QuickSortList(List, I, R, compare);
            R = J;
        }
    }
}

// The whole job: the lines of TEXT sorted by COMPARE and joined again.
QString SortLinesText(const QString &text, const LineComparison &compare);
// The same with the word sort of LOCALE (faster than through a comparison).
QString SortLinesText(const QString &text, const QLocale &locale);

// Ordano's job: the lines of TEXT sorted by the word sort of the user's locale.
QString SortEditorLines(const QString &text);

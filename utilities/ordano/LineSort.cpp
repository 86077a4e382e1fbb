/*
 * Sorts the lines of a text by the locale's case-insensitive collation, in which hyphens and
 * apostrophes count only when lines otherwise tie, and writes every line back ending in CR LF.
 * SplitLines and lineSpans break at CR, LF or CR LF alike, so a final break adds no empty last
 * line. WordSortComparison collates a pair of lines at each comparison. The locale overload of
 * SortLinesText compares the same way, but it makes one sort key per line and collates whole lines
 * only for ties that involve a line with hyphens or apostrophes. SortEditorLines runs that
 * overload with the default locale.
 */
#include "utilities/ordano/LineSort.h"

#include <QCollator>

#include <algorithm>
#include <memory>

namespace {

// Hyphens and apostrophes, which the word sort weighs less than all else.
bool isWordSortMinor(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u'\'':
    case u'\u00AD': // soft hyphen
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\u2019': // typographic apostrophe
        return true;
    default:
        return false;
    }
}

// The first scan finds whether the line has any minor at all; when it has none, the line is
// returned as it is and no new string is built.
QString withoutMinors(const QString &line)
{
    const auto minor = std::find_if(line.cbegin(), line.cend(), isWordSortMinor);
    if (minor == line.cend())
        return line;
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (!isWordSortMinor(c))
            out.append(c);
    }
    return out;
}

std::shared_ptr<QCollator> caseInsensitiveCollator(const QLocale &locale)
{
    // The C locale collates by code and its sort keys keep case; the neutral
    // English collation stands in for it.
    const QLocale effective = locale.language() == QLocale::C
        ? QLocale(QLocale::English, QLocale::UnitedStates)
        : locale;
    // The collator is shared so that the comparison WordSortComparison returns can keep it alive
    // after the call ends.
    auto collator = std::make_shared<QCollator>(effective);
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(false);
    collator->setIgnorePunctuation(false);
    return collator;
}

} // namespace

// Example: "a\r\nb\r" gives "a" and "b"; "a\n\nb" gives "a", "" and "b"; an empty text gives no
// lines.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Every line, the last included, is followed by CR LF, so the reserve counts two more characters
// per line.
QString JoinLines(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &line : lines) {
        out.append(line);
        out.append(u"\r\n");
    }
    return out;
}

LineComparison WordSortComparison(const QLocale &locale)
{
    std::shared_ptr<QCollator> collator = caseInsensitiveCollator(locale);
    return [collator](const QString &a, const QString &b) {
        // "coop" and "co-op" tie here once the hyphen is removed, so the whole lines are then
        // collated to order them.
        const int primary = collator->compare(withoutMinors(a), withoutMinors(b));
        return primary != 0 ? primary : collator->compare(a, b);
    };
}

QString SortLinesText(const QString &text, const LineComparison &compare)
{
    const QStringList split = SplitLines(text);
    std::vector<QString> lines(split.cbegin(), split.cend());
    // With no lines, the upper bound would be -1.
    if (!lines.empty())
        QuickSortList(lines, 0, qsizetype(lines.size()) - 1, compare);
    return JoinLines(QStringList(lines.cbegin(), lines.cend()));
}

namespace {

// Where the lines of TEXT lie, by the rules of SplitLines.
struct LineSpan
{
    qsizetype start;
    qsizetype length;
};

// Same breaks as SplitLines, but each line is recorded as an offset and a length, so no line is
// copied.
std::vector<LineSpan> lineSpans(const QString &text)
{
    std::vector<LineSpan> spans;
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c != u'\r' && c != u'\n')
            continue;
        spans.push_back({start, i - start});
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        spans.push_back({start, n - start});
    return spans;
}

} // namespace

QString SortLinesText(const QString &text, const QLocale &locale)
{
    // The same order as WordSortComparison, compared through sort keys made
    // once per line instead of collating both lines at every comparison. The
    // lines stay in the text: each is only its place in it.
    const std::vector<LineSpan> spans = lineSpans(text);
    const std::shared_ptr<QCollator> collator = caseInsensitiveCollator(locale);
    const auto lineAt
        = [&text](const LineSpan &span) { return QStringView(text).mid(span.start, span.length); };
    struct Keyed
    {
        QCollatorSortKey key;
        qsizetype index;
        bool hasMinors; // the key was made without some of the line's characters
    };
    std::vector<Keyed> keyed;
    keyed.reserve(spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        // fromRawData wraps the text's own characters without copying them; the text outlives this
        // loop.
        const QString line
            = QString::fromRawData(text.constData() + spans[i].start, spans[i].length);
        const QString stripped = withoutMinors(line);
        keyed.push_back(
            {collator->sortKey(stripped), qsizetype(i), stripped.size() != line.size()});
    }
    const auto compare = [&](const Keyed &a, const Keyed &b) {
        const int primary = a.key.compare(b.key);
        // A line without minors was keyed on its whole text, so when neither line has minors,
        // equal keys already mean the whole lines tie.
        if (primary != 0 || (!a.hasMinors && !b.hasMinors))
            return primary;
        // Otherwise the tie is settled by collating the whole lines, as WordSortComparison does.
        return collator->compare(lineAt(spans[size_t(a.index)]), lineAt(spans[size_t(b.index)]));
    };
    if (!keyed.empty())
        QuickSortList(keyed, 0, qsizetype(keyed.size()) - 1, compare);
    qsizetype size = 0;
    // Reserves the line lengths plus two characters for each CR LF.
    for (const LineSpan &span : spans)
        size += span.length + 2;
    QString out;
    out.reserve(size);
    for (const Keyed &k : keyed) {
        out.append(lineAt(spans[size_t(k.index)]));
        out.append(u"\r\n");
    }
    return out;
}

QString SortEditorLines(const QString &text)
{
    // QLocale() is the application's default locale.
    return SortLinesText(text, QLocale());
}

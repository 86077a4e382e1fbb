#include "editor/core/SearchText.h"

#include "platform/richedit/RichEdit.h"

#include <QChar>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ExpandEscapes(const QString &Text)
{
    QString result = Text;
    result.replace(QLatin1String("^t"), QStringLiteral("\t"));
    result.replace(QLatin1String("^p"), kCrLf);
    result.replace(QLatin1String("^s"), QStringLiteral(" "));
    return result;
}

char32_t CodePointBefore(QStringView Text, int Pos)
{
    if (Pos <= 0 || Pos > Text.size())
        return 0;
    const QChar low = Text[Pos - 1];
    if (low.isLowSurrogate() && Pos >= 2 && Text[Pos - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(Text[Pos - 2], low);
    return low.unicode();
}

char32_t CodePointAt(QStringView Text, int Pos)
{
    if (Pos < 0 || Pos >= Text.size())
        return 0;
    const QChar high = Text[Pos];
    if (high.isHighSurrogate() && Pos + 1 < Text.size() && Text[Pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(high, Text[Pos + 1]);
    return high.unicode();
}

// True when a boundary at POS would cut a CR LF pair or a surrogate pair.
bool SplitsPair(QStringView Text, int Pos)
{
    if (Pos <= 0 || Pos >= Text.size())
        return false;
    const QChar a = Text[Pos - 1];
    const QChar b = Text[Pos];
    return (a == QLatin1Char('\r') && b == QLatin1Char('\n'))
        || (a.isHighSurrogate() && b.isLowSurrogate());
}

// Whether the candidate at POS of LENGTH characters counts as a hit;
// BEFORE is the character in front of it (0 at the start of the text).
bool IsHit(QStringView Text, int Pos, int Length, bool WholeWord, char32_t Before)
{
    if (SplitsPair(Text, Pos) || SplitsPair(Text, Pos + Length))
        return false;
    if (!WholeWord)
        return true;
    return !IsWordCharacter(Before) && !IsWordCharacter(CodePointAt(Text, Pos + Length));
}

Qt::CaseSensitivity Sensitivity(bool MatchCase)
{
    return MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// The replacement as the editing area stores it: every CR, LF or paragraph
// separator on its own becomes a CR LF break.
QString WithCrLfBreaks(const QString &Text)
{
    QString result;
    result.reserve(Text.size());
    for (int i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n')) {
            result += kCrLf;
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')
            || c == QChar::ParagraphSeparator) {
            result += kCrLf;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

QString ExpandSearchEscapes(const QString &Text)
{
    return ExpandEscapes(Text);
}

QString ExpandReplaceEscapes(const QString &Text)
{
    return ExpandEscapes(Text);
}

bool IsWordCharacter(char32_t CodePoint)
{
    if (CodePoint == 0)
        return false;
    return QChar::isLetterOrNumber(CodePoint) || QChar::isMark(CodePoint);
}

int FindTextForward(QStringView Text, QStringView FindText, int Start, SearchOptions Options)
{
    const int n = static_cast<int>(FindText.size());
    if (n == 0)
        return -1;
    const Qt::CaseSensitivity cs = Sensitivity(Options.MatchCase);
    qsizetype pos = std::max(Start, 0);
    while (pos + n <= Text.size()) {
        pos = Text.indexOf(FindText, pos, cs);
        if (pos < 0)
            return -1;
        const int hit = static_cast<int>(pos);
        if (IsHit(Text, hit, n, Options.WholeWord, CodePointBefore(Text, hit)))
            return hit;
        ++pos;
    }
    return -1;
}

int FindBackward(
    const QString &FindText, const QString &Text, int CaretPos, bool MatchCase, bool WholeWord)
{
    const int n = static_cast<int>(FindText.size());
    if (n == 0 || n > CaretPos || n > Text.size())
        return 0;
    const Qt::CaseSensitivity cs = Sensitivity(MatchCase);
    const QStringView text(Text);
    // The candidate may end exactly at the caret, never behind it.
    qsizetype from = std::min<qsizetype>(CaretPos, text.size()) - n;
    while (from >= 0) {
        const qsizetype pos = text.lastIndexOf(QStringView(FindText), from, cs);
        if (pos < 0)
            return 0;
        const int hit = static_cast<int>(pos);
        if (IsHit(text, hit, n, WholeWord, CodePointBefore(text, hit)))
            return hit + 1;
        from = pos - 1;
    }
    return 0;
}

QVector<int> FindReplaceAllHits(
    QStringView Text, QStringView FindText, QStringView Replacement, SearchOptions Options)
{
    QVector<int> hits;
    const int n = static_cast<int>(FindText.size());
    if (n == 0)
        return hits;
    const Qt::CaseSensitivity cs = Sensitivity(Options.MatchCase);
    // After a replacement the character in front of the next candidate, if
    // that candidate follows the hit directly, is the replacement's last one.
    int lastEnd = -1;
    char32_t beforeLastEnd = 0;
    qsizetype pos = 0;
    while (pos + n <= Text.size()) {
        pos = Text.indexOf(FindText, pos, cs);
        if (pos < 0)
            break;
        const int hit = static_cast<int>(pos);
        const char32_t before = hit == lastEnd ? beforeLastEnd : CodePointBefore(Text, hit);
        if (!IsHit(Text, hit, n, Options.WholeWord, before)) {
            ++pos;
            continue;
        }
        hits.append(hit);
        beforeLastEnd = Replacement.isEmpty()
            ? before
            : CodePointBefore(Replacement, static_cast<int>(Replacement.size()));
        lastEnd = hit + n;
        pos = lastEnd;
    }
    return hits;
}

int ReplaceAllInEdit(RichEdit *Edit, const QString &FindText, const QString &Replacement,
    SearchOptions Options, const std::function<bool()> &EscapePressed)
{
    if (!Edit || FindText.isEmpty() || Edit->isReadOnly())
        return 0;
    const QString replacement = WithCrLfBreaks(Replacement);
    const int findLength = static_cast<int>(FindText.size());
    if (!FindText.contains(QLatin1Char('\r')) && !FindText.contains(QLatin1Char('\n'))) {
        // A find text without a break is searched paragraph by paragraph (a
        // break is never part of a word), so the whole text is never copied.
        int end = -1;
        const int count = Edit->replaceInParagraphs(
            [&](const QString &paragraph) {
                return FindReplaceAllHits(paragraph, FindText, replacement, Options);
            },
            findLength, replacement, EscapePressed, &end);
        if (count > 0)
            Edit->setSelStart(end);
        return count;
    }
    const QString text = Edit->text();
    QVector<int> hits = FindReplaceAllHits(text, FindText, replacement, Options);
    if (hits.isEmpty())
        return 0;
    // A search for exactly CR LF stops at the first hit that is no
    // paragraph break, with the caret there.
    int stopAt = -1;
    if (FindText == kCrLf) {
        const auto noBreak = std::find_if(
            hits.begin(), hits.end(), [Edit](int hit) { return !Edit->isParagraphBreak(hit); });
        if (noBreak != hits.end()) {
            stopAt = *noBreak;
            hits.erase(noBreak, hits.end());
        }
    }
    int count = 0;
    if (!hits.isEmpty())
        count = Edit->replaceRanges(hits, findLength, replacement, EscapePressed);
    else if (EscapePressed && EscapePressed())
        return 0;
    const int growth = static_cast<int>(replacement.size()) - findLength;
    if (stopAt >= 0 && count == hits.size())
        Edit->setSelection(stopAt + count * growth, 0);
    else if (count > 0)
        Edit->setSelStart(
            hits[count - 1] + (count - 1) * growth + static_cast<int>(replacement.size()));
    return count;
}

#include "editor/core/SearchText.h"

#include "platform/richedit/RichEdit.h"

#include <QChar>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Replace all applies its hits in slices of whole paragraphs, each one edit
// block, so that the area lays out each changed paragraph once, and asks for
// Esc between slices. The end of each slice costs the area a pass over the
// whole document as well, so a slice goes on replacing for this long.
constexpr qint64 kSliceMilliseconds = 150;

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

namespace {

// Replace all of a find text that holds no break, paragraph by paragraph:
// each paragraph's hits are searched in its own text (a break is never part
// of a word), so the whole text is never copied, and replaced before the
// next paragraph is searched, so that inserted text is never searched again.
// Slices and Esc as in the loop over the whole text below.
int ReplaceWithinParagraphs(RichEdit *Edit, const QString &FindText, const QString &replacement,
    SearchOptions Options, const std::function<bool()> &EscapePressed)
{
    const int findLength = static_cast<int>(FindText.size());
    const int replacementDocLength
        = static_cast<int>(replacement.size()) - static_cast<int>(replacement.count(kCrLf));
    QTextDocument *document = Edit->document();
    QTextCursor cursor(document);
    int count = 0;
    int lastEnd = -1; // document position behind the last replacement
    bool inSlice = false;
    bool firstSlice = true;
    QElapsedTimer timer;
    for (QTextBlock block = document->firstBlock(); block.isValid();) {
        // Taken before the change: a replacement with breaks adds paragraphs
        // in front of it, which are not searched.
        const QTextBlock next = block.next();
        const QVector<int> hits = FindReplaceAllHits(block.text(), FindText, replacement, Options);
        if (!hits.isEmpty()) {
            if (inSlice && (firstSlice || timer.elapsed() >= kSliceMilliseconds)) {
                cursor.endEditBlock();
                inSlice = false;
                firstSlice = false;
            }
            if (!inSlice) {
                if (count == 0)
                    Edit->prepareEdit();
                if (EscapePressed && EscapePressed())
                    break;
                timer.start();
                // One undo step of the area's own undo for the whole command.
                if (count == 0)
                    cursor.beginEditBlock();
                else
                    cursor.joinPreviousEditBlock();
                inSlice = true;
            }
            const int base = block.position();
            int shift = 0;
            for (const int hit : hits) {
                cursor.setPosition(base + hit + shift);
                cursor.setPosition(base + hit + findLength + shift, QTextCursor::KeepAnchor);
                cursor.insertText(replacement);
                shift += replacementDocLength - findLength;
                ++count;
            }
            lastEnd = cursor.position();
        }
        block = next;
    }
    if (inSlice)
        cursor.endEditBlock();
    if (count > 0)
        Edit->setSelStart(Edit->fromDocumentPosition(lastEnd));
    return count;
}

} // namespace

int ReplaceAllInEdit(RichEdit *Edit, const QString &FindText, const QString &Replacement,
    SearchOptions Options, const std::function<bool()> &EscapePressed)
{
    if (!Edit || FindText.isEmpty() || Edit->isReadOnly())
        return 0;
    const QString replacement = WithCrLfBreaks(Replacement);
    if (!FindText.contains(QLatin1Char('\r')) && !FindText.contains(QLatin1Char('\n')))
        return ReplaceWithinParagraphs(Edit, FindText, replacement, Options, EscapePressed);
    const QString text = Edit->text();
    const QVector<int> hits = FindReplaceAllHits(text, FindText, replacement, Options);
    if (hits.isEmpty())
        return 0;

    // Document positions of every hit, taken before the first change: the
    // area's position less the CR LF breaks in front of it, each of which is
    // one paragraph separator in the document. Hits never split a break.
    const int findLength = static_cast<int>(FindText.size());
    QVector<int> starts(hits.size());
    QVector<int> ends(hits.size());
    int scanned = 0;
    int breaks = 0;
    const auto documentPosition = [&](int pos) {
        while (scanned < pos) {
            if (text[scanned] == QLatin1Char('\r') && scanned + 1 < text.size()
                && text[scanned + 1] == QLatin1Char('\n')) {
                ++breaks;
                scanned += 2;
            } else {
                ++scanned;
            }
        }
        return pos - breaks;
    };
    for (int i = 0; i < hits.size(); ++i) {
        starts[i] = documentPosition(hits[i]);
        ends[i] = documentPosition(hits[i] + findLength);
    }
    const int replacementDocLength
        = static_cast<int>(replacement.size()) - static_cast<int>(replacement.count(kCrLf));
    const bool breaksOnly = FindText == kCrLf;

    Edit->prepareEdit();
    QTextDocument *document = Edit->document();
    // The paragraph each hit begins and ends in, before the first change. A
    // slice ends only where the next hit begins in a later paragraph than
    // the one the previous hit ended in, so that each paragraph changes in
    // one slice and is laid out once. A slice may end at any hit of a
    // find text that joins paragraphs.
    const bool spansParagraphs = FindText.contains(kCrLf);
    QVector<int> firstBlock(hits.size());
    QVector<int> lastBlock(hits.size());
    for (int i = 0; i < hits.size(); ++i) {
        firstBlock[i] = document->findBlock(starts[i]).blockNumber();
        lastBlock[i] = document->findBlock(ends[i]).blockNumber();
    }
    QTextCursor cursor(document);
    int count = 0;
    int shift = 0;
    bool firstSlice = true;
    bool notABreak = false;
    QElapsedTimer timer;
    while (count < hits.size() && !notABreak) {
        if (EscapePressed && EscapePressed())
            break;
        timer.start();
        // One undo step of the area's own undo for the whole command.
        if (count == 0)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        const int sliceStart = count;
        for (; count < hits.size(); ++count) {
            // The first slice is the first paragraph, so that Esc is asked
            // again soon; the others end at the first paragraph after their
            // time.
            if (count > sliceStart && (spansParagraphs || firstBlock[count] > lastBlock[count - 1])
                && (firstSlice || timer.elapsed() >= kSliceMilliseconds))
                break;
            const int start = starts[count] + shift;
            const int end = ends[count] + shift;
            if (breaksOnly && document->characterAt(start) != QChar::ParagraphSeparator) {
                notABreak = true;
                break;
            }
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.insertText(replacement);
            shift += replacementDocLength - (end - start);
        }
        cursor.endEditBlock();
        firstSlice = false;
    }

    const int growth = static_cast<int>(replacement.size()) - findLength;
    if (notABreak)
        Edit->setSelection(hits[count] + count * growth, 0);
    else if (count > 0)
        Edit->setSelStart(
            hits[count - 1] + (count - 1) * growth + static_cast<int>(replacement.size()));
    return count;
}

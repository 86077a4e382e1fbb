#include "utilities/ventrel/LineWrap.h"

#include "platform/formats/Integers.h"
#include "utilities/ventrel/InputBox.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Quotes would hold back a cut between a pair of them. While wrapping, each
// one stands for a placeholder that counts its length in columns and holds
// no break character; the output is the original text with the cuts put in,
// so a placeholder-like sequence the user typed ("39##") is never touched.
struct QuotePlaceholder
{
    char16_t character;
    const char16_t *placeholder;
};
constexpr QuotePlaceholder kQuotePlaceholders[] = {
    {u'\u2018', u"145##"},
    {u'\u2019', u"146##"},
    {u'\u201C', u"147##"},
    {u'\u201D', u"148##"},
    {u'\'', u"39##"},
    {u'"', u"34##"},
};

// Columns of a quote's placeholder, or 0 for any other character.
int placeholderColumns(char16_t c)
{
    if (c != u'\'' && c != u'"' && (c < u'\u2018' || c > u'\u201D'))
        return 0;
    for (const QuotePlaceholder &q : kQuotePlaceholders) {
        if (q.character == c)
            return int(std::char_traits<char16_t>::length(q.placeholder));
    }
    return 0;
}

bool isBreakCharacter(char16_t c)
{
    return c == u'\t' || c == u' ' || c == u'-';
}

// The wrap over TEXT: positions where a CR LF is to be inserted, ascending.
std::vector<qsizetype> wrapPoints(const QString &text, int width)
{
    std::vector<qsizetype> points;
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    qsizetype breakPos = -1; // none yet in this line
    qsizetype column = 1; // one more than the columns counted in the line
    qsizetype columnAtBreak = 0;
    const auto cut = [&]() {
        column = column - columnAtBreak + 1;
        lineStart = breakPos + 1;
        breakPos = -1;
    };
    while (pos < n) {
        const char16_t c = s[pos];
        bool existingBreak = false;
        if (const int columns = placeholderColumns(c)) {
            // All but the last column of a placeholder: the line may end
            // inside it, and what follows is more of the placeholder, so
            // nothing is passed over and text follows.
            for (int k = 1; k < columns; ++k) {
                ++column;
                if (column > width && breakPos > lineStart) {
                    points.push_back(breakPos + 1);
                    cut();
                }
            }
        } else if (QChar::isHighSurrogate(c) && pos + 1 < n && QChar::isLowSurrogate(s[pos + 1])) {
            ++pos; // one character, one column
        } else if (c == u'\r' && pos + 1 < n && s[pos + 1] == u'\n') {
            existingBreak = true;
            ++pos;
            breakPos = pos;
        } else if (isBreakCharacter(c)) {
            breakPos = pos;
        }
        ++pos;
        ++column;
        if (breakPos == pos - 1)
            columnAtBreak = column;
        if (!existingBreak && !(column > width && breakPos > lineStart))
            continue;
        const qsizetype next = breakPos + 1;
        while (pos < n) {
            if (isBreakCharacter(s[pos]))
                ++pos;
            else if (s[pos] == u'\r' && pos + 1 < n && s[pos + 1] == u'\n')
                pos += 2;
            else
                break;
        }
        if (!existingBreak && pos < n)
            points.push_back(next);
        cut();
    }
    return points;
}

QString insertBreaks(const QString &text, const std::vector<qsizetype> &points)
{
    QString out;
    out.reserve(text.size() + 2 * qsizetype(points.size()));
    qsizetype from = 0;
    for (qsizetype p : points) {
        out.append(QStringView(text).mid(from, p - from));
        out.append(u"\r\n");
        from = p;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

} // namespace

int ColumnWidth = 60;

bool ReadWholeNumber(const QString &answer, int &value)
{
    const std::optional<qint32> number = ParseWholeNumber(answer);
    if (number)
        value = *number;
    return number.has_value();
}

QString InvalidIntegerMessage(const QString &answer)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(answer);
}

int ClampColumnWidth(int width)
{
    return std::clamp(width, kMinColumnWidth, kMaxColumnWidth);
}

int ClampIndentation(int spaces)
{
    return std::clamp(spaces, 0, kMaxIndentation);
}

QString WrapText(const QString &text, int width)
{
    return insertBreaks(text, wrapPoints(text, width));
}

QString IndentText(const QString &text, int indentation)
{
    if (indentation <= 0)
        return text;
    const QString indent(indentation, u' ');
    QString out = indent;
    out.reserve(text.size() + indentation * (1 + text.count(u'\n')));
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(u"\r\n", from);
        if (at < 0)
            break;
        out.append(QStringView(text).mid(from, at + 2 - from));
        out.append(indent);
        from = at + 2;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString AdjustLineBreaksText(const QString &text, int columnWidth, int indentation)
{
    return IndentText(WrapText(text, ClampColumnWidth(columnWidth)), ClampIndentation(indentation));
}

namespace {
// One question of the job, read as a whole number.
int askWholeNumber(const QString &caption, const QString &prompt, const QString &proposal)
{
    const QString answer = InputBox(caption, prompt, proposal);
    int value = 0;
    if (!ReadWholeNumber(answer, value))
        throw std::runtime_error(InvalidIntegerMessage(answer).toStdString());
    return value;
}
} // namespace

QString AdjustLineBreaks(const QString &text)
{
    ColumnWidth = ClampColumnWidth(askWholeNumber(QStringLiteral("Column width"),
        QStringLiteral("Amount of characters per line (10 .. 500)"), QStringLiteral("60")));
    const int indentation = ClampIndentation(askWholeNumber(QStringLiteral("Indentation"),
        QStringLiteral("Amount of spaces used for indentation (0 .. 100)"), QStringLiteral("0")));
    return AdjustLineBreaksText(text, ColumnWidth, indentation);
}

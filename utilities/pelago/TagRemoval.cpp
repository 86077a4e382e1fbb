/*
 * Removes HTML markup from a text through a fixed sequence of plain string passes, then optionally
 * applies a character conversion table kept beside the program. StripTags reads the table, tells
 * the user when it cannot be used, and calls StripTagsText. StripTagsText first hides each spaced
 * angle bracket behind one of two unused private-use characters. It then turns break and paragraph
 * tags into CR LF and removes comment, tag and brace spans through removeSpans and removeAll. The
 * table's lines, split by tableLinesOf, become find-and-replace pairs for ReplaceInOrder, and the
 * hidden brackets are restored last.
 */
#include "utilities/pelago/TagRemoval.h"

#include "platform/core/ProgramFolder.h"
#include "utilities/frame/TableReplace.h"
#include "utilities/frame/TextFiles.h"
#include "utilities/frame/UtilityMessages.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringMatcher>

#include <algorithm>
#include <cstring>
#include <vector>

const QString kPelagoTableName = QStringLiteral("Pelago character conversion table.txt");

namespace {

// Cap on the find text cut from each table line, counted in UTF-16 code units.
constexpr qsizetype kMaxFindLength = 100;

// Removes every copy of SPAN at or after FROM, left to right, in place.
void removeAll(QString &text, const QString &span, qsizetype from)
{
    const QStringMatcher matcher(span);
    // data() gives writable access to this string's own buffer, and the view WHOLE searches that
    // same buffer.
    QChar *data = text.data();
    const qsizetype n = text.size();
    const qsizetype length = span.size();
    const QStringView whole(data, n);
    // With no hit at or after FROM, the text is left untouched.
    qsizetype hit = matcher.indexIn(whole, from);
    if (hit < 0)
        return;
    // Only the part before READ is rewritten, so the search ahead sees the
    // original text.
    qsizetype write = hit;
    // Example: removing "ab" from "xabyabz" gives hit 1, write 1, read 3. The next hit at 4 moves
    // "y" to 1, giving write 2 and read 6. The tail "z" then moves to 2 and the text is cut to 3
    // characters, "xyz".
    qsizetype read = hit + length;
    while ((hit = matcher.indexIn(whole, read)) >= 0) {
        // memmove, because the source and destination ranges may overlap.
        std::memmove(data + write, data + read, size_t(hit - read) * sizeof(QChar));
        write += hit - read;
        read = hit + length;
    }
    std::memmove(data + write, data + read, size_t(n - read) * sizeof(QChar));
    // The final length is the kept prefix WRITE plus the N - READ characters of the tail.
    text.truncate(write + n - read);
}

// Two characters that occur neither in TEXT nor in the table, to hold a
// spaced "<" and ">" while spans are removed; so nothing the user typed can
// be mistaken for them.
struct Marks
{
    QString less;
    QString greater;
};

Marks unusedMarks(const QString &text, const QStringList *tableLines)
{
    constexpr char16_t first = 0xE000, last = 0xF8FF; // private use
    // One flag per code unit of the private-use block; every such unit found in the text or in a
    // table line is marked as used.
    std::vector<bool> used(size_t(last - first + 1), false);
    const auto note = [&](const QString &s) {
        for (const QChar c : s) {
            if (c.unicode() >= first && c.unicode() <= last)
                used[size_t(c.unicode() - first)] = true;
        }
    };
    note(text);
    if (tableLines) {
        for (const QString &line : *tableLines)
            note(line);
    }
    QString found;
    // Takes the first two unmarked code units, in block order.
    for (size_t i = 0; i < used.size() && found.size() < 2; ++i) {
        if (!used[i])
            found.append(QChar(char16_t(first + i)));
    }
    if (found.size() < 2) // thousands of private characters: the plain forms
        return {QStringLiteral("[##"), QStringLiteral("]##")};
    return {found.left(1), found.mid(1, 1)};
}

// The first two characters of a table line; a space after the first one is
// the padding up to the table's column, not part of the character.
QString replacementOf(const QString &line)
{
    qsizetype length = 0;
    // Counts up to two characters, taking a surrogate pair as one, so LENGTH ends between 0 and 4
    // code units.
    for (int characters = 0; characters < 2 && length < line.size(); ++characters) {
        const bool pair = line.at(length).isHighSurrogate() && length + 1 < line.size()
            && line.at(length + 1).isLowSurrogate();
        length += pair ? 2 : 1;
    }
    QString replacement = line.left(length);
    // Example: "é &eacute;" gives "é " and then "é". "ab&x;" keeps "ab". A line that starts with a
    // space keeps both of its first two characters.
    if (replacement.size() >= 2 && replacement.back() == u' ' && replacement.front() != u' ')
        replacement.chop(1);
    return replacement;
}

// RemoveSpans in place.
void removeSpans(QString &text, const QString &open, const QString &close)
{
    if (open.isEmpty() || close.isEmpty())
        return; // every span would be empty, and its removal endless
    qsizetype from = 0; // no opening sign starts before this
    // Each pass removes one distinct span text; the cap bounds the work when removals keep forming
    // new spans.
    for (int pass = 0; pass < kSpanPassLimit; ++pass) {
        const qsizetype opening = text.indexOf(open, from);
        if (opening < 0)
            break;
        // CLOSE is searched from OPENING itself, not after the open sign, so in "<!-->" the "-->"
        // that overlaps "<!--" closes the span.
        const qsizetype closing = text.indexOf(close, opening);
        if (closing < 0)
            break;
        // No opening sign starts before OPENING at or after FROM, so no copy of the span lies
        // earlier and the removal can start there.
        removeAll(text, text.mid(opening, closing + close.size() - opening), opening);
        // The removal may join the text before it into a new opening sign.
        from = std::max<qsizetype>(0, opening - (open.size() - 1));
    }
}

// Splits at CR LF, a lone CR or a lone LF; empty lines in between are kept, and a break at the
// very end adds no empty line.
QStringList tableLinesOf(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

} // namespace

ConversionTable ReadConversionTable(const QString &fileName)
{
    ConversionTable table;
    // Without the file, the table stays Missing with no lines.
    if (!QFileInfo::exists(fileName))
        return table;
    QString text;
    // On failure ReadTextFile fills table.error, which ConversionTableNotice shows to the user.
    if (!ReadTextFile(fileName, text, table.error)) {
        table.state = ConversionTable::Unreadable;
        return table;
    }
    table.lines = tableLinesOf(text);
    // Five lines are required because ApplyConversionTable takes the find column from the fifth
    // line.
    table.state = table.lines.size() < 5 ? ConversionTable::TooShort : ConversionTable::Ready;
    return table;
}

QString ConversionTableNotice(const ConversionTable &table)
{
    QString problem;
    switch (table.state) {
    case ConversionTable::Ready:
        return QString();
    case ConversionTable::Missing:
        problem = QStringLiteral("The file '%1' is missing.").arg(kPelagoTableName);
        break;
    case ConversionTable::Unreadable:
        problem
            = QStringLiteral("The file '%1' cannot be read. %2").arg(kPelagoTableName, table.error);
        break;
    case ConversionTable::TooShort:
        problem = QStringLiteral("The file '%1' has fewer than five lines.").arg(kPelagoTableName);
        break;
    }
    return problem + QStringLiteral("\rAll special HTML characters will not be converted.");
}

QString ApplyConversionTable(const QString &text, const QStringList &lines)
{
    if (lines.size() < 5)
        return text;
    // The find column begins just after the fifth line's " &": for "é &eacute;", " &" is at 1, so
    // every line's find text starts at column 2.
    const qsizetype column = lines.at(4).indexOf(QLatin1String(" &"));
    // Without " &" in the fifth line, every find text starts at column 0.
    const qsizetype start = column < 0 ? 0 : column + 1;
    QList<TableReplacement> table;
    table.reserve(lines.size());
    // Every line becomes a pair, the first four included; a line shorter than the column yields an
    // empty find text.
    for (const QString &line : lines)
        table.append({line.mid(start, kMaxFindLength), replacementOf(line)});
    return ReplaceInOrder(text, table);
}

QString RemoveSpans(const QString &text, const QString &open, const QString &close)
{
    QString out = text;
    removeSpans(out, open, close);
    return out;
}

QString StripTagsText(const QString &text, const QStringList *tableLines)
{
    // The marks are chosen against the table lines too, so no table line can match them or put
    // them into the text.
    const Marks marks = unusedMarks(text, tableLines);
    // Spaced brackets are hidden first, so the tag removal below cannot take " < " as an opening
    // sign; the surrounding spaces go with them and come back on restore.
    QString out = ReplaceAll(text, u" < ", marks.less);
    out = ReplaceAll(out, u" > ", marks.greater);
    // Break and paragraph tags become line breaks before the general tag pass would remove them
    // outright.
    out = ReplaceAll(out, u"<br>", u"\r\n");
    out = ReplaceAll(out, u"<p>", u"\r\n\r\n");
    // Comments go before other tags, because a ">" inside a comment would end a "<" span early.
    removeSpans(out, QStringLiteral("<!--"), QStringLiteral("-->"));
    removeSpans(out, QStringLiteral("<"), QStringLiteral(">"));
    removeSpans(out, QStringLiteral("{"), QStringLiteral("}"));
    out = ReplaceAll(out, u"&nbsp;", u" ");
    if (tableLines)
        out = ApplyConversionTable(out, *tableLines);
    // Restored after the table, so the table never sees the marks.
    out = ReplaceAll(out, marks.less, u" < ");
    return ReplaceAll(out, marks.greater, u" > ");
}

QString StripTags(const QString &text)
{
    // The table is read again on every call, so a change to the file takes effect on the next run
    // of the job.
    const ConversionTable table = ReadConversionTable(ProgramFile(kPelagoTableName));
    if (table.state != ConversionTable::Ready) {
        UtilityMessageBox(QApplication::activeWindow(), QMessageBox::Information,
            QStringLiteral("Pelago"), ConversionTableNotice(table));
    }
    return StripTagsText(text, table.state == ConversionTable::Ready ? &table.lines : nullptr);
}

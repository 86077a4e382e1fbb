#include "utilities/frame/TableReplace.h"

#include <vector>

namespace {
constexpr qsizetype kStopInterval = 64 * 1024; // characters between two looks at STOP
}

QString ReplaceAll(
    const QString &text, QStringView before, QStringView after, Qt::CaseSensitivity cs)
{
    if (before.isEmpty())
        return text;
    const QStringView whole(text);
    qsizetype hit = whole.indexOf(before, 0, cs);
    if (hit < 0)
        return text;
    QString out;
    out.reserve(after.size() <= before.size() ? text.size() : text.size() + text.size() / 8);
    qsizetype from = 0;
    do {
        out.append(whole.mid(from, hit - from));
        out.append(after);
        from = hit + before.size();
        hit = whole.indexOf(before, from, cs);
    } while (hit >= 0);
    out.append(whole.mid(from));
    return out;
}

namespace {

// Which characters occur in RUN, as a set of 64 classes: a line whose first
// character's class is missing cannot match.
quint64 classesOf(const QString &run)
{
    quint64 classes = 0;
    for (const QChar c : run)
        classes |= quint64(1) << (c.unicode() & 63);
    return classes;
}

// The lines of the table over one run, in turn.
void replaceInRun(QString &run, const QList<TableReplacement> &lines)
{
    quint64 classes = classesOf(run);
    for (const TableReplacement &line : lines) {
        if (run.size() < line.find.size()
            || !(classes & (quint64(1) << (line.find.at(0).unicode() & 63))))
            continue;
        const QString replaced = ReplaceAll(run, line.find, line.replacement);
        if (replaced.constData() == run.constData())
            continue; // no match: the very same text came back
        run = replaced;
        classes = classesOf(run);
    }
}

} // namespace

QString ReplaceInOrder(
    const QString &text, const QList<TableReplacement> &table, const std::function<bool()> &stop)
{
    // Per character: 1 it occurs in the table, 2 some line's text starts with it.
    std::vector<quint8> kind(0x10000, 0);
    QList<TableReplacement> lines;
    for (const TableReplacement &line : table) {
        if (line.find.isEmpty())
            continue;
        lines.append(line);
        for (const QChar c : line.find)
            kind[c.unicode()] |= 1;
        for (const QChar c : line.replacement)
            kind[c.unicode()] |= 1;
        kind[line.find.at(0).unicode()] |= 2;
    }
    if (lines.isEmpty())
        return text;

    const qsizetype n = text.size();
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    QString out;
    qsizetype copied = 0; // the text before this is in OUT
    qsizetype nextStop = kStopInterval;
    qsizetype i = 0;
    while (i < n) {
        // Only a run holding the first character of some line is worked on;
        // everything up to it goes over as it is.
        while (i < n && !(kind[data[i]] & 2))
            ++i;
        if (i == n)
            break;
        qsizetype start = i;
        while (start > copied && (kind[data[start - 1]] & 1))
            --start;
        if (stop && start >= nextStop) {
            nextStop = start + kStopInterval;
            if (stop())
                break;
        }
        qsizetype end = i;
        while (end < n && (kind[data[end]] & 1))
            ++end;
        if (out.isNull())
            out.reserve(n + n / 8);
        out.append(QStringView(data + copied, start - copied));
        QString run(reinterpret_cast<const QChar *>(data + start), end - start);
        replaceInRun(run, lines);
        out.append(run);
        copied = end;
        i = end;
    }
    if (out.isNull())
        return text;
    out.append(QStringView(data + copied, n - copied));
    return out;
}

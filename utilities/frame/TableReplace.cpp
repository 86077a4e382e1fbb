#include "utilities/frame/TableReplace.h"

#include <vector>

namespace {
constexpr qsizetype kStopInterval = 64 * 1024; // characters between two looks at STOP
}

QString ReplaceInOrder(
    const QString &text, const QList<TableReplacement> &table, const std::function<bool()> &stop)
{
    std::vector<bool> inTable(0x10000, false);
    std::vector<bool> starts(0x10000, false);
    QList<TableReplacement> lines;
    for (const TableReplacement &line : table) {
        if (line.find.isEmpty())
            continue;
        lines.append(line);
        starts[line.find.at(0).unicode()] = true;
        for (const QChar c : line.find)
            inTable[c.unicode()] = true;
        for (const QChar c : line.replacement)
            inTable[c.unicode()] = true;
    }
    if (lines.isEmpty())
        return text;

    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype nextStop = kStopInterval;
    qsizetype i = 0;
    while (i < n) {
        if (stop && i >= nextStop) {
            nextStop = i + kStopInterval;
            if (stop())
                break;
        }
        qsizetype j = i;
        bool worked = false;
        while (j < n && inTable[data[j]]) {
            worked = worked || starts[data[j]];
            ++j;
        }
        if (j == i) {
            // A stretch no line can touch goes over as it is.
            while (j < n && !inTable[data[j]])
                ++j;
            out.append(QStringView(data + i, j - i));
        } else if (!worked) {
            out.append(QStringView(data + i, j - i));
        } else {
            QString run(reinterpret_cast<const QChar *>(data + i), j - i);
            for (const TableReplacement &line : std::as_const(lines)) {
                if (run.size() >= line.find.size())
                    run.replace(line.find, line.replacement, Qt::CaseSensitive);
            }
            out.append(run);
        }
        i = j;
    }
    if (i < n)
        out.append(QStringView(data + i, n - i));
    return out;
}

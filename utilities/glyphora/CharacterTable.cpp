#include "utilities/glyphora/CharacterTable.h"

#include "utilities/frame/TextFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Delphi-style Copy: COUNT characters from the 1-based position INDEX;
// nothing for a count of zero or less or a start beyond the end.
QString copyText(const QString &text, int index, int count)
{
    if (count <= 0 || index < 1 || index > text.size())
        return QString();
    return text.mid(index - 1, count);
}
} // namespace

QString TableFileName()
{
    return QStringLiteral("Glyphora character table.txt");
}

TableRow SplitTableLine(const QString &line)
{
    const int p = int(line.indexOf(QLatin1String(".."))) + 1;
    return {copyText(line, 1, p - 1), copyText(line, p + 2, p - 3), copyText(line, p + 5, 100)};
}

TableStatus ReadCharacterTable(const QString &path, QList<TableRow> &rows, QString &reason)
{
    rows.clear();
    reason.clear();
    if (!QFileInfo::exists(path))
        return TableStatus::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return TableStatus::Unreadable;
    }
    // Only the lines the grid can show are read, so an oversized file costs
    // no more than a proper one.
    QByteArray bytes;
    for (int n = 0; n < kTableRows && !file.atEnd() && file.error() == QFile::NoError; ++n)
        bytes += file.readLine();
    if (file.error() != QFile::NoError) {
        reason = file.errorString();
        return TableStatus::Unreadable;
    }
    QStringList lines = WithLf(DecodeText(bytes)).split(QLatin1Char('\n'));
    if (lines.constLast().isEmpty())
        lines.removeLast(); // the break that ends the last line
    for (int n = 0; n < lines.size() && n < kTableRows; ++n)
        rows.append(SplitTableLine(lines.at(n)));
    return TableStatus::Loaded;
}

QString TableMissingMessage()
{
    return QStringLiteral("The file '%1' is missing.\rThe program will be closed.")
        .arg(TableFileName());
}

QString TableUnreadableMessage(const QString &reason)
{
    return QStringLiteral("The file '%1' cannot be read (%2).\rThe program will be closed.")
        .arg(TableFileName(), reason);
}

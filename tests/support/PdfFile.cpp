/*
 * Runs the poppler tools pdftotext and pdfinfo as child processes and parses their standard
 * output. run gives an empty string on a timeout or a nonzero exit, so every caller falls back to
 * empty text, an empty box or 0.
 */
#include "tests/support/PdfFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pageArguments(int page)
{
    if (page <= 0)
        return {};
    // For example, page 3 gives "-f 3 -l 3", the first and last page to convert.
    return {
        QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
}
} // namespace

QString PdfText(const QString &path, int page)
{
    // The output file "-" sends the text to standard output, and UTF-8 matches the decoding in
    // run.
    return run(QStringLiteral("pdftotext"),
        pageArguments(page)
            + QStringList {
                QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

QString PdfLayoutText(const QString &path, int page)
{
    return run(QStringLiteral("pdftotext"),
        pageArguments(page) + QStringList {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString PdfInfo(const QString &path, const QString &field)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        // The colon is part of the match, so field "Page" does not take the "Page size:" line; for
        // "Pages:   3" the rest after the colon, trimmed, is "3".
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

int PdfPageCount(const QString &path)
{
    // toInt gives 0 for the empty string returned when pdfinfo fails or the field is missing.
    return PdfInfo(path, QStringLiteral("Pages")).toInt();
}

QRectF PdfWordBox(const QString &path, int page, const QString &word)
{
    const QString boxes = run(QStringLiteral("pdftotext"),
        pageArguments(page) + QStringList {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Captures xMin, yMin, xMax and yMax, then the word's text, from each word element of the
    // -bbox output; it is static, so it is compiled once.
    static const QRegularExpression pattern(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto match = pattern.globalMatch(boxes); match.hasNext();) {
        const auto m = match.next();
        // Matches are tried in output order, so the first occurrence wins.
        if (m.captured(5) == word)
            return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return QRectF();
}

/*
 * Builds the data behind Specimo's font list and sample buffer: the sorted family list, the face
 * and height of each entry, the sample lines, and the formatted pieces that make up a sample. The
 * window calls BuildFontList when it is created, and SampleLines and SamplePieces each time it
 * builds a sample.
 */
#include "utilities/specimo/SpecimoSample.h"

#include "utilities/frame/TextFiles.h"

#include <QFileInfo>
#include <QFontMetrics>

#include <algorithm>
#include <stdexcept>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

QStringList BuildFontList(const QStringList &families)
{
    QStringList list {QStringLiteral("Default")};
    for (const QString &family : families) {
        // Only a repeat of the immediately preceding name is dropped, before sorting: "Arial,
        // arial" collapses, but "Arial, Tahoma, arial" keeps both spellings, and a leading family
        // named "default" is dropped.
        if (family.compare(list.constLast(), Qt::CaseInsensitive) != 0)
            list.append(family);
    }
    // stable_sort keeps names that differ only in case in their given order.
    std::stable_sort(list.begin(), list.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

QFont ListItemFont(const QString &name)
{
    QFont font(name);
    font.setPointSize(16);
    return font;
}

int ListItemHeight(const QString &name)
{
    // The height of a line of "Wg": ascent and descent of the face.
    return QFontMetrics(ListItemFont(name)).height() + 2;
}

QString SampleFileName()
{
    return QStringLiteral("Specimo sample.txt");
}

QString SampleLinePrefix(bool forPrinting)
{
    return forPrinting ? QStringLiteral("\t\t") : QString();
}

QStringList SampleLines(const QString &path, bool forPrinting)
{
    QStringList lines;
    if (QFileInfo::exists(path)) {
        QString text, error;
        // The read error text becomes the exception message.
        if (!ReadTextFile(path, text, error))
            throw std::runtime_error(error.toStdString());
        lines = WithLf(text).split(QLatin1Char('\n'));
        // A break at the end of the file closes the last line; it adds none.
        if (lines.constLast().isEmpty())
            lines.removeLast();
    } else {
        lines = QStringList {QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("1234567890")};
    }
    const QString prefix = SampleLinePrefix(forPrinting);
    for (QString &line : lines)
        line.prepend(prefix);
    return lines;
}

QList<SamplePiece> SamplePieces(
    const QStringList &fonts, const QStringList &sampleLines, bool forPrinting)
{
    QList<SamplePiece> pieces;
    if (forPrinting)
        pieces.append({kCrLf + kCrLf + kCrLf + kCrLf, QLatin1String(kBufferFont), kBufferPoints});
    QString sample;
    for (const QString &line : sampleLines)
        sample += line + kCrLf;
    // This extra CR LF is the empty line after each font's sample lines.
    sample += kCrLf;
    const QString prefix = SampleLinePrefix(forPrinting);
    for (const QString &font : fonts) {
        // The name line takes the same prefix as the sample lines, so a print indents it as well.
        pieces.append({prefix + font + kCrLf, QStringLiteral("tahoma"), 8});
        pieces.append({sample, font, 16});
    }
    return pieces;
}

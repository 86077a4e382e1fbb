/*
 * Reads, splits, encodes and writes the auto-words list kept in the program folder. Reading gives
 * nothing for a missing file and throws std::runtime_error when the name is not an ordinary file
 * or cannot be opened or read; the bytes are decoded with DecodeAnsiText. Writing turns each line
 * into UTF-8 with CR LF and replaces the file through WriteFileAtomically, throwing with the
 * reported reason. SplitAutoWordLines works only on text already in memory.
 */
#include "editor/core/AutoWordsFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/formats/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

QString AutoWordsFileName()
{
    return ProgramFile(QStringLiteral("Autowords.txt"));
}

QStringList SplitAutoWordLines(const QString &Text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << Text.mid(start, i - start);
        // A CR directly followed by LF is one break: skipping the LF keeps "a\r\nb" at two
        // entries, "a" and "b", rather than three with an empty one between.
        if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A final break leaves start at Text.size(), so "a\n" gives just "a"; an empty text gives no
    // entries at all.
    if (start < Text.size())
        lines << Text.mid(start);
    return lines;
}

QByteArray AutoWordsFileContent(const QStringList &Lines)
{
    QByteArray bytes;
    for (const QString &line : Lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QString> ReadAutoWordsFile()
{
    const QString name = AutoWordsFileName();
    const QFileInfo info(name);
    if (!info.exists())
        return std::nullopt;
    // A folder, a FIFO or a device under that name is no list.
    QFile file(name);
    // Checked after exists, so a folder under this name raises an error instead of counting as no
    // file.
    if (!info.isFile())
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". It is no ordinary file.")
                                     .arg(QDir::toNativeSeparators(name))
                                     .toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(name), file.errorString())
                                     .toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Cannot read file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(name), file.errorString())
                                     .toStdString());
    return DecodeAnsiText(bytes);
}

void WriteAutoWordsFile(const QStringList &Lines)
{
    const QString name = AutoWordsFileName();
    QString reason;
    if (!WriteFileAtomically(name, AutoWordsFileContent(Lines), &reason))
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(name), reason)
                                     .toStdString());
}

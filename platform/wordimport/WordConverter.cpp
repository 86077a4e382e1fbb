/*
 * Checks a file's Word version, converts it to RTF through RunWordToRtf and feeds the RTF to the
 * host's output function through its transfer buffer; exceptions become 0 or WordConverterNotTaken
 * results.
 */
#include "platform/wordimport/WordConverter.h"

#include "platform/wordimport/WordToRtf.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {
QString fileNameOf(ConverterHandle file)
{
    // A null name becomes an empty string, which callers treat as an unreadable file.
    const char *name = ConverterString(file);
    return name ? QFile::decodeName(name) : QString();
}
} // namespace

std::int32_t WordInitConverter()
{
    return 1;
}

std::int32_t WordIsFormatCorrect(ConverterHandle file, WordVersion version)
{
    try {
        const QString name = fileNameOf(file);
        return !name.isEmpty() && WordFileVersion(name) == version ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::int32_t DeliverRtf(
    const QByteArray &rtf, ConverterHandle buffer, ConverterOutputFunction output)
{
    // Each copy writes up to ConverterBufferSize bytes, so a smaller buffer is refused before any
    // copy.
    if (!output || ConverterBlockSize(buffer) < size_t(ConverterBufferSize))
        return WordConverterNoBuffer;
    const qsizetype total = rtf.size();
    // Empty RTF skips the loop and returns 0, so the percent division never sees a zero total.
    for (qsizetype at = 0; at < total; at += ConverterBufferSize) {
        const qsizetype piece = std::min<qsizetype>(ConverterBufferSize, total - at);
        unsigned char *bytes = ConverterLock(buffer);
        std::memcpy(bytes, rtf.constData() + at, size_t(piece));
        ConverterUnlock(buffer);
        // The share delivered so far; the last piece always gives 100.
        const auto percent = std::int32_t((at + piece) * 100 / total);
        if (const std::int32_t answer = output(std::int32_t(piece), percent))
            return answer;
    }
    return 0;
}

std::int32_t WordForeignToRtf(ConverterHandle file, ConverterHandle buffer,
    ConverterOutputFunction output, WordVersion version)
{
    try {
        const QString name = fileNameOf(file);
        // The version is checked again, so a document of another version is never converted.
        if (name.isEmpty() || WordFileVersion(name) != version)
            return WordConverterNotTaken;
        QByteArray rtf;
        QString why;
        if (!RunWordToRtf(name, rtf, why))
            return WordConverterNotTaken;
        return DeliverRtf(rtf, buffer, output);
    } catch (...) {
        return WordConverterNotTaken;
    }
}

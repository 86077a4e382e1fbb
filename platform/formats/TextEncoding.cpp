/*
 * Maps each byte to one UTF-16 unit. The bytes 0x80..0x9F use the table, with its zero entries
 * kept as the C1 control of the same value, and every other byte is the code point of its own
 * value. Windows1252Byte reverses the mapping by searching the 32 entries, and EncodeWindows1252
 * fails at the first character that has no byte. DecodeAnsiText drops a UTF-8 BOM, decodes as
 * UTF-8 when the rest is valid, and otherwise decodes as Windows-1252.
 */
#include "platform/formats/TextEncoding.h"

#include <QStringDecoder>

namespace {
// Characters of the bytes 0x80..0x9F; 0 marks the five unassigned bytes,
// which stand for the C1 control of the same value.
constexpr char16_t kHighControls[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};
} // namespace

char16_t Windows1252Character(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0)
        return kHighControls[b - 0x80];
    return b;
}

bool HasUtf8Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

bool IsValidUtf8(const QByteArray &bytes)
{
    // A stateless decoder keeps nothing for a later call, so a sequence cut off at the end counts
    // as an error.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    // The text has exactly one unit per byte, so every unit is written by the loop.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(Windows1252Character(static_cast<unsigned char>(c)));
    return text;
}

std::optional<QByteArray> EncodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The same ranges that Windows1252Byte accepts first are handled here without a call.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        const int found = Windows1252Byte(c);
        if (found < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(found));
    }
    return bytes;
}

int Windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // Characters outside the BMP have no byte; checking this early also keeps the comparison with
    // the 16-bit entries in range.
    if (c > 0xFFFF)
        return -1;
    for (int i = 0; i < 32; ++i) {
        // A zero entry matches its own C1 control, so U+0081 gives byte 0x81.
        if (kHighControls[i] == c || (kHighControls[i] == 0 && c == 0x80u + i))
            return 0x80 + i;
    }
    return -1;
}

QString DecodeAnsiText(const QByteArray &bytes)
{
    // The BOM is removed before the check, so the text never starts with the U+FEFF it encodes.
    const QByteArray body = HasUtf8Bom(bytes) ? bytes.mid(3) : bytes;
    if (IsValidUtf8(body))
        return QString::fromUtf8(body);
    return DecodeWindows1252(body);
}

/*
 * Parses an optional sign, then (when hexadecimal is allowed) a "$", "0x" or "0X" prefix, then
 * digits. The digits are gathered in 64 bits, and parsing fails as soon as the value passes 32
 * unsigned bits. Hexadecimal values wrap to 32 bits before the sign is applied, while decimal
 * values must fit the signed range. ParseInteger passes its text untrimmed; ParseWholeNumber trims
 * it and allows decimal only.
 */
#include "platform/formats/Integers.h"

namespace {

std::optional<qint32> parse(QStringView text, bool allowHex)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (allowHex && i < n && text[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (allowHex && i + 1 < n && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it, as in "-" or "$", gives nothing.
    if (i == n)
        return std::nullopt;

    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<quint64>(digit);
        // The check after each digit keeps the 64-bit value from overflowing.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }

    if (hex) {
        const auto wrapped = static_cast<qint32>(static_cast<quint32>(value));
        // "-$1" wraps to 0xFFFFFFFF, which gives -1; "$80000000" and "-$80000000" both give
        // -2147483648.
        return negative ? static_cast<qint32>(0u - static_cast<quint32>(wrapped)) : wrapped;
    }
    if (negative) {
        // The magnitude 0x80000000 is allowed here only, for "-2147483648".
        if (value > 0x80000000ull)
            return std::nullopt;
        return static_cast<qint32>(-static_cast<qint64>(value));
    }
    if (value > 0x7FFFFFFFull)
        return std::nullopt;
    return static_cast<qint32>(value);
}

} // namespace

std::optional<qint32> ParseInteger(const QString &text)
{
    return parse(text, true);
}

std::optional<qint32> ParseWholeNumber(const QString &text)
{
    return parse(QStringView(text).trimmed(), false);
}

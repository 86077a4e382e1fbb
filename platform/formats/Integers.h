#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// An integer as the settings and language files hold it: decimal digits with
// an optional sign, or hexadecimal digits after "$", "0x" or "0X". Hexadecimal
// values of up to eight digits wrap into the 32-bit range (so "$FFFFFFFF" is
// -1); decimal values outside it, blanks and any other text give nothing.
std::optional<qint32> ParseInteger(const QString &text);

// A whole number as a user types it into a box: decimal digits with an
// optional sign, blanks around them allowed; nothing for any other text and
// for values outside the 32-bit range.
std::optional<qint32> ParseWholeNumber(const QString &text);

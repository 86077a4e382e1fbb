#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The port's "ANSI code page": own files and plain-text documents are read
// as UTF-8 when they are valid UTF-8 (a BOM is skipped), otherwise as
// Windows-1252, whose 256 byte values all map to characters.

bool IsValidUtf8(const QByteArray &bytes);
bool HasUtf8Bom(const QByteArray &bytes);

QString DecodeWindows1252(const QByteArray &bytes);
// The character of the Windows-1252 byte B; the five unassigned bytes stand
// for the C1 control of the same value.
char16_t Windows1252Character(unsigned char b);
// Nothing when TEXT holds a character that Windows-1252 lacks.
std::optional<QByteArray> EncodeWindows1252(const QString &text);

// The Windows-1252 byte that stands for the character C, or -1 when the
// code page has none.
int Windows1252Byte(char32_t c);

// UTF-8 when valid (without its BOM), else Windows-1252.
QString DecodeAnsiText(const QByteArray &bytes);

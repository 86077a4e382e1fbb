#pragma once

#include <QString>
#include <QStringDecoder>

#include <map>
#include <string_view>

// Windows-1252 is the code page every unknown one falls back to; the byte
// for CH in it, or -1 when it has none.
int UnicodeToWindows1252(char16_t ch);

// The code page of the symbol character set (\fcharset2): each byte stands
// for the character the Symbol font shows for it.
constexpr int kSymbolCodePage = 42;

// The Windows code page of an RTF font character set; DOCUMENT for the
// default set and for sets without one.
int CodePageForCharset(int charset, int document);

// True for the double-byte code pages: Japanese, Chinese and Korean, the
// Windows ones and the Mac ones (10001, 10002, 10003, 10008).
bool IsDoubleByteCodePage(int codePage);

// True when BYTE opens a two-byte character in the double-byte code page
// CODEPAGE; false in every other code page.
bool IsLeadByte(int codePage, unsigned char byte);

// The character of a byte in the Symbol font: the Unicode symbol it shows,
// or U+F000 + BYTE (the font's own private code) where Unicode has none.
char16_t SymbolFontCharacter(unsigned char byte);

// Decodes byte runs of Windows code pages (and of the Mac ones of Japanese,
// Chinese and Korean). Decoders are made once per code page; a code page Qt
// does not know is read as Windows-1252. A run that ends in a lead byte ends
// in U+FFFD: its character is broken.
class CodePageDecoder
{
public:
    QString decode(int codePage, std::string_view bytes);

private:
    QStringDecoder *decoderFor(int codePage);
    QString decodeDoubleByte(int codePage, std::string_view bytes);
    void appendDecoded(QString &text, int codePage, std::string_view bytes);

    std::map<int, QStringDecoder> decoders_;
};

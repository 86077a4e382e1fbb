#include "platform/rtf/RtfCodePage.h"

#include "platform/formats/TextEncoding.h"

namespace {

QByteArray encodingName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 10000:
        return "macintosh";
    case 20127:
        return "US-ASCII";
    case 28591:
        return "ISO-8859-1";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// The Windows code page whose pairs a Mac double-byte code page shares (the
// Mac Korean one is read as the Windows one altogether, as the office suite
// reads it); any other code page itself.
int PairsCodePage(int codePage)
{
    switch (codePage) {
    case 10001:
        return 932;
    case 10002:
        return 950;
    case 10003:
        return 949;
    case 10008:
        return 936;
    default:
        return codePage;
    }
}

// A single byte of the Mac Japanese and Chinese code pages that their
// Windows counterparts do not have: its character (U+FFFD for a byte that
// stands for none); 0 for the bytes the Windows code page reads alike.
char16_t MacSingleByte(int codePage, unsigned char byte)
{
    if (codePage != 10001 && codePage != 10002 && codePage != 10008)
        return 0;
    switch (byte) {
    case 0xA0:
        return 0x00A0;
    case 0xFD:
        return 0x00A9;
    case 0xFE:
        return 0x2122;
    case 0xFF:
        return 0x2026;
    case 0x80:
        return codePage == 10001 ? u'\\' : 0xFFFD;
    default:
        // Japanese has its half-width katakana there, Chinese nothing.
        return byte >= 0x80 && codePage != 10001 && !IsLeadByte(codePage, byte) ? 0xFFFD : 0;
    }
}

} // namespace

int UnicodeToWindows1252(char16_t ch)
{
    return Windows1252Byte(ch);
}

int CodePageForCharset(int charset, int document)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return kSymbolCodePage;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return document;
    }
}

bool IsDoubleByteCodePage(int codePage)
{
    return IsLeadByte(codePage, 0xA1) || IsLeadByte(codePage, 0x81);
}

bool IsLeadByte(int codePage, unsigned char byte)
{
    switch (codePage) {
    case 932:
    case 10001:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
    case 10003:
        return byte >= 0x81 && byte <= 0xFE;
    case 10002:
    case 10008:
        return byte >= 0xA1 && byte <= 0xFC;
    default:
        return false;
    }
}

char16_t SymbolFontCharacter(unsigned char byte)
{
    // The Symbol font's characters from 0x20 on; 0 where Unicode has none.
    static constexpr char16_t kSymbols[224] = {
        // 0x20
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217,
        0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
        // 0x30
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A,
        0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
        // 0x40
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1,
        0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
        // 0x50
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,
        0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
        // 0x60
        0, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA,
        0x03BB, 0x03BC, 0x03BD, 0x03BF,
        // 0x70
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
        0x007B, 0x007C, 0x007D, 0x223C, 0,
        // 0x80, 0x90
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0,
        // 0xA0
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660,
        0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
        // 0xB0
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261,
        0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
        // 0xC0
        0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287,
        0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
        // 0xD0
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228,
        0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
        // 0xE0
        0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2,
        0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
        // 0xF0
        0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6,
        0x23AB, 0x23AC, 0x23AD, 0};
    if (byte < 0x20)
        return byte; // control characters stay what they are
    const char16_t symbol = kSymbols[byte - 0x20];
    return symbol ? symbol : char16_t(0xF000 + byte);
}

QStringDecoder *CodePageDecoder::decoderFor(int codePage)
{
    if (codePage == 1252 || codePage <= 0 || codePage > 65535)
        return nullptr;
    auto found = decoders_.find(codePage);
    if (found == decoders_.end()) {
        QStringDecoder decoder(
            encodingName(codePage).constData(), QStringConverter::Flag::Stateless);
        found = decoders_.emplace(codePage, std::move(decoder)).first;
    }
    return found->second.isValid() ? &found->second : nullptr;
}

QString CodePageDecoder::decode(int codePage, std::string_view bytes)
{
    if (codePage == kSymbolCodePage) {
        QString text(qsizetype(bytes.size()), Qt::Uninitialized);
        for (size_t i = 0; i < bytes.size(); ++i)
            text[qsizetype(i)] = QChar(SymbolFontCharacter(static_cast<unsigned char>(bytes[i])));
        return text;
    }
    if (IsDoubleByteCodePage(codePage))
        return decodeDoubleByte(codePage, bytes);
    QString text;
    appendDecoded(text, codePage, bytes);
    return text;
}

void CodePageDecoder::appendDecoded(QString &text, int codePage, std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (QStringDecoder *decoder = decoderFor(codePage)) {
        text += decoder->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        decoder->resetState();
        return;
    }
    text += DecodeWindows1252(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// The pairs are followed here, so that a lead byte at the end of the run
// and a Mac code page's own single bytes are known; the rest goes to the
// decoder of the Windows code page in stretches.
QString CodePageDecoder::decodeDoubleByte(int codePage, std::string_view bytes)
{
    const int pairsCodePage = PairsCodePage(codePage);
    QString text;
    size_t start = 0; // the first byte not yet decoded
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        char16_t own = MacSingleByte(codePage, byte);
        if (!own && IsLeadByte(codePage, byte)) {
            if (i + 1 < bytes.size()) {
                ++i; // its trail byte
                continue;
            }
            own = 0xFFFD; // no trail byte follows
        }
        if (own) {
            appendDecoded(text, pairsCodePage, bytes.substr(start, i - start));
            text += QChar(own);
            start = i + 1;
        }
    }
    appendDecoded(text, pairsCodePage, bytes.substr(start));
    return text;
}

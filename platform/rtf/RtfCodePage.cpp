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
    case 77:
        return 10000;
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
    if (QStringDecoder *decoder = decoderFor(codePage)) {
        QString text = decoder->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        decoder->resetState();
        return text;
    }
    return DecodeWindows1252(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

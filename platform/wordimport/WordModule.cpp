// The entry points of one shipped Word converter module; the build makes one
// module of this file for each Word version (WORD_MODULE_VERSION).
#include "platform/converters/ConverterApi.h"
#include "platform/wordimport/WordConverter.h"

CONVERTER_ENTRY_POINT std::int32_t InitConverter32(void *, const char *)
{
    return WordInitConverter();
}

CONVERTER_ENTRY_POINT std::int32_t IsFormatCorrect32(ConverterHandle file, ConverterHandle)
{
    return WordIsFormatCorrect(file, WORD_MODULE_VERSION);
}

CONVERTER_ENTRY_POINT std::int32_t ForeignToRtf32(ConverterHandle file, void *,
    ConverterHandle buffer, ConverterHandle, ConverterHandle, ConverterOutputFunction output)
{
    return WordForeignToRtf(file, buffer, output, WORD_MODULE_VERSION);
}

// Documents are only ever read through a converter, never written.
CONVERTER_ENTRY_POINT std::int32_t RtfToForeign32(
    ConverterHandle, void *, ConverterHandle, ConverterHandle, ConverterOutputFunction)
{
    return WordConverterNotTaken;
}

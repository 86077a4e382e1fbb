#pragma once

#include "platform/converters/ConverterApi.h"
#include "platform/wordimport/WordFile.h"

#include <QByteArray>

// The work of the shipped Word converter modules; each module takes the
// documents of one version and forwards its entry points here.

// Results of ForeignToRtf32 besides 0 (success) and the output function's
// own non-zero answer.
inline constexpr std::int32_t WordConverterNotTaken = -1; // unreadable, or not this version
inline constexpr std::int32_t WordConverterNoBuffer = -2; // no transfer buffer to fill

// 1: the module needs nothing to start.
std::int32_t WordInitConverter();
// 1 when the file named in FILE is a Word document of VERSION.
std::int32_t WordIsFormatCorrect(ConverterHandle file, WordVersion version);
// Converts the file named in FILE, a Word document of VERSION, to RTF and
// hands it to OUTPUT in pieces through BUFFER. Throws nothing.
std::int32_t WordForeignToRtf(ConverterHandle file, ConverterHandle buffer,
    ConverterOutputFunction output, WordVersion version);

// Hands RTF to OUTPUT in pieces of at most ConverterBufferSize bytes put
// into BUFFER; stops at the first non-zero answer and returns it.
std::int32_t DeliverRtf(
    const QByteArray &rtf, ConverterHandle buffer, ConverterOutputFunction output);

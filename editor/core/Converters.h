#pragma once

#include "platform/converters/ConverterApi.h"
#include "platform/converters/ConverterMemory.h"

#include <QByteArray>
#include <QString>

class RichEdit;

// Word documents through text converter modules: shared objects in the
// converter folder that export the entry points of ConverterApi.h. One
// module is loaded at a time and stays loaded until the next one is loaded
// or the program ends.

// The size an import's output stream starts with.
inline constexpr qsizetype ConverterOutputStartSize = 524288;

// The folder of the installed text converters ("Converters/" beside the
// program, ending in "/"), or empty when there is none.
QString GetConverterFolder();

// Frees the loaded module, then loads CONVERTERFILE from the converter folder
// (nowhere else) and looks up its four entry points. The module's handle, or
// null when there is no folder or the module cannot be loaded.
void *LoadConverter(const QString &ConverterFile);

// The handle of the loaded module; null while none is loaded.
void *ConverterModule();

// Frees the loaded module; runs by itself when the program ends.
void FreeConverter();

// S as a zero-terminated 8-bit string in a zero-initialised block sized from
// its encoded bytes (file names in the file system's encoding).
ConverterMemory StringToGlobal(const QString &S);

// Initialises the loaded converter and asks it whether it takes FILENAME.
// An initialisation that fails (or a module without one) is reported in a
// plain message box.
bool ConverterAcceptsFile(const QString &FileName);

// Converts FILENAME through the converter module CONVERTERFILE into RTF:
// the bytes the converter delivered. The converter works in a thread of its
// own while the windows go on painting and user input is held back. True
// when the converter loaded, accepted and converted the file; RTF is empty
// otherwise. Nothing a converter throws gets out of here.
bool ConvertWithConverter(const QString &FileName, const QString &ConverterFile, QByteArray &Rtf);

// Imports FILENAME through the converter module CONVERTERFILE into EDIT as
// rich text. True when the converter loaded, accepted and converted the
// file; EDIT is left as it was otherwise. Nothing a converter throws gets
// out of here.
bool ImportWithConverter(const QString &FileName, const QString &ConverterFile, RichEdit *Edit);

// The parts of the Word document FILENAME that the shipped converters leave
// out of the RTF they deliver (WordDocumentPart flags); 0 for a file they
// do not take.
unsigned WordPartsLostByConverter(const QString &FileName);

// The output function handed to the converter during an import: appends the
// CCHBUFF bytes in the transfer buffer to the output stream and returns 0.
// A piece larger than the buffer, or a call outside an import, writes
// nothing and returns non-zero.
std::int32_t ConverterOutputCallback(std::int32_t cchBuff, std::int32_t nPercent);

// The stream's size after a piece of PIECE bytes at POSITION: it grows by a
// quarter when the piece would reach its end.
qsizetype GrownOutputSize(qsizetype size, qsizetype position, qsizetype piece);

// What the last import's output stream held, for tests: the bytes delivered
// and the size the stream had grown to before it was cut to them.
struct ConverterOutputRecord
{
    qsizetype delivered = 0;
    qsizetype streamSize = 0;
};
ConverterOutputRecord LastConverterOutput();

// libFuzzer target: any bytes taken as a compound file must neither crash
// nor hang the Word file test or the reading of a document's parts, only a
// file information block that the test can read makes it a Word document,
// and only a Word 97 document has parts.

#include "platform/wordimport/WordFile.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const WordVersion version = WordFileVersion(buffer);
    // The smallest compound file holds its header and three sectors.
    if (version != WordVersion::None && size < 512 + 3 * 64)
        std::abort();
    if (WordDocumentParts(buffer) != 0 && version != WordVersion::Word97)
        std::abort();
    WordVersionOfFib(bytes);
    return 0;
}

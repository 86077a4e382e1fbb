#include "platform/wordimport/WordFile.h"

#include <QFile>

#include <optional>
#include <unordered_set>

namespace {
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr int kHeaderSize = 512;
constexpr int kDirectoryEntrySize = 128;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegularSector = 0xFFFFFFFA;
constexpr int kHeaderFatEntries = 109;
constexpr quint16 kFibMagic = 0xA5EC;
// The only sizes the format knows: sectors of 512 or 4096 bytes, small
// sectors of 64, streams under 4096 bytes in the small-stream store.
constexpr quint16 kSmallSectorShift = 6;
constexpr quint32 kSmallStreamCutoff = 4096;
// Directory sectors looked at before the search gives up: a directory of
// thousands of entries is no Word document's.
constexpr int kMaxDirectorySectors = 64;

// Little-endian numbers byte by byte (0 past the end of B).
quint64 littleEndian(const QByteArray &b, qsizetype at, int size)
{
    if (at < 0 || at + size > b.size())
        return 0;
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uchar>(b.at(at + i));
    return value;
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    return static_cast<quint16>(littleEndian(b, at, 2));
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return static_cast<quint32>(littleEndian(b, at, 4));
}

// What the reader takes from a compound file's header, every field checked
// against the format and the file's size before anything is computed from it.
struct Header
{
    int sectorShift = 9;
    qint64 sectorSize = 512;
    qint64 sectors = 0; // regular sectors the file holds after its header
    quint32 fatSectors = 0;
    quint32 firstDirectorySector = 0;
};

std::optional<Header> readHeader(const QByteArray &bytes, qint64 fileSize)
{
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kSignature, 8)))
        return std::nullopt;
    Header header;
    const quint16 shift = u16(bytes, 0x1E);
    if (shift != 9 && shift != 12)
        return std::nullopt;
    if (u16(bytes, 0x20) != kSmallSectorShift || u32(bytes, 0x38) != kSmallStreamCutoff)
        return std::nullopt;
    header.sectorShift = shift;
    header.sectorSize = qint64(1) << shift;
    // The header takes the first sector's room; a last sector may be cut
    // short by a writer that ends the file at the end of the data.
    header.sectors = (fileSize - 1) / header.sectorSize;
    header.fatSectors = u32(bytes, 0x2C);
    header.firstDirectorySector = u32(bytes, 0x30);
    if (header.sectors < 1 || header.fatSectors < 1 || header.fatSectors > quint64(header.sectors))
        return std::nullopt;
    if (header.firstDirectorySector >= quint64(header.sectors))
        return std::nullopt;
    return header;
}

class CompoundFile
{
public:
    CompoundFile(QIODevice &file, const QByteArray &headerBytes, const Header &header)
        : file_(file)
        , headerBytes_(headerBytes)
        , header_(header)
    { }

    bool contains(quint32 number) const
    {
        return number <= kLastRegularSector && qint64(number) < header_.sectors;
    }

    // The whole sector NUMBER; empty when it lies outside the file.
    QByteArray sector(quint32 number)
    {
        if (!contains(number))
            return {};
        const qint64 offset = (qint64(number) + 1) * header_.sectorSize;
        if (!file_.seek(offset))
            return {};
        const QByteArray bytes = file_.read(header_.sectorSize);
        return bytes.size() == header_.sectorSize ? bytes : QByteArray();
    }

    // The next sector of a chain, through the sector allocation table whose
    // first sectors the header lists.
    quint32 next(quint32 number)
    {
        const quint32 perSector = quint32(header_.sectorSize / 4);
        const quint32 fatIndex = number / perSector;
        if (fatIndex >= quint32(kHeaderFatEntries) || fatIndex >= header_.fatSectors)
            return kEndOfChain;
        const quint32 fatSector = u32(headerBytes_, 0x4C + qsizetype(fatIndex) * 4);
        const QByteArray fat = sector(fatSector);
        if (fat.isEmpty())
            return kEndOfChain;
        return u32(fat, qsizetype(number % perSector) * 4);
    }

    // The bytes at OFFSET (up to COUNT of them, inside one sector) of the
    // chain that starts at sector FIRST.
    QByteArray chainBytes(quint32 first, quint64 offset, int count)
    {
        quint32 current = first;
        std::unordered_set<quint32> seen;
        for (quint64 skip = offset / quint64(header_.sectorSize); skip > 0; --skip) {
            if (!contains(current) || !seen.insert(current).second)
                return {};
            current = next(current);
        }
        return sector(current).mid(qsizetype(offset % quint64(header_.sectorSize)), count);
    }

    // Start sector and size of the stream named NAME in the directory. A
    // stream said to be larger than the file is no stream.
    bool findStream(const QString &name, quint32 &start, quint64 &size, char type = 2)
    {
        std::unordered_set<quint32> seen;
        quint32 current = header_.firstDirectorySector;
        for (int n = 0; n < kMaxDirectorySectors && contains(current); ++n) {
            if (!seen.insert(current).second)
                return false; // a chain that loops
            const QByteArray entries = sector(current);
            if (entries.isEmpty())
                return false;
            for (qsizetype at = 0; at + kDirectoryEntrySize <= entries.size();
                 at += kDirectoryEntrySize) {
                const int nameBytes = u16(entries, at + 0x40);
                if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0
                    || entries.at(at + 0x42) != type)
                    continue;
                QString entryName;
                for (int i = 0; i + 1 < nameBytes / 2; ++i)
                    entryName += QChar(u16(entries, at + 2 * i));
                if (entryName != name)
                    continue;
                start = u32(entries, at + 0x74);
                // Files of 512-byte sectors may hold anything in the upper
                // half of the size.
                size = header_.sectorShift == 9 ? u32(entries, at + 0x78)
                                                : littleEndian(entries, at + 0x78, 8);
                return size <= quint64(header_.sectors) * quint64(header_.sectorSize);
            }
            current = next(current);
        }
        return false;
    }

private:
    QIODevice &file_;
    QByteArray headerBytes_;
    Header header_;
};
} // namespace

WordVersion WordVersionOfFib(const QByteArray &fib)
{
    if (u16(fib, 0) != kFibMagic)
        return WordVersion::None;
    const quint16 nFib = u16(fib, 2);
    if (nFib >= 101 && nFib <= 105)
        return WordVersion::Word6or95;
    if (nFib >= 193)
        return WordVersion::Word97;
    return WordVersion::None;
}

WordVersion WordFileVersion(QIODevice &file)
{
    if (!file.seek(0))
        return WordVersion::None;
    const QByteArray headerBytes = file.read(kHeaderSize);
    const std::optional<Header> header = readHeader(headerBytes, file.size());
    if (!header)
        return WordVersion::None;
    CompoundFile compound(file, headerBytes, *header);
    quint32 start = 0;
    quint64 size = 0;
    if (!compound.findStream(QStringLiteral("WordDocument"), start, size))
        return WordVersion::None;
    if (size < 4)
        return WordVersion::None;
    if (size >= kSmallStreamCutoff)
        return WordVersionOfFib(compound.sector(start));
    // A small stream lies in the small-stream store, the root entry's own
    // stream, in sectors of 64 bytes.
    quint32 rootStart = 0;
    quint64 rootSize = 0;
    if (!compound.findStream(QStringLiteral("Root Entry"), rootStart, rootSize, 5))
        return WordVersion::None;
    const quint64 offset = quint64(start) << kSmallSectorShift;
    if (offset + 4 > rootSize)
        return WordVersion::None;
    return WordVersionOfFib(compound.chainBytes(rootStart, offset, 4));
}

WordVersion WordFileVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WordVersion::None;
    return WordFileVersion(file);
}

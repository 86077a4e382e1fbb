#include "platform/wordimport/WordFile.h"

#include <QFile>
#include <QtEndian>

#include <unordered_set>

namespace {
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr int kHeaderSize = 512;
constexpr int kDirectoryEntrySize = 128;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegularSector = 0xFFFFFFFA;
constexpr int kHeaderFatEntries = 109;
constexpr quint16 kFibMagic = 0xA5EC;
// Directory sectors looked at before the search gives up: a directory of
// thousands of entries is no Word document's.
constexpr int kMaxDirectorySectors = 64;

// Little-endian numbers byte by byte (0 past the end of B).
quint32 littleEndian(const QByteArray &b, int at, int size)
{
    if (at < 0 || at + size > b.size())
        return 0;
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uchar>(b.at(at + i));
    return value;
}

quint16 u16(const QByteArray &b, int at)
{
    return static_cast<quint16>(littleEndian(b, at, 2));
}

quint32 u32(const QByteArray &b, int at)
{
    return littleEndian(b, at, 4);
}

class CompoundFile
{
public:
    CompoundFile(QIODevice &file, const QByteArray &header)
        : file_(file)
        , header_(header)
        , sectorSize_(1 << u16(header, 0x1E))
    { }

    bool valid() const { return sectorSize_ == 512 || sectorSize_ == 4096; }

    QByteArray sector(quint32 number)
    {
        if (number > kLastRegularSector)
            return {};
        const qint64 offset = qint64(number + 1) * sectorSize_;
        if (!file_.seek(offset))
            return {};
        const QByteArray bytes = file_.read(sectorSize_);
        return bytes.size() == sectorSize_ ? bytes : QByteArray();
    }

    // The next sector of a chain, through the sector allocation table whose
    // first sectors the header lists.
    quint32 next(quint32 number)
    {
        const quint32 perSector = quint32(sectorSize_ / 4);
        const quint32 fatIndex = number / perSector;
        if (fatIndex >= quint32(kHeaderFatEntries))
            return kEndOfChain;
        const quint32 fatSector = u32(header_, 0x4C + int(fatIndex) * 4);
        const QByteArray fat = sector(fatSector);
        if (fat.isEmpty())
            return kEndOfChain;
        return u32(fat, int((number % perSector) * 4));
    }

    // The bytes at OFFSET (up to COUNT of them, inside one sector) of the
    // chain that starts at sector FIRST.
    QByteArray chainBytes(quint32 first, quint64 offset, int count)
    {
        quint32 current = first;
        std::unordered_set<quint32> seen;
        for (quint64 skip = offset / quint64(sectorSize_); skip > 0; --skip) {
            if (current > kLastRegularSector || !seen.insert(current).second)
                return {};
            current = next(current);
        }
        return sector(current).mid(qsizetype(offset % quint64(sectorSize_)), count);
    }

    // Start sector and size of the stream named NAME in the directory.
    bool findStream(const QString &name, quint32 &start, quint64 &size, char type = 2)
    {
        std::unordered_set<quint32> seen;
        quint32 current = u32(header_, 0x30);
        for (int n = 0; n < kMaxDirectorySectors && current <= kLastRegularSector; ++n) {
            if (!seen.insert(current).second)
                return false; // a chain that loops
            const QByteArray entries = sector(current);
            if (entries.isEmpty())
                return false;
            for (int at = 0; at + kDirectoryEntrySize <= entries.size();
                 at += kDirectoryEntrySize) {
                const int nameBytes = u16(entries, at + 0x40);
                if (nameBytes < 2 || nameBytes > 64 || entries.at(at + 0x42) != type)
                    continue;
                const QString entryName = QString::fromUtf16(
                    reinterpret_cast<const char16_t *>(entries.constData() + at),
                    nameBytes / 2 - 1);
                if (entryName == name) {
                    start = u32(entries, at + 0x74);
                    size = u32(entries, at + 0x78);
                    return true;
                }
            }
            current = next(current);
        }
        return false;
    }

    int sectorSize() const { return sectorSize_; }

private:
    QIODevice &file_;
    QByteArray header_;
    int sectorSize_;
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
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(QByteArray(kSignature, 8)))
        return WordVersion::None;
    CompoundFile compound(file, header);
    if (!compound.valid())
        return WordVersion::None;
    quint32 start = 0;
    quint64 size = 0;
    if (!compound.findStream(QStringLiteral("WordDocument"), start, size))
        return WordVersion::None;
    if (size < 4)
        return WordVersion::None;
    if (size >= u32(header, 0x38))
        return WordVersionOfFib(compound.sector(start));
    // A small stream lies in the small-stream store, the root entry's own
    // stream, in sectors of 64 bytes.
    quint32 rootStart = 0;
    quint64 rootSize = 0;
    if (!compound.findStream(QStringLiteral("Root Entry"), rootStart, rootSize, 5))
        return WordVersion::None;
    const quint64 offset = quint64(start) << u16(header, 0x20);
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

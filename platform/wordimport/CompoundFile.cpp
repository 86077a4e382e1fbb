#include "platform/wordimport/CompoundFile.h"

#include "platform/wordimport/LittleEndian.h"

#include <QIODevice>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace {
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr int kHeaderSize = 512;
constexpr int kDirectoryEntrySize = 128;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegularSector = 0xFFFFFFFA;
constexpr int kHeaderFatEntries = 109;
// The only sizes the format knows: sectors of 512 or 4096 bytes, small
// sectors of 64, streams under 4096 bytes in the small-stream store.
constexpr quint16 kSmallSectorShift = 6;
constexpr quint32 kSmallSectorSize = 64;
constexpr quint32 kSmallStreamCutoff = 4096;
// Directory sectors looked at before the search gives up: a directory of
// thousands of entries is no Word document's.
constexpr int kMaxDirectorySectors = 64;

std::optional<CompoundFile::Header> readHeader(const QByteArray &bytes, qint64 fileSize)
{
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kSignature, 8)))
        return std::nullopt;
    CompoundFile::Header header;
    const quint16 shift = Little16At(bytes, 0x1E);
    if (shift != 9 && shift != 12)
        return std::nullopt;
    if (Little16At(bytes, 0x20) != kSmallSectorShift
        || Little32At(bytes, 0x38) != kSmallStreamCutoff)
        return std::nullopt;
    header.sectorShift = shift;
    header.sectorSize = qint64(1) << shift;
    // The header takes the first sector's room; a last sector may be cut
    // short by a writer that ends the file at the end of the data.
    header.sectors = (fileSize - 1) / header.sectorSize;
    header.fatSectors = Little32At(bytes, 0x2C);
    header.firstDirectorySector = Little32At(bytes, 0x30);
    header.firstMiniFatSector = Little32At(bytes, 0x3C);
    header.miniFatSectors = Little32At(bytes, 0x40);
    header.firstDifatSector = Little32At(bytes, 0x44);
    header.difatSectors = Little32At(bytes, 0x48);
    if (header.sectors < 1 || header.fatSectors < 1 || header.fatSectors > quint64(header.sectors))
        return std::nullopt;
    if (header.firstDirectorySector >= quint64(header.sectors))
        return std::nullopt;
    return header;
}
} // namespace

CompoundFile::CompoundFile(QIODevice &file, const Header &header, std::vector<quint32> fatSectors)
    : file_(file)
    , header_(header)
    , fatSectors_(std::move(fatSectors))
{ }

std::unique_ptr<CompoundFile> CompoundFile::open(QIODevice &file)
{
    if (!file.seek(0))
        return nullptr;
    const QByteArray headerBytes = file.read(kHeaderSize);
    const std::optional<Header> header = readHeader(headerBytes, file.size());
    if (!header)
        return nullptr;
    // The first 109 sectors of the table are listed in the header, the rest
    // in a chain of list sectors, each ending with the number of the next.
    std::vector<quint32> fat;
    const quint32 inHeader = std::min<quint32>(header->fatSectors, kHeaderFatEntries);
    fat.reserve(inHeader);
    for (quint32 i = 0; i < inHeader; ++i)
        fat.push_back(Little32At(headerBytes, 0x4C + qsizetype(i) * 4));
    auto compound = std::make_unique<CompoundFile>(file, *header, std::move(fat));
    if (header->fatSectors > quint32(kHeaderFatEntries)) {
        const quint32 perListSector = quint32(header->sectorSize / 4) - 1;
        const quint64 listSectors
            = (quint64(header->fatSectors) - kHeaderFatEntries + perListSector - 1) / perListSector;
        if (listSectors > header->difatSectors)
            return nullptr;
        std::unordered_set<quint32> seen;
        quint32 current = header->firstDifatSector;
        for (quint64 n = 0; n < listSectors; ++n) {
            if (!seen.insert(current).second)
                return nullptr; // a chain that loops
            const QByteArray list = compound->sector(current);
            if (list.isEmpty())
                return nullptr;
            for (quint32 i = 0;
                 i < perListSector && compound->fatSectors_.size() < header->fatSectors; ++i)
                compound->fatSectors_.push_back(Little32At(list, qsizetype(i) * 4));
            current = Little32At(list, qsizetype(perListSector) * 4);
        }
    }
    return compound;
}

bool CompoundFile::contains(quint32 number) const
{
    return number <= kLastRegularSector && qint64(number) < header_.sectors;
}

// The whole sector NUMBER; empty when it lies outside the file.
QByteArray CompoundFile::sector(quint32 number)
{
    if (!contains(number))
        return {};
    const qint64 offset = (qint64(number) + 1) * header_.sectorSize;
    if (!file_.seek(offset))
        return {};
    const QByteArray bytes = file_.read(header_.sectorSize);
    return bytes.size() == header_.sectorSize ? bytes : QByteArray();
}

// The next sector of a chain, through the sector allocation table. The
// table's sector last read is kept: chains mostly run through one of them.
quint32 CompoundFile::next(quint32 number)
{
    const quint32 perSector = quint32(header_.sectorSize / 4);
    const quint32 fatIndex = number / perSector;
    if (fatIndex >= fatSectors_.size())
        return kEndOfChain;
    if (fatIndex != cachedFatIndex_) {
        cachedFat_ = sector(fatSectors_[fatIndex]);
        cachedFatIndex_ = fatIndex;
    }
    if (cachedFat_.isEmpty())
        return kEndOfChain;
    return Little32At(cachedFat_, qsizetype(number % perSector) * 4);
}

// The next small sector of a chain, through the small sectors' table.
quint32 CompoundFile::nextSmall(quint32 number)
{
    if (quint64(number) * 4 + 4 > quint64(miniFat_.size()))
        return kEndOfChain;
    return Little32At(miniFat_, qsizetype(number) * 4);
}

// The COUNT sectors of the chain that starts at FIRST, into SECTORS; false
// when the chain ends early, leaves the file or its store, or loops.
bool CompoundFile::chain(quint32 first, quint64 count, bool small, std::vector<quint32> &sectors)
{
    sectors.clear();
    const quint64 available
        = small ? smallStore_.size / kSmallSectorSize : quint64(header_.sectors);
    if (count > available)
        return false;
    sectors.reserve(size_t(count));
    std::vector<bool> seen(size_t(available), false);
    quint32 current = first;
    for (quint64 n = 0; n < count; ++n) {
        if (current >= available || seen[current])
            return false;
        seen[current] = true;
        sectors.push_back(current);
        if (n + 1 < count)
            current = small ? nextSmall(current) : next(current);
    }
    return true;
}

// The small-stream store and the small sectors' table, once.
bool CompoundFile::loadSmallStreams()
{
    if (smallLoaded_)
        return smallReadable_;
    smallLoaded_ = true;
    if (!findStream(QStringLiteral("Root Entry"), smallStore_, 5))
        return false;
    if (header_.miniFatSectors > quint64(header_.sectors))
        return false;
    Stream table;
    table.size = quint64(header_.miniFatSectors) * quint64(header_.sectorSize);
    if (!chain(header_.firstMiniFatSector, header_.miniFatSectors, false, table.sectors))
        return false;
    miniFat_ = read(table, 0, qsizetype(table.size));
    smallReadable_ = miniFat_.size() == qsizetype(table.size);
    return smallReadable_;
}

bool CompoundFile::findStream(const QString &name, Stream &stream, char type)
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
            const int nameBytes = Little16At(entries, at + 0x40);
            if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0
                || entries.at(at + 0x42) != type)
                continue;
            QString entryName;
            for (int i = 0; i + 1 < nameBytes / 2; ++i)
                entryName += QChar(Little16At(entries, at + 2 * i));
            if (entryName != name)
                continue;
            const quint32 start = Little32At(entries, at + 0x74);
            // Files of 512-byte sectors may hold anything in the upper
            // half of the size.
            const quint64 size = header_.sectorShift == 9 ? Little32At(entries, at + 0x78)
                                                          : LittleEndianAt(entries, at + 0x78, 8);
            // A stream said to be larger than the file is no stream.
            if (size > quint64(header_.sectors) * quint64(header_.sectorSize))
                return false;
            stream = Stream();
            stream.size = size;
            stream.small = type != 5 && size < kSmallStreamCutoff;
            if (stream.small && !loadSmallStreams())
                return false;
            const quint64 unit = stream.small ? kSmallSectorSize : quint64(header_.sectorSize);
            return chain(start, (size + unit - 1) / unit, stream.small, stream.sectors);
        }
        current = next(current);
    }
    return false;
}

QByteArray CompoundFile::read(const Stream &stream, quint64 offset, qsizetype count)
{
    if (offset >= stream.size || count <= 0)
        return {};
    const quint64 end = std::min<quint64>(stream.size, offset + quint64(count));
    const quint64 unit = stream.small ? kSmallSectorSize : quint64(header_.sectorSize);
    QByteArray bytes;
    bytes.reserve(qsizetype(end - offset));
    for (quint64 at = offset; at < end;) {
        const quint64 index = at / unit;
        if (index >= stream.sectors.size())
            return {};
        const quint64 within = at % unit;
        const quint64 piece = std::min<quint64>(unit - within, end - at);
        const QByteArray part = stream.small
            ? read(smallStore_, quint64(stream.sectors[index]) * unit + within, qsizetype(piece))
            : sector(stream.sectors[index]).mid(qsizetype(within), qsizetype(piece));
        if (quint64(part.size()) != piece)
            return {};
        bytes += part;
        at += piece;
    }
    return bytes;
}

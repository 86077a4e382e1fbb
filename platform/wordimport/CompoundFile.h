#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

// A compound file (the container of Word documents) read from a seekable
// device: its header, the sector allocation table (the sectors the header
// lists and those the chain of further list sectors names), the directory
// and the streams in it, regular and small. Every number taken from the file
// is checked against the format and the file's size before it is used:
// chains that leave the file or loop end the read, so damaged files read as
// missing streams, never past the file or for ever.
class CompoundFile
{
public:
    // A stream found in the directory: the sectors it lies in, in order.
    struct Stream
    {
        quint64 size = 0;
        bool small = false; // in 64-byte sectors of the small-stream store
        std::vector<quint32> sectors;
    };

    // The compound file on FILE (open, seekable, kept open while the object
    // lives); null when its header or allocation table cannot be read.
    static std::unique_ptr<CompoundFile> open(QIODevice &file);

    // The stream named NAME (of directory entry type TYPE: 2 a stream, 5 the
    // root); false when there is none or its chain cannot be followed to its
    // size.
    bool findStream(const QString &name, Stream &stream, char type = 2);

    // Up to COUNT bytes of STREAM from OFFSET (fewer at its end); empty when
    // they cannot be read.
    QByteArray read(const Stream &stream, quint64 offset, qsizetype count);

    struct Header
    {
        int sectorShift = 9;
        qint64 sectorSize = 512;
        qint64 sectors = 0; // regular sectors the file holds after its header
        quint32 fatSectors = 0;
        quint32 firstDirectorySector = 0;
        quint32 firstMiniFatSector = 0;
        quint32 miniFatSectors = 0;
        quint32 firstDifatSector = 0;
        quint32 difatSectors = 0;
    };

    CompoundFile(QIODevice &file, const Header &header, std::vector<quint32> fatSectors);

private:
    bool contains(quint32 number) const;
    QByteArray sector(quint32 number);
    quint32 next(quint32 number);
    quint32 nextSmall(quint32 number);
    bool chain(quint32 first, quint64 count, bool small, std::vector<quint32> &sectors);
    bool loadSmallStreams();

    QIODevice &file_;
    Header header_;
    std::vector<quint32> fatSectors_; // the allocation table's sectors, in order
    quint32 cachedFatIndex_ = 0xFFFFFFFF;
    QByteArray cachedFat_;
    bool smallLoaded_ = false;
    bool smallReadable_ = false;
    Stream smallStore_; // the root entry's stream, which holds the small streams
    QByteArray miniFat_;
};

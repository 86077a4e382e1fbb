#include "platform/wordimport/WordFile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {
void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A directory entry at AT: its name, type, first sector and size.
void putEntry(QByteArray &file, int at, const QString &name, char type, quint32 start, quint32 size)
{
    for (int i = 0; i < name.size(); ++i)
        put16(file, at + i * 2, name.at(i).unicode());
    put16(file, at + 0x40, quint16((name.size() + 1) * 2));
    file[at + 0x42] = type;
    put32(file, at + 0x74, start);
    put32(file, at + 0x78, size);
}

// A compound file of 512-byte sectors: sector 0 the allocation table, 1 the
// directory with the root and one stream named STREAM, 2 to 9 the stream,
// which starts with MAGIC and NFIB.
QByteArray compoundFile(const QString &stream, quint16 magic, quint16 nFib, quint32 size = 4096)
{
    QByteArray file(512 * 11, '\0');
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(file, 0x1A, 3); // major version
    put16(file, 0x1E, 9); // 512-byte sectors
    put16(file, 0x20, 6);
    put32(file, 0x2C, 1); // one allocation sector
    put32(file, 0x30, 1); // the directory's first sector
    put32(file, 0x38, 4096); // small-stream cut-off
    put32(file, 0x4C, 0); // the allocation table is sector 0
    for (int i = 1; i < 109; ++i)
        put32(file, 0x4C + i * 4, 0xFFFFFFFF);
    const int fat = 512;
    for (int i = 0; i < 128; ++i)
        put32(file, fat + i * 4, 0xFFFFFFFF);
    put32(file, fat + 0, 0xFFFFFFFD); // the table itself
    put32(file, fat + 4, 0xFFFFFFFE); // the directory ends in sector 1
    for (quint32 sector = 2; sector < 9; ++sector)
        put32(file, fat + int(sector) * 4, sector + 1); // the stream
    put32(file, fat + 9 * 4, 0xFFFFFFFE);
    const int directory = 1024;
    putEntry(file, directory, QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0);
    putEntry(file, directory + 128, stream, 2, 2, size);
    const int data = 1536;
    put16(file, data, magic);
    put16(file, data + 2, nFib);
    return file;
}

// The directory entry of NAME in a compound file's bytes.
int entryOf(const QByteArray &file, const QString &name)
{
    return int(file.lastIndexOf(
        QByteArray(reinterpret_cast<const char *>(name.utf16()), qsizetype(name.size()) * 2)));
}

QByteArray letterDoc()
{
    QFile file(QStringLiteral(WORD_FIXTURES "/letter.doc"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WordVersion versionOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return WordFileVersion(buffer);
}
} // namespace

TEST(WordFile, VersionFromTheFileInformationBlock)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        WordVersion version;
    } cases[] {
        {"Word 6", compoundFile("WordDocument", 0xA5EC, 101), WordVersion::Word6or95},
        {"Word 95", compoundFile("WordDocument", 0xA5EC, 104), WordVersion::Word6or95},
        {"Word 97", compoundFile("WordDocument", 0xA5EC, 193), WordVersion::Word97},
        {"Word 2000 and later", compoundFile("WordDocument", 0xA5EC, 217), WordVersion::Word97},
        {"older Word", compoundFile("WordDocument", 0xA5EC, 45), WordVersion::None},
        {"no Word magic", compoundFile("WordDocument", 0x1234, 193), WordVersion::None},
        {"a spreadsheet", compoundFile("Workbook", 0xA5EC, 193), WordVersion::None},
        {"cut after the header", compoundFile("WordDocument", 0xA5EC, 193).left(600),
            WordVersion::None},
        {"RTF", QByteArray("{\\rtf1 hello}"), WordVersion::None},
        {"empty", QByteArray(), WordVersion::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(versionOf(c.bytes), c.version) << c.what;

    // A directory chain that loops on itself ends the search.
    QByteArray looping = compoundFile("Other", 0xA5EC, 193);
    put32(looping, 512 + 4, 1);
    EXPECT_EQ(versionOf(looping), WordVersion::None);

    EXPECT_EQ(WordFileVersion(QStringLiteral(WORD_FIXTURES "/letter.doc")), WordVersion::Word97);
    EXPECT_EQ(WordFileVersion(QStringLiteral(WORD_FIXTURES "/missing.doc")), WordVersion::None);
}

// Damaged copies of a real Word 97 file: every header field and directory
// number that the reader computes with is checked before it is used, so
// each of them is a file the converter does not take.
TEST(WordFile, ADamagedCompoundFileIsNoWordDocument)
{
    const QByteArray letter = letterDoc();
    ASSERT_EQ(letter.size(), 9216);
    ASSERT_EQ(versionOf(letter), WordVersion::Word97);
    const int document = entryOf(letter, QStringLiteral("WordDocument"));
    const int root = entryOf(letter, QStringLiteral("Root Entry"));
    ASSERT_GT(document, 512);
    ASSERT_GT(root, 512);
    const struct
    {
        const char *what;
        int at;
        int size; // 2 or 4 bytes
        quint32 value;
    } cases[] {
        {"sector shift 255", 0x1E, 2, 0xFF},
        {"sector shift 45065", 0x1E, 2, 0xB009},
        {"sector shift 0", 0x1E, 2, 0},
        {"4096-byte sectors in a file of 512-byte ones", 0x1E, 2, 12},
        {"small-sector shift 255", 0x20, 2, 0xFF},
        {"small-sector shift 0", 0x20, 2, 0},
        {"small-stream cut-off 0", 0x38, 4, 0},
        {"small-stream cut-off 0xFFFFFFFF", 0x38, 4, 0xFFFFFFFF},
        {"no allocation sectors", 0x2C, 4, 0},
        {"more allocation sectors than the file holds", 0x2C, 4, 0xFFFFFFFF},
        {"directory sector 255", 0x30, 4, 0xFF},
        {"directory sector past the regular ones", 0x30, 4, 0xFFFFFFFA},
        {"allocation sector 255", 0x4C, 4, 0xFF},
        {"Word stream at small sector 255", document + 0x74, 4, 0xFF},
        {"Word stream at small sector 0xFFFFFFFF", document + 0x74, 4, 0xFFFFFFFF},
        {"Word stream larger than the file", document + 0x78, 4, 0xFFFFFFFF},
        {"Word stream of 3 bytes", document + 0x78, 4, 3},
        {"small-stream store at sector 255", root + 0x74, 4, 0xFF},
        {"small-stream store larger than the file", root + 0x78, 4, 0xFFFFFFFF},
        {"small-stream store too small for the Word stream", root + 0x78, 4, 64},
        {"name length 255", document + 0x40, 2, 0xFF},
        {"odd name length", document + 0x40, 2, 25},
    };
    for (const auto &c : cases) {
        QByteArray damaged = letter;
        if (c.size == 2)
            put16(damaged, c.at, quint16(c.value));
        else
            put32(damaged, c.at, c.value);
        EXPECT_EQ(versionOf(damaged), WordVersion::None) << c.what;
    }
    // Cut anywhere, the file is either still readable or no Word document.
    for (int size = 0; size < letter.size(); size += 97) {
        const WordVersion version = versionOf(letter.left(size));
        EXPECT_TRUE(version == WordVersion::None || version == WordVersion::Word97) << size;
    }
}

namespace {
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEnd = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kListSector = 0xFFFFFFFC;

// A compound file of 14,000 sectors of 512 bytes (7 MB), too large for the
// 109 allocation sectors the header lists: the 110th lies at its end and is
// named in a list sector. The directory starts at its end too, and its
// second sector holds the Word stream (sectors 110 to 117, Word 97).
struct LargeCompoundFile
{
    static constexpr quint32 sectors = 14000;
    static constexpr quint32 listSector = 109;
    static constexpr quint32 lastFatSector = 13999;
    static constexpr quint32 directory = 13997;
    QByteArray bytes = QByteArray(int(sectors + 1) * 512, '\0');

    static int offsetOf(quint32 sector) { return int(sector + 1) * 512; }
    void setNext(quint32 sector, quint32 next)
    {
        const quint32 fatSector = sector / 128 < 109 ? sector / 128 : lastFatSector;
        put32(bytes, offsetOf(fatSector) + int(sector % 128) * 4, next);
    }

    LargeCompoundFile()
    {
        bytes.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        put16(bytes, 0x1A, 3);
        put16(bytes, 0x1E, 9);
        put16(bytes, 0x20, 6);
        put32(bytes, 0x2C, 110); // allocation sectors
        put32(bytes, 0x30, directory);
        put32(bytes, 0x38, 4096);
        put32(bytes, 0x3C, kEnd); // no small sectors
        put32(bytes, 0x44, listSector);
        put32(bytes, 0x48, 1); // one list sector
        for (quint32 i = 0; i < 109; ++i)
            put32(bytes, 0x4C + int(i) * 4, i);
        for (quint32 sector = 0; sector < 110 * 128; ++sector)
            setNext(sector, kFree);
        for (quint32 i = 0; i < 109; ++i)
            setNext(i, kFatSector);
        setNext(lastFatSector, kFatSector);
        setNext(listSector, kListSector);
        const int list = offsetOf(listSector);
        for (int i = 0; i < 127; ++i)
            put32(bytes, list + i * 4, kFree);
        put32(bytes, list, lastFatSector);
        put32(bytes, list + 127 * 4, kEnd);
        for (quint32 sector = 110; sector < 117; ++sector)
            setNext(sector, sector + 1);
        setNext(117, kEnd);
        setNext(directory, directory + 1);
        setNext(directory + 1, kEnd);
        putEntry(bytes, offsetOf(directory), QStringLiteral("Root Entry"), 5, kEnd, 0);
        putEntry(bytes, offsetOf(directory + 1), QStringLiteral("WordDocument"), 2, 110, 4096);
        put16(bytes, offsetOf(110), 0xA5EC);
        put16(bytes, offsetOf(110) + 2, 193);
    }
};

unsigned partsOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return WordDocumentParts(buffer);
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(WORD_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// A Word document with pictures soon outgrows what the header's list of
// allocation sectors covers; the list sectors name the rest.
TEST(WordFile, AllocationSectorsPastTheHeadersList)
{
    const LargeCompoundFile large;
    ASSERT_GT(large.bytes.size(), 512 + 109 * 128 * 512); // what 109 sectors cover
    EXPECT_EQ(versionOf(large.bytes), WordVersion::Word97);

    // Every number of the list is checked as the header's are.
    const struct
    {
        const char *what;
        int at; // a header field, or -1 for the list sector's first entry
        quint32 value;
    } cases[] {
        {"no list sector said to be there", 0x48, 0},
        {"the list sector outside the file", 0x44, 20000},
        {"the list sector past the regular ones", 0x44, 0xFFFFFFFA},
        {"no list sector at all", 0x44, kEnd},
        {"an allocation sector outside the file", -1, 20000},
        {"an allocation sector that is none", -1, kFree},
        // Two list sectors are needed; the one there names itself as next.
        {"a list chain that loops", 0x2C, 109 + 127 + 1},
    };
    for (const auto &c : cases) {
        LargeCompoundFile damaged;
        if (c.at < 0)
            put32(
                damaged.bytes, LargeCompoundFile::offsetOf(LargeCompoundFile::listSector), c.value);
        else
            put32(damaged.bytes, c.at, c.value);
        if (c.at == 0x2C) {
            put32(damaged.bytes, 0x48, 2);
            put32(damaged.bytes,
                LargeCompoundFile::offsetOf(LargeCompoundFile::listSector) + 127 * 4,
                LargeCompoundFile::listSector);
        }
        EXPECT_EQ(versionOf(damaged.bytes), WordVersion::None) << c.what;
    }
}

// What a Word document holds, from its file information block, its drawing,
// its formatting pages and its first section.
TEST(WordFile, PartsTheDocumentHolds)
{
    const struct
    {
        const char *file;
        unsigned parts;
    } cases[] {
        // A picture placed on the page is no drawing; the list's indents
        // come with the list.
        {"shapes.doc",
            WordTextBoxes | WordInlinePictures | WordParagraphIndents | WordSmallCapitals
                | WordLetterSpacing | WordPageMarginsOtherThanAnInch},
        {"drawing.doc", WordDrawings},
        // Formatted through its styles only.
        {"styled.doc", WordParagraphIndents | WordSmallCapitals},
        {"letter.doc", WordParagraphIndents},
        {"footnote.doc", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(partsOf(fixture(c.file)), c.parts) << c.file;
    EXPECT_EQ(partsOf(compoundFile("WordDocument", 0xA5EC, 193)), 0u);
    EXPECT_EQ(partsOf(compoundFile("WordDocument", 0xA5EC, 104)), 0u);
    EXPECT_EQ(partsOf(LargeCompoundFile().bytes), 0u);
    EXPECT_EQ(partsOf(QByteArray("{\\rtf1 hello}")), 0u);
    EXPECT_EQ(WordDocumentParts(QStringLiteral(WORD_FIXTURES "/missing.doc")), 0u);
}

// Cut anywhere, a document is never said to hold more than it does; with
// bytes changed anywhere, it is read without a crash and within its bytes.
TEST(WordFile, DamagedDocumentsAreReadWithinTheirBytes)
{
    const QByteArray shapes = fixture("shapes.doc");
    ASSERT_FALSE(shapes.isEmpty());
    const unsigned all = partsOf(shapes);
    for (int size = 0; size < shapes.size(); size += 61)
        EXPECT_EQ(partsOf(shapes.left(size)) & ~all, 0u) << size;
    for (int at = 512; at < shapes.size(); at += 7) {
        QByteArray damaged = shapes;
        damaged[at] = char(~damaged.at(at));
        partsOf(damaged);
        damaged[at] = char(0xFF);
        partsOf(damaged);
    }
}

#include "platform/wordimport/WordFile.h"

#include <QBuffer>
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

// A compound file of 512-byte sectors: sector 0 the allocation table, 1 the
// directory with the root and one stream named STREAM, 2 the stream, which
// starts with MAGIC and NFIB.
QByteArray compoundFile(const QString &stream, quint16 magic, quint16 nFib, quint32 size = 4096)
{
    QByteArray file(512 * 4, '\0');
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
    put32(file, fat + 8, 0xFFFFFFFE); // the stream
    const auto entry = [&file](int at, const QString &name, char type, quint32 start, quint32 sz) {
        for (int i = 0; i < name.size(); ++i)
            put16(file, at + i * 2, name.at(i).unicode());
        put16(file, at + 0x40, quint16((name.size() + 1) * 2));
        file[at + 0x42] = type;
        put32(file, at + 0x74, start);
        put32(file, at + 0x78, sz);
    };
    const int directory = 1024;
    entry(directory, QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0);
    entry(directory + 128, stream, 2, 2, size);
    const int data = 1536;
    put16(file, data, magic);
    put16(file, data + 2, nFib);
    return file;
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

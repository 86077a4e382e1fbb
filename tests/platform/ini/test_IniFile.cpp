/*
 * Exercises IniFile, which reads and writes one settings file by profile rules. Names match in any
 * letter case and are trimmed, the first section of a name counts, and a value read is cut at 2047
 * characters. Each test writes raw bytes into a fresh temporary folder and then compares both what
 * a read returns and the exact bytes a write leaves, so line breaks, encoding and untouched lines
 * are checked byte for byte. A refused or unstorable write throws IniError. IniBatch groups writes
 * into one change, and IniReadScope lets objects share one reading of the file. Two tests start
 * INI_WRITER_PROGRAM as other processes competing for the file's lock.
 */
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("Settings.ini")) const
    {
        return QDir(dir_.path()).filePath(name);
    }
    void write(const QByteArray &bytes) const
    {
        QFile f(path());
        // ASSERT_TRUE in a void helper returns only from the helper; the failure is still
        // recorded, but the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(path());
        // A missing or unreadable file reads as empty bytes rather than failing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

// Turns each LF into the given break, so one fixture serves both LF and CR LF rounds.
QByteArray withBreaks(QByteArray text, const QByteArray &lineBreak)
{
    return text.replace("\n", lineBreak);
}

// Every reading rule, over a file with LF and with CR LF line breaks.
const QByteArray kReadFixture = "; settings of the editor\n"
                                "[Settings]\n"
                                "  Date Format  =  yyyy-mm-dd  \n"
                                "quoted=\"  spaced  \"\n"
                                "single='x'\n"
                                "mismatch=\"abc'\n"
                                "Recent file 01=/home/a b/c.txt\n"
                                "a/b=slash\n"
                                "empty=\n"
                                "Left margin=2\n"
                                "Max1=0x100\n"
                                "Max2=$100\n"
                                "Max3=0X1f\n"
                                "Max4=letters\n"
                                "Neg=-12\n"
                                "Big=99999999999\n"
                                "Hex8=$FFFFFFFF\n"
                                "Warn=True\n"
                                "Warn0=0\n"
                                "Warn7=7\n"
                                ";commented=1\n"
                                "\n"
                                "[TWEAKS]\n"
                                "Left margin=4\n"
                                "[settings]\n"
                                "Duplicate=ignored, the first section counts\n";

// An expected value of <default> means the key must be absent, because the default passed to
// ReadString is that text.
struct StringCase
{
    const char *section;
    const char *key;
    const char *expected;
};

// One pair of double quotes, or of single quotes, is stripped and the blanks inside are kept, but
// a mismatched pair stays. An empty value reads as an empty string, not the default. A line
// starting with ; is a comment under either name, and Duplicate lives in a second section of the
// same name, which is never consulted.
const StringCase kStringCases[] = {
    {"Settings", "Date Format", "yyyy-mm-dd"},
    {"SETTINGS", "date format", "yyyy-mm-dd"},
    {"settings", "DATE FORMAT", "yyyy-mm-dd"},
    {" Settings ", " Date Format ", "yyyy-mm-dd"},
    {"Settings", "quoted", "  spaced  "},
    {"Settings", "single", "x"},
    {"Settings", "mismatch", "\"abc'"},
    {"Settings", "recent FILE 01", "/home/a b/c.txt"},
    {"Settings", "A/B", "slash"},
    {"Settings", "empty", ""},
    {"Settings", "missing", "<default>"},
    {"Nowhere", "Date Format", "<default>"},
    {"Settings", ";commented", "<default>"},
    {"Settings", "commented", "<default>"},
    {"Settings", "Duplicate", "<default>"},
    {"Settings", "Left margin", "2"},
    {"TWEAKS", "left MARGIN", "4"},
};

struct IntegerCase
{
    const char *key;
    int defaultValue;
    int expected;
};

// Hex prefixes work as in ParseInteger. Text, an empty value and a number beyond 32 bits such as
// Big give the default, and $FFFFFFFF wraps to -1.
const IntegerCase kIntegerCases[] = {
    {"Max1", 262144, 256},
    {"Max2", 262144, 256},
    {"Max3", 0, 31},
    {"Max4", 262144, 262144},
    {"empty", 9, 9},
    {"Neg", 0, -12},
    {"Big", 5, 5},
    {"Hex8", 0, -1},
    {"missing", 72, 72},
    {"Date Format", 3, 3},
};

struct BoolCase
{
    const char *key;
    bool defaultValue;
    bool expected;
};

// A number reads as false when it is 0 and true otherwise. Text such as True gives whatever
// default was passed.
const BoolCase kBoolCases[] = {
    {"Warn", true, true},
    {"Warn", false, false},
    {"Warn0", true, false},
    {"Warn7", false, true},
    {"missing", true, true},
    {"empty", false, false},
};

TEST_F(IniFileTest, ReadsByTheProfileRulesWithEitherLineBreak)
{
    for (const QByteArray &lineBreak : {QByteArray("\n"), QByteArray("\r\n")}) {
        SCOPED_TRACE(lineBreak.size() == 1 ? "LF" : "CR LF");
        write(withBreaks(kReadFixture, lineBreak));
        // Constructed after each write, so the object reads the bytes of this round.
        const IniFile ini(path());
        for (const StringCase &c : kStringCases) {
            SCOPED_TRACE(std::string(c.section) + " / " + c.key);
            EXPECT_EQ(ini.ReadString(QLatin1String(c.section), QLatin1String(c.key),
                          QStringLiteral("<default>")),
                QString::fromUtf8(c.expected));
        }
        for (const IntegerCase &c : kIntegerCases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(
                ini.ReadInteger(QStringLiteral("Settings"), QLatin1String(c.key), c.defaultValue),
                c.expected);
        }
        for (const BoolCase &c : kBoolCases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(
                ini.ReadBool(QStringLiteral("Settings"), QLatin1String(c.key), c.defaultValue),
                c.expected);
        }
    }
}

// The write stores all 3000 characters, but a read returns only the first 2047.
TEST_F(IniFileTest, LongValuesAreCutAt2047Characters)
{
    IniFile ini(path());
    const QString value(3000, QLatin1Char('w'));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Long"), value);
    EXPECT_EQ(read(), "[S]\nLong=" + value.toUtf8() + "\n"); // stored whole
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long"), {}), value.left(2047));
}

// A path with no file gives defaults, an empty key list and false from both existence checks, and
// no read creates the file.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndReadingCreatesNothing)
{
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 7), 7);
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("S")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("k")));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("S")).isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

struct WriteCase
{
    const char *name;
    QByteArray before;
    const char *section;
    const char *key;
    const char *value;
    QByteArray after;
};

// The k line has blanks around its = and a trailing ; part that belongs to the value. A write
// keeps the blanks before the value and replaces everything after them.
const QByteArray kWriteFixture = "; kept as it is\n"
                                 "[A]\n"
                                 "  k  =  old  ; not a comment\n"
                                 "other=1\n"
                                 "\n"
                                 "; about B\n"
                                 "[Foreign]\n"
                                 "x = \"q\"\n";

// A new key goes after the last key line of the first matching section, before blank and comment
// lines. A new section is appended at the end, with a break added first when the last line lacks
// one. Writing a key in another letter case keeps the file's spelling. Writing the value already
// stored leaves the bytes unchanged.
const WriteCase kWriteCases[] = {
    {"replaces only the value", kWriteFixture, "A", "K", "new",
        "; kept as it is\n[A]\n  k  =  new\nother=1\n\n; about B\n[Foreign]\nx = \"q\"\n"},
    {"adds after the last key of the section", kWriteFixture, "a", "added", "v",
        "; kept as it is\n[A]\n  k  =  old  ; not a comment\nother=1\nadded=v\n\n; about B\n"
        "[Foreign]\nx = \"q\"\n"},
    {"appends a new section", kWriteFixture, "New", "z", "1", kWriteFixture + "[New]\nz=1\n"},
    {"same value changes nothing", kWriteFixture, "Foreign", "x", "\"q\"", kWriteFixture},
    {"empty value", kWriteFixture, "Foreign", "x", "",
        "; kept as it is\n[A]\n  k  =  old  ; not a comment\nother=1\n\n; about B\n[Foreign]\nx = "
        "\n"},
    {"last line without a break", "[A]\nk=1", "A", "m", "2", "[A]\nk=1\nm=2\n"},
    {"new section after a last line without a break", "[A]\nk=1", "B", "m", "2",
        "[A]\nk=1\n[B]\nm=2\n"},
    {"section without keys", "[A]\n; note\n[B]\n", "A", "k", "v", "[A]\nk=v\n; note\n[B]\n"},
    {"empty file", "", "S", "k", "v", "[S]\nk=v\n"},
    {"key in other letter case keeps its spelling", "[Settings]\nRTF Association=1\n", "SETTINGS",
        "RTF association", "0", "[Settings]\nRTF Association=0\n"},
    {"key with spaces and slash", "[S]\n", "S", "My file 01", "/a b/c.rtf",
        "[S]\nMy file 01=/a b/c.rtf\n"},
    {"first of two equal sections", "[S]\na=1\n[s]\nb=2\n", "S", "b", "3",
        "[S]\na=1\nb=3\n[s]\nb=2\n"},
};

TEST_F(IniFileTest, WritesChangeOnlyTheirLineWithEitherLineBreak)
{
    for (const QByteArray &lineBreak : {QByteArray("\n"), QByteArray("\r\n")}) {
        for (const WriteCase &c : kWriteCases) {
            SCOPED_TRACE(std::string(c.name) + (lineBreak.size() == 1 ? " (LF)" : " (CR LF)"));
            write(withBreaks(c.before, lineBreak));
            IniFile ini(path());
            ini.WriteString(
                QLatin1String(c.section), QLatin1String(c.key), QString::fromUtf8(c.value));
            // An empty file has no break to copy, so it gets LF even in the CR LF round; every
            // other file keeps its own break.
            const QByteArray expected = c.before.isEmpty() && lineBreak.size() == 2
                ? c.after // a file without breaks gets LF
                : withBreaks(c.after, lineBreak);
            EXPECT_EQ(read(), expected);
            // The quotes are removed because the stored value \"q\" reads back unquoted; the other
            // values have no quotes, so nothing changes.
            EXPECT_EQ(ini.ReadString(QLatin1String(c.section), QLatin1String(c.key), {}),
                QString::fromUtf8(c.value).remove(QLatin1Char('"')));
        }
    }
}

// The file and its section are created by the first write. Integers are written in decimal, bools
// as 1 or 0, and keys appear in the order they were written.
TEST_F(IniFileTest, WritingCreatesTheFileWithItsSection)
{
    IniFile ini(path());
    ini.WriteInteger(QStringLiteral("TWEAKS"), QStringLiteral("Max file size"), 262144);
    ini.WriteBool(QStringLiteral("TWEAKS"), QStringLiteral("Warnings"), true);
    ini.WriteBool(QStringLiteral("TWEAKS"), QStringLiteral("Esc"), false);
    ini.WriteInteger(QStringLiteral("TWEAKS"), QStringLiteral("Negative"), -5);
    EXPECT_EQ(read(), "[TWEAKS]\nMax file size=262144\nWarnings=1\nEsc=0\nNegative=-5\n");
}

// Each of these is refused: a CR, LF or NUL anywhere, a ] in a section, an = in a key, a key
// starting with [ or ;, a key of only blanks, and an empty section.
TEST_F(IniFileTest, RefusedWritesLeaveTheFileAlone)
{
    const QByteArray before = "[S]\nk=1\n";
    write(before);
    IniFile ini(path());
    const struct
    {
        QString section, key, value;
    } refused[] = {
        {QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\rb")},
        {QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\nInjected=1")},
        {QStringLiteral("S"), QStringLiteral("k"), QString::fromUtf16(u"a\0b", 3)},
        {QStringLiteral("S\n[T]"), QStringLiteral("k"), QStringLiteral("v")},
        {QStringLiteral("S"), QStringLiteral("k\r"), QStringLiteral("v")},
        {QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("v")},
        {QStringLiteral("S"), QStringLiteral("[T]"), QStringLiteral("v")},
        {QStringLiteral("S"), QStringLiteral("; c"), QStringLiteral("v")},
        {QStringLiteral("S"), QStringLiteral("  "), QStringLiteral("v")},
        {QStringLiteral("S]"), QStringLiteral("k"), QStringLiteral("v")},
        {QString(), QStringLiteral("k"), QStringLiteral("v")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.section.toStdString() + " / " + c.key.toStdString());
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), IniError);
        // Checked after every refusal, so a later case cannot hide a partial write left by an
        // earlier one.
        EXPECT_EQ(read(), before);
    }
}

TEST_F(IniFileTest, AWriteThatCannotBeStoredRaisesAndCreatesNothing)
{
    // The parent folder does not exist, and the write must neither store the file nor create the
    // folder.
    IniFile ini(path(QStringLiteral("no such folder/Settings.ini")));
    EXPECT_THROW(
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")), IniError);
    EXPECT_FALSE(QDir(path(QStringLiteral("no such folder"))).exists());
}

TEST_F(IniFileTest, KeepsTheEncodingOfTheFile)
{
    // Windows-1252: the other lines keep their bytes; a character the code
    // page lacks turns the file into UTF-8 with the same characters.
    write("[A]\nname=Jos\xE9\nk=1\n");
    IniFile ini(path());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("A"), QStringLiteral("name"), {}), QString::fromUtf8("José"));
    // Both characters exist in the code page, so the value is stored as single bytes and the file
    // stays Windows-1252.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString::fromUtf8("€¬"));
    EXPECT_EQ(read(), "[A]\nname=Jos\xE9\nk=\x80\xAC\n");
    // This character is missing from the code page, so the whole file is re-encoded as UTF-8 and
    // the é of name changes its bytes too.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString::fromUtf8("☃"));
    EXPECT_EQ(read(), QByteArray("[A]\nname=José\nk=☃\n"));

    // UTF-8 with a BOM keeps the BOM.
    write("\xEF\xBB\xBF[A]\nk=1\n");
    // This write works on the file as it is now on disk, not on the earlier reading, so the BOM
    // written from outside is kept.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString::fromUtf8("¬"));
    EXPECT_EQ(read(), QByteArray("\xEF\xBB\xBF[A]\nk=¬\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), {}), QString::fromUtf8("¬"));
}

TEST_F(IniFileTest, AUtf16FileIsWrittenBackInUtf16)
{
    const struct
    {
        const char *what;
        QStringEncoder::Encoding encoding;
    } cases[]
        = {{"little-endian", QStringEncoder::Utf16LE}, {"big-endian", QStringEncoder::Utf16BE}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // WriteBom makes each encoded fixture start with the byte-order mark, which tells the
        // reader the order.
        QStringEncoder encoder(c.encoding, QStringEncoder::Flag::WriteBom);
        const auto utf16 = [&encoder](const char *text) {
            // Resetting the state makes each call emit the BOM again; without it only the first
            // encoding would have one.
            encoder.resetState();
            return QByteArray(encoder.encode(QString::fromUtf8(text)));
        };
        write(utf16("[A]\r\nname=José\r\nk=1\r\n"));
        IniFile ini(path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("NAME"), {}),
            QString::fromUtf8("José"));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString::fromUtf8("☃"));
        // The changed key keeps UTF-16 in the same order, with its BOM and CR LF breaks.
        EXPECT_EQ(read(), utf16("[A]\r\nname=José\r\nk=☃\r\n"));
        ini.WriteString(QStringLiteral("B"), QStringLiteral("new"), QStringLiteral("2"));
        EXPECT_EQ(read(), utf16("[A]\r\nname=José\r\nk=☃\r\n[B]\r\nnew=2\r\n"));
        // A fresh object reads the appended section back from the UTF-16 file.
        EXPECT_EQ(IniFile(path()).ReadString(QStringLiteral("B"), QStringLiteral("new"), {}),
            QStringLiteral("2"));
    }
}

// A FIFO would block the start for ever and a device never end the
// reading: the file is read only when it is an ordinary one.
TEST_F(IniFileTest, OnlyAnOrdinaryFileIsRead)
{
    write("[A]\nk=real\n");
    // A symbolic link to an ordinary file is followed and read.
    ASSERT_TRUE(QFile::link(path(), path(QStringLiteral("link.ini"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.ini"))).constData(), 0600), 0);
    // The link points at a device, so the kind of the target is checked, not that of the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.ini"))));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_EQ(IniFile(path(QStringLiteral("link.ini")))
                  .ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("none")),
        QStringLiteral("real"));
    for (const QString &name :
        {QStringLiteral("fifo.ini"), QStringLiteral("zero.ini"), QStringLiteral("folder.ini")}) {
        SCOPED_TRACE(name.toStdString());
        IniFile ini(path(name));
        EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("none")),
            QStringLiteral("none"));
        EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
        // Such a path is refused for writing instead of being replaced by a new file.
        EXPECT_THROW(ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")),
            IniError);
    }
    // The link still exists after the refused write, so it was not replaced.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("zero.ini"))).isSymLink());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("fifo.ini"))).constData(), &st), 0);
    // The FIFO is still a FIFO after the attempt.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniFileTest, SectionsAndKeysCanBeListedAndRemoved)
{
    // k and K name the same key, so K=dup is a duplicate.
    write("[A]\nk=1\nK=dup\nm=2\n; c\n[B]\nx=1\n");
    IniFile ini(path());
    // Each key is listed once, in its first spelling, and comments are skipped.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")),
        (QStringList {QStringLiteral("k"), QStringLiteral("m")}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("b")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("M")));
    // Only the m line goes, and the comment after it stays.
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("m"));
    EXPECT_EQ(read(), "[A]\nk=1\nK=dup\n; c\n[B]\nx=1\n");
    // Erasing removes the header, its keys and the comment up to the next section.
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_EQ(read(), "[B]\nx=1\n");
    // Deleting from a section that does not exist leaves the bytes as they are.
    ini.DeleteKey(QStringLiteral("Z"), QStringLiteral("x"));
    EXPECT_EQ(read(), "[B]\nx=1\n");

    IniFile absent(path(QStringLiteral("absent.ini")));
    absent.EraseSection(QStringLiteral("B"));
    absent.DeleteKey(QStringLiteral("B"), QStringLiteral("x"));
    // Deleting or erasing on a missing file creates nothing.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("absent.ini"))));
}

// Two copies writing at once, 50 writes each (bench/settings ini_bench
// runs the same with 1,000 each).
TEST_F(IniFileTest, TwoProcessesWritingDifferentKeysKeepBothLastValues)
{
    write("; shared by two copies\n[Other]\nkept=yes\n");
    const int count = 50;
    QProcess first, second;
    // Both helpers get the file and the section; each also gets its own key name and the number of
    // writes, and the checks below expect each key to end at that number.
    const QStringList common = {path(), QStringLiteral("SETTINGS")};
    first.start(QStringLiteral(INI_WRITER_PROGRAM),
        common + QStringList {QStringLiteral("First"), QString::number(count)});
    second.start(QStringLiteral(INI_WRITER_PROGRAM),
        common + QStringList {QStringLiteral("Second"), QString::number(count)});
    // Each helper may take up to 240 seconds.
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    const QByteArray bytes = read();
    // The section is created once, right after the existing text, and holds one line per key. That
    // makes three old lines, one header and two keys: six lines in all, so no write was lost or
    // duplicated.
    EXPECT_TRUE(bytes.startsWith("; shared by two copies\n[Other]\nkept=yes\n[SETTINGS]\n"))
        << bytes.constData();
    EXPECT_EQ(bytes.count("[SETTINGS]"), 1);
    EXPECT_EQ(bytes.count("First="), 1);
    EXPECT_EQ(bytes.count("Second="), 1);
    EXPECT_EQ(bytes.count('\n'), 6);
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("First"), 0), count);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("Second"), 0), count);
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Other"), QStringLiteral("kept"), {}), QStringLiteral("yes"));
    // The lock file beside the ini is gone once both writers are done.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
}

// The batch replaces Recent file 01 in place, adds Recent file 02 after Other, and appends the
// missing TWEAKS section, all with the file's CR LF breaks.
TEST_F(IniFileTest, ABatchIsWrittenAsOneChange)
{
    write("; kept\r\n[SETTINGS]\r\nRecent file 01=old\r\nOther=x\r\n");
    IniFile ini(path());
    IniBatch batch;
    // Settings and SETTINGS name the same section, so both entries land in the file's [SETTINGS].
    batch.WriteString(
        QStringLiteral("Settings"), QStringLiteral("recent file 01"), QStringLiteral("a"));
    batch.WriteString(
        QStringLiteral("SETTINGS"), QStringLiteral("Recent file 02"), QStringLiteral("b"));
    batch.WriteInteger(QStringLiteral("TWEAKS"), QStringLiteral("Lines per page"), 72);
    batch.WriteBool(QStringLiteral("TWEAKS"), QStringLiteral("Esc"), false);
    ini.Write(batch);
    EXPECT_EQ(read(),
        QByteArray("; kept\r\n[SETTINGS]\r\nRecent file 01=a\r\nOther=x\r\nRecent file 02=b\r\n"
                   "[TWEAKS]\r\nLines per page=72\r\nEsc=0\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Recent file 02"), {}),
        QStringLiteral("b"));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));

    // One refused key stores nothing of the batch.
    const QByteArray before = read();
    IniBatch refused;
    refused.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Other"), QStringLiteral("y"));
    refused.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Bad"), QStringLiteral("a\nb"));
    // The bad value in the second entry makes the whole batch throw, so the valid first entry is
    // not stored either.
    EXPECT_THROW(ini.Write(refused), IniError);
    EXPECT_EQ(read(), before);

    // A batch that cannot be stored creates nothing.
    IniFile nowhere(path(QStringLiteral("no such folder/Settings.ini")));
    // The same batch aimed at a missing folder throws and creates nothing.
    EXPECT_THROW(nowhere.Write(batch), IniError);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no such folder"))));
}

// An object reads the file once and keeps that reading. While an IniReadScope on the path lives,
// objects created for the path share one reading, and a write through any of them replaces that
// shared reading with the file it wrote.
TEST_F(IniFileTest, OneObjectReadsTheFileOnceAndAScopeSharesIt)
{
    write("[S]\nk=1\n");
    const IniFile first(path());
    EXPECT_EQ(first.ReadString(QStringLiteral("S"), QStringLiteral("k"), {}), QStringLiteral("1"));
    write("[S]\nk=2\n"); // another copy's change
    // The same object still answers 1 after the file changed on disk.
    EXPECT_EQ(first.ReadString(QStringLiteral("S"), QStringLiteral("k"), {}), QStringLiteral("1"));
    EXPECT_EQ(IniFile(path()).ReadString(QStringLiteral("S"), QStringLiteral("k"), {}),
        QStringLiteral("2"));

    {
        const IniReadScope scope(path());
        EXPECT_EQ(IniFile(path()).ReadString(QStringLiteral("S"), QStringLiteral("k"), {}),
            QStringLiteral("2"));
        write("[S]\nk=3\n");
        // The shared reading made inside the scope still gives 2 after the file changed to 3.
        EXPECT_EQ(IniFile(path()).ReadString(QStringLiteral("S"), QStringLiteral("k"), {}),
            QStringLiteral("2"));
        // A write made within the scope is seen by every later read of it.
        IniFile(path()).WriteString(QStringLiteral("S"), QStringLiteral("n"), QStringLiteral("4"));
        // The write started from the file on disk, where k was 3, so the scope now shows k=3 as
        // well as the new n.
        const IniFile later(path());
        EXPECT_EQ(
            later.ReadString(QStringLiteral("S"), QStringLiteral("k"), {}), QStringLiteral("3"));
        EXPECT_EQ(
            later.ReadString(QStringLiteral("S"), QStringLiteral("n"), {}), QStringLiteral("4"));
    }
    // After the scope ends, a new object reads the disk again.
    write("[S]\nk=5\n");
    EXPECT_EQ(IniFile(path()).ReadString(QStringLiteral("S"), QStringLiteral("k"), {}),
        QStringLiteral("5"));
}

// A line of megabytes, quoted or not, between ordinary keys: its value reads
// as the first 2047 characters, the keys around it read, and a write keeps
// it byte for byte. Each line spans many of the reader's chunks; the 50 MB
// line is measured by bench/settings ini_bench.
TEST_F(IniFileTest, AHugeLineReadsAsItsStartAndIsKeptByWrites)
{
    struct Case
    {
        const char *name;
        int kilobytes;
        QByteArray head; // what the long value starts with
        QByteArray tail; // what ends the line
        QString expected;
    };
    // plain is trimmed and cut to 3 + 2044 characters. quoted loses its opening quote, giving ab
    // plus 2045. unclosed keeps its quote, so 1 + 2 + 2044. umlauts counts two characters of two
    // bytes each as two, so 2 + 2045.
    const Case cases[] = {
        {"plain", 2560, "abc", "  ", QStringLiteral("abc") + QString(2044, QLatin1Char('x'))},
        {"quoted", 1024, "\"ab", "\"", QStringLiteral("ab") + QString(2045, QLatin1Char('x'))},
        {"unclosed", 1024, "\"ab", "", QStringLiteral("\"ab") + QString(2044, QLatin1Char('x'))},
        {"umlauts", 1024, "\xC3\xA4\xC3\xB6", "",
            QString::fromUtf8("\xC3\xA4\xC3\xB6") + QString(2045, QLatin1Char('x'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = "[SETTINGS]\r\nDate format=dd.mm.yyyy\r\nHuge=  ";
        const QByteArray after = "\r\n[TWEAKS]\r\nLines per page=60\r\n";
        // 2560 KiB of x, which spans many of the reader's pieces.
        const QByteArray line = c.head + QByteArray(c.kilobytes * 1024, 'x') + c.tail;
        write(before + line + after);
        IniFile ini(path());
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Huge"), {}), c.expected);
        EXPECT_EQ(ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Date format"), {}),
            QStringLiteral("dd.mm.yyyy"));
        EXPECT_EQ(
            ini.ReadInteger(QStringLiteral("TWEAKS"), QStringLiteral("Lines per page"), 0), 60);
        ini.WriteString(QStringLiteral("TWEAKS"), QStringLiteral("Esc"), QStringLiteral("1"));
        // The new key goes after Lines per page, and the huge line is copied unchanged.
        EXPECT_EQ(read(), before + line + after + "Esc=1\r\n");
    }
}

// Random bytes (NUL, lone CR, invalid UTF-8) around real sections: the real
// keys read, and a write keeps every other byte.
TEST_F(IniFileTest, BinaryGarbageLosesNoKey)
{
    // 4 MiB from a fixed-seed generator, so every run sees the same bytes; each byte is the top
    // byte of the generator's state.
    QByteArray garbage(4 * 1024 * 1024, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char &c : garbage) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    // The garbage lies within SETTINGS after Font size, and the LF before [TWEAKS] puts that
    // header on a line of its own.
    const QByteArray content = "[SETTINGS]\nFont size=11\n" + garbage + "\n[TWEAKS]\nEsc=1\n";
    write(content);
    IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("Font size"), 9), 11);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("TWEAKS"), QStringLiteral("Esc"), false));
    ini.WriteInteger(QStringLiteral("TWEAKS"), QStringLiteral("Lines per page"), 60);
    // The write appends after Esc and keeps all 4 MiB as they were.
    EXPECT_EQ(read(), content + "Lines per page=60\n");
    EXPECT_EQ(
        IniFile(path()).ReadInteger(QStringLiteral("TWEAKS"), QStringLiteral("Lines per page"), 0),
        60);
}

// Lines that end exactly where the file is read piece by piece: a CR LF
// split across two pieces is one line break.
TEST_F(IniFileTest, ALineBreakAcrossPiecesOfTheFileIsOneBreak)
{
    // These lengths put the first line's break just before, across and after the end of the first
    // 64 KiB piece. With 65535, for instance, the CR is byte 65536 and the LF starts the next
    // piece.
    for (const int length : {65534, 65535, 65536, 65537}) {
        SCOPED_TRACE(length);
        const QByteArray first = "a=" + QByteArray(length - 2, 'v');
        write(first + "\r\n[S]\r\nk=1\r\n");
        IniFile ini(path());
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), {}), QStringLiteral("1"));
        EXPECT_EQ(ini.ReadSection(QStringLiteral("S")), QStringList {QStringLiteral("k")});
        ini.WriteString(QStringLiteral("S"), QStringLiteral("n"), QStringLiteral("2"));
        // The exact bytes show that the split CR LF was taken as one break and the new key follows
        // k directly.
        EXPECT_EQ(read(), first + "\r\n[S]\r\nk=1\r\nn=2\r\n");
    }
}

// Names in other letter cases, in both encodings of the file, around
// Unicode blanks, and one key name in several sections.
TEST_F(IniFileTest, NamesMatchInAnyLetterCaseInEitherEncoding)
{
    struct Case
    {
        const char *section;
        const char *key;
        const char *expected;
        bool utf8Only; // characters Windows-1252 lacks
    };
    // GRÖßE and Größe must match as the same section, so the comparison folds case beyond ASCII.
    const Case cases[] = {
        {"Größe", "Maß", "1", false},
        {"GRÖßE", "MAß", "1", false},
        {"ärger", "ÖL", "2", false},
        {"A", "K", "in A", false},
        {"b", "k", "in B", false},
        {"C", "k", "<default>", false},
        {"C", "name", "spaced", false},
        {"C", "", "<default>", false}, // a line without a name is no key
        {"C", "KEY", "kelvin", true}, // KELVIN SIGN folds to "k"
        {"Größe", "k", "<default>", false},
    };
    // The first section of a name counts, also for a key the second one holds.
    const QByteArray common = "[A]\nk=in A\n[B]\nk=in B\n[a]\nk=second A\nm=second A\n";
    // The file carries the same names in UTF-8 or in Windows-1252, and namesOfC lists what
    // ReadSection must return for C in each.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList namesOfC;
    } files[] = {
        {"UTF-8",
            common
                + "[Größe]\nMaß=1\n[ÄRGER]\nöl=2\n[C]\n\xC2\xA0 Name\xE2\x80\x83=spaced\n"
                  "\xE2\x80\x83=nameless\n\xE2\x84\xAA"
                  "ey=kelvin\n",
            {QStringLiteral("Name"),
                QString::fromUtf8("\xE2\x84\xAA"
                                  "ey")}},
        {"Windows-1252",
            common
                + "[Gr\xF6\xDF"
                  "e]\nMa\xDF=1\n[\xC4RGER]\n\xF6l=2\n[C]\n\xA0 Name\xA0=spaced\n"
                  "\xA0=nameless\n",
            {QStringLiteral("Name")}},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        write(file.bytes);
        const IniFile ini(path());
        for (const Case &c : cases) {
            // The Windows-1252 file, whose C section lists one name, has no KELVIN SIGN key, so
            // that case is skipped there.
            if (c.utf8Only && file.namesOfC.size() == 1)
                continue;
            SCOPED_TRACE(std::string(c.section) + " / " + c.key);
            EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                          QStringLiteral("<default>")),
                QString::fromUtf8(c.expected));
        }
        // m lives only in the second section named a, which is never consulted, so it does not
        // exist.
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("a"), QStringLiteral("m")));
        // Names are listed as spelled in the file, with the surrounding Unicode blanks trimmed;
        // the nameless line is left out.
        EXPECT_EQ(ini.ReadSection(QStringLiteral("c")), file.namesOfC);
    }
}

// Section headers and key lines that the pieces of the reading cut at
// every byte, with each kind of line break: every line reads, and a
// write lands after the section's last key.
TEST_F(IniFileTest, LinesCutByThePiecesOfTheReadingReadWhole)
{
    // A lone CR also counts as a line break.
    for (const QByteArray &lineBreak : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        const QByteArray first = "[First]" + lineBreak;
        const QByteArray header = "[Second]" + lineBreak;
        const QByteArray key = "key=value" + lineBreak;
        for (int cut = 0; cut <= key.size(); ++cut) {
            SCOPED_TRACE(
                std::to_string(lineBreak.size()) + " byte break, cut at " + std::to_string(cut));
            // The file is read in pieces of 64 KiB, a section's lines in
            // pieces of 64 KiB from the start of its first line.
            const qsizetype headerAt = 65536 - std::min<qsizetype>(cut, header.size());
            // pad's length subtracts [First], pad= and the break, so the header lands at headerAt.
            const QByteArray pad = "pad="
                + QByteArray(headerAt - first.size() - 4 - lineBreak.size(), 'p') + lineBreak;
            // The fill line is 65536 - cut bytes, so key=value starts cut bytes before the end of
            // the section's first piece.
            const QByteArray fill
                = "fill=" + QByteArray(65536 - cut - 5 - lineBreak.size(), 'f') + lineBreak;
            const QByteArray content = first + pad + header + fill + key;
            // Guards the arithmetic: if the header is not at headerAt, every cut below is tested
            // at the wrong place.
            ASSERT_EQ(content.indexOf(header), headerAt);
            write(content);
            IniFile ini(path());
            EXPECT_EQ(ini.ReadString(QStringLiteral("second"), QStringLiteral("KEY"), {}),
                QStringLiteral("value"));
            // pad's value is far longer than 2047 characters, so it reads as the cap.
            EXPECT_EQ(ini.ReadString(QStringLiteral("First"), QStringLiteral("pad"), {}),
                QString(2047, QLatin1Char('p')));
            EXPECT_EQ(ini.ReadSection(QStringLiteral("Second")),
                (QStringList {QStringLiteral("fill"), QStringLiteral("key")}));
            EXPECT_EQ(
                ini.ReadSection(QStringLiteral("First")), QStringList {QStringLiteral("pad")});
            ini.WriteString(QStringLiteral("Second"), QStringLiteral("new"), QStringLiteral("1"));
            EXPECT_EQ(read(), content + "new=1" + lineBreak);
            ini.WriteString(QStringLiteral("First"), QStringLiteral("new"), QStringLiteral("2"));
            // The write into First goes after pad and before [Second], so new=1 stays last.
            EXPECT_EQ(read(),
                first + pad + "new=2" + lineBreak + header + fill + key + "new=1" + lineBreak);
        }
    }
}

// Another copy replaces the file while an operation goes on: the sections
// the operation has not read yet still come from the file it started with.
TEST_F(IniFileTest, AnOperationKeepsToTheFileItStartedWith)
{
    write("[A]\na=1\n[B]\nb=old\n[C]\nc=old\n");
    const IniFile ini(path());
    // ini has read section A but not yet B or C.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("a"), {}), QStringLiteral("1"));
    IniFile other(path());
    IniBatch batch;
    // The 5000-character value makes A longer, so everything after it moves in the new file.
    batch.WriteString(QStringLiteral("A"), QStringLiteral("a"), QString(5000, QLatin1Char('x')));
    batch.WriteString(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("new"));
    other.Write(batch);
    // ini still answers from the file it started with, while other sees its own batch.
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("b"), {}), QStringLiteral("old"));
    EXPECT_EQ(
        other.ReadString(QStringLiteral("B"), QStringLiteral("b"), {}), QStringLiteral("new"));
    EXPECT_EQ(
        other.ReadString(QStringLiteral("C"), QStringLiteral("c"), {}), QStringLiteral("old"));
    // A fresh object reads the new file, where the long value comes back as its first 2047
    // characters.
    EXPECT_EQ(IniFile(path()).ReadString(QStringLiteral("A"), QStringLiteral("a"), {}),
        QString(2047, QLatin1Char('x')));
}

// A second process holds the lock: a write outside a scope gives up after
// its wait of a few seconds, and within a scope all writes together wait
// one budget of about a second. Reads never wait. What each gave up is
// counted; no clock is read here, so a slow machine cannot fail it.
TEST_F(IniFileTest, AHeldLockFailsWritesWithinTheirTimeAndReadsGoOn)
{
    write("[S]\nk=1\n");
    QProcess holder;
    // With --hold the helper takes the lock and prints held, and the test waits for that line
    // before any write.
    holder.start(QStringLiteral(INI_WRITER_PROGRAM), {QStringLiteral("--hold"), path()});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("held"));

    // A running total of abandoned lock waits, read before and after so that only this part is
    // counted.
    qint64 givenUp = IniLockWaitGivenUpMs();
    {
        const IniReadScope scope(path());
        // Within the scope, reads still return 1 while the lock is held, and every write throws.
        for (int i = 0; i < 5; ++i) {
            IniFile ini(path());
            EXPECT_EQ(
                ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), {}), QStringLiteral("1"));
            EXPECT_THROW(
                ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")),
                IniError);
        }
    }
    // The first write spends the scope's budget, the others have none left.
    EXPECT_EQ(IniLockWaitGivenUpMs() - givenUp, 1000);
    givenUp = IniLockWaitGivenUpMs();
    EXPECT_THROW(
        IniFile(path()).WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")),
        IniError);
    // Outside a scope, one write gives up after 3000 ms.
    EXPECT_EQ(IniLockWaitGivenUpMs() - givenUp, 3000);
    // None of the refused writes reached the file.
    EXPECT_EQ(read(), QByteArray("[S]\nk=1\n"));

    // The holder ends without releasing the lock: the lock is stale and
    // the next write takes it over instead of waiting for it.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(30000));
    // Killing the holder leaves its lock file on disk.
    ASSERT_TRUE(QFile::exists(path() + QStringLiteral(".lock")));
    givenUp = IniLockWaitGivenUpMs();
    IniFile(path()).WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("3"));
    // No wait was abandoned, so the stale lock was taken over at once.
    EXPECT_EQ(IniLockWaitGivenUpMs() - givenUp, 0);
    EXPECT_EQ(read(), QByteArray("[S]\nk=3\n"));
    // The lock file is removed after the write.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
}

} // namespace

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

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

struct StringCase
{
    const char *section;
    const char *key;
    const char *expected;
};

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

TEST_F(IniFileTest, LongValuesAreCutAt2047Characters)
{
    IniFile ini(path());
    const QString value(3000, QLatin1Char('w'));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Long"), value);
    EXPECT_EQ(read(), "[S]\nLong=" + value.toUtf8() + "\n"); // stored whole
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long"), {}), value.left(2047));
}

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

const QByteArray kWriteFixture = "; kept as it is\n"
                                 "[A]\n"
                                 "  k  =  old  ; not a comment\n"
                                 "other=1\n"
                                 "\n"
                                 "; about B\n"
                                 "[Foreign]\n"
                                 "x = \"q\"\n";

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
            const QByteArray expected = c.before.isEmpty() && lineBreak.size() == 2
                ? c.after // a file without breaks gets LF
                : withBreaks(c.after, lineBreak);
            EXPECT_EQ(read(), expected);
            EXPECT_EQ(ini.ReadString(QLatin1String(c.section), QLatin1String(c.key), {}),
                QString::fromUtf8(c.value).remove(QLatin1Char('"')));
        }
    }
}

TEST_F(IniFileTest, WritingCreatesTheFileWithItsSection)
{
    IniFile ini(path());
    ini.WriteInteger(QStringLiteral("TWEAKS"), QStringLiteral("Max file size"), 262144);
    ini.WriteBool(QStringLiteral("TWEAKS"), QStringLiteral("Warnings"), true);
    ini.WriteBool(QStringLiteral("TWEAKS"), QStringLiteral("Esc"), false);
    ini.WriteInteger(QStringLiteral("TWEAKS"), QStringLiteral("Negative"), -5);
    EXPECT_EQ(read(), "[TWEAKS]\nMax file size=262144\nWarnings=1\nEsc=0\nNegative=-5\n");
}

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
        EXPECT_EQ(read(), before);
    }
}

TEST_F(IniFileTest, AWriteThatCannotBeStoredRaisesAndCreatesNothing)
{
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
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString::fromUtf8("€¬"));
    EXPECT_EQ(read(), "[A]\nname=Jos\xE9\nk=\x80\xAC\n");
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString::fromUtf8("☃"));
    EXPECT_EQ(read(), QByteArray("[A]\nname=José\nk=☃\n"));

    // UTF-8 with a BOM keeps the BOM.
    write("\xEF\xBB\xBF[A]\nk=1\n");
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString::fromUtf8("¬"));
    EXPECT_EQ(read(), QByteArray("\xEF\xBB\xBF[A]\nk=¬\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), {}), QString::fromUtf8("¬"));
}

TEST_F(IniFileTest, SectionsAndKeysCanBeListedAndRemoved)
{
    write("[A]\nk=1\nK=dup\nm=2\n; c\n[B]\nx=1\n");
    IniFile ini(path());
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")),
        (QStringList {QStringLiteral("k"), QStringLiteral("m")}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("b")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("M")));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("m"));
    EXPECT_EQ(read(), "[A]\nk=1\nK=dup\n; c\n[B]\nx=1\n");
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_EQ(read(), "[B]\nx=1\n");
    ini.DeleteKey(QStringLiteral("Z"), QStringLiteral("x"));
    EXPECT_EQ(read(), "[B]\nx=1\n");

    IniFile absent(path(QStringLiteral("absent.ini")));
    absent.EraseSection(QStringLiteral("B"));
    absent.DeleteKey(QStringLiteral("B"), QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("absent.ini"))));
}

TEST_F(IniFileTest, TwoProcessesWritingDifferentKeysKeepBothLastValues)
{
    write("; shared by two copies\n[Other]\nkept=yes\n");
    const int count = 1000;
    QProcess first, second;
    const QStringList common = {path(), QStringLiteral("SETTINGS")};
    first.start(QStringLiteral(INI_WRITER_PROGRAM),
        common + QStringList {QStringLiteral("First"), QString::number(count)});
    second.start(QStringLiteral(INI_WRITER_PROGRAM),
        common + QStringList {QStringLiteral("Second"), QString::number(count)});
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    const QByteArray bytes = read();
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
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
}

} // namespace

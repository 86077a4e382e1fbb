/*
 * Tests Specimo's font sample helpers: BuildFontList turns family names into a sorted list with
 * Default added, ListItemHeight gives a face's row height, SampleLines supplies sample lines from
 * a file or three built-in lines, and SamplePieces pairs each font's name line and sample with the
 * face and size to draw them in. In print form every sample line gets two leading tabs and the
 * buffer starts with four empty lines.
 */
#include "tests/support/TempProgramFolder.h"
#include "utilities/specimo/SpecimoSample.h"

#include <QFontDatabase>

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// The built-in sample lines, used when no sample file exists.
const QStringList kBuiltIn {QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("1234567890")};

bool sortedWithoutCase(const QStringList &list)
{
    return std::is_sorted(list.begin(), list.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}
} // namespace

TEST(BuildFontList, DropsNeighbouringDuplicatesThenSorts)
{
    struct Case
    {
        QStringList families;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {"Default"}},
        // Only a name equal to the one added just before is left out.
        {{"Zapf", "arial", "Arial", "Courier", "ARIAL"},
            {"arial", "ARIAL", "Courier", "Default", "Zapf"}},
        // The first family is compared with "Default" itself.
        {{"default", "Noto"}, {"Default", "Noto"}},
        {{"Mono", "Mono", "Mono"}, {"Default", "Mono"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildFontList(c.families), c.expected) << qPrintable(c.families.join(','));
}

TEST(BuildFontList, ThisMachinesFonts)
{
    const QStringList families = QFontDatabase::families();
    const QStringList list = BuildFontList(families);
    EXPECT_TRUE(sortedWithoutCase(list));
    EXPECT_TRUE(list.contains(QStringLiteral("Default")));
    // At most one entry more than the families, for Default.
    EXPECT_LE(list.size(), families.size() + 1);
    for (const QString &family : families) {
        if (family.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0) {
            EXPECT_TRUE(list.contains(family, Qt::CaseInsensitive)) << qPrintable(family);
        }
    }
    for (int n = 1; n < list.size(); ++n)
        EXPECT_NE(list.at(n - 1).compare(list.at(n), Qt::CaseInsensitive), 0);
}

TEST(ListItemHeight, FollowsTheFaceAtSixteenPoints)
{
    const QStringList list = BuildFontList(QFontDatabase::families());
    for (const QString &name : list) {
        const int height = ListItemHeight(name);
        // 16 points is over 21 pixels at 96 dots per inch.
        EXPECT_GT(height, 21) << qPrintable(name);
        EXPECT_LT(height, 80) << qPrintable(name);
    }
}

TEST(SampleLines, BuiltInLinesOrTheSampleFile)
{
    TempProgramFolder folder;
    // The path names a file not yet written, so the built-in lines come back.
    const QString path = folder.file(SampleFileName());
    EXPECT_EQ(SampleLines(path, false), kBuiltIn);
    QStringList printed;
    for (const QString &line : kBuiltIn)
        printed << QStringLiteral("\t\t") + line;
    EXPECT_EQ(SampleLines(path, true), printed);

    // Lines end at CR LF, an empty line is kept, and the text is read as UTF-8.
    folder.write(SampleFileName(), "one\r\ntwo\r\n\r\nfour\r\nf\xC3\xBCnf\r\n");
    EXPECT_EQ(SampleLines(path, false),
        (QStringList {"one", "two", "", "four", QString::fromUtf8("f\xC3\xBCnf")}));
    EXPECT_EQ(SampleLines(path, true).at(4), QString::fromUtf8("\t\tf\xC3\xBCnf"));

    // An existing empty file gives no lines, not the built-in ones.
    folder.write(SampleFileName(), "");
    EXPECT_TRUE(SampleLines(path, false).isEmpty());
}

TEST(SampleLines, UnreadableSampleFileIsReported)
{
    TempProgramFolder folder;
    // A folder stands where the file should be, so reading fails and SampleLines throws
    // std::runtime_error.
    folder.write(SampleFileName() + QStringLiteral("/inside"), "x");
    EXPECT_THROW(SampleLines(folder.file(SampleFileName()), false), std::runtime_error);
}

TEST(SamplePieces, NameLineThenSampleLinesPerFont)
{
    const QStringList fonts {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    const QString sample = QStringLiteral("a\r\nb\r\n\r\n");
    // Per font, its name in tahoma at 8, then the sample lines each ended by CR LF plus one more
    // CR LF, in the font itself at 16.
    const QList<SamplePiece> expected {
        {QStringLiteral("Alpha\r\n"), QStringLiteral("tahoma"), 8},
        {sample, QStringLiteral("Alpha"), 16},
        {QStringLiteral("Beta\r\n"), QStringLiteral("tahoma"), 8},
        {sample, QStringLiteral("Beta"), 16},
    };
    EXPECT_EQ(SamplePieces(fonts, {QStringLiteral("a"), QStringLiteral("b")}, false), expected);
    // Without fonts there is nothing to show on screen.
    EXPECT_TRUE(SamplePieces({}, kBuiltIn, false).isEmpty());
}

TEST(SamplePieces, PrintBufferStartsWithFourEmptyLines)
{
    // In print form even an empty font list gives one piece of four empty lines.
    const QList<SamplePiece> empty = SamplePieces({}, SampleLines(QString(), true), true);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].text, QStringLiteral("\r\n\r\n\r\n\r\n"));

    const QList<SamplePiece> pieces
        = SamplePieces({QStringLiteral("Mono")}, SampleLines(QString(), true), true);
    QString buffer;
    for (const SamplePiece &piece : pieces)
        buffer += piece.text;
    EXPECT_EQ(buffer,
        QStringLiteral("\r\n\r\n\r\n\r\n\t\tMono\r\n\t\tabcdefghijklmnopqrstuvwxyz\r\n"
                       "\t\tABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n\t\t1234567890\r\n\r\n"));
}

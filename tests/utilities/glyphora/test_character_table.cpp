/*
 * Tests for Glyphora's character table: how one text line splits into the three cells of a row,
 * how a file is read into at most kTableRows rows, and how missing or unreadable files are
 * reported. Each test writes its files into a temporary program folder. The last test reads the
 * table shipped in the source tree and checks every row against the Windows-1252 character of its
 * code.
 */
#include "tests/support/TempProgramFolder.h"
#include "utilities/glyphora/CharacterTable.h"

#include <QStringDecoder>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {
// One table line with the entity, character and description cells it is expected to split into.
struct SplitCase
{
    const char *line;
    const char *entity;
    const char *character;
    const char *description;
};

QString u(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(SplitTableLine, FollowsTheFirstDoubleFullStop)
{
    // The entity is everything before the first double full stop, so later pairs stay in the
    // description. A line without one, including the empty line, leaves the entity cell empty.
    const SplitCase cases[] = {
        {"&amp;..ABCdefgh", "&amp;", "ABC", "defgh"},
        {"&lt;..<  less-than sign", "&lt;", "< ", "less-than sign"},
        {"no dots here", "", "", "ots here"},
        {"..x", "", "", ""},
        {"a..bcdef", "a", "", "ef"},
        {"&a;..b....c", "&a;", "b", "..c"},
        {"", "", "", ""},
        {"&eacute;..\xC3\xA9     small e with acute", "&eacute;", "\xC3\xA9     ",
            "   small e with acute"},
    };
    for (const SplitCase &c : cases) {
        const TableRow row = SplitTableLine(u(c.line));
        EXPECT_EQ(row[0], u(c.entity)) << c.line;
        EXPECT_EQ(row[1], u(c.character)) << c.line;
        EXPECT_EQ(row[2], u(c.description)) << c.line;
    }
}

TEST(SplitTableLine, DescriptionStopsAtHundredCharacters)
{
    const QString description(150, QLatin1Char('x'));
    // A description of 150 characters is cut to its first 100.
    EXPECT_EQ(SplitTableLine(QStringLiteral("&amp;..&  ") + description)[2],
        QString(100, QLatin1Char('x')));
}

TEST(ReadCharacterTable, ReadsAtMostTheGridsRows)
{
    TempProgramFolder folder;
    QByteArray lines;
    // Twenty lines more than the grid holds, each ending in CR LF. With n counting from 0, the
    // last row kept is n = 223, so kTableRows is 224. The carriage return must not reach the
    // description.
    for (int n = 0; n < kTableRows + 20; ++n)
        lines += "&#" + QByteArray::number(n) + ";..x  row " + QByteArray::number(n) + "\r\n";
    folder.write(TableFileName(), lines);

    QList<TableRow> rows;
    QString reason;
    ASSERT_EQ(ReadCharacterTable(folder.file(TableFileName()), rows, reason), TableStatus::Loaded);
    ASSERT_EQ(rows.size(), kTableRows);
    EXPECT_EQ(rows.first()[0], QStringLiteral("&#0;"));
    EXPECT_EQ(rows.last()[0], QStringLiteral("&#223;"));
    EXPECT_FALSE(rows.last()[2].endsWith(QLatin1Char('\r')));
}

TEST(ReadCharacterTable, ShortAndLegacyFiles)
{
    TempProgramFolder folder;
    // Windows-1252 bytes, not UTF-8: 0xE9 is e acute, 0x80 the euro sign.
    folder.write(TableFileName(), "&eacute;..\xE9     e acute\n&euro;..\x80   euro");
    // Two lines, the last with no line break, give exactly two rows rather than a full grid.
    QList<TableRow> rows;
    QString reason;
    ASSERT_EQ(ReadCharacterTable(folder.file(TableFileName()), rows, reason), TableStatus::Loaded);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].trimmed(), QString(QChar(0xE9)));
    EXPECT_EQ(rows[1][1].trimmed(), QString(QChar(0x20AC)));
    EXPECT_EQ(rows[1][2].trimmed(), QStringLiteral("euro"));
}

TEST(ReadCharacterTable, MissingOrUnreadableFile)
{
    TempProgramFolder folder;
    // The list starts with one row so the Missing result can be seen to clear it.
    QList<TableRow> rows {TableRow {}};
    QString reason;
    EXPECT_EQ(ReadCharacterTable(folder.file(TableFileName()), rows, reason), TableStatus::Missing);
    EXPECT_TRUE(rows.isEmpty());

    // A folder in the table's place exists but cannot be read as a file.
    folder.write(TableFileName() + QStringLiteral("/inside"), "x");
    EXPECT_EQ(
        ReadCharacterTable(folder.file(TableFileName()), rows, reason), TableStatus::Unreadable);
    // The reason carries the error text, and the message built from it must include that text.
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(TableUnreadableMessage(reason).contains(reason));
}

// The table shipped with the program: every line in its row, every entity
// naming the Windows-1252 character of its row, the character alone in the
// middle column.
TEST(ShippedCharacterTable, EveryEntityResolvesToItsCharacter)
{
    const QString path = QStringLiteral(TALVERO_SOURCE_DIR "/data/") + TableFileName();
    QList<TableRow> rows;
    QString reason;
    ASSERT_EQ(ReadCharacterTable(path, rows, reason), TableStatus::Loaded) << qPrintable(path);
    ASSERT_EQ(rows.size(), kTableRows);

    QStringDecoder cp1252("windows-1252");
    ASSERT_TRUE(cp1252.isValid());
    // Codes whose row has no character: their entity is the plain numeric reference and their
    // middle cell is blank.
    const QList<int> blank {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int row = 0; row < kTableRows; ++row) {
        // Row 0 holds code 32, so the 224 rows cover codes 32 to 255.
        const int code = row + 32;
        const TableRow &cells = rows.at(row);
        SCOPED_TRACE(qPrintable(QStringLiteral("code %1: %2").arg(code).arg(cells[0])));

        QTextDocument html;
        // Brackets frame the entity so that the slice between them is exactly what the HTML parser
        // resolved it to.
        html.setHtml(QStringLiteral("[") + cells[0] + QStringLiteral("]"));
        const QString resolved = html.toRawText().mid(1, html.toRawText().size() - 2);
        EXPECT_FALSE(cells[2].trimmed().isEmpty());
        if (blank.contains(code)) {
            EXPECT_EQ(cells[0], QStringLiteral("&#%1;").arg(code));
            EXPECT_TRUE(cells[1].trimmed().isEmpty());
            continue;
        }
        const QString expected = cp1252.decode(QByteArray(1, char(code)));
        EXPECT_EQ(resolved, expected);
        EXPECT_TRUE(cells[1].startsWith(expected));
        // After the character, the middle cell holds only padding spaces.
        EXPECT_TRUE(cells[1].mid(1).trimmed().isEmpty()) << qPrintable(cells[1]);
    }
}

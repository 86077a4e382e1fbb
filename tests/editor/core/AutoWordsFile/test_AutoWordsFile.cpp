/*
 * Checks that SplitAutoWordLines makes one entry of each line whatever its ending (CR, LF or CR
 * LF), and that AutoWordsFileContent writes the entries as UTF-8 with CR LF after each and reads
 * back unchanged.
 */
#include "editor/core/AutoWordsFile.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoWordRules, EveryLineIsAnEntryWhateverItsEnding)
{
    const struct
    {
        const char *text;
        QStringList entries;
    } cases[] = {
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\r\nb", {"a", "b"}},
        {"one phrase\n", {"one phrase"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\r", {"", ""}},
        {"", {}},
    };
    // A final line ending adds no empty entry: "\n" is one empty entry, and empty text gives none.
    for (const auto &c : cases)
        EXPECT_EQ(SplitAutoWordLines(QString::fromLatin1(c.text)), c.entries) << c.text;
}

TEST(AutoWordRules, TheFileEndsEveryLineWithCrLfAndReadsBackTheSame)
{
    const QStringList lines = {QStringLiteral("café"), QString(), QStringLiteral("two words")};
    const QByteArray bytes = AutoWordsFileContent(lines);
    EXPECT_EQ(bytes, QByteArray("caf\xc3\xa9\r\n\r\ntwo words\r\n"));
    EXPECT_EQ(SplitAutoWordLines(QString::fromUtf8(bytes)), lines);
    EXPECT_EQ(AutoWordsFileContent({}), QByteArray());
}

} // namespace

/*
 * Tests the auto-words rules: how text splits into entries, the bytes written to its file, where
 * the picker opens beside the caret, and how the combo box sorts. The functions are called
 * directly.
 */
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Other.h"
#include "platform/widgets/ComboBox.h"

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
    // A CR, an LF or a CR-LF each end one entry. A final break adds no empty entry, two breaks in
    // a row give one, and empty text gives none.
    for (const auto &c : cases)
        EXPECT_EQ(SplitAutoWordLines(QString::fromLatin1(c.text)), c.entries) << c.text;
}

TEST(AutoWordRules, TheFileEndsEveryLineWithCrLfAndReadsBackTheSame)
{
    const QStringList lines = {QStringLiteral("café"), QString(), QStringLiteral("two words")};
    // Each line, empty ones included, is written as UTF-8 followed by CR-LF, so the bytes read
    // back to the same list; an empty list writes nothing.
    const QByteArray bytes = AutoWordsFileContent(lines);
    EXPECT_EQ(bytes, QByteArray("caf\xc3\xa9\r\n\r\ntwo words\r\n"));
    EXPECT_EQ(SplitAutoWordLines(QString::fromUtf8(bytes)), lines);
    EXPECT_EQ(AutoWordsFileContent({}), QByteArray());
}

TEST(AutoWordRules, PickerStandsRightOfTheCaretAndOfTheWritersMargin)
{
    // With the flag set and a margin of 100, the x of 50 moves to 157; without the flag it moves
    // only to 53.
    EXPECT_EQ(AutoWordPickerPlace(QPoint(50, 20), true, 100), QPoint(157, 20));
    EXPECT_EQ(AutoWordPickerPlace(QPoint(50, 20), false, 100), QPoint(53, 20));
}

TEST(AutoWordRules, SortedListIgnoresLetterCaseAndKeepsItsOrderWhenSwitchedOff)
{
    ComboBox box;
    box.setItems({QStringLiteral("zebra"), QStringLiteral("Apple"), QStringLiteral("mango")});
    EXPECT_EQ(box.items(), QStringList({"zebra", "Apple", "mango"}));
    box.setSorted(true);
    EXPECT_EQ(box.items(), QStringList({"Apple", "mango", "zebra"}));
    box.setSorted(false);
    EXPECT_EQ(box.items(), QStringList({"Apple", "mango", "zebra"}));
    box.setSorted(true);
    // Sorting ignores letter case, so a stands before B, and the empty item comes first; after new
    // items are set, nothing is selected.
    box.setItems({QStringLiteral("b"), QString(), QStringLiteral("B"), QStringLiteral("a")});
    EXPECT_EQ(box.items(), QStringList({"", "a", "B", "b"}));
    EXPECT_EQ(box.currentIndex(), -1);
}

} // namespace

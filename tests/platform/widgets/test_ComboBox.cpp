/*
 * Checks that ComboBox sorting ignores letter case and that switching sorting off keeps the
 * current order instead of restoring the original. It also checks that items set while sorting is
 * on arrive sorted, with the empty string first, and that setting items leaves no current
 * selection.
 */
#include "platform/widgets/ComboBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ComboBoxTest, SortedListIgnoresLetterCaseAndKeepsItsOrderWhenSwitchedOff)
{
    ComboBox box;
    box.setItems({QStringLiteral("zebra"), QStringLiteral("Apple"), QStringLiteral("mango")});
    EXPECT_EQ(box.items(), QStringList({"zebra", "Apple", "mango"}));
    box.setSorted(true);
    EXPECT_EQ(box.items(), QStringList({"Apple", "mango", "zebra"}));
    box.setSorted(false);
    EXPECT_EQ(box.items(), QStringList({"Apple", "mango", "zebra"}));
    box.setSorted(true);
    // "b" and "B" are equal when case is ignored; the expectation fixes that "B" comes out first.
    box.setItems({QStringLiteral("b"), QString(), QStringLiteral("B"), QStringLiteral("a")});
    EXPECT_EQ(box.items(), QStringList({"", "a", "B", "b"}));
    EXPECT_EQ(box.currentIndex(), -1);
}

} // namespace

/*
 * Tests FontFamilyName, which strips a trailing foundry tag in square brackets, and
 * UniqueFontFamilies, which reduces a list to sorted distinct families.
 */
#include "platform/formats/FontNames.h"

#include <gtest/gtest.h>

namespace {

TEST(FontNames, TheFamilyAloneWithoutItsFoundry)
{
    // Only a bracketed tag after a space at the end is stripped, whatever its case or inner
    // spaces; a name that is only a tag or an unclosed bracket stays as it is.
    const struct
    {
        const char *name;
        const char *family;
    } cases[] = {
        {"C059 [urw]", "C059"},
        {"C059 [UKWN]", "C059"},
        {"D050000L [URW ]", "D050000L"},
        {"Courier New", "Courier New"},
        {"Default", "Default"},
        {"[urw]", "[urw]"},
        {"Odd [name", "Odd [name"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FontFamilyName(QString::fromLatin1(c.name)), QString::fromLatin1(c.family))
            << c.name;
}

TEST(FontNames, EachFamilyOnceSorted)
{
    const QStringList families
        = {QStringLiteral("Foo"), QStringLiteral("Foo Bold"), QStringLiteral("C059 [UKWN]"),
            QStringLiteral("C059 [urw]"), QStringLiteral("foo [x]"), QStringLiteral("bar")};
    // foo [x] loses its tag and collapses into Foo; both C059 spellings become one; the sort
    // ignores case, so bar comes first.
    EXPECT_EQ(UniqueFontFamilies(families),
        QStringList({QStringLiteral("bar"), QStringLiteral("C059"), QStringLiteral("Foo"),
            QStringLiteral("Foo Bold")}));

    QStringList installed = InstalledFontFamilies();
    ASSERT_FALSE(installed.isEmpty());
    // Installed families come back with no duplicates and no tag left to strip.
    EXPECT_EQ(installed.removeDuplicates(), 0);
    for (const QString &name : installed)
        EXPECT_EQ(FontFamilyName(name), name);
}

} // namespace

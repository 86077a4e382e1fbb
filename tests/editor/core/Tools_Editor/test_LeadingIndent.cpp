/*
 * Checks that LeadingIndent returns a line's leading run of tabs, spaces, dashes and bullet
 * characters: the whole string when it holds nothing else, and an empty string when the line
 * starts with other text or is empty.
 */
#include "editor/core/Tools_Editor.h"

#include <gtest/gtest.h>

TEST(LeadingIndent, RepeatsTabsSpacesDashesAndBullets)
{
    const struct
    {
        QString prefix;
        QString indent;
    } cases[] = {
        {QStringLiteral("\t- item"), QStringLiteral("\t- ")},
        {QStringLiteral("    four"), QStringLiteral("    ")},
        {QString(QChar(0x2022)) + QStringLiteral(" bullet"),
            QString(QChar(0x2022)) + QStringLiteral(" ")},
        {QStringLiteral("no indent"), QString()},
        {QString(), QString()},
        {QStringLiteral("  \t  "), QStringLiteral("  \t  ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingIndent(c.prefix), c.indent);
}

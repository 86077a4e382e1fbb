#include "tests/support/PrintQString.h"
#include "utilities/frame/TableReplace.h"

#include <gtest/gtest.h>

namespace {
// The rule itself: every line over the whole text in turn.
QString lineByLine(QString text, const QList<TableReplacement> &table)
{
    for (const TableReplacement &line : table) {
        if (!line.find.isEmpty())
            text.replace(line.find, line.replacement);
    }
    return text;
}
} // namespace

TEST(TableReplace, SameResultAsEveryLineOverTheWholeText)
{
    const QList<TableReplacement> entities {{"&eacute;", "\u00E9"}, {"&#233;", "\u00E9"},
        {"&lt;", "<"}, {"&quot;", "\""}, {"&amp;", "&"}};
    // Lines whose output a later line takes up, and a character that a line
    // writes as well as finds.
    const QList<TableReplacement> chained {
        {"\u00E9", "&eacute;"}, {"&", "&amp;"}, {"e", "E"}, {"ab", "b"}, {"bb", "c"}};
    const struct
    {
        const char *text;
        const QList<TableReplacement> *table;
    } cases[] {
        {"Caf&eacute; &amp; cr&#233;me", &entities},
        {"&amp;lt; stays an entity, &amp;amp; once", &entities},
        {"&&amp;amp;;&lt&lt;;", &entities},
        {"no entity at all", &entities},
        {"", &entities},
        {"&eacute", &entities},
        {"&", &entities},
        {"caf\u00E9 & t\u00E9", &chained},
        {"aab aaab abbb", &chained},
        {"e\u00E9e", &chained},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplaceInOrder(text, *c.table), lineByLine(text, *c.table));
    }
}

TEST(TableReplace, StopLeavesTheRestAsItIs)
{
    const QList<TableReplacement> table {{"x", "y"}};
    const QString text = QString(70 * 1024, QLatin1Char('x'));
    // No line touches a space, so the text is runs of 1,000 characters.
    QString spaced;
    for (int i = 0; i < 100; ++i)
        spaced += QString(1000, QLatin1Char('x')) + QLatin1Char(' ');
    const QString out = ReplaceInOrder(spaced, table, [] { return true; });
    EXPECT_EQ(out.size(), spaced.size());
    EXPECT_TRUE(out.startsWith(QStringLiteral("yyy")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("xxx ")));
    EXPECT_EQ(ReplaceInOrder(text, {}), text);
}

/*
 * Checks ReplaceInOrder, which applies a table of find/replacement lines to a text, against the
 * plain rule of running each line over the whole text in turn. It also checks ReplaceAll against
 * QString::replace. The tables include entities whose outputs look like other entries, and chained
 * lines where one line's output is found by a later line, so any faster pass must match the
 * sequential result exactly. A stop callback, an empty table and a text with thousands of hits are
 * covered too.
 */
#include "tests/support/PrintQString.h"
#include "utilities/frame/TableReplace.h"

#include <gtest/gtest.h>

namespace {
// The rule itself: every line over the whole text in turn.
QString lineByLine(QString text, const QList<TableReplacement> &table)
{
    for (const TableReplacement &line : table) {
        // Lines with an empty find are skipped, so in this reference such a line leaves the text
        // unchanged.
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
    // As a worked case, "&amp;lt;" becomes "&lt;" and stays so, because the &amp; line runs last
    // and its output is not searched again. In the chained table, "aab aaab abbb" becomes "ab aab
    // bbb" by the ab line, since QString::replace does not rescan what it wrote, and then "ab aab
    // cb" by the bb line.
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
    // The stop callback answers true from the start. The output still begins with y and ends with
    // the original x run plus space, so the first run is replaced before stopping takes effect.
    // The size is unchanged because x and y are one character each, and the untouched rest is kept
    // rather than dropped.
    const QString out = ReplaceInOrder(spaced, table, [] { return true; });
    EXPECT_EQ(out.size(), spaced.size());
    EXPECT_TRUE(out.startsWith(QStringLiteral("yyy")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("xxx ")));
    // An empty table returns the 70 KiB text unchanged.
    EXPECT_EQ(ReplaceInOrder(text, {}), text);
}

TEST(TableReplace, ReplaceAllGivesWhatQStringReplaceGives)
{
    const struct
    {
        const char *text, *before, *after;
        Qt::CaseSensitivity cs;
    } cases[] {
        {"", "a", "b", Qt::CaseSensitive},
        {"no hit here", "x", "yy", Qt::CaseSensitive},
        {"aaaa", "aa", "a", Qt::CaseSensitive},
        {"aaaaa", "aa", "aaa", Qt::CaseSensitive},
        {"<p>one<p><p>two<p>", "<p>", "\r\n\r\n", Qt::CaseSensitive},
        {"a<br>\r\nb<br>", "<br>", "\r\n", Qt::CaseSensitive},
        {"x &nbsp;&NBSP; y", "&nbsp; ", "&nbsp;&nbsp;", Qt::CaseInsensitive},
        {"&NbSp;x", "&nbsp;", " ", Qt::CaseInsensitive},
        {"  \t  ", "  ", "&nbsp;&nbsp;", Qt::CaseSensitive},
        {"\r\n\r", "\r", "<br>\r", Qt::CaseSensitive},
        {"caf\xC3\xA9 caf\xC3\xA9", "\xC3\xA9", "e", Qt::CaseSensitive},
        {"CAF\xC3\x89 caf\xC3\xA9", "caf\xC3\xA9", "cafe", Qt::CaseInsensitive},
        {"a < b > c", " < ", "\xEE\x80\x80", Qt::CaseSensitive},
        {"abc", "abc", "", Qt::CaseSensitive},
    };
    // Each case must equal QString::replace, including non-overlapping hits with no rescan. For
    // example, "aaaaa" with aa to aaa gives seven a's: two hits each grow by one.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString before = QString::fromUtf8(c.before);
        const QString after = QString::fromUtf8(c.after);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            ReplaceAll(text, before, after, c.cs), QString(text).replace(before, after, c.cs));
    }
    // More occurrences than QString::replace takes at a time.
    QString many;
    for (int i = 0; i < 5000; ++i)
        many += QStringLiteral("<p>x");
    // 5,000 hits of <p> check that ReplaceAll keeps every occurrence, well past one batch.
    EXPECT_EQ(ReplaceAll(many, u"<p>", u"\r\n\r\n"),
        QString(many).replace(QStringLiteral("<p>"), QStringLiteral("\r\n\r\n")));
    // An empty before returns the text unchanged; it is compared with a literal, not with
    // QString::replace.
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), u"", u"x"), QStringLiteral("abc"));
}

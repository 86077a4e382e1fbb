/*
 * Tests Pelago's tag removal: StripTagsText keeps spaced < and >, turns <br> and <p> into breaks,
 * removes comments, tags and brace groups through RemoveSpans, turns &nbsp; into a space and then
 * applies the conversion table. StripTags reads that table from the program folder and shows one
 * notice when it cannot use it. A reference that does each step with QString::replace over the
 * whole text must give what StripTagsText gives, on long text too.
 */
#include "tests/support/TempProgramFolder.h"
#include "tests/utilities/pelago/MessageLog.h"
#include "utilities/pelago/TagRemoval.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Makes CR and LF visible in failure messages; s is a copy, so the caller's text is untouched.
std::string show(QString s)
{
    return s.replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"))
        .toStdString();
}

// Distinct tags "<t0>" .. "<tN-1>", each followed by "x".
QString distinctTags(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<t%1>x").arg(i);
    return text;
}

// A small table in the file's layout: four header lines, then from the fifth line a character, a
// space and its entity.
const QByteArray kTable = "Conversion table of the HTML entities\n"
                          "first column: the character\n"
                          "second column: the entity\n"
                          "\n"
                          "\xC3\xA9 &eacute;\n"
                          "\xC3\xBC &uuml;\n"
                          "\xE2\x80\x94 &mdash;\n";

} // namespace

TEST(StripTagsText, RemovesSpansAndKeepsSpacedSigns)
{
    const struct
    {
        const char *name;
        QString in;
        QString out;
    } cases[] = {
        {"a spaced < keeps its place", "a < b", "a < b"},
        {"spaced signs on both sides", "if a < b > c", "if a < b > c"},
        {"a tag goes", "a<b>c", "ac"},
        {"unspaced < runs to the next >", "a < b and c<d e>f", "a < b and cf"},
        {"a stray > before the first tag", "a>b<i>c</i>", "a>bc"},
        {"a < without > stays with what follows", "a<b>c<d e", "ac<d e"},
        {"a tag over several lines", "a<span\r\nclass=x>b", "ab"},
        {"nested signs: the first > closes", "a<x<y>z>b", "az>b"},
        {"a comment holding a tag goes whole", "a<!-- <b>x</b> -->b", "ab"},
        {"a comment closes at or after its opening", "<!-->x", "x"},
        {"a removal that joins a new comment", "<!<!-- c -->-- d -->e", "e"},
        {"brace groups go", "p{color:red}q{\r\n}r", "pqr"},
        {"<br> is a line break", "a<br>b", "a\r\nb"},
        {"<p> is an empty line, </p> nothing", "a<p>b</p>c", "a\r\n\r\nbc"},
        {"<BR> and <br/> are ordinary tags", "a<BR>b<br/>c", "abc"},
        {"&nbsp; is a space", "a&nbsp;&nbsp;b", "a  b"},
        {"&NBSP; is no entity", "a&NBSP;b", "a&NBSP;b"},
        {"placeholder-like text stays as typed", "a[##b]##c", "a[##b]##c"},
        {"private characters stay", QString::fromUtf8("\uE000 < \uE001<b>"),
            QString::fromUtf8("\uE000 < \uE001")},
        {"text without tags", "plain text", "plain text"},
        {"empty text", "", ""},
    };
    // No table is passed, so entities other than &nbsp; stay.
    for (const auto &c : cases)
        EXPECT_EQ(show(StripTagsText(c.in, nullptr)), show(c.out)) << c.name;
}

TEST(RemoveSpans, ThePassLimitCountsDifferentSpans)
{
    // 1002 different tags: the last one to be found stays.
    EXPECT_EQ(RemoveSpans(distinctTags(1002), "<", ">"), QString(1001, u'x') + "<t1001>x");
    EXPECT_EQ(RemoveSpans(distinctTags(1001), "<", ">"), QString(1001, u'x'));

    // Two hundred copies of one tag take a single pass, so with 1000 more
    // different tags everything goes.
    QString copies;
    for (int i = 0; i < 200; ++i)
        copies += QStringLiteral("<b>y");
    EXPECT_EQ(RemoveSpans(copies + distinctTags(1000), "<", ">"),
        QString(200, u'y') + QString(1000, u'x'));
}

// An empty sign would make every span empty and the removal endless.
TEST(RemoveSpans, AnEmptySignRemovesNothing)
{
    // With an empty start or end sign the text comes back unchanged.
    EXPECT_EQ(RemoveSpans(QStringLiteral("a<b>c"), QString(), QStringLiteral(">")),
        QStringLiteral("a<b>c"));
    EXPECT_EQ(RemoveSpans(QStringLiteral("a<b>c"), QStringLiteral("<"), QString()),
        QStringLiteral("a<b>c"));
}

TEST(ApplyConversionTable, TakesTheColumnOfTheFifthLine)
{
    // The fifth line holds " &" at index 3, so every line is searched from index 4 and its match
    // is replaced by its first two characters, a trailing space dropped: "ab  &ab;" turns "&ab;"
    // into "ab".
    const QStringList table {
        "h1", "h2", "h3", "h4", "\u00e9   &eacute;", "\u00fc   &uuml;", "x", "ab  &ab;"};
    const struct
    {
        const char *name;
        QStringList lines;
        QString in;
        QString out;
    } cases[] = {
        {"entities become their characters", table, "caf&eacute; &uuml;ber",
            QString::fromUtf8("caf\u00e9 \u00fcber")},
        {"a line too short to reach the column changes nothing", table, "x h1", "x h1"},
        {"two characters before the column", table, "&ab;", "ab"},
        {"without a column the whole line is found", {"h1", "h2", "h3", "h4", "ab", "q"}, "xabq",
            "xabq"},
        {"fewer than five lines change nothing", {"\u00e9 &eacute;"}, "&eacute;", "&eacute;"},
        {"the inserted text is not looked at again", {"h", "h", "h", "h", "&b &b;"}, "&b;;", "&b;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(ApplyConversionTable(c.in, c.lines)), show(c.out)) << c.name;
}

TEST(StripTags, UsesTheTableBesideTheProgram)
{
    TempProgramFolder folder;
    folder.write(kPelagoTableName, kTable);
    MessageLog log;
    // <p> gives two CR LF and &nbsp; a space before the table turns the entities into their
    // characters.
    EXPECT_EQ(StripTags("<p>caf&eacute;&nbsp;&mdash; <b>&uuml;</b>"),
        QString::fromUtf8("\r\n\r\ncaf\u00e9 \u2014 \u00fc"));
    EXPECT_TRUE(log.texts.isEmpty());
}

TEST(StripTags, ATableThatCannotBeUsedIsReportedAndTheTextStillCleaned)
{
    const struct
    {
        const char *name;
        QByteArray content; // empty: no file
        bool folder; // a folder of the table's name
        const char *notice;
    } cases[] = {
        {"missing", {}, false,
            "The file 'Pelago character conversion table.txt' is missing.\r"
            "All special HTML characters will not be converted."},
        {"short", "one\ntwo\n\xC3\xA9 &eacute;\n", false,
            "The file 'Pelago character conversion table.txt' has fewer than five lines.\r"
            "All special HTML characters will not be converted."},
        {"unreadable", {}, true,
            "The file 'Pelago character conversion table.txt' cannot be read."},
    };
    for (const auto &c : cases) {
        TempProgramFolder folder;
        if (!c.content.isEmpty())
            folder.write(kPelagoTableName, c.content);
        if (c.folder)
            QDir(folder.path()).mkdir(kPelagoTableName);
        MessageLog log;
        // Tags go whatever state the table is in; only the entity stays.
        EXPECT_EQ(StripTags("a<b>b</b>&eacute;"), "ab&eacute;") << c.name;
        ASSERT_EQ(log.texts.size(), 1) << c.name;
        // Only the start is compared, so the notice may go on after it.
        EXPECT_TRUE(log.texts.front().startsWith(QString::fromUtf8(c.notice))) << c.name;
    }
}

TEST(StripTags, TheShippedTableTurnsEntitiesIntoTheirCharacters)
{
    // SHIPPED_TABLE is set at build time to the table shipped with the program.
    QFile shipped(QStringLiteral(SHIPPED_TABLE));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    TempProgramFolder folder;
    folder.write(kPelagoTableName, shipped.readAll());
    MessageLog log;
    EXPECT_EQ(StripTags("<p>Caf&eacute; au lait &copy; <i>Zo&euml;</i> &laquo;x&raquo;"),
        QString::fromUtf8("\r\n\r\nCaf\u00e9 au lait \u00a9 Zo\u00eb \u00abx\u00bb"));
    EXPECT_TRUE(log.texts.isEmpty());
}

TEST(StripTags, TheShippedTableTurnsTheCommonAndNumericEntitiesBack)
{
    QFile shipped(QStringLiteral(SHIPPED_TABLE));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    TempProgramFolder folder;
    folder.write(kPelagoTableName, shipped.readAll());
    MessageLog log;
    const struct
    {
        const char *html;
        const char *text;
    } cases[] {
        {"Caf&eacute; &amp; cr&egrave;me", "Caf\u00e9 & cr\u00e8me"},
        {"&lt;b&gt; &quot;quoted&quot; &apos;single&apos;", "<b> \"quoted\" 'single'"},
        {"&#233;t&#xE9; &#xe9;", "\u00e9t\u00e9 \u00e9"},
        {"&#60;&#x3C;&#62;&#34;&#39;&#38;&#x26;", "<<>\"'&&"},
        // An escaped entity stays an entity: the ampersand comes last.
        {"&amp;lt; &amp;amp; &amp;#233;", "&lt; &amp; &#233;"},
        {"&#169; &#xA9; &copy; &#8364; &euro;", "\u00a9 \u00a9 \u00a9 \u20ac \u20ac"},
        {"&unknown; &#99999999; & alone", "&unknown; &#99999999; & alone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(StripTags(QString::fromUtf8(c.html)), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(log.texts.isEmpty());
}

namespace {
// The job step by step with the toolkit's own replacements, each over the
// whole text (the spaced signs held by the first two private characters,
// which none of the texts below holds).
QString stripTagsStepByStep(const QString &text, const QStringList *tableLines)
{
    const QString less(QChar(0xE000)), greater(QChar(0xE001));
    QString out = text;
    // Spaced signs are parked in private characters so the span removal cannot take them as tag
    // ends; they are put back last.
    out.replace(QLatin1String(" < "), less);
    out.replace(QLatin1String(" > "), greater);
    out.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
    out.replace(QLatin1String("<p>"), QLatin1String("\r\n\r\n"));
    // Comments go first, so a tag inside one is removed with it instead of ending a span early.
    out = RemoveSpans(out, QStringLiteral("<!--"), QStringLiteral("-->"));
    out = RemoveSpans(out, QStringLiteral("<"), QStringLiteral(">"));
    out = RemoveSpans(out, QStringLiteral("{"), QStringLiteral("}"));
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    if (tableLines) {
        // Same column rule as ApplyConversionTable: the index of " &" on the fifth line, searched
        // from one past it, or the whole line when it has none.
        const qsizetype column = tableLines->at(4).indexOf(QLatin1String(" &"));
        for (const QString &line : *tableLines) {
            const QString find = line.mid(column < 0 ? 0 : column + 1, 100);
            QString replacement = line.left(2);
            // A two-character head ending in a space is a one-character entry, so the space is
            // dropped; a head that starts with a space keeps both.
            if (replacement.size() == 2 && replacement.back() == u' '
                && replacement.front() != u' ')
                replacement.chop(1);
            // Lines with nothing past the column, such as the header lines, search nothing.
            if (!find.isEmpty())
                out.replace(find, replacement);
        }
    }
    out.replace(less, QLatin1String(" < "));
    out.replace(greater, QLatin1String(" > "));
    return out;
}
} // namespace

TEST(StripTagsText, GivesWhatTheStepsOneByOneGive)
{
    // Split at LF only, so the table's final LF adds an empty last line, which searches nothing.
    const QStringList table = QString::fromUtf8(kTable).split(QLatin1Char('\n'));
    const QString cases[] = {
        QString(),
        QStringLiteral("plain text, no tag"),
        QStringLiteral("<p>one<br>two<br>\r\n<p>three</p>\r\n"),
        QStringLiteral("<p>one<br>two\n<p>three</p>\n"),
        QStringLiteral("<p>one<br>two\r<p>three</p>\r"),
        QStringLiteral("a tag <b\r\nclass=\"x\">split</b\n> over lines"),
        QStringLiteral("<!-- a comment\r\n<b>with a tag</b> -->kept<!---->"),
        QStringLiteral("1 < 2 and 3 > 2, <i>but</i> 1<2 and 3>2"),
        QStringLiteral("&nbsp;&nbsp;caf&eacute; &uuml;ber &mdash; &amp; &unknown;"),
        QStringLiteral("\u00E9t\u00E9 <b>\u0161</b> \U0001F600<br>"),
        QStringLiteral("{brace <b>group}</b> {a{b}c}"),
        QStringLiteral("<<b>b> <a<a>> >stray first< <open without close"),
        QStringLiteral("\r\n\r\n<p>\r\n\r\n"),
        QStringLiteral("last line without break<br>end"),
        QStringLiteral("[## typed ]## and < >"),
    };
    for (const QString &text : cases) {
        EXPECT_EQ(show(StripTagsText(text, nullptr)), show(stripTagsStepByStep(text, nullptr)))
            << show(text);
        EXPECT_EQ(show(StripTagsText(text, &table)), show(stripTagsStepByStep(text, &table)))
            << show(text);
    }
    // More of each kind than the toolkit replaces at a time.
    QString many;
    // 3000 lines cycling through seven variants repeat every kind of replacement many times.
    for (int i = 0; i < 3000; ++i)
        many += QStringLiteral("<p>w%1 <b>x</b>&nbsp;&eacute; a < b<br>\r\n").arg(i % 7);
    EXPECT_EQ(StripTagsText(many, &table), stripTagsStepByStep(many, &table));
}

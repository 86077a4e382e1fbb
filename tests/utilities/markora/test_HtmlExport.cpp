#include "tests/support/PrintQString.h"
#include "tests/support/TempProgramFolder.h"
#include "utilities/markora/HtmlExport.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {
const QStringList kNoTableLines {};

// A page without the table's notice in the way.
QString page(const QList<TextRun> &runs, const QString &mode,
    const std::optional<QStringList> &table = kNoTableLines)
{
    return HtmlFromRuns(runs, mode, table);
}

RunFormat arial(TColor color = clWindowText, bool bold = false)
{
    RunFormat f;
    f.face = QStringLiteral("Arial");
    f.size = 12;
    f.color = color;
    f.bold = bold;
    return f;
}

QString tags(const RunFormat &f, const QString &text)
{
    return OpeningTags(f) + text + ClosingTags(f);
}

const QString kAuto = ColorToHtml(clWindowText);
} // namespace

TEST(HtmlExport, UrlCharactersAndAddressLength)
{
    struct Case
    {
        const char *text;
        int length;
    };
    const Case cases[] = {
        {"example.com. More", 11}, // the full stop of a sentence stays outside
        {"example.com", 11}, // the end of the text ends the address
        {"my-site.org/a\\b x", 15}, // hyphen, dot and both slashes inside
        {"a..b", 1},
        {"a.-b", 1},
        {"a<b", 1},
        {"ab>c", 2},
        {"a b", 1},
        {" a", 0},
        {"a,", 1},
        {"a,b", 3},
        {"caf\xC3\xA9 x", 3}, // a letter outside ASCII is no URL character...
        {"caf\xC3\xA9x", 5}, // ...but continues the address before one
        {"x.\xC3\xA9", 1},
        {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UrlLength(QString::fromUtf8(c.text)), c.length) << c.text;

    EXPECT_EQ(CountUrlChars(QStringLiteral("aZ09/\\")), 6);
    for (const char *other : {".", "-", ":", "@", " ", "\xC3\xA9", "_"})
        EXPECT_EQ(CountUrlChars(QString::fromUtf8(other)), 0) << other;
}

TEST(HtmlExport, LinksForEveryPrefix)
{
    struct Case
    {
        const char *in, *out;
    };
    const Case cases[] = {
        {"see ftp://files.example.org/pub now",
            "see <a href=\"ftp://files.example.org/pub\">ftp://files.example.org/pub</a> now"},
        {"file:c:/docs/a.txt", "<a href=\"file:c:/docs/a.txt\">file:c:/docs/a.txt</a>"},
        {"file:a:", "<a href=\"file:a\">file:a</a>:"},
        {"file:/home/a.txt", "<a href=\"file:/home/a.txt\">file:/home/a.txt</a>"},
        {"Go to http://www.example.com.",
            "Go to <a href=\"http://www.example.com\">http://www.example.com</a>."},
        {"http://example.com/x-y", "<a href=\"http://example.com/x-y\">http://example.com/x-y</a>"},
        {"www.example.com", "<a href=\"www.example.com\">www.example.com</a>"},
        {"a www.x.org and www.y.org",
            "a <a href=\"www.x.org\">www.x.org</a> and <a href=\"www.y.org\">www.y.org</a>"},
        {"https://example.com", "https://example.com"},
        {"Www.example.com", "Www.example.com"},
        {"example.com", "example.com"},
        {"type ##6 here", "type http:// here"},
        {"##1##2##3##5##7", "ftp://file:mailto:http://www.www."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkAddresses(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(HtmlExport, MailAddresses)
{
    struct Case
    {
        const char *in, *out;
    };
    const Case cases[] = {
        {"write to anna@example.org today",
            "write to <a href=mailto:anna@example.org>anna@example.org</a> today"},
        {"a @ b", "a <a href=mailto:@>@</a> b"},
        {"<b>bo@x.de</b>", "<b><a href=mailto:bo@x.de>bo@x.de</a></b>"},
        {"line\r\nme@here.net", "line\r\n<a href=mailto:me@here.net>me@here.net</a>"},
        {"a@b c@d", "<a href=mailto:a@b>a@b</a> <a href=mailto:c@d>c@d</a>"},
        {"held ### here", "held @ here"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkMail(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // The user part is at most the 64 characters before the at sign.
    const QString longUser(70, QLatin1Char('u'));
    const QString linked = LinkMail(longUser + QStringLiteral("@x"));
    EXPECT_TRUE(linked.startsWith(QString(6, QLatin1Char('u')) + QStringLiteral("<a href=mailto:")
        + QString(64, QLatin1Char('u')) + QStringLiteral("@x>")));
}

TEST(HtmlExport, AddressesHoldingTheirOwnPrefixAreLinkedOnce)
{
    // Each of these grows without end when every search starts again at the
    // beginning; linked once, each address stays one link.
    const QString www = QStringLiteral("www.").repeated(20);
    const QString wwwPage = LinkAddresses(www);
    EXPECT_EQ(wwwPage.count(QStringLiteral("<a href=")), 2) << wwwPage.toStdString();
    EXPECT_TRUE(wwwPage.startsWith(QStringLiteral("<a href=\"www.")));

    const QString mail = QStringLiteral("a@b@c@d@e");
    EXPECT_EQ(LinkMail(mail), QStringLiteral("<a href=mailto:a@b@c@d@e>a@b@c@d@e</a>"));

    // Large inputs of that kind finish and stay in proportion to the input.
    const QString inputs[] = {
        QStringLiteral("http://").repeated(20000),
        QStringLiteral("www.").repeated(50000),
        QStringLiteral("x@").repeated(50000),
        QStringLiteral("ftp://a@www.b ").repeated(20000),
    };
    for (const QString &in : inputs) {
        const QString out = LinkAddresses(LinkMail(in));
        EXPECT_LT(out.size(), in.size() * 40);
    }
}

TEST(HtmlExport, ColoursAndSizes)
{
    EXPECT_EQ(ColorToHtml(0x0000FF), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToHtml(0x00FF00), QStringLiteral("#00FF00"));
    EXPECT_EQ(ColorToHtml(0xC08040), QStringLiteral("#4080C0"));
    EXPECT_EQ(ColorToHtml(clWindowText), ColorToHtml(FromQColor(ToQColor(clWindowText))));
    struct Case
    {
        int points, size;
    };
    for (const Case &c :
        {Case {8, 2}, Case {11, 2}, Case {12, 3}, Case {15, 3}, Case {24, 6}, Case {33, 8}})
        EXPECT_EQ(HtmlFontSize(c.points), c.size) << c.points;
}

TEST(HtmlExport, SpacesTabsAndBreaks)
{
    struct Case
    {
        const char *in, *out;
    };
    const Case cases[] = {
        {"a b", "a b"},
        {"a  b", "a&nbsp;&nbsp;b"},
        {"a   b", "a&nbsp;&nbsp;&nbsp;b"},
        {"a    b", "a&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {"a     b", "a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {"a\tb", "a&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {"a\r\nb", "a<br>\r\nb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpacesToHtml(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(HtmlExport, TxtPage)
{
    const QList<TextRun> runs {{QStringLiteral("Hello\r\nWorld"), RunFormat()}};
    EXPECT_EQ(page(runs, QStringLiteral("TXT")),
        QStringLiteral("<html>\r\n<font face=\"courier new\" font size=\"2\">\r\n"
                       "Hello<br>\r\nWorld\r\n</font>\r\n</html>\r\n"));
    // Markup of the document passes unchanged.
    const QList<TextRun> markup {{QStringLiteral("1 < 2 & \"x\""), RunFormat()}};
    EXPECT_TRUE(page(markup, QStringLiteral("TXT")).contains(QStringLiteral("1 < 2 & \"x\"")));
}

TEST(HtmlExport, RtfPageOfPlainTextIsOneRun)
{
    const QList<TextRun> runs {{QStringLiteral("Hello\r\nWorld"), RunFormat()}};
    EXPECT_EQ(page(runs, QStringLiteral("RTF")),
        QStringLiteral("<html>\r\n<font color=\"") + kAuto
            + QStringLiteral("\"><font face=\"Courier New\"><font size=\"2\">Hello<br>\r\n"
                             "World</font></font></font>\r\n</html>\r\n"));
}

TEST(HtmlExport, RtfPageWithColourAndBold)
{
    const QList<TextRun> runs {{QStringLiteral("A "), arial()},
        {QStringLiteral("red"), arial(0x0000FF)}, {QStringLiteral(" and a "), arial()},
        {QStringLiteral("bold"), arial(clWindowText, true)}, {QStringLiteral(" word."), arial()}};
    const QString plain = QStringLiteral("<font color=\"") + kAuto
        + QStringLiteral("\"><font face=\"Arial\"><font size=\"3\">");
    const QString close = QStringLiteral("</font></font></font>");
    const QString expected = QStringLiteral("<html>\r\n") + plain + QStringLiteral("A ") + close
        + QStringLiteral("<font color=\"#FF0000\"><font face=\"Arial\"><font size=\"3\">red")
        + close + plain + QStringLiteral(" and a ") + close + QStringLiteral("<b>") + plain
        + QStringLiteral("bold") + close + QStringLiteral("</b>") + plain + QStringLiteral(" word.")
        + close + QStringLiteral("\r\n</html>\r\n");
    EXPECT_EQ(page(runs, QStringLiteral("RTF")), expected);
}

TEST(HtmlExport, TagOrderAndStrikeOut)
{
    RunFormat all = arial();
    all.bold = all.italic = all.underline = true;
    EXPECT_EQ(tags(all, QStringLiteral("x")),
        QStringLiteral("<b><i><u><font color=\"") + kAuto
            + QStringLiteral("\"><font face=\"Arial\"><font size=\"3\">x"
                             "</font></font></font></u></i></b>"));

    // Strike-out separates runs but has no tag of its own.
    RunFormat struck = arial();
    struck.strikeOut = true;
    const QList<TextRun> runs {{QStringLiteral("a"), arial()}, {QStringLiteral("b"), struck}};
    EXPECT_EQ(HtmlBodyFromRuns(runs),
        tags(arial(), QStringLiteral("a")) + tags(arial(), QStringLiteral("b")));
}

TEST(HtmlExport, RunsOfADocument)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("plain "));
    QTextCharFormat arialRed;
    arialRed.setFontFamilies({QStringLiteral("Arial")});
    arialRed.setFontPointSize(12.5);
    arialRed.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("red"), arialRed);
    cursor.insertText(QStringLiteral(" more"), arialRed);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("next"), arialRed);
    QTextCharFormat struck = arialRed;
    struck.setFontStrikeOut(true);
    cursor.insertText(QStringLiteral("gone"), struck);

    const QList<TextRun> runs = DocumentRuns(document);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].text, QStringLiteral("plain "));
    EXPECT_EQ(runs[0].format, RunFormat());
    EXPECT_EQ(runs[1].text, QStringLiteral("red more\r\nnext"));
    EXPECT_EQ(runs[1].format.face, QStringLiteral("Arial"));
    EXPECT_EQ(runs[1].format.size, 12);
    EXPECT_EQ(runs[1].format.color, TColor(0x0000FF));
    EXPECT_EQ(runs[2].text, QStringLiteral("gone"));
    EXPECT_TRUE(runs[2].format.strikeOut);
}

TEST(HtmlExport, EscapeStopsTheScan)
{
    const QList<TextRun> runs {{QStringLiteral("one"), arial()},
        {QStringLiteral("two"), arial(0x0000FF)}, {QStringLiteral("three"), arial()}};
    int polls = 0;
    ConvertHooks hooks;
    hooks.escapePressed = [&] { return ++polls >= 2; };
    EXPECT_EQ(HtmlBodyFromRuns(runs, hooks),
        tags(arial(), QStringLiteral("one")) + QStringLiteral("twothree"));
}

TEST(HtmlExport, ProgressCaptions)
{
    QStringList captions;
    ConvertHooks hooks;
    hooks.caption = [&](const QString &c) { captions << c; };

    HtmlBodyFromRuns({{QStringLiteral("one line"), RunFormat()}}, hooks);
    EXPECT_EQ(
        captions, QStringList {QStringLiteral("Markora - Converting... ... Press Esc to abort ")});

    captions.clear();
    QList<TextRun> runs;
    for (int i = 0; i < 400; ++i)
        runs.append({QStringLiteral("line\r\n"), i % 2 ? arial() : RunFormat()});
    HtmlBodyFromRuns(runs, hooks);
    ASSERT_GE(captions.size(), 90);
    EXPECT_EQ(captions.first(), QStringLiteral("Markora - Converting 0%... Press Esc to abort"));
    EXPECT_EQ(captions.last(), QStringLiteral("Markora - Converting 99%... Press Esc to abort"));

    captions.clear();
    HtmlFromRuns({{QStringLiteral("x"), RunFormat()}}, QStringLiteral("TXT"), kNoTableLines, hooks);
    EXPECT_EQ(
        captions, QStringList {QStringLiteral("Markora - Converting... Press Esc to abort ")});
}

TEST(HtmlExport, ConversionTable)
{
    const QStringList table {QStringLiteral("\u00E9 &eacute;"), QStringLiteral("\u00FC &uuml;"),
        QStringLiteral(""), QStringLiteral("\u00E4"), QStringLiteral("\u00A0 &nbsp;"),
        QStringLiteral("\u00DF &szlig;")};
    EXPECT_EQ(ApplyConversionTable(QStringLiteral("\u00E9t\u00E9 \u00FC\u00DF\u00E4\u00A0"), table),
        QStringLiteral("&eacute;t&eacute; &uuml;&szlig;\u00E4&nbsp;"));

    // The column comes from the fifth line: here every replacement starts two
    // places further on.
    const QStringList wide {QStringLiteral("\u00E9   &eacute;"), QStringLiteral("x"),
        QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("\u00FC   &uuml;")};
    EXPECT_EQ(ApplyConversionTable(QStringLiteral("\u00E9\u00FC"), wide),
        QStringLiteral("&eacute;&uuml;"));

    // Fewer than five lines: no table.
    EXPECT_EQ(
        ApplyConversionTable(QStringLiteral("\u00E9"), table.mid(0, 4)), QStringLiteral("\u00E9"));

    // Esc before the first line ends the step.
    EXPECT_EQ(ApplyConversionTable(QStringLiteral("\u00E9"), table, [] { return true; }),
        QStringLiteral("\u00E9"));
}

TEST(HtmlExport, MissingTableIsReportedAndTheConversionGoesOn)
{
    QStringList notices;
    ConvertHooks hooks;
    hooks.notice = [&](const QString &t) { notices << t; };
    const QString html = HtmlFromRuns(
        {{QStringLiteral("a < \u00E9"), RunFormat()}}, QStringLiteral("TXT"), std::nullopt, hooks);
    EXPECT_EQ(notices,
        QStringList {
            QStringLiteral("The file 'Markora character conversion table.txt' is missing.\r"
                           "All special HTML characters will not be converted.")});
    EXPECT_TRUE(html.contains(QStringLiteral("a < &#233;")));
}

TEST(HtmlExport, ConvertFilesWithTheShippedTable)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("in.txt"), "Caf\xC3\xA9  \"ok\"\nmail bo@x.de\n");
    const QString out = folder.file(QStringLiteral("TEST.html"));
    QString error;
    QStringList notices;
    ConvertHooks hooks;
    hooks.notice = [&](const QString &t) { notices << t; };

    ASSERT_TRUE(ConvertToHtml(
        folder.file(QStringLiteral("in.txt")), QStringLiteral("TXT"), out, hooks, error));
    EXPECT_EQ(notices.size(), 1); // no table yet
    EXPECT_TRUE(QString::fromUtf8(folder.read(QStringLiteral("TEST.html")))
                    .contains(QStringLiteral("Caf&#233;&nbsp;&nbsp;\"ok\"<br>\r\n")));

    QFile shipped(
        QStringLiteral(TALVERO_SOURCE_DIR "/data/Markora character conversion table.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folder.write(QLatin1String(kConversionTableName), shipped.readAll());
    notices.clear();
    ASSERT_TRUE(ConvertToHtml(
        folder.file(QStringLiteral("in.txt")), QStringLiteral("TXT"), out, hooks, error));
    EXPECT_TRUE(notices.isEmpty());
    const QString html = QString::fromUtf8(folder.read(QStringLiteral("TEST.html")));
    EXPECT_EQ(html,
        QStringLiteral(
            "<html>\r\n<font face=\"courier new\" font size=\"2\">\r\n"
            "Caf&eacute;&nbsp;&nbsp;\"ok\"<br>\r\n"
            "mail <a href=mailto:bo@x.de>bo@x.de</a><br>\r\n\r\n</font>\r\n</html>\r\n"));
}

TEST(HtmlExport, ShippedTableMapsOnlyNonAsciiToEntities)
{
    QFile shipped(
        QStringLiteral(TALVERO_SOURCE_DIR "/data/Markora character conversion table.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QStringList lines
        = QString::fromUtf8(shipped.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 5);
    const qsizetype column = lines[4].indexOf(QLatin1String(" &"));
    ASSERT_EQ(column, 1);
    for (const QString &line : lines) {
        EXPECT_GE(line.at(0).unicode(), 0x80) << line.toStdString();
        EXPECT_EQ(line.mid(column, 2), QStringLiteral(" &")) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QLatin1Char(';'))) << line.toStdString();
    }
    // Pelago's table turns the same entities back, before its own lines.
    QFile pelago(QStringLiteral(TALVERO_SOURCE_DIR "/data/Pelago character conversion table.txt"));
    ASSERT_TRUE(pelago.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(pelago.readAll())
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .mid(0, lines.size()),
        lines);
}

TEST(HtmlExport, CharactersTheTableLeavesBecomeNumericReferences)
{
    const struct
    {
        const char *body;
        const char *html;
    } cases[] {
        {"plain ASCII <b>&amp;</b>", "plain ASCII <b>&amp;</b>"},
        {"ěščř", "&#283;&#353;&#269;&#345;"},
        {"café €", "caf&#233; &#8364;"},
        {"😀!", "&#128512;!"},
        {"", "&#128;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(NumericReferences(QString::fromUtf8(c.body)), QString::fromUtf8(c.html));
    }
    // A lone surrogate is written as the number it has.
    EXPECT_EQ(NumericReferences(QString(QChar(0xD83D))), QStringLiteral("&#55357;"));

    // Mapped characters keep the table's entity; the rest are numbered, in
    // both modes, and the page frame stays as it is.
    const QStringList table {QStringLiteral("\u00E9 &eacute;"), QStringLiteral("x"),
        QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("\u00FC &uuml;")};
    const QList<TextRun> runs {{QStringLiteral("\u00E9\u011B\u00FC"), RunFormat()}};
    EXPECT_EQ(HtmlFromRuns(runs, QStringLiteral("TXT"), table),
        QStringLiteral("<html>\r\n<font face=\"courier new\" font size=\"2\">\r\n"
                       "&eacute;&#283;&uuml;\r\n</font>\r\n</html>\r\n"));
    const QString rich = HtmlFromRuns(runs, QStringLiteral("RTF"), table);
    EXPECT_TRUE(rich.startsWith(QStringLiteral("<html>\r\n<font color=")));
    EXPECT_TRUE(rich.contains(QStringLiteral(">&eacute;&#283;&uuml;</font>")));
    EXPECT_TRUE(rich.endsWith(QStringLiteral("\r\n</html>\r\n")));
}

TEST(HtmlExport, UnreadableSourceWritesNothing)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("TEST.html"), "earlier page");
    QString error;
    EXPECT_FALSE(ConvertToHtml(folder.file(QStringLiteral("missing.rtf")), QStringLiteral("RTF"),
        folder.file(QStringLiteral("TEST.html")), {}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("TEST.html")), QByteArray("earlier page"));
    EXPECT_FALSE(ConvertToHtml(
        folder.path(), QStringLiteral("RTF"), folder.file(QStringLiteral("TEST.html")), {}, error));
}

TEST(HtmlExport, RtfFileKeepsItsFormats)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("in.rtf"),
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f0\\fs24 A {\\cf1 red} and a {\\b bold} word.}");
    const QString out = folder.file(QStringLiteral("TEST.html"));
    QString error;
    ASSERT_TRUE(ConvertToHtml(
        folder.file(QStringLiteral("in.rtf")), QStringLiteral("RTF"), out, {}, error));
    const QString html = QString::fromUtf8(folder.read(QStringLiteral("TEST.html")));
    const QString close = QStringLiteral("</font></font></font>");
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<font color=\"#FF0000\"><font face=\"Arial\"><font size=\"3\">red</font></font></font>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<b><font color=\"") + kAuto
        + QStringLiteral("\"><font face=\"Arial\"><font size=\"3\">bold") + close
        + QStringLiteral("</b>")))
        << html.toStdString();

    ASSERT_TRUE(ConvertToHtml(
        folder.file(QStringLiteral("in.rtf")), QStringLiteral("TXT"), out, {}, error));
    EXPECT_TRUE(QString::fromUtf8(folder.read(QStringLiteral("TEST.html")))
                    .contains(QStringLiteral("\r\nA red and a bold word.\r\n")));
}

// The page is built a few lines at a time; it must be the page the steps give
// when each runs over the whole body in turn, wherever the parts meet: the
// input is several parts long and full of what the steps change, with lines
// longer than a part and runs that reach over many lines.
TEST(HtmlExport, PageBuiltInPartsEqualsTheStepsOverTheWholeBody)
{
    const QStringList table {QStringLiteral("\u00E9 &eacute;"), QStringLiteral("< &lt;"),
        QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("\u00FC &uuml;")};
    const QString line = QStringLiteral(
        "caf\u00E9  see www.example.com/a\\b, ftp://host/x and http://www.x.de or "
        "http://y.org\tmail bo.b@x.de &NBSP; 1 < 2 \u011B \U0001F600 ##1 file:/tmp\r\n");
    QString longLine;
    while (longLine.size() < 280 * 1024)
        longLine += QStringLiteral("word  www.a.b \u00FC@x ");
    QList<TextRun> runs;
    for (int i = 0; i < 1500; ++i) {
        RunFormat format = i % 3 ? RunFormat() : arial(0x0000FF, i % 2);
        runs.append(
            {i % 900 == 0 ? longLine + QStringLiteral("\r\n") : line.repeated(1 + i % 5), format});
    }
    for (const QString &mode : {QStringLiteral("RTF"), QStringLiteral("TXT")}) {
        QString body;
        if (mode == QLatin1String("RTF")) {
            body = HtmlBodyFromRuns(runs);
        } else {
            for (const TextRun &run : runs)
                body += run.text;
        }
        const QString whole = HtmlPage(
            SpacesToHtml(NumericReferences(ApplyConversionTable(LinkAddresses(body), table))),
            mode);
        EXPECT_TRUE(HtmlFromRuns(runs, mode, table) == whole) << mode.toStdString();
        const QString withoutTable
            = HtmlPage(SpacesToHtml(NumericReferences(LinkAddresses(body))), mode);
        EXPECT_TRUE(HtmlFromRuns(runs, mode, kNoTableLines) == withoutTable) << mode.toStdString();
    }
}

// A document of one paragraph: many runs and no line break, so the whole
// body waits for the end of its one line.
TEST(HtmlExport, PageOfOneLongLineEqualsTheStepsOverTheWholeBody)
{
    const QStringList table {QStringLiteral("\u00E9 &eacute;"), QStringLiteral("< &lt;"),
        QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("\u00FC &uuml;")};
    QList<TextRun> runs;
    for (int i = 0; i < 60000; ++i) {
        runs.append({QStringLiteral("caf\u00E9  www.a.b/c %1 ").arg(i),
            i % 2 ? RunFormat() : arial(0xFF0000, true)});
    }
    const QString whole = HtmlPage(SpacesToHtml(NumericReferences(ApplyConversionTable(
                                       LinkAddresses(HtmlBodyFromRuns(runs)), table))),
        QStringLiteral("RTF"));
    EXPECT_TRUE(HtmlFromRuns(runs, QStringLiteral("RTF"), table) == whole);
}

// Tags are made once per format: more formats than are kept, each met again
// after others, still get exactly their own tags.
TEST(HtmlBodyFromRuns, ManyFormatsMetAgainGetTheirOwnTags)
{
    QList<TextRun> runs;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            RunFormat format;
            format.bold = i % 2;
            format.italic = i % 3 == 0;
            format.underline = i % 5 == 0;
            format.strikeOut = i % 7 == 0;
            format.size = 8 + i % 30;
            format.color = TColor(i * 0x010203);
            format.face = i % 4 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
            runs.append({QStringLiteral("w%1 ").arg(i), format});
        }
    }
    QString expected;
    for (const TextRun &run : runs)
        expected += OpeningTags(run.format) + run.text + ClosingTags(run.format);
    EXPECT_EQ(HtmlBodyFromRuns(runs), expected);
}

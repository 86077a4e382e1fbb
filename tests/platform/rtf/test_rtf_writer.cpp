/*
 * Tests RTF output of rich-text documents: DocumentToRtf for whole documents and SelectionToRtf
 * for a cursor's selection, the latter checked by reading the result back with LoadRtf or
 * InsertRtf. RtfOf builds a one-run document, Body strips the header and tables so a test compares
 * only the text part, and Balanced checks that groups open and close in pairs.
 */
#include "RtfTestSupport.h"

#include <QTextCharFormat>

#include <gtest/gtest.h>

namespace {

QByteArray RtfOf(const QString &text, const QTextCharFormat &format = QTextCharFormat())
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(text, format);
    return DocumentToRtf(document);
}

// The body after the tables, without the closing brace.
QByteArray Body(const QByteArray &rtf)
{
    const qsizetype start = rtf.indexOf("{\\colortbl");
    const qsizetype end = rtf.indexOf("}\n", start);
    // end is the '}' closing the colour table; the body starts two bytes later, and its length
    // leaves out those end+2 bytes plus the final "}\n", hence size - end - 4. The colour table is
    // taken to be the last table.
    return rtf.mid(end + 2, rtf.size() - end - 4);
}

// Groups balance when escaped braces are left out.
bool Balanced(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

TEST(RtfWriter, HeaderAndTables)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTextCursor cursor(&document);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontFamilies({QStringLiteral("DejaVu Serif")});
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 255, 0));
    cursor.insertText(QStringLiteral("plain "));
    cursor.insertText(QStringLiteral("red "), red);
    cursor.insertText(QStringLiteral("marked"), marked);
    const QByteArray rtf = DocumentToRtf(document);

    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}"
                             "{\\f1\\fnil\\fcharset0 DejaVu Serif;}}"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"))
        << rtf.constData();
    // \fs20 is the 10-point default in half-points; the red run switches to font 1 and colour 1
    // and back to \f0\cf0, and \highlight2 points at the second colour-table entry, the yellow
    // background.
    EXPECT_EQ(Body(rtf), "\\pard \\fs20 plain \\f1\\cf1 red \\f0\\cf0\\highlight2 marked\\par\n");
    EXPECT_TRUE(rtf.endsWith("}\n"));
    EXPECT_TRUE(Balanced(rtf));
}

TEST(RtfWriter, FontTableNamesFamiliesWithoutTheirFoundries)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("D050000L [URW ]"), 10));
    QTextCursor cursor(&document);
    QTextCharFormat chosen;
    chosen.setFontFamilies({QStringLiteral("C059 [urw]")});
    QTextCharFormat other;
    other.setFontFamilies({QStringLiteral("C059 [UKWN]")});
    cursor.insertText(QStringLiteral("plain "));
    cursor.insertText(QStringLiteral("chosen "), chosen);
    cursor.insertText(QStringLiteral("other"), other);
    const QByteArray rtf = DocumentToRtf(document);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 D050000L;}"
                             "{\\f1\\fnil\\fcharset0 C059;}}"))
        << rtf.constData();
    // Both families named C059 with different bracketed foundries share the single entry \f1.
    EXPECT_FALSE(rtf.contains('[')) << rtf.constData();
}

TEST(RtfWriter, EscapesCharacters)
{
    const struct
    {
        const char *text;
        const char *body;
    } cases[] = {
        {"a\\b{c}d", "a\\\\b\\{c\\}d"},
        {"caf\u00e9 \u20ac \u201c\u201d \u00ff", "caf\\'e9 \\'80 \\'93\\'94 \\'ff"},
        {"\u0416\u4f60", "\\u1046\\'3f\\u20320\\'3f"},
        {"\uffe0\uf020", "\\u-32\\'3f\\u-4064\\'3f"},
        {"\U0001F600", "\\u-10179\\'3f\\u-8704\\'3f"},
        {"a\tb\u2028c", "a\\tab b\\line c"},
        {"nb\u00a0soft\u00adnon\u2011", "nb\\~soft\\-non\\_"},
        {"x\u0001y\u001bz\ufffc", "x\\u1\\'3fy\\u27\\'3fz"},
        {"page\fbreak", "page\\page break"},
    };
    for (const auto &c : cases) {
        QTextCharFormat format;
        format.setFontPointSize(12);
        const QByteArray body = Body(RtfOf(QString::fromUtf8(c.text), format));
        EXPECT_EQ(body, QByteArray("\\pard ") + c.body + "\\par\n") << c.text;
    }
}

TEST(RtfWriter, SelectionOnly)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("first\nsecond\nthird"));
    QTextCursor cursor(&document);
    cursor.setPosition(2);
    // Positions 2 to 9 of "first\nsecond\nthird" span "rst\nsec", crossing one paragraph break.
    cursor.setPosition(9, QTextCursor::KeepAnchor); // "rst\nsec"
    QTextDocument copy;
    LoadRtf(copy, SelectionToRtf(cursor));
    EXPECT_EQ(copy.toPlainText(), "rst\nsec");

    // A selection that ends after a paragraph break keeps the break.
    cursor.setPosition(6);
    cursor.setPosition(13, QTextCursor::KeepAnchor); // "second\n"
    QTextDocument withBreak;
    LoadRtf(withBreak, SelectionToRtf(cursor));
    // The trailing break gives an empty second paragraph.
    EXPECT_EQ(withBreak.blockCount(), 2);
    EXPECT_EQ(withBreak.toPlainText(), "second\n");

    cursor.clearSelection();
    QTextDocument empty;
    // An empty selection still gives output that LooksLikeRtf accepts, and loading it leaves the
    // document empty.
    const QByteArray nothing = SelectionToRtf(cursor);
    EXPECT_TRUE(LooksLikeRtf(nothing));
    LoadRtf(empty, nothing);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(RtfWriter, PastedSelectionKeepsTheBreakInsideTheTarget)
{
    QTextDocument source;
    source.setPlainText(QStringLiteral("one\ntwo"));
    QTextCursor all(&source);
    all.select(QTextCursor::Document);

    QTextDocument target;
    target.setPlainText(QStringLiteral("AB"));
    QTextCursor cursor(&target);
    cursor.setPosition(1);
    // The two-paragraph selection goes in at position 1, so "A" joins "one" and "B" joins "two"
    // instead of either ending up in a paragraph of its own.
    InsertRtf(cursor, SelectionToRtf(all));
    EXPECT_EQ(target.toPlainText(), "Aone\ntwoB");
}

} // namespace

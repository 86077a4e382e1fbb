/*
 * Tests the RTF reader against Qt's QTextDocument. Parameterised tables pair RTF sources with the
 * plain text they must yield, covering escapes, code pages, Unicode skip counts, destinations and
 * flattened tables. Other tests load whole documents and read block and character formats back
 * through FormatAt, AlignmentOf and Find. The rest check insertion at a cursor, including
 * replacing a selection and undoing the insertion as one step, and check input that is not RTF at
 * all. The helpers only read a document, so any test may call them after loading.
 */
#include "RtfTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Returns the format of the character at position rather than the one before it. A QTextCursor's
// charFormat belongs to the character left of the cursor, so the cursor goes one place further.
// For position 0 it stands at 1 and reads the first character.
QTextCharFormat FormatAt(const QTextDocument &document, int position)
{
    // QTextCursor needs a non-const document, but this cursor only moves and reads.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

Qt::Alignment AlignmentOf(const QTextBlock &block)
{
    // Keeps only the horizontal bits, so a block that also carries vertical flags still compares
    // equal to Qt::AlignLeft or Qt::AlignHCenter.
    return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

int Find(const QTextDocument &document, const char *text)
{
    // The index is in the plain text, where each paragraph break counts as one character as it
    // does in the document, so it can go straight to FormatAt. It is -1 when the text is absent.
    return int(document.toPlainText().indexOf(QString::fromUtf8(text)));
}

// --- Text ------------------------------------------------------------------

struct TextCase
{
    const char *name;
    // The RTF source given to the reader. Raw strings keep backslashes as written; ordinary
    // literals are used where a CR, LF, tab or raw byte must enter the stream.
    const char *rtf;
    const char *text; // the document's plain text, paragraphs joined by \n
};

// An empty fixture: the text table and the destination table both run through the single
// GivesTheText check.
class RtfReaderText : public ::testing::TestWithParam<TextCase>
{
};

// Both sides are compared as std::string so that a mismatch prints both texts.
TEST_P(RtfReaderText, GivesTheText)
{
    EXPECT_EQ(PlainTextOfRtf(GetParam().rtf).toStdString(), std::string(GetParam().text));
}

const TextCase kTextCases[] = {
    {"minimal", R"({\rtf1 Hello})", "Hello"},
    {"delimiter space belongs to the word", R"({\rtf1\b  two\b0 spaces})", " twospaces"},
    {"paragraph marks are lazy", R"({\rtf1 one\par two\par})", "one\ntwo"},
    {"two marks at the end keep an empty paragraph", R"({\rtf1 one\par\par})", "one\n"},
    {"empty paragraphs in between", R"({\rtf1 a\par\par\par b})", "a\n\n\nb"},
    {"backslash before a line break is a mark", "{\\rtf1 a\\\r\nb}", "a\nb"},
    {"line breaks in the stream mean nothing", "{\\rtf1 a\r\nb\nc}", "abc"},
    {"line and tab", R"({\rtf1 a\line b\tab c})", "a\u2028b\tc"},
    {"escaped specials", R"({\rtf1 \\ \{ \}})", "\\ { }"},
    {"named characters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
        "\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
    {"control symbols", R"({\rtf1 a\~b\-c\_d})", "a\u00a0b\u00adc\u2011d"},
    {"Windows-1252 bytes", R"({\rtf1\ansi \'e9t\'e9 \'80 \'93x\'94})",
        "\u00e9t\u00e9 \u20ac \u201cx\u201d"},
    {"Windows-1252 undefined bytes keep their number", R"({\rtf1\ansi \'81\'9d})", "\u0081\u009d"},
    {"code page of the document", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})",
        "\u041f\u0440\u0438\u0432\u0435\u0442"},
    {"unknown code page falls back to Windows-1252", R"({\rtf1\ansi\ansicpg9999 \'e9})", "\u00e9"},
    {"central European font",
        R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset238 Arial CE;}{\f1\fnil\fcharset0 Arial;}})"
        R"(\f0 \'9elu\'9dou\'e8k\'fd k\'f9\'f2 \f1 \'e9})",
        "\u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00e9"},
    {"double-byte font",
        R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset134 SimSun;}}\f0 \'c4\'e3\'ba\'c3})",
        "\u4f60\u597d"},
    {"Mac Japanese", R"({\rtf1\ansi\ansicpg10001 \'82\'a8\'93\'c7\par})", "\u304a\u8aad"},
    {"Mac Japanese single bytes", R"({\rtf1\ansi\ansicpg10001 \'80\'a0\'b1\'fd\'fe\'ff})",
        "\\\u00a0\uff71\u00a9\u2122\u2026"},
    {"Mac Traditional Chinese", R"({\rtf1\ansi\ansicpg10002 \'a4\'a4\'a4\'e5 \'a0\'fd})",
        "\u4e2d\u6587 \u00a0\u00a9"},
    {"Mac Korean", R"({\rtf1\ansi\ansicpg10003 \'c7\'d1\'b1\'db})", "\ud55c\uae00"},
    {"Mac Simplified Chinese", R"({\rtf1\ansi\ansicpg10008 \'c4\'e3\'ba\'c3\'ff})",
        "\u4f60\u597d\u2026"},
    {"Mac character sets of fonts",
        R"({\rtf1\ansi{\fonttbl{\f0\fcharset78 Osaka;}{\f1\fcharset79 AppleGothic;}{\f2\fcharset80 STHeiti;}{\f3\fcharset81 LiSung;}})"
        R"(\f0\'82\'a8 \f1\'c7\'d1 \f2\'c4\'e3 \f3\'a4\'a4})",
        "\u304a \ud55c \u4f60 \u4e2d"},
    {"lead byte without its trail byte at the end of a run",
        R"({\rtf1\ansi{\fonttbl{\f5\fcharset128 MS Mincho;}}{\f5 Nazionalit\'e0}x\par})",
        "Nazionalit\ufffdx"},
    {"lead byte at the end of the document", R"({\rtf1\ansi\ansicpg932 ab\'82})", "ab\ufffd"},
    {"font code page overrides the character set",
        R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset0\cpg1253 Greek;}}\f0 \'e1})", "\u03b1"},
    {"unicode with one fallback character", R"({\rtf1 caf\u233?\u8364 ?!})", "caf\u00e9\u20ac!"},
    {"negative unicode values", R"({\rtf1 \u-4064?})", "\uf020"},
    {"uc0 has no fallback", R"({\rtf1\uc0\u8364 x})", "\u20acx"},
    {"uc2 skips two bytes", R"({\rtf1\ansi\ansicpg936\uc2\u21487\'b8\'df y})", "\u53ef y"},
    {"uc2 fallback can be plain text", R"({\rtf1\uc2\u21487 ABC})", "\u53efC"},
    {"uc is scoped to its group", R"({\rtf1\uc2{\uc0\u8364 x}\u8364 ab c})", "\u20acx\u20ac c"},
    {"skip stops at the end of the group", R"({\rtf1{\uc3\u8364 a}b})", "\u20acb"},
    {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
    {"lone high surrogate", R"({\rtf1 \u-10179?x})", "\ufffdx"},
    {"lone low surrogate", R"({\rtf1 x\u-8704?})", "x\ufffd"},
    {"code point beyond the BMP in one word", R"({\rtf1 \u128512?})", "\U0001F600"},
    {"control characters are dropped unless given as unicode",
        "{\\rtf1 a\\'00b\\u7?c\x01"
        "d\\'0ae\\u0?\\u10?\\u13?}",
        "ab\acde"},
    {"literal tab", "{\\rtf1 a\tb}", "a\tb"},
    {"paragraph separator becomes a paragraph", R"({\rtf1 a\u8233?b})", "a\nb"},
    {"text after the document is ignored", R"({\rtf1 in} out)", "in"},
    {"table flattened to tab-separated paragraphs",
        R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row)"
        R"(\trowd\cellx1000\cellx2000\pard\intbl c\cell d\cell\row\pard after\par})",
        "a\tb\nc\td\nafter"},
    {"empty cells keep their places", R"({\rtf1\pard\intbl\cell b\cell\cell\row})", "\tb\t"},
    {"page break is a form feed, section break ends a paragraph",
        R"({\rtf1 a\page b\par\page c\sect d\par\sect e})", "a\fb\n\fc\nd\ne"},
};

// Each TextCase runs as its own test under the Fixtures prefix.
INSTANTIATE_TEST_SUITE_P(Fixtures, RtfReaderText, ::testing::ValuesIn(kTextCases), CaseName());

// --- Destinations in the shapes word processors write ------------------------

const TextCase kDestinationCases[] = {
    {"stylesheet and info",
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Times;}}{\stylesheet{\s0 Normal;}{\*\cs10 Default Paragraph Font;}})"
        R"({\info{\title A title}{\author Someone}{\creatim\yr2024\mo3\dy5}}Body\par})",
        "Body"},
    {"starred destinations",
        R"({\rtf1{\*\generator Writer 1.0;}{\*\rsidtbl \rsid123}{\*\unknownthing {nested} text}visible})",
        "visible"},
    {"starred known word is read", R"({\rtf1 a{\*\tab}b})", "a\tb"},
    {"unknown word without star lets text flow", R"({\rtf1 {\unknownword shown}})", "shown"},
    {"picture blob",
        R"({\rtf1 before{\pict\wmetafile8\picw100\pich100 0100090000035a00000000001000}after})",
        "beforeafter"},
    {"picture inside shape",
        R"({\rtf1 a{\*\shppict{\pict\pngblip 89504e47}}{\nonshppict{\pict\wmetafile8 0102}}b})",
        "ab"},
    {"binary data with braces and backslashes", "{\\rtf1 a{\\pict\\bin6 }{\\\\x}}b}", "ab"},
    {"binary data outside a picture", "{\\rtf1 a\\bin3 xyzb}", "ab"},
    {"upr and ud pair", R"({\rtf1 {\upr{Caf\'e9 ANSI}{\*\ud{Caf\u233?}}} end})", "Caf\u00e9 end"},
    {"upr in the font table",
        R"({\rtf1{\fonttbl{\upr{\f0\fcharset134 SimSun ANSI;}{\*\ud{\f0\fcharset134 \u23435?\u20307?;}}}}\f0 x})",
        "x"},
    {"field keeps its result only",
        R"({\rtf1 see {\field{\*\fldinst { HYPERLINK "http://example.com" }}{\fldrslt {\ul link}}} now})",
        "see link now"},
    {"field instruction without star", R"({\rtf1 {\field{\fldinst PAGE}{\fldrslt 3}}})", "3"},
    {"list text stays, the older numbering gives the next label",
        R"({\rtf1{\*\listtable{\list{\listlevel{\leveltext\'01\'b7;}}}})"
        R"({\listtext\pard\plain\'b7\tab}Item\par{\*\pn\pnlvlblt{\pntxtb x}}Next})",
        "\u00b7\tItem\nx\tNext"},
    {"headers, footers and footnotes",
        R"({\rtf1{\header Head}{\footer Foot}Text{\footnote\pard Note}.})", "Text."},
    {"object with result", R"({\rtf1 a{\object\objemb{\*\objdata 0102}{\result b}}c})", "ac"},
    {"annotation", R"({\rtf1 a{\*\atnid X}{\*\annotation note}b})", "ab"},
    {"bookmarks", R"({\rtf1 {\*\bkmkstart _Toc1}Head{\*\bkmkend _Toc1}})", "Head"},
};

INSTANTIATE_TEST_SUITE_P(
    Destinations, RtfReaderText, ::testing::ValuesIn(kDestinationCases), CaseName());

// --- Formats -------------------------------------------------------------------

// A document in the shape a common word processor saves.
const char kWordProcessorDocument[]
    = R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31505\deflang1033)"
      "\r\n"
      R"({\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;})"
      R"({\f1\fbidi \fswiss\fcharset0\fprq2{\*\panose 020b0604020202020204}Arial{\*\falt Helvetica};}})"
      "\r\n"
      R"({\colortbl;\red0\green0\blue0;\red255\green0\blue0;\red255\green255\blue0;\ctextone\ctint255\cshade255\red0\green0\blue255;})"
      "\r\n"
      R"({\stylesheet{\ql \li0\ri0\widctlpar\wrapdefault\fs24\lang1033 \snext0 Normal;})"
      R"({\*\cs10 \additive Default Paragraph Font;}})"
      R"({\*\rsidtbl \rsid1\rsid2}{\mmathPr\mmathFont34}{\info{\author A}{\operator B}})"
      R"({\*\xmlnstbl {\xmlns1 http://example.com}}\paperw12240\paperh15840\margl1440\margr1440)"
      "\r\n"
      R"(\sectd \linex0\endnhere\sectlinegrid360\sectdefaultcl)"
      R"(\pard\plain \ltrpar\qc \li0\ri0\sl360\slmult1\widctlpar\f1\fs28 {\b Title}\par)"
      "\r\n"
      R"(\pard \ltrpar\qj \li720\ri360\fi-360\tx1440\tqr\tx8640 {\rtlch \ltrch\loch )"
      R"(Plain {\i italic} {\ul under}{\ulnone  not}, {\cf2 red} {\highlight3 marked} )"
      R"({\strike gone} {\cf4 blue}.}\par)"
      "\r\n"
      R"(\pard\plain \ltrpar\ql \sl-480\slmult0\f0\fs20 {Exactly}\par)"
      R"(\pard \sl300\slmult0 {At least}\par})";

TEST(RtfReaderFormats, ReadsAWordProcessorDocument)
{
    QTextDocument document;
    LoadRtf(document, kWordProcessorDocument);
    // This is an assert, because the next() chains below need all four blocks.
    ASSERT_EQ(document.blockCount(), 4) << document.toPlainText().toStdString();
    EXPECT_EQ(document.toPlainText().toStdString(),
        "Title\nPlain italic under not, red marked gone blue.\nExactly\nAt least");

    const QTextBlock title = document.begin();
    // The title's \qc follows \pard\plain, so nothing from earlier paragraphs leaks into it.
    EXPECT_EQ(AlignmentOf(title), Qt::AlignHCenter);
    EXPECT_EQ(title.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // \sl360 with \slmult1 is a multiple of single spacing, which is 240 twips: 360 / 240 = 1.5,
    // held as 150 percent.
    EXPECT_DOUBLE_EQ(title.blockFormat().lineHeight(), 150);
    const QTextCharFormat titleFormat = FormatAt(document, 0);
    // Any weight above Medium counts as bold, not just QFont::Bold.
    EXPECT_TRUE(titleFormat.fontWeight() > QFont::Medium);
    // \f1 resolves through the font table to Arial. The {\*\falt} name must not come first in the
    // family list.
    EXPECT_EQ(titleFormat.property(QTextFormat::FontFamilies).toStringList().value(0), "Arial");
    // \fs counts half points, so \fs28 is 14 points.
    EXPECT_DOUBLE_EQ(titleFormat.fontPointSize(), 14);

    const QTextBlockFormat body = title.next().blockFormat();
    EXPECT_EQ(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // \li720 is in twips: 720 / 20 = 36 points, scaled to document pixels. Likewise \ri360 gives
    // 18 and \fi-360 gives -18.
    EXPECT_DOUBLE_EQ(body.leftMargin(), 36 * kDocumentPixelsPerPoint);
    EXPECT_DOUBLE_EQ(body.rightMargin(), 18 * kDocumentPixelsPerPoint);
    EXPECT_DOUBLE_EQ(body.textIndent(), -18 * kDocumentPixelsPerPoint);
    ASSERT_EQ(body.tabPositions().size(), 2);
    // \tx1440 is a left stop at 72 points. \tqr before \tx8640 makes the second stop a right tab
    // at 432 points.
    EXPECT_DOUBLE_EQ(body.tabPositions()[0].position, 72 * kDocumentPixelsPerPoint);
    EXPECT_EQ(body.tabPositions()[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(body.tabPositions()[1].position, 432 * kDocumentPixelsPerPoint);
    EXPECT_EQ(body.tabPositions()[1].type, QTextOption::RightTab);

    EXPECT_FALSE(FormatAt(document, Find(document, "Plain")).fontItalic());
    EXPECT_TRUE(FormatAt(document, Find(document, "italic")).fontItalic());
    EXPECT_TRUE(FormatAt(document, Find(document, "under")).fontUnderline());
    EXPECT_FALSE(FormatAt(document, Find(document, " not")).fontUnderline());
    // In the colour table, entry 0 is the empty auto entry, 1 is black, 2 is red, 3 is yellow and
    // 4 is blue, with theme words before its rgb values. So \cf2 gives red, \highlight3 gives
    // yellow and \cf4 gives blue.
    EXPECT_EQ(FormatAt(document, Find(document, "red")).foreground().color(), QColor(255, 0, 0));
    // No \cf means no foreground brush, so the document default applies.
    EXPECT_EQ(FormatAt(document, Find(document, "Plain")).foreground().style(), Qt::NoBrush);
    EXPECT_EQ(
        FormatAt(document, Find(document, "marked")).background().color(), QColor(255, 255, 0));
    EXPECT_TRUE(FormatAt(document, Find(document, "gone")).fontStrikeOut());
    EXPECT_EQ(FormatAt(document, Find(document, "blue")).foreground().color(), QColor(0, 0, 255));

    const QTextBlock exactly = title.next().next();
    EXPECT_EQ(AlignmentOf(exactly), Qt::AlignLeft);
    // A negative \sl with \slmult0 means exactly: -480 twips is a fixed 24 points.
    EXPECT_EQ(exactly.blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(exactly.blockFormat().lineHeight(), 24 * kDocumentPixelsPerPoint);
    // \pard ends the tab stops of the previous paragraph, so this block has none.
    EXPECT_TRUE(exactly.blockFormat().tabPositions().isEmpty());
    const QTextCharFormat exactlyFormat = FormatAt(document, Find(document, "Exactly"));
    EXPECT_EQ(exactlyFormat.property(QTextFormat::FontFamilies).toStringList().value(0),
        "Times New Roman");
    EXPECT_DOUBLE_EQ(exactlyFormat.fontPointSize(), 10);
    // A positive \sl300 with \slmult0 means at least 300 / 20 = 15 points.
    EXPECT_EQ(exactly.next().blockFormat().lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_DOUBLE_EQ(exactly.next().blockFormat().lineHeight(), 15 * kDocumentPixelsPerPoint);
}

TEST(RtfReaderFormats, ParagraphFormatInForceAtTheMarkWins)
{
    QTextDocument document;
    // In the first paragraph \qc comes after the text but before \par, and the format at the mark
    // decides. In the second, \ql replaces \qr before its mark.
    LoadRtf(document, R"({\rtf1\pard one\qc\par\pard\qr two\ql\par})");
    ASSERT_EQ(document.blockCount(), 2);
    EXPECT_EQ(AlignmentOf(document.begin()), Qt::AlignHCenter);
    EXPECT_EQ(AlignmentOf(document.begin().next()), Qt::AlignLeft);
}

// Left and right are where the file says in a right-to-left paragraph too:
// the side the paragraph's line is shown at, in a page 600 pixels wide.
TEST(RtfReaderFormats, RightToLeftParagraphsShowTheStatedAlignment)
{
    // Each case holds an RTF source and whether its first line must sit in the right half.
    const struct
    {
        const char *rtf;
        bool right;
    } cases[] = {
        {R"({\rtf1\pard\rtlpar\qr \u1513?\u1500?\u1493?\u1501?\par})", true},
        {R"({\rtf1\pard\rtlpar\ql \u1513?\u1500?\u1493?\u1501?\par})", false},
        {R"({\rtf1\pard\rtlpar \u1513?\u1500?\u1493?\u1501?\par})", false},
        {R"({\rtf1\pard\rtlpar\qr words\par})", true},
        {R"({\rtf1\pard\ltrpar\qr words\par})", true},
        {R"({\rtf1\pard\ltrpar\ql words\par})", false},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        LoadRtf(document, c.rtf);
        document.setTextWidth(600);
        // Forces layout; until then the block has no lines and lineAt(0) is invalid.
        document.documentLayout()->documentSize(); // lays the text out
        const QTextLine line = document.begin().layout()->lineAt(0);
        ASSERT_TRUE(line.isValid()) << c.rtf;
        const QRectF shown = line.naturalTextRect();
        // With a width of 600, a line starting past 300 is shown on the right. The third case has
        // \rtlpar but no alignment word, and it still shows on the left.
        EXPECT_EQ(shown.left() > 300, c.right) << c.rtf << " shown from " << shown.left();
        // Written back as it was stated.
        EXPECT_EQ(DocumentToRtf(document).contains("\\qr"), c.right) << c.rtf;
    }
}

TEST(RtfReaderFormats, PlainAndPardResetAndGroupsRestore)
{
    QTextDocument document;
    // Trace: a is bold and italic. b adds underline and \fs40, which is 20 points, inside a group.
    // After the group, c is back to bold italic at 12 points with no underline. \plain clears the
    // character state for d. \qc\li200 is undone by \pard before the paragraph ends, so the block
    // stays left with no margin.
    LoadRtf(document, R"({\rtf1\b\i a{\ul\fs40 b}c\plain d\qc\li200\pard e})");
    EXPECT_EQ(document.toPlainText(), "abcde");
    const QTextCharFormat b = FormatAt(document, 1);
    EXPECT_TRUE(b.fontUnderline());
    EXPECT_DOUBLE_EQ(b.fontPointSize(), 20);
    const QTextCharFormat c = FormatAt(document, 2);
    EXPECT_TRUE(c.fontWeight() > QFont::Medium);
    EXPECT_TRUE(c.fontItalic());
    EXPECT_FALSE(c.fontUnderline());
    EXPECT_DOUBLE_EQ(c.fontPointSize(), 12);
    const QTextCharFormat d = FormatAt(document, 3);
    EXPECT_FALSE(d.fontWeight() > QFont::Medium);
    EXPECT_FALSE(d.fontItalic());
    EXPECT_EQ(AlignmentOf(document.begin()), Qt::AlignLeft);
    EXPECT_EQ(document.begin().blockFormat().leftMargin(), 0);
}

TEST(RtfReaderFormats, BackgroundWords)
{
    QTextDocument document;
    // The colour table has the auto entry and yellow at index 1. \cb, \chcbpat and \highlight each
    // take that index as a background, and \highlight0 clears it again.
    LoadRtf(document,
        R"({\rtf1{\colortbl;\red255\green255\blue0;}{\cb1 a}{\chcbpat1 b}{\highlight1 c}{\highlight1\highlight0 d}})");
    // Positions 0 to 2 are a, b and c; d at 3 has no background.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FormatAt(document, i).background().color(), QColor(255, 255, 0)) << i;
    EXPECT_EQ(FormatAt(document, 3).background().style(), Qt::NoBrush);
}

TEST(RtfReaderFormats, ToggleWordsWithAndWithoutParameter)
{
    QTextDocument document;
    LoadRtf(
        document, R"({\rtf1\b1 a\b0 b\i1 c\i0 d\ul1 e\ul0 f\strike1 g\strike0 h\uldb i\ulnone j})");
    const QString text = document.toPlainText();
    ASSERT_EQ(text, "abcdefghij");
    EXPECT_TRUE(FormatAt(document, 0).fontWeight() > QFont::Medium);
    EXPECT_FALSE(FormatAt(document, 1).fontWeight() > QFont::Medium);
    EXPECT_TRUE(FormatAt(document, 2).fontItalic());
    EXPECT_FALSE(FormatAt(document, 3).fontItalic());
    EXPECT_TRUE(FormatAt(document, 4).fontUnderline());
    EXPECT_FALSE(FormatAt(document, 5).fontUnderline());
    EXPECT_TRUE(FormatAt(document, 6).fontStrikeOut());
    EXPECT_FALSE(FormatAt(document, 7).fontStrikeOut());
    EXPECT_TRUE(FormatAt(document, 8).fontUnderline());
    EXPECT_FALSE(FormatAt(document, 9).fontUnderline());
}

TEST(RtfReaderFormats, DefaultFontAndMissingTables)
{
    QTextDocument document;
    // \deff1 makes One apply to text before any \f. \f0 picks Zero. \f7 is not in the table, and
    // \cf9 names an index that the auto-only table lacks.
    LoadRtf(
        document, R"({\rtf1\deff1{\fonttbl{\f0 Zero;}{\f1 One;}}a\f0 b\f7 c{\colortbl;}\cf9 d})");
    EXPECT_EQ(
        FormatAt(document, 0).property(QTextFormat::FontFamilies).toStringList().value(0), "One");
    EXPECT_EQ(
        FormatAt(document, 1).property(QTextFormat::FontFamilies).toStringList().value(0), "Zero");
    // An unknown font or colour leaves the document's defaults.
    EXPECT_FALSE(FormatAt(document, 2).hasProperty(QTextFormat::FontFamilies));
    EXPECT_EQ(FormatAt(document, 3).foreground().style(), Qt::NoBrush);
}

// A run's format is made when the run ends, of the tables and the default
// font as they stand then, which may change between two runs of the same
// state; characters that never enter as text may stand anywhere in a run.
TEST(RtfReaderFormats, RunsOfTheSameStateAcrossTableChanges)
{
    const struct
    {
        const char *name;
        QByteArray rtf;
        const char *described; // Describe's account of the paragraphs
    } cases[] = {
        {"colour table after text",
            R"({\rtf1{\cf1 a}{\b x}{\colortbl;\red255\green0\blue0;}{\cf1 b}})",
            "[left] {Sans Serif 12}\"a\" {Sans Serif 12 b}\"x\" {Sans Serif 12 fg#ff0000}\"b\"\n"},
        {"font table after text", R"({\rtf1{\f1 a}{\b x}{\fonttbl{\f1 One;}}{\f1 b}})",
            "[left] {Sans Serif 12}\"a\" {Sans Serif 12 b}\"x\" {One 12}\"b\"\n"},
        {"default font changed between runs",
            R"({\rtf1{\fonttbl{\f0 Zero;}{\f1 One;}}a{\b x}\deff1 b})",
            "[left] {Zero 12}\"a\" {One 12 b}\"x\" {One 12}\"b\"\n"},
        {"states taking turns", R"({\rtf1 a{\b b}c{\b d}\par{\b e}f\par})",
            "[left] {Sans Serif 12}\"a\" {Sans Serif 12 b}\"b\" {Sans Serif 12}\"c\" "
            "{Sans Serif 12 b}\"d\"\n"
            "[left] {Sans Serif 12 b}\"e\" {Sans Serif 12}\"f\"\n"},
        {"control characters in ASCII runs",
            "{\\rtf1 a\x01"
            "b\x7f"
            "c\x1f}",
            "[left] {Sans Serif 12}\"ab\x7f"
            "c\"\n"},
        {"control characters in decoded runs", "{\\rtf1\\ansi \\'e9\x02x\\'e9}",
            "[left] {Sans Serif 12}\"\u00e9x\u00e9\"\n"},
        {"left-out characters in Unicode runs", R"({\rtf1 a\u65532?b\u-4?c\u64976?d})",
            "[left] {Sans Serif 12}\"abcd\"\n"},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        LoadRtf(document, c.rtf);
        // Drops Describe's first line and compares the paragraph lines that follow.
        EXPECT_EQ(Describe(document).section(QLatin1Char('\n'), 1).toStdString(), c.described)
            << c.name;
    }
    // More states than formats are kept, each coming back in another order.
    QByteArray rtf = "{\\rtf1 ";
    // Sizes rise and fall across the groups. For i = 0, \fs10 gives 5 points and i = 19 gives 24.
    // Then i = 20 gives 39 - 20 = 19 steps, again 24 points, down to i = 39 at 5. Each of the 20
    // states therefore appears twice, in opposite order.
    for (int i = 0; i < 40; ++i)
        rtf += "{\\fs" + QByteArray::number(10 + (i < 20 ? i : 39 - i) * 2) + " x}";
    QTextDocument document;
    LoadRtf(document, rtf + "}");
    // 40 x characters plus the one paragraph separator that QTextDocument counts at its end.
    ASSERT_EQ(document.characterCount(), 41);
    for (int i = 0; i < 40; ++i)
        EXPECT_DOUBLE_EQ(FormatAt(document, i).fontPointSize(), 5 + (i < 20 ? i : 39 - i)) << i;
}

// --- Into the place of a selection ---------------------------------------------

TEST(RtfReaderCursor, ReplacesTheSelection)
{
    QTextDocument document;
    document.setPlainText("Hello world!");
    QTextCursor cursor(&document);
    cursor.setPosition(6);
    // Selects "world", from 6 to 11, which the pasted text replaces.
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    InsertRtf(cursor, R"({\rtf1 {\b there}\par})");
    EXPECT_EQ(document.toPlainText(), "Hello there!");
    // The trailing \par of the pasted RTF adds no block here.
    EXPECT_EQ(document.blockCount(), 1);
    EXPECT_TRUE(FormatAt(document, 6).fontWeight() > QFont::Medium);
    // The cursor ends after the inserted text: 6 + 5 = 11.
    EXPECT_EQ(cursor.position(), 11);
}

TEST(RtfReaderCursor, ParagraphsPastedIntoTheMiddleOfAParagraph)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.setBlockFormat(right);
    cursor.insertText("abcdef");
    // Inserts between "abc" and "def" in a right-aligned paragraph.
    cursor.setPosition(3);
    InsertRtf(cursor, R"({\rtf1\qc one\par two})");
    EXPECT_EQ(document.toPlainText(), "abcone\ntwodef");
    // The pasted mark brings its format; the text behind the insertion point
    // keeps the format of its own paragraph.
    EXPECT_EQ(AlignmentOf(document.begin()), Qt::AlignHCenter);
    EXPECT_EQ(AlignmentOf(document.begin().next()), Qt::AlignRight);
}

TEST(RtfReaderCursor, InlinePasteKeepsTheParagraphFormat)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.setBlockFormat(right);
    cursor.insertText("abc");
    // Without a \par the pasted \qc never reaches a mark, so the paragraph keeps its own right
    // alignment.
    InsertRtf(cursor, R"({\rtf1\qc word})");
    EXPECT_EQ(document.toPlainText(), "abcword");
    EXPECT_EQ(AlignmentOf(document.begin()), Qt::AlignRight);
}

TEST(RtfReaderCursor, IsOneUndoStep)
{
    QTextDocument document;
    document.setPlainText("keep");
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    InsertRtf(cursor, R"({\rtf1 a\par b\par c})");
    EXPECT_EQ(document.toPlainText(), "keepa\nb\nc");
    // A single undo removes all three pasted paragraphs.
    document.undo();
    EXPECT_EQ(document.toPlainText(), "keep");
}

// --- Plain text --------------------------------------------------------------------

TEST(RtfReaderPlainText, InputThatIsNotRtf)
{
    const struct
    {
        QByteArray data;
        const char *text;
    } cases[] = {
        {"plain words", "plain words"},
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"\xEF\xBB\xBFutf-8 \xC3\xA9", "utf-8 \u00e9"},
        {"legacy \xE9\x80", "legacy \u00e9\u20ac"},
        {" {\\rtf1 not at the start}", " {\\rtf1 not at the start}"},
        {"{\\rt", "{\\rt"},
    };
    // CR LF and a lone CR become paragraph breaks, and a UTF-8 BOM selects UTF-8. Bytes that are
    // not UTF-8 read as Windows-1252, where E9 is é and 80 is €. A leading space or the cut-off
    // "{\rt" keeps the input from counting as RTF, so it stays literal.
    for (const auto &c : cases) {
        EXPECT_FALSE(LooksLikeRtf(c.data));
        QTextDocument document;
        LoadRtf(document, c.data);
        EXPECT_EQ(document.toPlainText().toStdString(), std::string(c.text)) << c.data.constData();
    }
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1}"));
    // The five bytes {\rtf are enough, with no closing brace needed.
    EXPECT_TRUE(LooksLikeRtf("{\\rtf"));
}

} // namespace

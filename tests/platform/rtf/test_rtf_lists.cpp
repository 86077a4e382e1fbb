/*
 * Checks how list labels are made from RTF. FormatListNumber writes one number in a level's
 * format, and LevelTextOf takes a level text's characters by the length its first character gives.
 * Whole documents, read through PlainTextOfRtf, must show the labels that their list table,
 * overrides, \listtext groups or older \pn groups define; most of them share LIST_TABLE. Further
 * tests write a loaded document back to RTF and check that made labels go out as text and stay
 * outside links, and that a Word converter's fixture shows the labels expected.
 */
#include "RtfTestSupport.h"
#include "platform/rtf/RtfLists.h"

#include <QFile>

#include <gtest/gtest.h>
#include <string_view>

namespace {

// --- Numbers and level texts --------------------------------------------------

struct NumberCase
{
    // The value to write; in the cases below, zero and values too large for Roman numerals fall
    // back to decimal.
    int number;
    // One of the RtfNumber constants, or a bare value such as 5, which the cases expect in
    // decimal.
    int format;
    const char *text;
};

// Letters repeat rather than count in base 26. 27 is the first letter twice, "AA", 28 is "BB", and
// 53 = 2 × 26 + 1 is "aaa". 4000 is past what Roman numerals write and comes out as "4000".
// Leading zeros pad to two digits, so 10 stays "10", and bullet and none give no text.
TEST(RtfListNumbers, AreWrittenInTheirFormat)
{
    const NumberCase cases[] = {
        {1, RtfNumberDecimal, "1"},
        {12, RtfNumberDecimal, "12"},
        {0, RtfNumberDecimal, "0"},
        {7, 5, "7"}, // ordinals and other formats count in decimal
        {1, RtfNumberLeadingZero, "01"},
        {9, RtfNumberLeadingZero, "09"},
        {10, RtfNumberLeadingZero, "10"},
        {4, RtfNumberUpperRoman, "IV"},
        {1994, RtfNumberUpperRoman, "MCMXCIV"},
        {9, RtfNumberLowerRoman, "ix"},
        {0, RtfNumberLowerRoman, "0"},
        {4000, RtfNumberUpperRoman, "4000"},
        {1, RtfNumberUpperLetter, "A"},
        {26, RtfNumberUpperLetter, "Z"},
        {27, RtfNumberUpperLetter, "AA"},
        {28, RtfNumberUpperLetter, "BB"},
        {53, RtfNumberLowerLetter, "aaa"},
        {0, RtfNumberLowerLetter, "0"},
        {3, RtfNumberBullet, ""},
        {3, RtfNumberNone, ""},
    };
    // The number and format go into the failure message because all cases share one test.
    for (const NumberCase &c : cases)
        EXPECT_EQ(FormatListNumber(c.number, c.format).toStdString(), c.text)
            << c.number << " in format " << c.format;
}

// One \leveltext group as read, paired with the characters the label is built from.
struct LevelTextCase
{
    std::u16string_view read; // the \leveltext group's characters
    std::u16string_view text; // characters 0 to 8 stand for the levels' numbers
};

// In these cases a first character below a space is a length, and the characters after it are
// taken up to that many or up to the closing semicolon, as "\x05ab;" gives "ab". A printable first
// character counts as a length only when exactly that many characters follow. The apostrophe, 39,
// precedes 39 characters and is dropped. The quote, 34, before only 9 characters, and the "(" are
// kept as text.
TEST(RtfListLevelText, TakesTheLengthItGives)
{
    using namespace std::literals;
    // Each literal is split after a hex escape because a following hex digit, such as the "A" of
    // "Article" or the "a" of "ab", would otherwise be read into the escape. The views carry their
    // length, so the embedded \x00 characters do not end them.
    const LevelTextCase cases[] = {
        {u"\x02\x00.;"sv, u"\x00."sv},
        {u"\x08"
         u"Article \x00:;"sv,
            u"Article "sv},
        {u"\x01\u2022;"sv, u"\u2022"sv},
        {u"\x00;"sv, u""sv},
        {u"\x05"
         u"ab;"sv,
            u"ab"sv}, // shorter than it says
        {u"(\x00);"sv, u"(\x00)"sv}, // no length given
        // 39 characters
        {u"\x27"
         u"Chapter \x00 of the second part, section \x01;"sv,
            u"Chapter \x00 of the second part, section \x01"sv},
        {u"\x22"
         u"Chapter \x00;"sv,
            u"\x22"
            u"Chapter \x00"sv}, // no length given
        {u""sv, u""sv},
    };
    for (const LevelTextCase &c : cases) {
        // Building the QString from the view's length keeps the embedded null characters.
        const QString read = QStringView(c.read).toString();
        EXPECT_EQ(LevelTextOf(read).toStdString(), QStringView(c.text).toString().toStdString())
            << read.toStdString();
    }
}

// --- Documents ------------------------------------------------------------------

// The list table of the documents below: list 1 in decimal "1." with
// "1.1" and "1.1.1" under it, list 2 bullets (the second and third levels'
// in the Symbol and Wingdings fonts), list 3 lower letters in parentheses
// followed by a space, list 4 upper Roman followed by nothing, list 5 with
// leading zeros and a level that goes on after a higher one; overrides 5
// (which restarts at 5) and 7 are list 1 too.
#define LIST_TABLE                                                                                                                \
    R"({\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2\fcharset2 Wingdings;}})"                                                  \
    R"({\*\listtable{\list\listtemplateid1)"                                                                                      \
    R"({\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720})"                              \
    R"({\listlevel\levelnfc0\levelstartat1{\leveltext\'03\'00.\'01;}{\levelnumbers\'01\'03;}})"                                   \
    R"({\listlevel\levelnfc0\levelstartat1{\leveltext\'05\'00.\'01.\'02;}{\levelnumbers\'01\'03\'05;}})"                          \
    R"(\listid1})"                                                                                                                \
    R"({\list\listtemplateid2{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}})"                     \
    R"({\listlevel\levelnfc23{\leveltext\'01\'b7;}\f1}{\listlevel\levelnfc23{\leveltext\'01\u-3929 ?;}\f2}\listid2})"             \
    R"({\list{\listlevel\levelnfc4\levelstartat1\levelfollow1{\leveltext\'03(\'00);}}\listid3})"                                  \
    R"({\list{\listlevel\levelnfc1\levelstartat3\levelfollow2{\leveltext\'02\'00.;}}\listid4})"                                   \
    R"({\list{\listlevel\levelnfc22{\leveltext\'02\'00.;}}{\listlevel\levelnfc4\levelnorestart{\leveltext\'02\'01);}}\listid5}})" \
    R"({\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1})"                                                      \
    R"({\listoverride\listid2\listoverridecount0\ls2}{\listoverride\listid3\ls3})"                                                \
    R"({\listoverride\listid4\ls4}{\listoverride\listid1\listoverridecount1)"                                                     \
    R"({\lfolevel\listoverridestartat\levelstartat5}\ls5}{\listoverride\listid5\ls6})"                                            \
    R"({\listoverride\listid1\ls7}})"

struct ListCase
{
    const char *name;
    // A complete RTF document, most of them "{\rtf1", LIST_TABLE and paragraphs that pick an
    // override with \ls and a level with \ilvl.
    const char *rtf;
    const char *text; // paragraphs joined by "\n"
};

// Empty fixture that only gives TEST_P its ListCase parameter.
class RtfListDocument : public ::testing::TestWithParam<ListCase>
{
};

// Each label is followed by a tab unless its level's \levelfollow says otherwise: list 3 follows
// with a space, "(a) a", and list 4 with nothing, "III.c".
TEST_P(RtfListDocument, ShowsTheLabelsTheListsDefine)
{
    const ListCase &c = GetParam();
    EXPECT_EQ(PlainTextOfRtf(QByteArray(c.rtf)).toStdString(), c.text);
}

// Traced on LIST_TABLE: list 1's third level has its number places at 1, 3 and 5 of
// "\'00.\'01.\'02", so C reads "1.1.1", and a higher level restarts those below it, so E is "1.2"
// and F "1.2.1". Overrides of one list share its counter, so ls7 goes on to 3, and ls1 after ls5's
// restart at 5 goes on to 7. A \listtext label the document gives is kept yet still takes a
// number, so C after "(x)" is 3. Older \pn numbering starts again after a plain paragraph but not
// after \pnlvlcont.
const ListCase kListCases[] = {
    {"list table sample",
        R"({\rtf1\ansi{\fonttbl\f0 Arial;}{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid1}{\list\listtemplateid2{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}\listid2}}{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}}\pard\ls1\ilvl0\fi-360\li720 First clause\par\pard\ls1\ilvl0\fi-360\li720 Second clause\par\pard\ls2\ilvl0\fi-360\li720 A bullet\par})",
        "1.\tFirst clause\n2.\tSecond clause\n\u2022\tA bullet"},
    {"older numbering sample",
        R"({\rtf1\ansi\pard{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}First\par})", "1.\tFirst"},
    {"levels",
        "{\\rtf1" LIST_TABLE
        R"(\pard\ls1 A\par\pard\ls1\ilvl1 B\par\pard\ls1\ilvl2 C\par\pard\ls1\ilvl2 D\par)"
        R"(\pard\ls1\ilvl1 E\par\pard\ls1\ilvl2 F\par\pard\ls1\ilvl0 G\par\pard\ls1\ilvl1 H\par})",
        "1.\tA\n1.1\tB\n1.1.1\tC\n1.1.2\tD\n1.2\tE\n1.2.1\tF\n2.\tG\n2.1\tH"},
    {"a list goes on after other paragraphs and in its other overrides",
        "{\\rtf1" LIST_TABLE R"(\pard\ls1 A\par\pard Plain\par\pard\ls1 B\par\pard\ls7 C\par})",
        "1.\tA\nPlain\n2.\tB\n3.\tC"},
    {"an override with a start restarts its list",
        "{\\rtf1" LIST_TABLE
        R"(\pard\ls1 A\par\pard\ls1 B\par\pard\ls5 C\par\pard\ls5 D\par\pard\ls1 E\par})",
        "1.\tA\n2.\tB\n5.\tC\n6.\tD\n7.\tE"},
    {"formats, level texts and what follows",
        "{\\rtf1" LIST_TABLE
        R"(\pard\ls3 a\par\pard\ls3 b\par\pard\ls4 c\par\pard\ls4 d\par\pard\ls6 e\par\pard\ls6 f\par})",
        "(a) a\n(b) b\nIII.c\nIV.d\n01.\te\n02.\tf"},
    {"a level that does not restart",
        "{\\rtf1" LIST_TABLE
        R"(\pard\ls6 A\par\pard\ls6\ilvl1 B\par\pard\ls6 C\par\pard\ls6\ilvl1 D\par})",
        "01.\tA\na)\tB\n02.\tC\nb)\tD"},
    {"bullets in symbol fonts",
        "{\\rtf1" LIST_TABLE R"(\pard\ls2 A\par\pard\ls2\ilvl1 B\par\pard\ls2\ilvl2 C\par})",
        "\u2022\tA\n\u2022\tB\n\u25aa\tC"},
    {"an empty item shows its label",
        "{\\rtf1" LIST_TABLE R"(\pard\ls1 A\par\pard\ls1\par\pard\ls1 C\par})",
        "1.\tA\n2.\t\n3.\tC"},
    {"labels the document gives stay and count",
        "{\\rtf1" LIST_TABLE
        R"({\listtext\pard\plain 1.\tab}\pard\ls1 A\par{\listtext\pard\plain (x)\tab}\pard\ls1 B\par\pard\ls1 C\par})",
        "1.\tA\n(x)\tB\n3.\tC"},
    {"a blank label the document gives is none",
        "{\\rtf1" LIST_TABLE "{\\listtext\\pard  \t}\\pard{\\ls1\\ilvl0 A\\par}{\\listtext\\pard  "
        "\t}\\pard{\\ls1\\ilvl0 B\\par}}",
        "1.\tA\n2.\tB"},
    {"a list the table lacks has no label", "{\\rtf1" LIST_TABLE R"(\pard\ls9 A\par})", "A"},
    {"a label is no part of a link",
        "{\\rtf1" LIST_TABLE R"(\pard\ls1{\field{\*\fldinst HYPERLINK "x:y"}{\fldrslt A}}\par})",
        "1.\tA"},
    {"older numbering in its formats",
        R"({\rtf1\pard{\*\pn\pnlvlbody\pnucltr\pnstart1{\pntxtb (}{\pntxta )}}A\par)"
        R"(\pard{\*\pn\pnlvlbody\pnucltr\pnstart1{\pntxtb (}{\pntxta )}}B\par)"
        R"(\pard{\*\pn\pnlvlbody\pnlcrm\pnstart4{\pntxta .}}C\par})",
        "(A)\tA\n(B)\tB\niv.\tC"},
    {"older numbering restarts after a paragraph without",
        R"({\rtf1\pard{\*\pn\pnlvlbody\pndec{\pntxta .}}A\par\pard{\*\pn\pnlvlbody\pndec{\pntxta .}}B\par)"
        R"(\pard Plain\par\pard{\*\pn\pnlvlbody\pndec{\pntxta .}}C\par)"
        R"(\pard{\*\pn\pnlvlcont}Continued\par\pard{\*\pn\pnlvlbody\pndec{\pntxta .}}D\par})",
        "1.\tA\n2.\tB\nPlain\n1.\tC\nContinued\n2.\tD"},
    {"older bullets and outline levels",
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
        R"(\pard{\*\pn\pnlvlblt\pnf1{\pntxtb \'b7}}Point\par)"
        R"(\pard{\*\pn\pnlvl1\pndec{\pntxta .}}One\par\pard Text\par\pard{\*\pn\pnlvl2\pndec\pnprev}Sub\par)"
        R"(\pard{\*\pn\pnlvl2\pndec\pnprev}Sub two\par\pard{\*\pn\pnlvl1\pndec{\pntxta .}}Two\par})",
        "\u2022\tPoint\n1.\tOne\nText\n1.1\tSub\n1.2\tSub two\n2.\tTwo"},
    {"older labels the document gives stay",
        R"({\rtf1{\pntext\pard\plain 7.\tab}\pard{\*\pn\pnlvlbody\pndec{\pntxta .}}A\par})",
        "7.\tA"},
};

INSTANTIATE_TEST_SUITE_P(Labels, RtfListDocument, ::testing::ValuesIn(kListCases), CaseName());

// A made label is text: it is written back as such, so that other programs
// show it, and reads back the same.
TEST(RtfListDocument, WritesMadeLabelsBackAsText)
{
    const QByteArray rtf("{\\rtf1" LIST_TABLE R"(\pard\ls1\fi-360\li720 A\par\pard\ls2 B\par})");
    QTextDocument document;
    LoadRtf(document, rtf);
    const QByteArray written = DocumentToRtf(document);
    // The made label is written as text, then a tab, before the item's own text.
    EXPECT_NE(written.indexOf("1.\\tab A\\par"), -1) << written.constData();
    // The bullet is written as the byte \'95, which is the bullet in the Windows-1252 code page.
    EXPECT_NE(written.indexOf("\\'95\\tab B"), -1) << written.constData();
    // An empty result means the check found no difference.
    EXPECT_EQ(CheckRereadsIdentically(rtf), "");
}

TEST(RtfListDocument, MadeLabelIsNoPartOfALink)
{
    QTextDocument document;
    LoadRtf(document,
        "{\\rtf1" LIST_TABLE R"(\pard\ls1{\field{\*\fldinst HYPERLINK "x:y"}{\fldrslt A}}\par})");
    // Describe lists runs with their formats: the label "1.\t" is a run of its own with no href,
    // and only "A" carries the link to x:y.
    EXPECT_NE(
        Describe(document).indexOf(QStringLiteral("{Arial 12}\"1.\t\" {Arial 12 href=x:y}\"A\"")),
        -1)
        << Describe(document).toStdString();
}

} // namespace

// What the Word converter delivers for a Word document with lists: a blank
// label in every item and the lists in the table. The labels are the ones
// the office suite reads in the same RTF.
TEST(RtfListDocument, WordConverterListsShowTheirLabels)
{
    QFile file(QStringLiteral(RTF_FIXTURE_DIR "/lists-wordimport.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting on line breaks leaves a last, empty entry after the final line break, hence the ""
    // that ends expected.
    const QStringList paragraphs = PlainTextOfRtf(file.readAll()).split(QLatin1Char('\n'));
    // The first list's numbering goes on after the bullet list, from "2.1." to "2.2.". The doubled
    // periods of "1.1.1.." are what the office suite shows for the same RTF, so they are expected
    // as they are.
    const QStringList expected = {"Terms of the agreement", "1.\tScope", "1.1.\tParties",
        "1.1.1..\tThe buyer", "1.1.2..\tThe seller", "1.2.\tDuration", "2.\tPayment",
        "2.1.\tDue dates", "Points to note", "\u2022\tFirst point", "\u2022\tSecond point",
        "2.2.\tRoman one", "2.3.\tRoman two", "2.4.\tRoman three", "2.5.\tRoman four",
        "a)\tLetter a", "b)\tLetter b", "1.\tClause one", "2.\tClause two", "End", ""};
    EXPECT_EQ(paragraphs.join(QLatin1Char('|')).toStdString(),
        expected.join(QLatin1Char('|')).toStdString());
}

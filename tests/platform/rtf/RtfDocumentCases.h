#pragma once

#include "platform/rtf/Rtf.h"

#include <ostream>

// Small documents of the kinds other programs write, one or more for each
// thing the reader keeps, leaves out or names: what they read as, what our
// own RTF of them holds and what the reader reports. The reader's tests and
// the test against the office suite's reader share them.
struct RtfDocumentCase
{
    const char *name;
    const char *rtf;
    const char *text; // the characters read, paragraphs joined by "\n"
    const char *format; // a part of the account of the document read (Describe)
    const char *written; // a part of our RTF of it
    unsigned dropped; // RtfDroppedPart flags
};

inline void PrintTo(const RtfDocumentCase &c, std::ostream *out)
{
    *out << c.name;
}

inline const RtfDocumentCase kRtfDocumentCases[] = {
    // Links keep their address and are written back as fields.
    {"link", R"({\rtf1{\colortbl;\red0\green0\blue255;}See {\field{\*\fldinst{HYPERLINK "https://example.org/a?b=1"}}{\fldrslt{\ul\cf1 the site}}} now.\par})",
        "See the site now.", "u fg#0000ff href=https://example.org/a?b=1}\"the site\"",
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a?b=1\"}{\\fldrslt \\ul\\cf1 the "
        "site}} now.",
        0},
    {"link with switches", R"({\rtf1{\field{\*\fldinst HYPERLINK "http://a.test/" \\o "tip" \\t "_blank"}{\fldrslt{\plain go}}}\par})",
        "go", "href=http://a.test/}\"go\"", "HYPERLINK \"http://a.test/\"}{\\fldrslt go}}", 0},
    {"link to a bookmark", R"({\rtf1{\field{\*\fldinst HYPERLINK \\l "top"}{\fldrslt up}}\par})",
        "up", "href=#top}\"up\"", "{\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt up}}",
        0},
    {"link to a file", R"({\rtf1{\field{\*\fldinst HYPERLINK "C:\\\\dir\\\\caf\'e9 \u8364?.txt"}{\fldrslt f}}\par})",
        "f", "href=C:\\dir\\café €.txt}\"f\"",
        "HYPERLINK \"C:\\\\\\\\dir\\\\\\\\caf\\u233\\'3f \\u8364\\'3f.txt\"}", 0},
    {"link over two paragraphs", R"({\rtf1{\field{\*\fldinst HYPERLINK "x:y"}{\fldrslt one\par two}}\par})",
        "one\ntwo", "href=x:y}\"two\"", "{\\fldrslt one}}\\par\n{\\field{\\*\\fldinst HYPERLINK \"x:y\"}{\\fldrslt two}}",
        0},
    {"empty paragraph in a link", R"({\rtf1{\field{\*\fldinst HYPERLINK "x:y"}{\fldrslt a\par\par b}}\par})",
        "a\n\nb", "[left] <Sans Serif 12>", "{\\fldrslt a}}\\par\n\\par\n{\\field", 0},
    {"other fields keep their result only", R"({\rtf1{\field{\*\fldinst PAGE }{\fldrslt 3}}\par})", "3",
        "}\"3\"", "\\pard 3\\par", RtfDroppedFields},
    // A field's result is read whether or not its group is starred, as one
    // word processor writes every field.
    {"link with a starred result", R"({\rtf1\ansi Visit the {\field{\*\fldinst HYPERLINK "https://x.org"}{\*\fldrslt link text}} end.\par})",
        "Visit the link text end.", "href=https://x.org}\"link text\"",
        "{\\field{\\*\\fldinst HYPERLINK \"https://x.org\"}{\\fldrslt link text}} end.", 0},
    {"other field with a starred result", R"({\rtf1 Page {\field{\*\fldinst{ PAGE }}{\*\fldrslt{\b 7}}} of\par})",
        "Page 7 of", "b}\"7\"", "Page \\b 7\\b0  of", RtfDroppedFields},
    // A list label that shows nothing is no text.
    {"heading without number", R"({\rtf1{\listtext\pard\plain \tab}\pard\s1\ilvl0\ls1 Heading One\par})",
        "Heading One", "[left] {Sans Serif 12}\"Heading One\"", "\\pard Heading One\\par", 0},
    {"numbered item", R"({\rtf1{\listtext\pard\plain 1.\tab}\pard\ls1 Item\par})", "1.\tItem", "\"1.\tItem\"",
        "1.\\tab Item", 0},
    {"bullet of an older writer", R"({\rtf1{\pntext\'b7\tab}\pard Point\par{\pntext \tab}\pard Plain\par})",
        "\u00b7\tPoint\nPlain", "\"Plain\"", "\\'b7\\tab Point\\par", 0},
    // A nested table's cells are read once, its fallback for older readers
    // not at all.
    {"nested table",
        R"({\rtf1\trowd\cellx4000\cellx8000\pard\intbl Outer A\cell\pard\intbl\itap2 Deep A\nestcell Deep B\nestcell{\*\nesttableprops\trowd\cellx2000\cellx4000\nestrow}{\nonesttables\par NESTED FALLBACK ONE\cell NESTED FALLBACK TWO\cell\row}\pard\intbl\cell\row})",
        "Outer A\tDeep A\tDeep B\t", "\"Outer A\tDeep A\tDeep B\t\"", "Outer A\\tab Deep A\\tab Deep B",
        RtfDroppedTables},
    // Capitals, letter spacing, direction and a new page.
    {"small capitals", R"({\rtf1 a{\scaps Small}b\par})", "aSmallb", "smallcaps}\"Small\"",
        "a\\scaps Small\\scaps0 b", 0},
    {"all capitals", R"({\rtf1 a{\caps loud}\caps0 b\par})", "aloudb", "caps}\"loud\"",
        "a\\caps loud\\caps0 b", 0},
    {"letter spacing", R"({\rtf1{\expnd4\expndtw20 wide}\par})", "wide", "spacing=1.33333}\"wide\"",
        "\\expnd4\\expndtw20 wide", 0},
    {"letter spacing in quarter points", R"({\rtf1{\expnd-2 tight}\par})", "tight",
        "spacing=-0.666667}\"tight\"", "\\expnd-2\\expndtw-10 tight", 0},
    {"right-to-left paragraph", R"({\rtf1\pard\rtlpar\qr \u1513?\u1500?\par\pard next\par})",
        "\u05e9\u05dc\nnext", "[right rtl]", "\\pard\\qr\\rtlpar \\u1513", 0},
    {"section on a new page", R"({\rtf1\sectd one\sect\sectd\sbkpage\pard two\par})", "one\n\ftwo",
        "\"\ftwo\"", "one\\par\n\\page two\\par", 0},
    {"continuous section", R"({\rtf1\sectd\sbkpage one\sect\sectd\sbknone two\par})", "one\ntwo",
        "\"two\"", "one\\par\ntwo\\par", 0},
    {"double underline", R"({\rtf1{\uldb twice}\par})", "twice", "u}\"twice\"", "\\ul twice",
        RtfDroppedDoubleUnderline},
    {"paragraph border", R"({\rtf1\pard\brdrb\brdrs\brdrw10\brsp20 under\par})", "under", "\"under\"",
        "under\\par", RtfDroppedBorders},
    {"shading", R"({\rtf1\pard\shading2000 grey {\chshdng0 none}\par})", "grey none", "\"grey none\"",
        "grey none", RtfDroppedShading},
    {"columns", R"({\rtf1\sectd\cols2\colsx720 two columns\par})", "two columns", "\"two columns\"",
        "two columns", RtfDroppedColumns},
    {"one column", R"({\rtf1\sectd\cols1 one column\par})", "one column", "\"one column\"",
        "one column", 0},
    // Shapes are named after what they hold.
    {"text box", R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 202}}{\shptxt \pard box text\par}}}b\par})",
        "ab", "\"ab\"", "ab\\par", RtfDroppedTextBoxes},
    {"text box in a shape field", R"({\rtf1 a{\field{\*\fldinst SHAPE }{\fldrslt{\shp{\*\shpinst\shpleft0{\sp{\sn shapeType}{\sv 202}}{\shptxt\pard inside\par}}}}}b\par})",
        "ab", "\"ab\"", "ab\\par", RtfDroppedTextBoxes},
    {"drawing", R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 1}}}{\shprslt{\*\do\dobxcolumn\dprect}}}b\par})",
        "ab", "\"ab\"", "ab\\par", RtfDroppedDrawings},
    {"old drawing object", R"({\rtf1 a{\*\do\dobxcolumn\dprect}b\par})", "ab", "\"ab\"", "ab\\par",
        RtfDroppedDrawings},
    {"floating picture", R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn pib}{\sv{\pict\pngblip 89504e47}}}}{\shprslt{\pict\wmetafile8 0100}}}b\par})",
        "ab", "\"ab\"", "ab\\par", RtfDroppedFloatingPictures},
    // Page numbers and formulas are named; a formula's text stays.
    {"page number", R"({\rtf1 Page {\chpgn} of\par})", "Page  of", "\"Page  of\"", "Page  of",
        RtfDroppedPageNumbers},
    {"formula", R"({\rtf1 x{\mmath{\*\moMathPara{\*\moMathParaPr{\mjc1}}{\*\moMath{\mr{\*\mrPr\msty2}a}{\mr =1}}}}y\par})",
        "xa=1y", "\"xa=1y\"", "xa=1y", RtfDroppedFormulas},
    // A lead byte written as it stands takes the next byte as its trail
    // byte, even one that looks like RTF's syntax.
    {"raw double-byte text",
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0 A\x84\x7b"
        "B\x84\x7d"
        "C\x84\x5c"
        "D\x83\x41"
        "E\\par}",
        "AкBмCЫDアE", "Mincho 12}\"AкBмCЫDアE\"",
        "A\\u1082\\'3fB", 0},
    {"raw double-byte font name",
        "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128 \x95\x5c;}}\\f0 x\\par}", "x",
        "表 12}\"x\"", "\\fcharset0 \\u-30616\\'3f;}", 0},
    {"raw Big5 text", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset136 Ming;}}\\f0 \xa4\x5c"
                      "\xa4\x5c\\'a4\\'a4\\par}",
        "么么中", "\"么么中\"", "\\u20040\\'3f", 0},
    {"escaped lead byte", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0 \\'88\\'9f"
                          "ab\\par}",
        "亜ab", "\"亜ab\"", "\\u20124\\'3fab", 0},
    // Mac code pages of Japanese, Chinese and Korean are double-byte ones; a
    // lead byte that ends its run stands for a broken character.
    {"Mac Japanese", R"({\rtf1\ansi\ansicpg10001 \'82\'a8\'93\'c7\par})", "\u304a\u8aad",
        "\"\u304a\u8aad\"", "\\u12362\\'3f\\u-30035\\'3f", 0},
    {"Mac Korean font", R"({\rtf1\ansi{\fonttbl{\f0\fcharset79 AppleGothic;}}\f0 \'c7\'d1\'b1\'db\par})",
        "\ud55c\uae00", "AppleGothic 12}\"\ud55c\uae00\"", "\\u-10916\\'3f", 0},
    {"lead byte at the end of a run", R"({\rtf1\ansi{\fonttbl{\f5\fcharset128 MS Mincho;}}{\f5 Nazionalit\'e0} x\par})",
        "Nazionalit\ufffd x", "MS Mincho 12}\"Nazionalit\ufffd\"", "Nazionalit\\u-3\\'3f", 0},
    // Symbol font bytes are the symbols the font shows.
    {"symbol font", R"({\rtf1{\fonttbl{\f0\fnil\fcharset2 Symbol;}{\f1\fswiss Arial;}}\f0 a\'b3b\'f0 \f1 c\par})",
        "\u03b1\u2265\u03b2\uf0f0 c", "Symbol 12}\"\u03b1\u2265\u03b2\uf0f0 \"", "\\u945\\'3f\\u8805", 0},
    // A paragraph that ends raised or lowered ends on the baseline.
    {"raised end before another paragraph format", R"({\rtf1 x{\up4 2}\par\pard\qc Next\par})",
        "x2\nNext", "raise=4}\"2\"", "x\\up4 2\\up0 \\par\n\\pard\\qc Next", 0},
    {"superscript end before another paragraph format", R"({\rtf1 E=mc{\super 2}\par\pard\qc Next\par})",
        "E=mc2\nNext", "super}\"2\"", "E=mc\\super 2\\nosupersub \\par\n\\pard\\qc Next", 0},
};

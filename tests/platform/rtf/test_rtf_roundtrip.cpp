/*
 * Round-trip tests. Each case describes paragraphs as a block format with runs of formatted text,
 * and Build writes them into a QTextDocument through one cursor. The document is saved with
 * DocumentToRtf and loaded into a second document with LoadRtf. The two are compared through
 * Describe and their block counts, and the copy is saved again to check that the bytes stay the
 * same. A second test streams a whole-document selection through SelectionToRtf and InsertRtf into
 * an empty document.
 */
#include "RtfTestSupport.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The base character format is DejaVu Sans at 10 points. change runs last, so a case can replace
// either value.
QTextCharFormat Chars(std::function<void(QTextCharFormat &)> change = {})
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(10);
    if (change)
        change(f);
    return f;
}

QTextBlockFormat Para(std::function<void(QTextBlockFormat &)> change = {})
{
    QTextBlockFormat f;
    if (change)
        change(f);
    return f;
}

struct Run
{
    QString text;
    QTextCharFormat format;
};

struct Paragraph
{
    QTextBlockFormat format;
    QList<Run> runs;
    // Becomes the block's character format, which is all an empty paragraph has to show its size
    // by.
    QTextCharFormat mark = Chars(); // the format of an empty paragraph
};

// The first paragraph reuses the block a new document already has, and each later one starts with
// insertBlock. This keeps the block count equal to paragraphs.size().
void Build(QTextDocument &document, const QList<Paragraph> &paragraphs)
{
    QTextCursor cursor(&document);
    for (int i = 0; i < paragraphs.size(); ++i) {
        const Paragraph &p = paragraphs[i];
        if (i == 0) {
            cursor.setBlockFormat(p.format);
            cursor.setBlockCharFormat(p.mark);
        } else {
            cursor.insertBlock(p.format, p.mark);
        }
        for (const Run &run : p.runs)
            cursor.insertText(run.text, run.format);
    }
}

// Shorthand for scaling points to document pixels in the lengths below.
constexpr double Pt = kDocumentPixelsPerPoint;

struct RoundTripCase
{
    const char *name;
    QList<Paragraph> paragraphs;
};

QList<RoundTripCase> RoundTripCases()
{
    // Each variant sets one property on top of the base format, so only that property differs
    // between runs.
    const auto bold = Chars([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    const auto italic = Chars([](QTextCharFormat &f) { f.setFontItalic(true); });
    const auto underline = Chars([](QTextCharFormat &f) { f.setFontUnderline(true); });
    const auto strike = Chars([](QTextCharFormat &f) { f.setFontStrikeOut(true); });
    const auto all = Chars([](QTextCharFormat &f) {
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setFontStrikeOut(true);
    });
    auto size = [](double points) {
        return Chars([points](QTextCharFormat &f) { f.setFontPointSize(points); });
    };
    auto family = [](const char *name) {
        return Chars([name](QTextCharFormat &f) { f.setFontFamilies({QString::fromUtf8(name)}); });
    };
    auto color = [](QRgb rgb) {
        return Chars([rgb](QTextCharFormat &f) { f.setForeground(QColor(rgb)); });
    };
    auto highlight = [](QRgb rgb) {
        return Chars([rgb](QTextCharFormat &f) { f.setBackground(QColor(rgb)); });
    };
    auto align
        = [](Qt::Alignment a) { return Para([a](QTextBlockFormat &f) { f.setAlignment(a); }); };
    const auto plain = Chars();

    // Left stops at 36, 72, 108 and 144 points, then a right stop at 300 and a centre stop at 350.
    QList<QTextOption::Tab> stops;
    for (int i = 1; i <= 4; ++i)
        stops.append(QTextOption::Tab(36 * i * Pt, QTextOption::LeftTab));
    stops.append(QTextOption::Tab(300 * Pt, QTextOption::RightTab));
    stops.append(QTextOption::Tab(350 * Pt, QTextOption::CenterTab));
    // 32 stops, all at position 0, in one paragraph.
    QList<QTextOption::Tab> zeroStops;
    for (int i = 0; i < 32; ++i)
        zeroStops.append(QTextOption::Tab(0, QTextOption::LeftTab));

    // "braces" puts braces into a font name inside the font table. "auto" places a run with no
    // colour between coloured ones. "characters" mixes text outside ASCII, code points beyond the
    // BMP and the RTF specials backslash, braces and semicolon.
    return {
        {"plain", {{Para(), {{"Hello world", plain}}}}},
        {"styles",
            {{Para(),
                {{"plain ", plain}, {"bold ", bold}, {"italic ", italic}, {"underline ", underline},
                    {"strike ", strike}, {"all", all}}}}},
        {"sizes", {{Para(), {{"small", size(8)}, {"half", size(10.5)}, {"big", size(36)}}}}},
        {"fonts",
            {{Para(),
                {{"serif ", family("DejaVu Serif")}, {"mono ", family("DejaVu Sans Mono")},
                    {"braces", family("Odd {Name}")}}}}},
        {"colours",
            {{Para(),
                {{"red", color(0xFF0000)}, {"black", color(0x000000)}, {"auto", plain},
                    {"red again", color(0xFF0000)}}}}},
        {"highlight",
            {{Para(),
                {{"yellow", highlight(0xFFFF00)}, {" none ", plain},
                    {"both", Chars([](QTextCharFormat &f) {
                         f.setForeground(QColor(0x0000FF));
                         f.setBackground(QColor(0x00FF00));
                     })}}}}},
        {"alignments",
            {{align(Qt::AlignLeft), {{"left", plain}}},
                {align(Qt::AlignHCenter), {{"center", plain}}},
                {align(Qt::AlignRight), {{"right", plain}}},
                {align(Qt::AlignJustify), {{"justify", plain}}}}},
        {"indents",
            {{Para([](QTextBlockFormat &f) {
                  f.setLeftMargin(36 * Pt);
                  f.setTextIndent(-18 * Pt);
                  f.setRightMargin(20 * Pt);
              }),
                 {{"hanging", plain}}},
                {Para([](QTextBlockFormat &f) { f.setTextIndent(10 * Pt); }), {{"first", plain}}}}},
        {"tab stops",
            {{Para([&stops](QTextBlockFormat &f) { f.setTabPositions(stops); }),
                 {{"a\tb\tc", plain}}},
                {Para([&zeroStops](QTextBlockFormat &f) { f.setTabPositions(zeroStops); }),
                    {{"default stops", plain}}}}},
        {"line spacing",
            {{Para([](QTextBlockFormat &f) {
                  f.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
              }),
                 {{"single", plain}}},
                {Para([](QTextBlockFormat &f) {
                     f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
                 }),
                    {{"one and a half", plain}}},
                {Para([](QTextBlockFormat &f) {
                     f.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
                 }),
                    {{"double", plain}}},
                {Para([](QTextBlockFormat &f) {
                     f.setLineHeight(24 * Pt, QTextBlockFormat::FixedHeight);
                 }),
                    {{"exactly 24", plain}}},
                {Para([](QTextBlockFormat &f) {
                     f.setLineHeight(14 * Pt, QTextBlockFormat::MinimumHeight);
                 }),
                    {{"at least 14", plain}}}}},
        {"characters",
            {{Para(),
                {{QString::fromUtf8("caf\u00e9 \u20ac \u201cquoted\u201d \u00ff"), plain},
                    {QString::fromUtf8(" \u0416\u0438\u0437\u043d\u044c \u4f60\u597d"), bold},
                    {QString::fromUtf8(" \U0001F600 \U00010348"), italic},
                    {QStringLiteral(" back\\slash {braces} semi;colon"), plain},
                    {QString::fromUtf8("nb\u00a0sp soft\u00adhyphen non\u2011breaking"), plain},
                    {QString::fromUtf8("line\u2028break"), plain}}}}},
        {"empty document", {{Para(), {}}}},
        {"ends in an empty paragraph", {{Para(), {{"text", plain}}}, {Para(), {}}}},
        {"empty paragraphs keep their size",
            {{Para(), {{"before", plain}}}, {Para(), {}, size(24)}, {Para(), {}, size(6)},
                {Para(), {{"after", bold}}}}},
        {"formats carry across paragraphs",
            {{Para(), {{"bold to the end", bold}}},
                {Para(), {{"still bold", bold}, {" then not", plain}}},
                {align(Qt::AlignHCenter), {{"centred", plain}}},
                {align(Qt::AlignHCenter), {{"centred too", plain}}}}},
    };
}

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(RtfRoundTrip, ReadsBackWhatItWrote)
{
    QTextDocument original;
    Build(original, GetParam().paragraphs);
    // The saved bytes are printed when the comparison fails.
    const QByteArray rtf = DocumentToRtf(original);

    QTextDocument copy;
    LoadRtf(copy, rtf);
    // Describe compares formats and text paragraph by paragraph, and the block count is checked
    // separately.
    EXPECT_EQ(Describe(copy).toStdString(), Describe(original).toStdString()) << rtf.constData();
    EXPECT_EQ(copy.blockCount(), original.blockCount());

    // Writing the copy again gives the same bytes: nothing drifts from one
    // save to the next.
    EXPECT_EQ(DocumentToRtf(copy), rtf);
}

TEST_P(RtfRoundTrip, SelectionStreamsIntoAnotherDocument)
{
    QTextDocument original;
    Build(original, GetParam().paragraphs);
    QTextCursor all(&original);
    // Selects the whole document, so the stream covers every paragraph, including empty ones.
    all.select(QTextCursor::Document);

    QTextDocument copy;
    QTextCursor target(&copy);
    // The target is a fresh document, so its Describe output must match the original.
    InsertRtf(target, SelectionToRtf(all));
    EXPECT_EQ(Describe(copy).toStdString(), Describe(original).toStdString());
}

// Each round-trip case runs as its own test under the Documents prefix.
INSTANTIATE_TEST_SUITE_P(
    Documents, RtfRoundTrip, ::testing::ValuesIn(RoundTripCases()), CaseName());

} // namespace

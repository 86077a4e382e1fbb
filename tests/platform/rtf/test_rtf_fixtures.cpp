#include "FixtureFile.h"
#include "RtfTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace {

// The first fragment whose text contains NEEDLE.
QTextFragment FragmentWith(const QTextDocument &document, const QString &needle)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(needle))
                return it.fragment();
        }
    }
    return QTextFragment();
}

QTextBlock BlockWith(const QTextDocument &document, const QString &needle)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(needle))
            return b;
    }
    return QTextBlock();
}

// Files written by other programs: what they hold that the area keeps comes
// back in the written RTF with its value, what it cannot keep is reported,
// and our own output reads back as the same document.
struct FixtureCase
{
    const char *name; // the file
    unsigned dropped;
};

class RtfFixture : public ::testing::TestWithParam<FixtureCase>
{
};

TEST_P(RtfFixture, ReportsWhatItDropsAndRereadsIdentically)
{
    const QByteArray rtf = Fixture(GetParam().name);
    QTextDocument document;
    EXPECT_EQ(LoadRtf(document, rtf), GetParam().dropped);
    EXPECT_EQ(CheckRereadsIdentically(rtf), "");
    // Our own output holds nothing that would be reported again.
    QTextDocument again;
    EXPECT_EQ(LoadRtf(again, DocumentToRtf(document)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, RtfFixture,
    ::testing::Values(FixtureCase {"features.rtf", RtfDroppedFootnotes | RtfDroppedTables},
        FixtureCase {"features-pandoc.rtf", RtfDroppedFootnotes | RtfDroppedTables},
        FixtureCase {"track.rtf", RtfDroppedComments | RtfDroppedTrackedChanges},
        FixtureCase {"links-abiword.rtf", 0}),
    CaseName());

TEST(RtfFixtures, OfficeSuiteDocumentKeepsItsFormatsThroughASave)
{
    QTextDocument document;
    LoadRtf(document, Fixture("features.rtf"));
    const QByteArray written = DocumentToRtf(document);
    const auto contains = [&written](const char *part) {
        EXPECT_TRUE(written.contains(part)) << part << "\n" << written.left(3000).constData();
    };
    // Paragraph spacing, default tab stops, page size and margins, as read.
    contains("\\sb240\\sa120");
    contains("\\sb144\\sa360");
    contains("\\deftab709");
    contains("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134");
    // Superscript, subscript, the line break, tab stops and the page break.
    contains("\\super 2");
    contains("\\sub 2");
    contains("a line\\line break");
    contains("\\tx1440\\tqr\\tx4320");
    contains("Col1\\tab Col2\\tab Right");
    contains("\\pagebb");
    // The picture with its size: 60 by 40 pixels shown at 96 % of 900 by
    // 600 twips.
    contains("{\\pict\\pngblip\\picw60\\pich40\\picwgoal900\\pichgoal600\\picscalex96\\picscaley96"
             "\n89504e470d0a1a0a");
    EXPECT_EQ(written.count("{\\pict"), 1);

    // What the area shows.
    EXPECT_EQ(FragmentWith(document, QStringLiteral("2")).charFormat().verticalAlignment(),
        QTextCharFormat::AlignSuperScript);
    EXPECT_TRUE(document.toRawText().contains(QStringLiteral("a line\u2028break")));
    const QTextBlock spaced = BlockWith(document, QStringLiteral("Spaced paragraph two"));
    EXPECT_DOUBLE_EQ(spaced.blockFormat().topMargin(), 144 * kDocumentPixelsPerTwip);
    EXPECT_DOUBLE_EQ(spaced.blockFormat().bottomMargin(), 360 * kDocumentPixelsPerTwip);
    EXPECT_DOUBLE_EQ(document.defaultTextOption().tabStopDistance(), 709 * kDocumentPixelsPerTwip);
    const QTextFragment picture
        = FragmentWith(document, QString(QChar::ObjectReplacementCharacter));
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.length(), 1);
    const QTextImageFormat image = picture.charFormat().toImageFormat();
    EXPECT_NEAR(image.width(), 900 * 0.96 * kDocumentPixelsPerTwip, 1e-9);
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                     .value<QImage>()
                     .isNull());
    // The footnote, the table's structure and the metafile copy of the
    // picture are left out; the table's text stays.
    EXPECT_FALSE(document.toRawText().contains(QStringLiteral("The footnote text")));
    EXPECT_TRUE(document.toRawText().contains(QStringLiteral("Cell A1\tCell B1")));
}

// The Word converter writes every field's result in a starred group: the
// links keep their text and their addresses.
TEST(RtfFixtures, ConvertedWordDocumentKeepsItsLinkTexts)
{
    QTextDocument document;
    LoadRtf(document, Fixture("links-abiword.rtf"));
    EXPECT_EQ(document.toPlainText().toStdString(),
        "Visit the link text end.\nSecond paragraph with another link.\n");
    EXPECT_EQ(
        FragmentWith(document, "link text").charFormat().anchorHref(), "https://example.org/page");
    EXPECT_EQ(FragmentWith(document, "another link").charFormat().anchorHref(),
        "https://example.org/two");
}

TEST(RtfFixtures, TrackedDeletionsAndCommentsAreLeftOutInsertionsStay)
{
    QTextDocument document;
    LoadRtf(document, Fixture("track.rtf"));
    const QString text = document.toRawText();
    EXPECT_FALSE(text.contains(QStringLiteral("REMOVED-WORDS")));
    EXPECT_FALSE(text.contains(QStringLiteral("A COMMENT")));
    EXPECT_TRUE(text.contains(QStringLiteral("Start kept INSERTED end.")));
    const QByteArray written = DocumentToRtf(document);
    EXPECT_FALSE(written.contains("REMOVED"));
    EXPECT_FALSE(written.contains("\\revised"));
}

TEST(RtfFixtures, ConverterDocumentKeepsPictureScriptsAndSpacing)
{
    QTextDocument document;
    LoadRtf(document, Fixture("features-pandoc.rtf"));
    const QByteArray written = DocumentToRtf(document);
    EXPECT_TRUE(written.contains("\\sa180")) << written.constData();
    EXPECT_TRUE(written.contains("\\super 2")) << written.constData();
    EXPECT_TRUE(written.contains("\\sub 2")) << written.constData();
    EXPECT_TRUE(written.contains("{\\pict\\pngblip\\picw60\\pich40\\picwgoal1200\\pichgoal800\n"))
        << written.constData();
    // Nothing was given, nothing is written.
    EXPECT_FALSE(written.contains("\\deftab"));
    EXPECT_FALSE(written.contains("\\paperw"));
}

// Small documents for each part the area cannot keep: the report names it,
// and its text does not enter.
TEST(RtfDroppedParts, EachPartIsReported)
{
    const struct
    {
        const char *name;
        const char *rtf;
        unsigned dropped;
        const char *text;
    } cases[] = {
        {"none", R"({\rtf1 plain {\b bold}\par})", 0, "plain bold"},
        {"footnote", R"({\rtf1 a{\super\chftn}{\*\footnote note}b})", RtfDroppedFootnotes, "ab"},
        {"comment", R"({\rtf1 a{\*\annotation note}b})", RtfDroppedComments, "ab"},
        {"header", R"({\rtf1{\header head}a})", RtfDroppedHeadersFooters, "a"},
        {"footer", R"({\rtf1{\footerl foot}a})", RtfDroppedHeadersFooters, "a"},
        {"table", R"({\rtf1\trowd\cellx100\intbl a\cell\row})", RtfDroppedTables, "a"},
        {"link field", R"({\rtf1{\field{\*\fldinst{ HYPERLINK "x"}}{\fldrslt link}}})", 0, "link"},
        {"other field", R"({\rtf1{\field{\*\fldinst PAGE }{\fldrslt 3}}})", RtfDroppedFields, "3"},
        {"metafile picture", R"({\rtf1 a{\pict\wmetafile8 0100}b})", RtfDroppedPictures, "ab"},
        {"broken PNG", R"({\rtf1 a{\pict\pngblip 0102}b})", RtfDroppedPictures, "ab"},
        {"metafile beside a PNG is no loss", R"({\rtf1 a{\nonshppict{\pict\wmetafile8 01}}b})", 0,
            "ab"},
        {"object", R"({\rtf1 a{\object\objemb{\*\objdata 01}}b})", RtfDroppedPictures, "ab"},
        {"hidden text", R"({\rtf1 a{\v hidden}b\v c\v0 d})", RtfDroppedHiddenText, "abd"},
        {"plain ends hidden text", R"({\rtf1 \v a\plain b})", RtfDroppedHiddenText, "b"},
        {"tracked deletion", R"({\rtf1 a{\deleted gone}b})", RtfDroppedTrackedChanges, "ab"},
        {"tracked insertion", R"({\rtf1 a{\revised new}b})", RtfDroppedTrackedChanges, "anewb"},
        {"several", R"({\rtf1{\header h}{\*\footnote f}\v x})",
            RtfDroppedHeadersFooters | RtfDroppedFootnotes | RtfDroppedHiddenText, ""},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        EXPECT_EQ(LoadRtf(document, c.rtf), c.dropped) << c.name;
        EXPECT_EQ(document.toPlainText().toStdString(), c.text) << c.name;
    }
}

QByteArray PictureFile(const char *format)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture is one character shown at its goal size and written back with
// its data unchanged.
TEST(RtfPictures, PngAndJpegRoundTrip)
{
    const struct
    {
        const char *format;
        const char *blip;
        int kind;
    } cases[] = {{"PNG", "\\pngblip", RtfPicturePng}, {"JPEG", "\\jpegblip", RtfPictureJpeg}};
    for (const auto &c : cases) {
        const QByteArray data = PictureFile(c.format);
        ASSERT_FALSE(data.isEmpty()) << c.format;
        const QByteArray rtf = QByteArray("{\\rtf1 a{\\pict") + c.blip
            + "\\picw6\\pich4\\picwgoal180\\pichgoal120 " + data.toHex() + "}b\\par}";
        QTextDocument document;
        EXPECT_EQ(LoadRtf(document, rtf), 0u) << c.format;
        EXPECT_EQ(document.toRawText(), QStringLiteral("a\uFFFCb")) << c.format;
        const QTextFragment picture
            = FragmentWith(document, QString(QChar::ObjectReplacementCharacter));
        const QTextImageFormat image = picture.charFormat().toImageFormat();
        EXPECT_EQ(image.property(RtfPictureData).toByteArray(), data) << c.format;
        EXPECT_EQ(image.intProperty(RtfPictureKind), c.kind) << c.format;
        EXPECT_DOUBLE_EQ(image.width(), 12.0) << c.format; // 180 twips
        EXPECT_DOUBLE_EQ(image.height(), 8.0) << c.format;
        const QByteArray written = DocumentToRtf(document);
        EXPECT_TRUE(written.contains(
            QByteArray("{\\pict") + c.blip + "\\picw6\\pich4\\picwgoal180\\pichgoal120\n"))
            << written.constData();
        QByteArray hex = written.mid(written.indexOf("pichgoal120\n") + 12);
        hex = hex.left(hex.indexOf('}')).replace('\n', "");
        EXPECT_EQ(QByteArray::fromHex(hex), data) << c.format;
        EXPECT_EQ(CheckRereadsIdentically(rtf), "") << c.format;
        // A copy of the text that holds no copy of the picture (as a
        // snapshot has it) still writes the picture's own pixel size.
        QTextDocument snapshot;
        QTextCursor(&snapshot).insertText(QString(QChar::ObjectReplacementCharacter), image);
        EXPECT_TRUE(DocumentToRtf(snapshot).contains(
            QByteArray("{\\pict") + c.blip + "\\picw6\\pich4\\picwgoal180\\pichgoal120\n"))
            << c.format;
    }
}

// Formats of the first group that the small cases show: each one written
// and read back with its value.
TEST(RtfFormats, SpacingScriptsTabsBreaksAndPageRoundTrip)
{
    const struct
    {
        const char *name;
        const char *rtf;
        const char *written; // a part of our output
    } cases[] = {
        {"space before and after", R"({\rtf1\pard\sb120\sa240 a\par})", "\\pard\\sb120\\sa240 a"},
        // The paragraph ends on the baseline: other readers lose the "2" and the
        // paragraph break when a paragraph format follows a raised end.
        {"superscript", R"({\rtf1 E=mc{\super 2}\par})", "E=mc\\super 2\\nosupersub \\par"},
        {"subscript", R"({\rtf1 H{\sub 2}O\par})", "H\\sub 2\\nosupersub O"},
        {"raised", R"({\rtf1 a{\up4 b}c\par})", "a\\up4 b\\up0 c"},
        {"lowered", R"({\rtf1 a{\dn b}c\par})", "a\\dn6 b\\up0 c"},
        {"default tab stops", R"({\rtf1\deftab360 a\tab b\par})", "\\deftab360\n"},
        {"line break", R"({\rtf1 a\line b\par})", "a\\line b"},
        {"page break", R"({\rtf1 a\page b\par})", "a\\page b"},
        {"page break before", R"({\rtf1\pard\pagebb a\par})", "\\pard\\pagebb a"},
        {"page size",
            R"({\rtf1\paperw12240\paperh15840\margl1800\margr1800\margt1440\margb1440 a})",
            "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\n"},
        {"control character", "{\\rtf1 a\\u7\\'3fb\\par}", "a\\u7\\'3fb"},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        LoadRtf(document, c.rtf);
        const QByteArray written = DocumentToRtf(document);
        EXPECT_TRUE(written.contains(c.written)) << c.name << "\n" << written.constData();
        EXPECT_EQ(CheckRereadsIdentically(c.rtf), "") << c.name;
    }
}

TEST(RtfFormats, NewDocumentHasHalfInchTabsAndWritesNoSettings)
{
    QTextDocument document;
    SetDocumentSettings(document, RtfDocumentSettings());
    EXPECT_DOUBLE_EQ(document.defaultTextOption().tabStopDistance(), 48.0);
    const QByteArray written = DocumentToRtf(document);
    EXPECT_FALSE(written.contains("\\deftab"));
    EXPECT_FALSE(written.contains("\\paper"));
    EXPECT_FALSE(written.contains("\\marg"));
}

// A form feed in a plain text survives a save as RTF and the next load.
TEST(RtfFormats, FormFeedRoundTrip)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("page one\fpage two"));
    const QByteArray written = DocumentToRtf(document);
    EXPECT_TRUE(written.contains("page one\\page page two")) << written.constData();
    EXPECT_EQ(PlainTextOfRtf(written), QStringLiteral("page one\fpage two"));
}

} // namespace

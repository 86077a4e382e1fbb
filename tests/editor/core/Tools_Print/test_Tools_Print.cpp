/*
 * Tests printing: the margin texts and their widths, the header line, and PrintRichEdit writing
 * into a PDF file. The fixture points the shared printer at a temporary PDF file on letter paper,
 * fixes the clock and formats, and sets one-inch margins. The PdfFile helpers read the pages,
 * text, title and word positions back.
 */
#include "editor/core/Global.h"
#include "editor/core/Tools_Print.h"
#include "platform/core/SilentAbort.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/PdfFile.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MarginHundredthsInch, TheTwelveTextsAndAnyOther)
{
    // Every row of the lists gives its own width; a centimetre row is the
    // rounded width in hundredths of an inch.
    for (const MarginRow &row : MarginTable)
        EXPECT_EQ(MarginHundredthsInch(QString::fromLatin1(row.text)), row.hundredths) << row.text;
    // For example, 1,50 cm gives 1.5 / 2.54 = 0.5906 inch, which rounds to 59 hundredths.
    for (const MarginRow &row : MarginTable) {
        const QString text = QString::fromLatin1(row.text);
        const double number = QString(text).section(QLatin1Char(' '), 0, 0)
                                  .replace(QLatin1Char(','), QLatin1Char('.'))
                                  .toDouble();
        const double inches = text.endsWith(QLatin1String(" cm")) ? number / 2.54 : number;
        EXPECT_EQ(row.hundredths, qRound(inches * 100)) << row.text;
    }
    // Anything else is one inch: exact, case-sensitive comparison.
    for (const char *other : {"", "0.50 inch", "0,50 Inch", " 0,50 inch", "4,00"})
        EXPECT_EQ(MarginHundredthsInch(QString::fromLatin1(other)), 100) << other;
    // The table's order is the index the settings file keeps.
    EXPECT_STREQ(MarginTable[0].text, "0,50 inch");
    EXPECT_STREQ(MarginTable[DefaultMarginIndex].text, "1,00 inch");
    EXPECT_STREQ(MarginTable[6].text, "1,50 cm");
    EXPECT_STREQ(MarginTable[11].text, "4,00 cm");
}

TEST(PrintHeaderLine, NameDateTimeAndPage)
{
    EXPECT_EQ(PrintName(QStringLiteral("/home/writer/texts/note.txt")), QStringLiteral("note.txt"));
    // An empty file name prints as Untitled; otherwise only the part after the last slash is kept.
    EXPECT_EQ(PrintName(QString()), QStringLiteral("Untitled"));
    EXPECT_EQ(PrintHeaderLine(QStringLiteral("note.txt"), QStringLiteral("2026-12-15"),
                  QStringLiteral("23:05"), 3),
        QStringLiteral("note.txt - 2026-12-15/23:05 - Page 3"));
}

namespace {
// Prints through PrintRichEdit into a PDF file, with a fixed clock.
class PrintRichEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The printer is shared across tests, so each of its settings is made again here.
        QPrinter &printer = Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        printer.setPageSize(QPageSize(QPageSize::Letter));
        SetPrintClock([] { return QDateTime(QDate(2026, 12, 15), QTime(23, 5)); });
        DateFormat = QStringLiteral("yyyy-mm-dd");
        TimeFormat = QStringLiteral("hh:mm");
        DocumentFileName = QStringLiteral("/home/writer/note.txt");
        // 100 hundredths is one inch on each side.
        PrintMarginLeft = PrintMarginRight = PrintMarginTop = PrintMarginBottom = 100;
    }
    void TearDown() override
    {
        // The clock and the file name are globals, so they are reset for the tests that follow.
        SetPrintClock(nullptr);
        DocumentFileName.clear();
    }
    QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }
    QString header(int page) const
    {
        return QStringLiteral("note.txt - 2026-12-15/23:05 - Page %1").arg(page);
    }
    // Lines of text filling about PAGES pages at one inch margins.
    static QString pagesOfText(double pages)
    {
        QString text;
        // 52 lines stand for one page, so 2.5 pages is 130 lines and 3 pages is 156.
        for (int i = 1; i <= int(pages * 52); ++i)
            text += QStringLiteral("Line %1\n").arg(i);
        return text;
    }

    QTemporaryDir dir;
    RichEdit edit;
};
} // namespace

TEST_F(PrintRichEditTest, EmptyTextStartsNoJob)
{
    // Empty text aborts quietly before any file is written, but the job's document name has
    // already been set from the file name.
    EXPECT_THROW(PrintRichEdit(&edit, true), SilentAbort);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(Printer().docName(), QStringLiteral("Talvero - note.txt"));
}

TEST_F(PrintRichEditTest, BlankTextGivesOnePageWithTheHeaderOnly)
{
    edit.setText(QStringLiteral("   \r\n\r\n\t\r\n  "));
    // The second argument turns the header on; with it off, as in the next test, the page holds
    // the text alone.
    PrintRichEdit(&edit, true);
    EXPECT_EQ(PdfPageCount(pdf()), 1);
    EXPECT_EQ(PdfText(pdf()).simplified(), header(1));
}

TEST_F(PrintRichEditTest, TrailingBlankLinesAddNoPageAndTheLastLetterIsPrinted)
{
    // Thirty trailing breaks must not spill onto a second page.
    edit.setText(QStringLiteral("abc") + QString(QStringLiteral("\r\n")).repeated(30));
    PrintRichEdit(&edit, false);
    EXPECT_EQ(PdfPageCount(pdf()), 1);
    EXPECT_EQ(PdfText(pdf()).simplified(), QStringLiteral("abc"));
}

TEST_F(PrintRichEditTest, EveryPageCarriesItsHeaderAndTheTextIsUnchanged)
{
    // 130 lines take three pages at 52 per page, and the trailing breaks add none.
    edit.setText(pagesOfText(2.5) + QStringLiteral("\r\n\r\n\r\n"));
    edit.setSelection(2, 3);
    edit.setModified(false);
    const QString before = edit.text();
    PrintRichEdit(&edit, true);
    ASSERT_EQ(PdfPageCount(pdf()), 3);
    QString printed;
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf(), page);
        EXPECT_TRUE(text.startsWith(header(page))) << text.left(80).toStdString();
        // Each page's text after its header is appended, so a line lost or repeated between pages
        // would show in the joined result.
        printed += text.mid(header(page).size());
    }
    // Every line once, in order, none lost between pages.
    EXPECT_EQ(printed.simplified().toStdString(), pagesOfText(2.5).simplified().toStdString());
    // Printing must leave the editor's text, selection and modified flag as they were.
    EXPECT_EQ(edit.text(), before);
    EXPECT_EQ(edit.selStart(), 2);
    EXPECT_EQ(edit.selLength(), 3);
    EXPECT_FALSE(edit.modified());
}

TEST_F(PrintRichEditTest, UnnamedDocumentPrintsAsUntitled)
{
    DocumentFileName.clear();
    edit.setText(QStringLiteral("Some words"));
    PrintRichEdit(&edit, true);
    EXPECT_EQ(PdfInfo(pdf(), QStringLiteral("Title")), QStringLiteral("Talvero - Untitled"));
    EXPECT_EQ(PdfText(pdf()).simplified(),
        QStringLiteral("Untitled - 2026-12-15/23:05 - Page 1 Some words"));
}

TEST_F(PrintRichEditTest, MarginsWithoutRoomEndTheJobAfterOnePage)
{
    // Together these make 10 inches, more than the 8.5-inch width of letter paper, so the job
    // stops after the first page although the text fills three.
    PrintMarginLeft = PrintMarginRight = 500; // wider than a letter page together
    edit.setText(pagesOfText(3));
    PrintRichEdit(&edit, true);
    EXPECT_EQ(PdfPageCount(pdf()), 1);
}

TEST_F(PrintRichEditTest, APrinterThatCannotStartIsReported)
{
    // A file in a folder that does not exist cannot be opened, and PrintRichEdit reports that by
    // throwing.
    Printer().setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
    edit.setText(QStringLiteral("text"));
    EXPECT_THROW(PrintRichEdit(&edit, true), std::runtime_error);
}

TEST_F(PrintRichEditTest, HeaderAndTextStandWhereTheMarginsPutThem)
{
    // A left margin of 1.5 inch is 108 points, and a top margin of 59 hundredths puts the body
    // 0.59 * 72 = 42.5 points below the paper's top edge.
    PrintMarginLeft = 150;
    PrintMarginTop = 59;
    edit.setText(QStringLiteral("Body"));
    PrintRichEdit(&edit, true);
    const PrinterPage page = PageOf(Printer());
    // Converts device pixels to PDF points at 72 per inch.
    const auto points = [](int pixels, int dpi) { return pixels * 72.0 / dpi; };
    // The printable area's origin on the paper, in points.
    const double originX = points(page.offX, page.dpiX), originY = points(page.offY, page.dpiY);

    const QRectF header = PdfWordBox(pdf(), 1, QStringLiteral("note.txt"));
    ASSERT_FALSE(header.isEmpty());
    EXPECT_NEAR(header.left(), 108.0, 1.0); // at the left margin
    // The header stands 50 device pixels below the printable area's origin, not at the top margin.
    EXPECT_NEAR(header.top(), originY + points(50, page.dpiY), 1.5); // 50 device pixels down
    const QRectF body = PdfWordBox(pdf(), 1, QStringLiteral("Body"));
    ASSERT_FALSE(body.isEmpty());
    EXPECT_NEAR(body.left(), 108.0, 1.0);
    EXPECT_NEAR(body.top(), 0.59 * 72, 2.0);
    EXPECT_GE(originX, 0.0);
}

/*
 * Tests the printing helpers. MarginRectangles turns page metrics and margins into pixel and twip
 * rectangles, and PrintRangeEnd finds where the printed text ends. PageLayout paginates without
 * touching the document, and PrintWholeDocument writes a PDF. The PDF tests read the file back
 * through the PdfFile support functions: its page count, its Title entry and its text.
 */
#include "platform/print/Printer.h"
#include "tests/support/PdfFile.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

// Lets gtest print an EdgeRect in a failure message.
std::ostream &operator<<(std::ostream &out, const EdgeRect &r)
{
    return out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

namespace {
// A PDF printer writing into a file of a temporary folder.
class PdfPrinter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A temporary folder that failed to be made would leave no place for the PDF.
        ASSERT_TRUE(dir.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        // Letter size, so the page does not depend on the system's default paper.
        printer.setPageSize(QPageSize(QPageSize::Letter));
    }
    // The PDF's path inside the temporary folder.
    QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }

    QTemporaryDir dir;
    QPrinter printer {QPrinter::HighResolution};
};
} // namespace

TEST(MarginRectangles, PixelsTwipsAndPage)
{
    const struct
    {
        PrinterPage page;
        int left, right, top, bottom;
        EdgeRect pixels, renderTwips, pageTwips;
    } cases[] = {
        // 600 dpi, offsets of 25 pixels, one inch all round.
        {{600, 600, 25, 25, 4800, 6400}, 100, 100, 100, 100, {575, 575, 4225, 5825},
            {1380, 1380, 10140, 13980}, {0, 0, 11520, 15360}},
        // Uneven resolution, offsets and margins; twips truncate.
        {{300, 600, 18, 36, 2550, 6600}, 50, 157, 98, 175, {132, 552, 2097, 5586},
            {633, 1324, 10065, 13406}, {0, 0, 12240, 15840}},
        // No offset, no margin: the whole printable area.
        {{72, 72, 0, 0, 612, 792}, 0, 0, 0, 0, {0, 0, 612, 792}, {0, 0, 12240, 15840},
            {0, 0, 12240, 15840}},
        // Margins wider than the page give an empty (inverted) rectangle.
        {{100, 100, 0, 0, 300, 300}, 175, 175, 50, 50, {175, 50, 125, 250}, {2520, 720, 1800, 3600},
            {0, 0, 4320, 4320}},
    };
    for (const auto &c : cases) {
        const PrintRectangles r = MarginRectangles(c.page, c.left, c.right, c.top, c.bottom);
        EXPECT_EQ(r.pixels, c.pixels) << c.pixels;
        EXPECT_EQ(r.renderTwips, c.renderTwips) << c.pixels;
        // Each failure is labelled with the case's expected pixel rectangle.
        EXPECT_EQ(r.pageTwips, c.pageTwips) << c.pixels;
    }
}

TEST(PrintRangeEnd, EndsBehindTheLastCharacterAboveCode32)
{
    const struct
    {
        const char *text;
        // The end is a document position; trailing spaces, tabs and breaks are not counted, so
        // "abc\n\n\n\n" ends at 3.
        int end;
    } cases[] = {
        {"", 0}, {"   \n\n \t\n", 0}, {"abc", 3}, {"abc\n\n\n\n", 3}, {"a b\t \n", 3}, {"\n\nx", 3},
        {"x\u2028\u2028", 1}, // line breaks inside a paragraph
        {"\u00a0", 1}, // a no-break space is printed
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(PrintRangeEnd(doc), c.end) << c.text;
    }
}

TEST(PageLayout, CopiesThePagesAndLeavesTheDocumentAlone)
{
    QTextDocument doc;
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Line %1\n").arg(i);
    doc.setPlainText(text);
    doc.setModified(false);
    const int before = doc.characterCount();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A page a quarter of the printer's height, so 200 lines need several pages.
    const QSize page(printer.width(), printer.height() / 4);
    const PageLayout all(doc, PrintRangeEnd(doc), &printer, page);
    // A range of 10 characters fits on one page.
    const PageLayout first(doc, 10, &printer, page);
    EXPECT_GT(all.pageCount(), 4);
    EXPECT_EQ(first.pageCount(), 1);
    // Laying out both ranges must leave the document's length and modified flag as they were.
    EXPECT_EQ(doc.characterCount(), before);
    EXPECT_FALSE(doc.isModified());

    // No room on the page: one empty page, so a page loop ends.
    for (const QSize &none : {QSize(0, 100), QSize(100, 0), QSize(-5, -5)})
        EXPECT_EQ(PageLayout(doc, PrintRangeEnd(doc), &printer, none).pageCount(), 1);
}

TEST_F(PdfPrinter, WholeDocumentWithoutHeaderUnderItsTitle)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("First line\nSecond line\n"));
    // The third argument is the job title; the test expects it as the PDF's Title and the two
    // lines as its only text.
    PrintWholeDocument(printer, doc, QStringLiteral("Job title"));
    EXPECT_EQ(PdfPageCount(pdf()), 1);
    EXPECT_EQ(PdfInfo(pdf(), QStringLiteral("Title")), QStringLiteral("Job title"));
    EXPECT_EQ(PdfText(pdf()).simplified(), QStringLiteral("First line Second line"));
}

TEST_F(PdfPrinter, APrinterThatCannotStartIsReported)
{
    // The folder does not exist in the fresh temporary folder, so the PDF cannot be opened and
    // printing is expected to throw.
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("text"));
    EXPECT_THROW(PrintWholeDocument(printer, doc, QStringLiteral("x")), std::runtime_error);
}

/*
 * Tests the Specimo font-sample window through its widgets, actions and the print and clipboard
 * hooks. PdfAnswer installs a print-dialog answerer that sends the print to a PDF file or cancels
 * it. twoFontRows and select pick and select list rows. formatAt reads the character format of a
 * range of RichEdit1, the hidden buffer the sample is built in. Each test makes a
 * TempProgramFolder before the window. Tests that need a sample file write it there before the
 * window is built.
 */
#include "platform/core/SilentAbort.h"
#include "platform/formats/FontNames.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/TempProgramFolder.h"
#include "utilities/specimo/SpecimoSample.h"
#include "utilities/specimo/SpecimoWindowUnit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Answers the printer dialog: OK prints to a PDF file, Cancel prints nothing.
// PAGE, when given, receives the printable area of the page, in points from
// the paper's top left corner. The answer stays until the object goes.
class PdfAnswer
{
public:
    // The lambda keeps the raw DOCNAME and PAGE pointers, so both must outlive this object; FILE
    // is moved into the lambda.
    PdfAnswer(QString file, bool accept, QString *docName, QRectF *page = nullptr)
    {
        // The job title is read before anything is changed, so it is what the window set on the
        // printer; it is recorded even when the answer is Cancel.
        SetPrintDialogAnswerer([file = std::move(file), accept, docName, page](QPrinter &printer) {
            *docName = printer.docName();
            // The output is switched to PDF before the page rectangle is read, so PAGE describes
            // the PDF page and not some default device.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            if (page)
                *page = printer.pageRect(QPrinter::Point);
            // The returned flag plays the dialog's button: true for OK, false for Cancel.
            return accept;
        });
    }
    // Clearing the global answerer here is why the tests put each answer in its own block, ending
    // just after the triggered print.
    ~PdfAnswer() { SetPrintDialogAnswerer(nullptr); }
    // Copies are refused because each copy's destructor would clear the one shared answerer.
    PdfAnswer(const PdfAnswer &) = delete;
    PdfAnswer &operator=(const PdfAnswer &) = delete;
};

// Two fonts of the list, other than "Default", in list order.
QList<int> twoFontRows(const QListWidget *list)
{
    QList<int> rows;
    // Scans from the top and stops once two rows are found; with fewer fonts it returns fewer
    // rows, which the callers catch with ASSERT_EQ on the size.
    for (int row = 0; row < list->count() && rows.size() < 2; ++row) {
        if (list->item(row)->text() != QLatin1String("Default"))
            rows << row;
    }
    return rows;
}

// Only adds rows to the selection; the order of ROWS does not matter to the list, which keeps its
// own order.
void select(QListWidget *list, const QList<int> &rows)
{
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Moves the edit's selection as a side effect, so later calls see the last range chosen here.
RichEdit::CharAttributes formatAt(RichEdit *edit, int start, int length)
{
    edit->setSelection(start, length);
    return edit->selAttributes();
}

// The text used when there is no sample file: three lines, each ending in CR LF.
const QString kBuiltInText = QStringLiteral("abcdefghijklmnopqrstuvwxyz\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "\r\n1234567890\r\n");
} // namespace

TEST(SpecimoWindow, ListCaptionAndNothingSelectedAtStart)
{
    TempProgramFolder folder;
    TApp_Specimo window;
    EXPECT_EQ(window.objectName(), QStringLiteral("App_Specimo"));
    // The window has a fixed size: its minimum and maximum are equal.
    EXPECT_EQ(window.size(), QSize(302, 378));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    QStringList items;
    for (int row = 0; row < window.ListBox1->count(); ++row)
        items << window.ListBox1->item(row)->text();
    // Each family once, by its name alone.
    EXPECT_EQ(items, BuildFontList(InstalledFontFamilies()));
    // No entry carries a bracketed suffix after the family name.
    for (const QString &item : items)
        EXPECT_FALSE(item.contains(QLatin1Char('['))) << qPrintable(item);
    EXPECT_EQ(window.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The rich edit buffer and the second list are helpers that never show in the window.
    EXPECT_FALSE(window.RichEdit1->isVisibleTo(&window));
    EXPECT_FALSE(window.ListBox2->isVisibleTo(&window));

    // The caption and the current row are checked only after show(), where the first entry becomes
    // current.
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Specimo - ") + items.first());
    EXPECT_EQ(window.ListBox1->currentRow(), 0);
    // A current row without a selection: nothing is picked for the sample yet.
    EXPECT_TRUE(window.ListBox1->selectedItems().isEmpty());
    // Each row is as tall as ListItemHeight gives for its name.
    EXPECT_EQ(window.ListBox1->visualItemRect(window.ListBox1->item(0)).height(),
        ListItemHeight(items.first()));

    // Copy with nothing selected leaves the buffer empty and adds nothing to ListBox2.
    window.Action_Copy->trigger();
    EXPECT_EQ(window.RichEdit1->text(), QString());
    EXPECT_EQ(window.ListBox2->count(), 0);
}

TEST(SpecimoWindow, ClickingSetsTheCaptionSelectAllDoesNot)
{
    TempProgramFolder folder;
    TApp_Specimo window;
    window.show();
    // The window must be active so that the key clicks reach the list.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // At least three rows, so that moving to row 1 and Select All are distinct cases.
    ASSERT_GE(window.ListBox1->count(), 3);

    // Down moves the current row from 0 to 1, and the caption follows it.
    QTest::keyClick(window.ListBox1, Qt::Key_Down);
    const QString second = window.ListBox1->item(1)->text();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Specimo - ") + second);

    // Ctrl+A selects every row but leaves the caption on the second entry.
    QTest::keyClick(window.ListBox1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window.ListBox1->selectedItems().size(), window.ListBox1->count());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Specimo - ") + second);

    // Ctrl+C is the sample copy, not the list's copy of one entry.
    QTest::keyClick(window.ListBox1, Qt::Key_C, Qt::ControlModifier);
    // With every row selected, the copy puts one entry per selected font into ListBox2.
    EXPECT_EQ(window.ListBox2->count(), window.ListBox1->count());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("1234567890")));

    // The window's context menu opens over the list too.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
        window.ListBox1->viewport()->mapToGlobal(QPoint(5, 5)));
    // The event goes to the viewport, where the list receives its mouse events.
    QApplication::sendEvent(window.ListBox1->viewport(), &menu);
    EXPECT_TRUE(window.PopupMenu1->isVisible());
    // Hidden again so that the open menu does not outlast the test.
    window.PopupMenu1->hide();
}

TEST(SpecimoWindow, CopyOfTwoFontsWithTheBuiltInLines)
{
    TempProgramFolder folder;
    TApp_Specimo window;
    window.show();
    const QList<int> rows = twoFontRows(window.ListBox1);
    ASSERT_EQ(rows.size(), 2);
    const QString first = window.ListBox1->item(rows[0])->text();
    const QString second = window.ListBox1->item(rows[1])->text();
    // Selected from the bottom up: the sample keeps the order of the list.
    select(window.ListBox1, {rows[1], rows[0]});

    window.Action_Copy->trigger();
    // For each font: its name line, the built-in text (which ends in CR LF), then CR LF once more.
    // The result is an empty line between the blocks and at the end.
    const QString expected = first + QStringLiteral("\r\n") + kBuiltInText + QStringLiteral("\r\n")
        + second + QStringLiteral("\r\n") + kBuiltInText + QStringLiteral("\r\n");
    EXPECT_EQ(window.RichEdit1->text(), expected);
    EXPECT_EQ(window.ListBox2->count(), 2);

    RichEdit *buffer = window.RichEdit1;
    // Font names are set in Tahoma at 8 points.
    const RichEdit::CharAttributes name = formatAt(buffer, 0, int(first.size()));
    EXPECT_EQ(name.fontName.toLower(), QStringLiteral("tahoma"));
    EXPECT_EQ(name.size, 8);
    // Skipping the name and its CR LF gives the start of the 26-letter lowercase line, which is
    // set in the font itself at 16 points.
    const RichEdit::CharAttributes sample = formatAt(buffer, int(first.size()) + 2, 26);
    EXPECT_EQ(sample.fontName, first);
    EXPECT_EQ(sample.size, 16);
    // The second block is found by its name followed by the start of the sample.
    const int secondName = int(expected.indexOf(second + QStringLiteral("\r\nabc")));
    EXPECT_EQ(formatAt(buffer, secondName, int(second.size())).size, 8);
    // The first 10 characters of the second sample are in the second font.
    EXPECT_EQ(formatAt(buffer, secondName + int(second.size()) + 2, 10).fontName, second);

    // The copy puts both plain text and a rich-text format on the clipboard.
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->text().contains(first));
    EXPECT_TRUE(copied->text().contains(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    // Any format name containing "rtf" counts as rich text.
    bool rich = false;
    for (const QString &format : copied->formats())
        rich = rich || format.contains(QLatin1String("rtf"), Qt::CaseInsensitive);
    EXPECT_TRUE(rich) << qPrintable(copied->formats().join(QLatin1Char(' ')));
}

TEST(SpecimoWindow, PrintBufferWithASampleFile)
{
    TempProgramFolder folder;
    // Five sample lines, ended by a lone LF; the buffer is still split at CR LF below.
    folder.write(SampleFileName(), "1\n2\n3\n4\n5\n");
    TApp_Specimo window;
    window.show();
    const QList<int> rows = twoFontRows(window.ListBox1);
    ASSERT_EQ(rows.size(), 2);
    select(window.ListBox1, rows);

    // The true argument asks for the print layout: four empty lines at the top, then per font a
    // double-tabbed name, the double-tabbed sample lines and an empty line.
    window.BuildSample(true);
    const QStringList lines = window.RichEdit1->text().split(QStringLiteral("\r\n"));
    const QString first = window.ListBox1->item(rows[0])->text();
    EXPECT_EQ(lines.mid(0, 11),
        (QStringList {
            "", "", "", "", "\t\t" + first, "\t\t1", "\t\t2", "\t\t3", "\t\t4", "\t\t5", ""}));
    // Index 11 is the second font's name: 4 empty lines plus the 7 lines of the first block come
    // before it.
    EXPECT_EQ(lines.at(11), QStringLiteral("\t\t") + window.ListBox1->item(rows[1])->text());
    // Four empty lines, then two fonts of a name, five lines and an empty line.
    EXPECT_EQ(lines.size(), 4 + 2 * 7 + 1);
}

TEST(SpecimoWindow, PrintsToPdfOnOkAndNothingOnCancel)
{
    TempProgramFolder folder;
    QTemporaryDir out;
    TApp_Specimo window;
    window.show();
    select(window.ListBox1, twoFontRows(window.ListBox1));

    QString docName;
    const QString cancelled = out.filePath(QStringLiteral("cancelled.pdf"));
    {
        // Cancel still records the job title but writes no file.
        const PdfAnswer answer(cancelled, false, &docName);
        window.Action_Print->trigger();
    }
    EXPECT_EQ(docName, QStringLiteral("Specimo"));
    EXPECT_FALSE(QFile::exists(cancelled));
    // A cancelled print leaves the buffer empty.
    EXPECT_TRUE(window.RichEdit1->text().isEmpty());

    const QString printed = out.filePath(QStringLiteral("sample.pdf"));
    {
        const PdfAnswer answer(printed, true, &docName);
        window.Action_Print->trigger();
    }
    QFile pdf(printed);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The file begins with the PDF header.
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The job's title is the document title of the PDF, in UTF-16.
    QByteArray title("/Title (\xfe\xff");
    // After the FE FF byte-order mark, each letter becomes a zero byte followed by the letter; "S"
    // adds a zero byte then 'S'.
    for (const char c : QByteArray("Specimo"))
        title += QByteArray(1, '\0') + c;
    EXPECT_TRUE(bytes.contains(title));
    // After OK, the buffer holds the print layout: four empty lines, then a double-tabbed name.
    EXPECT_TRUE(window.RichEdit1->text().startsWith(QStringLiteral("\r\n\r\n\r\n\r\n\t\t")));
}

namespace {
// One word found in a PDF, with its text and bounding box.
struct PdfWord
{
    QString text;
    QRectF box; // points from the page's top left corner
};

// The words of a PDF's pages with their boxes, as pdftotext finds them in
// the file's own text.
QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess process;
    // "-bbox" asks for word boxes as XHTML, and "-" sends them to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A missing tool, a timeout after 30 seconds or a failed run all give an empty list. The
    // caller reports that case with ASSERT_FALSE.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
    // Compiled once. Captures 1 to 4 are the xMin, yMin, xMax and yMax coordinates, and capture 5
    // is the word's text.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5),
            QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}
} // namespace

// Prints two fonts with a two-line sample and checks that every word lands inside the printable
// area.
TEST(SpecimoWindow, PrintedSampleStandsInsideTheMargins)
{
    TempProgramFolder folder;
    folder.write(SampleFileName(), "Quartz sphinx judge\nVexing wizard\n");
    QTemporaryDir out;
    TApp_Specimo window;
    window.show();
    const QList<int> rows = twoFontRows(window.ListBox1);
    ASSERT_EQ(rows.size(), 2);
    select(window.ListBox1, rows);

    QString docName;
    QRectF page;
    const QString printed = out.filePath(QStringLiteral("sample.pdf"));
    {
        const PdfAnswer answer(printed, true, &docName, &page);
        window.Action_Print->trigger();
    }
    ASSERT_TRUE(QFile::exists(printed));
    // An empty page rectangle would make every containment check fail, so the test stops here
    // instead.
    ASSERT_FALSE(page.isEmpty());

    const QList<PdfWord> words = pdfWords(printed);
    ASSERT_FALSE(words.isEmpty()) << "pdftotext found no text in the print";
    int samples = 0;
    for (const PdfWord &w : words) {
        SCOPED_TRACE(w.text.toStdString());
        // Each word's whole box must lie within the printable rectangle recorded from the dialog.
        EXPECT_TRUE(page.contains(w.box))
            << w.box.left() << " " << w.box.top() << " in " << page.left() << " " << page.top()
            << " " << page.right() << " " << page.bottom();
        if (w.text == QLatin1String("Quartz") || w.text == QLatin1String("Vexing")) {
            ++samples;
            // Two tab stops of half an inch from the left margin.
            EXPECT_NEAR(w.box.left(), page.left() + 72.0, 6.0);
        }
    }
    EXPECT_EQ(samples, 4); // two lines for each of the two fonts
}

// A print whose output file sits in a folder that does not exist cannot start, and exactly one
// error is reported.
TEST(SpecimoWindow, PrinterThatCannotStartIsReported)
{
    TempProgramFolder folder;
    QString docName;
    QStringList errors;
    // Collects reported errors in place of showing them; the reporter is cleared once the print is
    // done.
    SetErrorReporter([&](const QString &message) { errors << message; });
    TApp_Specimo window;
    {
        const PdfAnswer answer(
            folder.file(QStringLiteral("no such folder/sample.pdf")), true, &docName);
        window.Action_Print->trigger();
    }
    SetErrorReporter(nullptr);
    EXPECT_EQ(errors.size(), 1);
}

/*
 * Keeps one high-resolution printer for the whole run and shows the print dialog for it, or hands
 * the printer to a test answerer instead. Works out page rectangles from margins in pixels and
 * twips, and lays out a trimmed clone of a text document onto pages of a fixed size. A job runs
 * BeginPrintJob, then drawPage for each page with NewPrintPage between pages, then ends the
 * painter; PrintWholeDocument follows that order and throws std::runtime_error if any step fails.
 */
#include "platform/print/Printer.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <stdexcept>

namespace {
PrintDialogAnswerer &answerer()
{
    // Empty until SetPrintDialogAnswerer sets it; while empty, the real dialog is shown.
    static PrintDialogAnswerer a;
    return a;
}

bool isBlank(QChar c)
{
    // Counts as blank: control characters, space, and the paragraph and line separators that
    // QTextDocument uses.
    return c.unicode() <= 32 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
        || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1; // frame start and end marks
}
} // namespace

QPrinter &Printer()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

QString ProposedPrintFile(const QString &Folder, const QString &JobName)
{
    QString name = JobName;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension is cut only if the dot is not the first character and no space follows it:
    // "Report.txt" becomes "Report", while ".profile" and "v1. draft" are kept whole.
    if (dot > 0 && !name.mid(dot + 1).contains(QLatin1Char(' ')))
        name.truncate(dot);
    // A name holds no folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // A blank name falls back to "print".
    if (name.trimmed().isEmpty())
        name = QStringLiteral("print");
    QString folder = Folder;
    // "/tmp" with "Report.txt" gives "/tmp/Report.pdf".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name + QStringLiteral(".pdf");
}

bool ExecutePrintDialog(QWidget *Parent)
{
    return ExecutePrintDialog(Printer(), Parent);
}

bool ExecutePrintDialog(QWidget *Parent, const QString &JobName)
{
    // The name is set before the dialog, so the proposed file name uses it.
    Printer().setDocName(JobName);
    return ExecutePrintDialog(Printer(), Parent);
}

bool ExecutePrintDialog(QPrinter &Printer, QWidget *Parent)
{
    // A printer into a file that printed before proposes its last file; the
    // new job's name takes its place in the same folder.
    if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty())
        Printer.setOutputFileName(ProposedPrintFile(
            QFileInfo(Printer.outputFileName()).absolutePath(), Printer.docName()));
    // The answerer runs after the file proposal, so it sees the proposed file and may replace it.
    if (answerer())
        return answerer()(Printer);
    QPrintDialog dialog(&Printer, Parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // Every page is printed: no page range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogAnswerer(PrintDialogAnswerer Answerer)
{
    answerer() = std::move(Answerer);
}

PrinterPage PageOf(QPrinter &Printer)
{
    PrinterPage page;
    page.dpiX = Printer.logicalDpiX();
    page.dpiY = Printer.logicalDpiY();
    const QRect paper = Printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = Printer.pageRect(QPrinter::DevicePixel).toRect();
    // Offsets and sizes are in device pixels; width() and height() are those of the printable
    // area, not of the paper.
    page.offX = printable.left() - paper.left();
    page.offY = printable.top() - paper.top();
    page.pageWidth = Printer.width();
    page.pageHeight = Printer.height();
    return page;
}

PrintRectangles MarginRectangles(
    const PrinterPage &Page, int MarginLeft, int MarginRight, int MarginTop, int MarginBottom)
{
    PrintRectangles r;
    // Hundredths of an inch become pixels as margin * dpi / 100, then the printable area's offset
    // is subtracted: at 600 dpi, with a left margin of 100 and offX 50, left is 600 - 50 = 550.
    r.pixels.left = MarginLeft * Page.dpiX / 100 - Page.offX;
    r.pixels.top = MarginTop * Page.dpiY / 100 - Page.offY;
    r.pixels.right = Page.pageWidth - (MarginRight * Page.dpiX / 100 - Page.offX);
    r.pixels.bottom = Page.pageHeight - (MarginBottom * Page.dpiY / 100 - Page.offY);
    // A zero resolution leaves both twip rectangles at zero instead of dividing by zero.
    if (Page.dpiX > 0 && Page.dpiY > 0) {
        // At 1440 twips per inch, a left edge of 550 pixels at 600 dpi is 550 * 1440 / 600 = 1320
        // twips.
        r.renderTwips = {r.pixels.left * 1440 / Page.dpiX, r.pixels.top * 1440 / Page.dpiY,
            r.pixels.right * 1440 / Page.dpiX, r.pixels.bottom * 1440 / Page.dpiY};
        r.pageTwips = {0, 0, Page.pageWidth * 1440 / Page.dpiX, Page.pageHeight * 1440 / Page.dpiY};
    }
    return r;
}

int PrintRangeEnd(const QTextDocument &Source)
{
    // Example: for "Hi  " the count is 5, so end starts at 4 and the loop steps back over both
    // spaces to 2.
    int end = Source.characterCount() - 1; // the last paragraph's break is not text
    while (end > 0 && isBlank(Source.characterAt(end - 1)))
        --end;
    // A document of only blank characters gives 0.
    return end > 0 ? end : 0;
}

PageLayout::PageLayout(
    const QTextDocument &Source, int End, QPaintDevice *Device, const QSize &PageSize)
    : copy_(Source.clone())
    , size_(PageSize)
{
    copy_->setUndoRedoEnabled(false);
    QTextCursor rest(copy_.get());
    // End is clamped into the clone's range, and everything from End to the end of the document is
    // deleted, so the layout holds only the characters before End.
    rest.setPosition(qBound(0, End, copy_->characterCount() - 1));
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    rest.removeSelectedText();
    // With no document margin, the page size is the whole drawing area.
    copy_->setDocumentMargin(0);
    QTextOption option = copy_->defaultTextOption();
    // Words longer than a line are broken anywhere so they do not run past the page edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy_->setDefaultTextOption(option);
    // Laying out for the device makes text measure the same as it will print.
    copy_->documentLayout()->setPaintDevice(Device);
    // With an empty size no page size is set, pageCount reports 1, and drawPage draws nothing.
    if (!size_.isEmpty())
        copy_->setPageSize(QSizeF(size_));
}

PageLayout::~PageLayout() = default;

int PageLayout::pageCount() const
{
    return size_.isEmpty() ? 1 : qMax(1, copy_->pageCount());
}

void PageLayout::drawPage(QPainter &Painter, const QPoint &At, int Page) const
{
    if (size_.isEmpty())
        return;
    // The layout stacks pages vertically: with a height of 1000, page 2 covers y 2000 to 3000, and
    // the translation puts that top edge at At.
    const QRectF view(0, qreal(Page) * size_.height(), size_.width(), size_.height());
    Painter.save();
    Painter.translate(QPointF(At) - view.topLeft());
    Painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    // Lines that only touch the page's edges belong to the neighbouring page.
    context.clip = view.adjusted(0, 0.5, 0, -0.5);
    // Text is drawn in black whatever the palette holds.
    context.palette.setColor(QPalette::Text, Qt::black);
    copy_->documentLayout()->draw(&Painter, context);
    Painter.restore();
}

void BeginPrintJob(QPainter &Painter, QPrinter &Printer)
{
    if (!Painter.begin(&Printer))
        throw std::runtime_error("The printer could not start printing.");
}

void NewPrintPage(QPrinter &Printer)
{
    if (!Printer.newPage())
        throw std::runtime_error("The printer could not start a new page.");
}

void PrintWholeDocument(QPrinter &Printer, const QTextDocument &Source, const QString &Title)
{
    Printer.setDocName(Title);
    QPainter painter;
    BeginPrintJob(painter, Printer);
    const PageLayout layout(
        Source, Source.characterCount() - 1, &Printer, QSize(Printer.width(), Printer.height()));
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Painter.begin already opened the first page, so a new page is started only between
        // pages.
        if (page > 0)
            NewPrintPage(Printer);
        layout.drawPage(painter, QPoint(0, 0), page);
    }
    if (!painter.end())
        throw std::runtime_error("The printer could not finish printing.");
}

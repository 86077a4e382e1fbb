#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QPoint;
class QPrinter;
class QTextDocument;
class QWidget;

// The program's printer: one object for the whole run, keeping what the
// print dialog chose (printer, paper, file) from one print to the next.
QPrinter &Printer();

// Shows the print dialog for Printer() (or for PRINTER), under the job name
// the printer has, so that a printer into a file proposes a file of that
// name. True when it was confirmed.
bool ExecutePrintDialog(QWidget *Parent);
bool ExecutePrintDialog(QPrinter &Printer, QWidget *Parent);
// The same for Printer(), the job named JOBNAME first.
bool ExecutePrintDialog(QWidget *Parent, const QString &JobName);

// The file a printer into a file proposes for a job named JOBNAME in FOLDER:
// the name without its last extension, with ".pdf".
QString ProposedPrintFile(const QString &Folder, const QString &JobName);

// Tests answer the print dialog through this instead of a person. While set,
// ExecutePrintDialog calls it with the printer (which it may set up, to print
// into a PDF file for instance) and shows nothing; its result is the dialog's.
using PrintDialogAnswerer = std::function<bool(QPrinter &Printer)>;
void SetPrintDialogAnswerer(PrintDialogAnswerer Answerer);

// A rectangle by its four edges, as the page formatting states it.
struct EdgeRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const EdgeRect &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// What the page formatting needs of a printer page, in device pixels: the
// resolution, the offset of the printable area from the paper's corner, and
// the size of the printable area.
struct PrinterPage
{
    int dpiX = 0, dpiY = 0;
    int offX = 0, offY = 0;
    int pageWidth = 0, pageHeight = 0;
};
PrinterPage PageOf(QPrinter &Printer);

// The rectangles of a page with margins in hundredths of an inch measured
// from the paper's edges: the render rectangle in device pixels relative to
// the printable area's origin, the same in twips, and the whole printable
// area in twips. 32-bit integer arithmetic, truncating toward zero.
struct PrintRectangles
{
    EdgeRect pixels;
    EdgeRect renderTwips;
    EdgeRect pageTwips;
};
PrintRectangles MarginRectangles(
    const PrinterPage &Page, int MarginLeft, int MarginRight, int MarginTop, int MarginBottom);

// Characters of a document laid out onto pages of a fixed size for a paint
// device, from a copy of the document (the document itself is never
// touched). Only the characters before END (a document position) are laid
// out. A page size without room gives one empty page, so a page loop over
// pageCount() always ends.
class PageLayout
{
public:
    PageLayout(const QTextDocument &Source, int End, QPaintDevice *Device, const QSize &PageSize);
    ~PageLayout();
    PageLayout(const PageLayout &) = delete;
    PageLayout &operator=(const PageLayout &) = delete;

    int pageCount() const;
    // Draws page PAGE (from 0) with its top left corner at AT.
    void drawPage(QPainter &Painter, const QPoint &At, int Page) const;

private:
    std::unique_ptr<QTextDocument> copy_;
    QSize size_;
};

// The document position behind the last character of SOURCE with a code
// above 32 (paragraph and line breaks count as control characters), 0 when
// there is none.
int PrintRangeEnd(const QTextDocument &Source);

// Prints all of SOURCE over the printer's whole printable area, without
// margins or header, as one job titled TITLE. Raises std::runtime_error when
// the printer cannot start, refuses a page or cannot finish.
void PrintWholeDocument(QPrinter &Printer, const QTextDocument &Source, const QString &Title);

// Starts a job on PRINTER with PAINTER; raises std::runtime_error with a
// readable message when the printer cannot start.
void BeginPrintJob(QPainter &Painter, QPrinter &Printer);
// Starts the next page; raises std::runtime_error when the printer fails.
void NewPrintPage(QPrinter &Printer);

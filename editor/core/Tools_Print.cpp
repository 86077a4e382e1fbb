/*
 * Prints the editor's text page by page, with an optional header line. It also supplies the pieces
 * printing uses: a margin table from list texts to hundredths of an inch, the document's print
 * name and job title, the header text and a clock that tests can replace. PrintRichEdit reads the
 * clock once, so every page carries the same date and time. It lays the text out into the margin
 * area and draws each page at that area's corner.
 */
#include "editor/core/Tools_Print.h"

#include "editor/core/Global.h"
#include "platform/core/SilentAbort.h"
#include "platform/formats/DateTimeFormat.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

const std::array<MarginRow, 12> MarginTable = {{
    {"0,50 inch", 50},
    {"0,75 inch", 75},
    {"1,00 inch", 100},
    {"1,25 inch", 125},
    {"1,50 inch", 150},
    {"1,75 inch", 175},
    {"1,50 cm", 59},
    {"2,00 cm", 79},
    {"2,50 cm", 98},
    {"3,00 cm", 118},
    {"3,50 cm", 138},
    {"4,00 cm", 157},
}};

namespace {
PrintClock &printClock()
{
    static PrintClock c;
    return c;
}

// The header's top edge, in device pixels below the printable area's top.
constexpr int HeaderTop = 50;
} // namespace

int MarginHundredthsInch(const QString &Text)
{
    for (const MarginRow &row : MarginTable)
        if (Text == QLatin1String(row.text))
            return row.hundredths;
    return 100;
}

QString PrintName(const QString &FileName)
{
    if (FileName.isEmpty())
        return QStringLiteral("Untitled");
    return QFileInfo(FileName).fileName();
}

QString PrintHeaderLine(const QString &Name, const QString &Date, const QString &Time, int Page)
{
    return Name + QStringLiteral(" - ") + Date + QLatin1Char('/') + Time
        + QStringLiteral(" - Page ") + QString::number(Page);
}

void SetPrintClock(PrintClock Clock)
{
    printClock() = std::move(Clock);
}

QString PrintJobTitle()
{
    return QStringLiteral("Talvero - ") + PrintName(DocumentFileName);
}

void PrintRichEdit(RichEdit *Edit, bool Header)
{
    const QString name = PrintName(DocumentFileName);
    QPrinter &printer = Printer();
    printer.setDocName(PrintJobTitle());
    // An empty PrintClock means the current time is used.
    const QDateTime now = printClock() ? printClock()() : QDateTime::currentDateTime();
    const QString date = FormatDateTime(DateFormat, now);
    const QString time = FormatDateTime(TimeFormat, now);
    // This check comes after the date and time are read but before BeginPrintJob, so an empty text
    // never opens a job.
    if (!Edit || Edit->textLength() == 0)
        Abort();

    const QTextDocument &source = *Edit->document();
    const int end = PrintRangeEnd(source);

    QPainter painter; // ends the job on every way out
    BeginPrintJob(painter, printer);
    const PrinterPage page = PageOf(printer);
    const EdgeRect area = MarginRectangles(
        page, PrintMarginLeft, PrintMarginRight, PrintMarginTop, PrintMarginBottom)
                              .pixels;
    const PageLayout layout(source, end, &printer, QSize(area.width(), area.height()));
    // The margin is converted to device pixels and shifted by the printable area's offset: 100
    // hundredths at 600 dpi with an offset of 50 give 550.
    const int headerLeft = PrintMarginLeft * page.dpiX / 100 - page.offX;
    // drawText places text by its baseline, so adding the font's ascent puts the header's top edge
    // at HeaderTop.
    const int headerBaseline = HeaderTop + QFontMetrics(painter.font(), &printer).ascent();
    for (int index = 0; index < layout.pageCount(); ++index) {
        // A new page is started only between pages, never before the first one.
        if (index > 0)
            NewPrintPage(printer);
        if (Header)
            painter.drawText(
                headerLeft, headerBaseline, PrintHeaderLine(name, date, time, index + 1));
        layout.drawPage(painter, QPoint(area.left, area.top), index);
    }
}

/*
 * Prints a text document page by page and shows the printer dialog, both through virtual methods
 * of PrintSeam. PrintDocument lays out a clone of the document on the printer and sets half-inch
 * tab stops measured in LayoutDotsPerInch. It then draws each page-height band of the clone onto
 * its own printer page.
 */
#include "utilities/specimo/PrintSeam.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

#include <memory>
#include <stdexcept>

double LayoutDotsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The logical DPI is rounded to a whole number; at 96, a tab stop is 48.
    return screen ? qRound(screen->logicalDotsPerInchY()) : 100.0;
}

PrintSeam::~PrintSeam() = default;

bool PrintSeam::ChoosePrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    return dialog.exec() == QDialog::Accepted;
}

void PrintSeam::PrintDocument(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Laying out against the printer makes font metrics and page breaks follow that device.
    copy->documentLayout()->setPaintDevice(&printer);
    // Tab stops every half inch, as the editing control sets them by default.
    // The layout gives distances in the screen's logical pixels and scales
    // them to the printer itself.
    QTextOption option = copy->defaultTextOption();
    option.setTabStopDistance(LayoutDotsPerInch() / 2.0);
    copy->setDefaultTextOption(option);
    // The page rectangle is in device pixels, so pageCount and the bands below are measured in
    // printer pixels.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    copy->setPageSize(page.size());

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer could not be started.");
    const int pages = copy->pageCount();
    for (int n = 0; n < pages; ++n) {
        // The printer already stands on the first page, so a new page is requested only from the
        // second on.
        if (n > 0 && !printer.newPage())
            throw std::runtime_error("The printer refused a new page.");
        // Page N shows the band that starts N page heights down, for example 2000 to 3000 for N =
        // 2 at a height of 1000; translating by its top draws that band at the page origin.
        const QRectF view(0, n * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        copy->drawContents(&painter, view);
        painter.restore();
    }
    if (!painter.end())
        throw std::runtime_error("The printer could not finish the print.");
}

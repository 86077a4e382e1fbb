#pragma once

class QPrinter;
class QTextDocument;
class QWidget;

// The resolution text layouts measure their distances in (tab stops,
// indents) before they scale them to the device: the screen's logical dots
// per inch, 100 without a screen.
double LayoutDotsPerInch();

// The way to the printer: the printer dialog and the page loop. Tests derive
// from it to answer the dialog themselves, so that a print goes to a PDF file.
class PrintSeam
{
public:
    virtual ~PrintSeam();

    // Shows the printer dialog for PRINTER; false when the user cancels.
    virtual bool ChoosePrinter(QPrinter &printer, QWidget *parent);

    // Prints DOCUMENT on PRINTER, page after page, from a copy laid out for
    // the printer's page; the document itself is left as it is. Throws
    // std::runtime_error when the printer cannot be started or refuses a page.
    virtual void PrintDocument(const QTextDocument &document, QPrinter &printer);
};

#pragma once

#include <QRectF>
#include <QString>

// What a printed PDF file holds, read with the poppler command-line tools
// (pdftotext, pdfinfo). Empty texts and 0 when the file cannot be read.

// The text of page PAGE (from 1), or of every page when PAGE is 0; pages
// are separated by form feeds.
QString PdfText(const QString &path, int page = 0);
// The text of page PAGE with the words at their places on the page.
QString PdfLayoutText(const QString &path, int page);
int PdfPageCount(const QString &path);
// A field of the document information ("Title", "Page size", ...).
QString PdfInfo(const QString &path, const QString &field);
// The box of the first word WORD on page PAGE, in points from the page's
// top left corner; an empty box when it is not there.
QRectF PdfWordBox(const QString &path, int page, const QString &word);

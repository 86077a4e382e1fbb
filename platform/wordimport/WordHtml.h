#pragma once

#include <QByteArray>

class QTextDocument;

// The HTML wvWare writes for a Word document, as rich text.

// Fills DOCUMENT from HTML (UTF-8): the body's paragraphs with their
// alignment, bold, italic, underline, colours, line breaks and tab
// characters; the wrapping wvWare puts around every paragraph adds neither
// an empty paragraph nor white space.
void WordHtmlToDocument(const QByteArray &html, QTextDocument &document);

// The same document as RTF, written by the project's own writer.
QByteArray WordHtmlToRtf(const QByteArray &html);

#pragma once

#include <QString>

// Generated inputs of about SIZE characters for the benchmarks,
// the same for every run (fixed seeds), with CR LF breaks.

// Lines of one to eight words.
QString SortInput(qsizetype size);
// Paragraphs of prose, each one long line, with a blank line between them.
QString ProseInput(qsizetype size);
// HTML-like text: paragraphs, emphasis, links, line breaks, comments and
// non-breaking spaces.
QString TagInput(qsizetype size);
// A manuscript: paragraphs of 40 to 200 words of prose, each one line
// ended by LINEBREAK. With MARKERS, every 22nd word is MARKER until there
// are that many.
QString ManuscriptInput(qsizetype size, const QString &marker = QString(), int markers = 0,
    QLatin1String lineBreak = QLatin1String("\r\n"));

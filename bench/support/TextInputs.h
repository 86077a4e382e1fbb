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
// A manuscript: paragraphs of 40 to 200 words of prose, each one line.
QString ManuscriptInput(qsizetype size);

#pragma once

#include <QString>

// Ventrel's job as pure functions over a text with CR LF line breaks.

constexpr int kMinColumnWidth = 10;
constexpr int kMaxColumnWidth = 500;
constexpr int kMaxIndentation = 100;

// Reads an answer of the input boxes as a whole number (optional spaces and
// sign, decimal digits). False when the answer is no whole number.
bool ReadWholeNumber(const QString &answer, int &value);
// The conversion error shown for an answer that is no whole number.
QString InvalidIntegerMessage(const QString &answer);

int ClampColumnWidth(int width); // 10 .. 500
int ClampIndentation(int spaces); // 0 .. 100

// Re-wraps TEXT to WIDTH columns: a line is cut after the last TAB, space or
// hyphen within the width; a word longer than the width is never split; an
// existing CR LF always ends a line and no line break is ever removed. The
// break characters and CR LF pairs that follow a cut begin the next line
// without counting toward its width. While wrapping, a curly quote counts as
// five columns and a straight quote as four.
QString WrapText(const QString &text, int width);

// Puts INDENTATION spaces before the text and after every CR LF.
QString IndentText(const QString &text, int indentation);

// The whole job on an already clamped width and indentation.
QString AdjustLineBreaksText(const QString &text, int columnWidth, int indentation);

// The column width of the last run of the job.
extern int ColumnWidth;

// Ventrel's job: asks for the column width (10 .. 500, proposed 60) and the
// indentation (0 .. 100, proposed 0) and re-wraps TEXT. An answer that is no
// whole number ends the job with the conversion error as its message.
QString AdjustLineBreaks(const QString &text);

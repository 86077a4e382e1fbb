#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Rich text streaming. The reader writes into a cursor, so one path serves
// opening a file, pasting and streaming into the place of a selection.

// Document units: indents and tab stops are kept in QTextBlockFormat in
// document pixels at 96 per inch; one point is this many of them.
constexpr double kDocumentPixelsPerPoint = 96.0 / 72.0;

// True when DATA starts with "{\rtf"; anything else is plain text.
bool LooksLikeRtf(const QByteArray &data);

// Replaces the cursor's selection with the content of RTF (plain text when
// it does not look like RTF). Malformed input never fails: whatever can be
// read is inserted.
void InsertRtf(QTextCursor &cursor, const QByteArray &rtf);

// The whole document as RTF.
QByteArray DocumentToRtf(const QTextDocument &document);

// The cursor's selection as RTF (an empty document when nothing is selected).
QByteArray SelectionToRtf(const QTextCursor &cursor);

#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

class RichEdit;

// One row of the margin lists: the text shown and the margin it stands for
// in hundredths of an inch. The row's index is what the settings file keeps.
struct MarginRow
{
    const char *text;
    int hundredths;
};
extern const std::array<MarginRow, 12> MarginTable;

// The index the margin lists start with ("1,00 inch").
constexpr int DefaultMarginIndex = 2;

// The hundredths of an inch of a margin list's text by the margin table,
// compared exactly; 100 for any other text, the empty one included.
int MarginHundredthsInch(const QString &Text);

// The name a printout carries: the name part of FILENAME, or
// "Untitled" for a document never saved.
QString PrintName(const QString &FileName);
// The print job's title: "Talvero - " and the name of the open document.
QString PrintJobTitle();

// The header line of page PAGE: "name - date/time - Page n".
QString PrintHeaderLine(const QString &Name, const QString &Date, const QString &Time, int Page);

// The moment printing starts; tests set their own clock (null: the real one).
using PrintClock = std::function<QDateTime()>;
void SetPrintClock(PrintClock Clock);

// Prints all text of EDIT on the program's printer with the print margins
// of Global, laid out from a copy (EDIT is not changed), under the job title
// "Talvero - " + the document's print name, with the header line on every
// page when HEADER. Trailing blanks and breaks add no page. An empty text
// ends with the silent abort before any job starts; a printer that cannot
// start or go on raises std::runtime_error, and the job is always ended.
void PrintRichEdit(RichEdit *Edit, bool Header);

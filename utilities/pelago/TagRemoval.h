#pragma once

#include <QString>
#include <QStringList>

// Pelago's job as pure functions over a text with CR LF line breaks.

// At most this many different span texts are removed of each kind.
constexpr int kSpanPassLimit = 1001;

// The optional conversion table beside the program.
extern const QString kPelagoTableName; // "Pelago character conversion table.txt"

struct ConversionTable
{
    enum State { Missing, Unreadable, TooShort, Ready };
    State state = Missing;
    QStringList lines;
    QString error; // why an unreadable table could not be read
};

// Reads the table FILENAME; it takes at least five lines to be Ready.
ConversionTable ReadConversionTable(const QString &fileName);

// What the user is told about a table that is not Ready; empty when it is.
// Lines are separated by a lone CR.
QString ConversionTableNotice(const ConversionTable &table);

// Applies the lines of a table, first to last: line I replaces every
// occurrence of its text from the column of the fifth line's " &" on (at
// most 100 characters) by its own first characters.
QString ApplyConversionTable(const QString &text, const QStringList &lines);

// Removes every span that runs from OPEN up to and including the first CLOSE
// at or after it: each pass takes the first such span and removes every copy
// of exactly that text, for at most kSpanPassLimit passes. An empty OPEN or
// CLOSE removes nothing.
QString RemoveSpans(const QString &text, const QString &open, const QString &close);

// The whole job: line-break and paragraph tags to line breaks, comments,
// tags and brace groups removed, "&nbsp;" to a space, the table applied when
// TABLELINES is given; a "<" or ">" with a space on each side is kept.
QString StripTagsText(const QString &text, const QStringList *tableLines);

// Pelago's job: StripTagsText with the table beside the program, which is
// read first; when it is missing or cannot be used, the user is told and the
// rest of the job runs without it.
QString StripTags(const QString &text);

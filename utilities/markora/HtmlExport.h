#pragma once

#include "platform/formats/Colors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextDocument;

// Markora's conversion of a document into an HTML page. Everything here works
// on strings and files only; the window calls it and shows the result.

// The character format that separates runs: two formats are equal when style,
// colour, whole point size and face name are all equal.
struct RunFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false; // compared, but it has no tag
    TColor color = clWindowText;
    int size = 10; // whole points
    QString face = QStringLiteral("Courier New");

    bool operator==(const RunFormat &o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline
            && strikeOut == o.strikeOut && color == o.color && size == o.size && face == o.face;
    }
    bool operator!=(const RunFormat &o) const { return !(*this == o); }
};

// A maximal stretch of the document's text in one format (CR LF breaks).
struct TextRun
{
    QString text;
    RunFormat format;
};
Q_DECLARE_TYPEINFO(RunFormat, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(TextRun, Q_RELOCATABLE_TYPE);

// What a conversion tells the window while it works.
struct ConvertHooks
{
    std::function<void(const QString &caption)> caption; // progress in the window caption
    std::function<bool()> escapePressed; // polled before every step
    std::function<void(const QString &text)> notice; // a plain message box
};

// --- Addresses --------------------------------------------------------------
// How many characters of TEXT are URL characters: digits, ASCII letters, "/"
// and "\".
int CountUrlChars(const QString &Text);
// Length of the address at the start of TEXT, the window of characters after
// a prefix or an at sign.
int UrlLength(const QString &Text);
// HTML with every web address after PREFIX turned into a link whose address
// starts with PLACEHOLDER in place of the prefix.
QString LinkUrls(const QString &Prefix, const QString &Placeholder, const QString &Html);
// HTML with every mail address turned into a "mailto:" link, the at sign held
// as "###".
QString LinkMail(const QString &Html);
// All links of a page body: the six prefixes and the mail addresses, then the
// placeholders turned back.
QString LinkAddresses(const QString &Body);

// --- Formats ----------------------------------------------------------------
// "#RRGGBB" with upper-case digits; system colours as the screen shows them.
QString ColorToHtml(TColor Color);
// The HTML font size of a point size: points divided by 4.
int HtmlFontSize(int points);
QString OpeningTags(const RunFormat &format);
QString ClosingTags(const RunFormat &format);
// The runs of a document; characters without a format of their own have the
// editing area's default (Courier New, 10 points, the automatic text colour).
QList<TextRun> DocumentRuns(const QTextDocument &document);
// The page body of the formatted mode: every run with its tags. The caption
// shows the progress; Esc stops the scan and the rest of the text, from the
// start of the current run, follows without tags.
QString HtmlBodyFromRuns(const QList<TextRun> &runs, const ConvertHooks &hooks = {});

// --- Characters, spaces and the page -----------------------------------------
// Applies the lines of a character conversion table to BODY; Esc (polled
// before every line) ends the step. A table of fewer than five lines is not
// applied.
QString ApplyConversionTable(const QString &Body, const QStringList &TableLines,
    const std::function<bool()> &escapePressed = {});
// BODY with every character above 127 written as a numeric character
// reference ("&#283;"), so that the page reads the same in any character set.
QString NumericReferences(const QString &Body);
// Runs of spaces, tabs and line breaks in their HTML form.
QString SpacesToHtml(const QString &Body);
// The whole page of MODE ("RTF" or "TXT") around BODY, every line ending in
// CR LF.
QString HtmlPage(const QString &Body, const QString &Mode);

// The page of a document in MODE: the body of its runs ("RTF") or of its
// plain text ("TXT"), its links, the conversion table (none when TABLELINES is
// empty: then HOOKS.notice reports it missing), the numeric references of the
// characters left above 127, spaces and the frame.
QString HtmlFromRuns(const QList<TextRun> &runs, const QString &Mode,
    const std::optional<QStringList> &TableLines, const ConvertHooks &hooks = {});

// --- Files ------------------------------------------------------------------
inline constexpr const char *kConversionTableName = "Markora character conversion table.txt";

// The lines of the conversion table beside the program; empty when it is
// missing or cannot be read.
std::optional<QStringList> ReadConversionTable();

// Loads SOURCEFILE (rich text with its formats, any other file as plain
// text), builds the page in MODE and writes it to OUTPUTFILE, replacing it.
// Returns false with a message in ERROR when the source cannot be loaded (then
// nothing is written) or the page cannot be written. PAGE, when given,
// receives the page as written, which is the text the file holds.
bool ConvertToHtml(const QString &SourceFile, const QString &Mode, const QString &OutputFile,
    const ConvertHooks &hooks, QString &error, QString *page = nullptr);

#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// What Specimo lists and what its samples hold, without a window.

// The list of fonts: "Default", then FAMILIES in the order given, each left
// out when it equals the name added just before it (case ignored); the whole
// list then sorted alphabetically, case ignored.
QStringList BuildFontList(const QStringList &families);

// The face an entry of the list is drawn in: its own name at 16 points.
QFont ListItemFont(const QString &name);
// Height of an entry: the height of "Wg" in that face, plus 2 pixels.
int ListItemHeight(const QString &name);

// The optional file of sample lines in the program folder.
QString SampleFileName();

// The line prefix of a sample: two TABs when printing, else nothing.
QString SampleLinePrefix(bool forPrinting);

// The sample lines, each with the prefix in front: the lines of the file at
// PATH when it exists, else the three built-in lines. Throws
// std::runtime_error with a message for the user when the file exists but
// cannot be read.
QStringList SampleLines(const QString &path, bool forPrinting);

// One addition to the sample buffer: TEXT (ending with CR LF) in FONTNAME at
// POINTS, appended at the end of the buffer.
struct SamplePiece
{
    QString text;
    QString fontName;
    double points = 8;

    bool operator==(const SamplePiece &other) const
    {
        return text == other.text && fontName == other.fontName && points == other.points;
    }
};

// The buffer's own face, which the empty lines of a print start in.
constexpr const char *kBufferFont = "Tahoma";
constexpr double kBufferPoints = 8;

// The additions that make up the sample of FONTS (in list order): when
// printing, first three empty lines added as one line (four empty lines in
// all); then for every font its name line in Tahoma 8 points and all sample
// lines in the font at 16 points, followed by an empty line.
QList<SamplePiece> SamplePieces(
    const QStringList &fonts, const QStringList &sampleLines, bool forPrinting);

#pragma once

#include <QByteArray>
#include <QtGlobal>

class QTextCursor;
class QTextDocument;

// Rich text streaming. The reader writes into a cursor, so one path serves
// opening a file, pasting and streaming into the place of a selection.

// Document units: indents and tab stops are kept in QTextBlockFormat in
// document pixels at 96 per inch; one point is this many of them.
constexpr double kDocumentPixelsPerPoint = 96.0 / 72.0;
// One twip (a twentieth of a point) in document pixels.
constexpr double kDocumentPixelsPerTwip = kDocumentPixelsPerPoint / 20.0;
// The default tab stops of a document that names none: half an inch.
constexpr int kDefaultTabTwips = 720;

// What a document says of itself beside its text: the distance of the
// default tab stops and the page size and margins, in twips; -1 where the
// document says nothing. Kept so that a save writes them back as read.
struct RtfDocumentSettings
{
    int defaultTab = -1;
    int paperWidth = -1;
    int paperHeight = -1;
    int marginLeft = -1;
    int marginRight = -1;
    int marginTop = -1;
    int marginBottom = -1;

    bool operator==(const RtfDocumentSettings &o) const
    {
        return defaultTab == o.defaultTab && paperWidth == o.paperWidth
            && paperHeight == o.paperHeight && marginLeft == o.marginLeft
            && marginRight == o.marginRight && marginTop == o.marginTop
            && marginBottom == o.marginBottom;
    }
    bool operator!=(const RtfDocumentSettings &o) const { return !(*this == o); }
};

// The parts of a document the editing area cannot hold. The reader leaves
// them out and reports which it met, so that the user can be told.
enum RtfDroppedPart : unsigned {
    RtfDroppedFootnotes = 1,
    RtfDroppedComments = 2,
    RtfDroppedHeadersFooters = 4,
    RtfDroppedTables = 8,
    RtfDroppedFields = 16, // fields other than links
    RtfDroppedPictures = 32, // pictures other than PNG and JPEG, objects
    RtfDroppedHiddenText = 64,
    RtfDroppedTrackedChanges = 128,
    RtfDroppedTextBoxes = 0x100, // shapes that hold text
    RtfDroppedDrawings = 0x200, // shapes and drawing objects without text or picture
    RtfDroppedFloatingPictures = 0x400, // pictures in shapes, placed on the page
    RtfDroppedPageNumbers = 0x800, // the page number symbol in the text
    RtfDroppedFormulas = 0x1000, // formulas: their text stays, their layout is lost
    RtfDroppedDoubleUnderline = 0x2000, // shown and written as a single underline
    RtfDroppedBorders = 0x4000, // borders of paragraphs and characters
    RtfDroppedShading = 0x8000, // shading of paragraphs and characters
    RtfDroppedColumns = 0x10000 // text set in several columns
};

struct RtfReadResult
{
    RtfDocumentSettings settings; // as the RTF gave them
    unsigned droppedParts = 0; // RtfDroppedPart flags
};

// Format properties of our own. Inline pictures are QTextImageFormat
// characters (U+FFFC) that carry the picture's file data and kind, so that a
// save writes them back unchanged (the document decodes a picture only when
// it is painted, at the size shown: RtfPictures.h); a raised or lowered
// character carries its offset as read.
enum RtfFormatProperty {
    RtfPictureData = 0x100100, // QByteArray: the PNG or JPEG file
    RtfPictureKind = 0x100101, // int: RtfPicturePng or RtfPictureJpeg
    RtfRaise = 0x100102, // int: \up (positive) or \dn (negative) in half points
    RtfPictureScaleX = 0x100103, // int: the picture's scale in percent, as read
    RtfPictureScaleY = 0x100104, //   (not set when 100)
    RtfPicturePixelWidth = 0x100105, // int: the picture's own size in pixels,
    RtfPicturePixelHeight = 0x100106 //   as its file states it
};
enum RtfPictureKindValue { RtfPicturePng = 1, RtfPictureJpeg = 2 };

// The alignment a paragraph of DIRECTION is given for the stated ALIGNMENT:
// left and right stay where they say in a right-to-left paragraph too (RTF
// states them so; the toolkit would mirror them).
Qt::Alignment StatedAlignment(Qt::Alignment alignment, Qt::LayoutDirection direction);

// True when DATA starts with "{\rtf"; anything else is plain text.
bool LooksLikeRtf(const QByteArray &data);

// Replaces the cursor's selection with the content of RTF (plain text when
// it does not look like RTF). Malformed input never fails: whatever can be
// read is inserted. The document settings are reported, not applied: only
// the caller knows whether the RTF stands for the whole document.
RtfReadResult InsertRtf(QTextCursor &cursor, const QByteArray &rtf);

// The settings kept with DOCUMENT (all -1 for a new one).
RtfDocumentSettings DocumentSettings(const QTextDocument &document);
// Keeps SETTINGS with DOCUMENT and shows its default tab stops (half an inch
// when none is given).
void SetDocumentSettings(QTextDocument &document, const RtfDocumentSettings &settings);
// The settings of DOCUMENT with those SETTINGS gives (not -1) put in.
void MergeDocumentSettings(QTextDocument &document, const RtfDocumentSettings &settings);

// The whole document as RTF, its settings included.
QByteArray DocumentToRtf(const QTextDocument &document);

// The cursor's selection as RTF (an empty document when nothing is selected).
QByteArray SelectionToRtf(const QTextCursor &cursor);

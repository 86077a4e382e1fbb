#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Which Word a document file was written by, as its compound file and the
// file information block at the start of its "WordDocument" stream tell.
enum class WordVersion {
    None, // not a compound file, no Word stream, or a version not known
    Word6or95, // nFib 101 to 105
    Word97, // nFib 193 and later (Word 97 and every later one)
};

// The version of the Word document in FILE (read from its start; the device
// must be open and seekable). Never fails: what cannot be read is None.
WordVersion WordFileVersion(QIODevice &file);
// The version of the Word document at PATH; None when it cannot be read.
WordVersion WordFileVersion(const QString &path);

// The version a file information block states (its first bytes: the magic
// number 0xA5EC and nFib, little-endian).
WordVersion WordVersionOfFib(const QByteArray &fib);

// Parts of a Word document that its file states it holds.
enum WordDocumentPart : unsigned {
    WordTextBoxes = 1, // text in text boxes (the text-box stories)
    WordDrawings = 2, // drawn shapes on the page other than pictures
    WordInlinePictures = 4, // pictures in the text
    WordParagraphIndents = 8, // left, right or first-line indents
    WordSmallCapitals = 0x10,
    WordLetterSpacing = 0x20, // characters set wider or narrower
    WordPageMarginsOtherThanAnInch = 0x40, // the first section's margins
};

// The WordDocumentPart flags of the Word 97 (or later) document in FILE:
// the text-box stories, drawn objects and pictures its file information
// block counts, the indents, small capitals and letter spacing its
// paragraphs and characters are formatted with (directly or through the
// styles they use) and the page margins of its first section. 0 for any
// other file (Word 6 and 95 documents too), and for what cannot be read.
unsigned WordDocumentParts(QIODevice &file);
unsigned WordDocumentParts(const QString &path);

// The parts the shipped converter's RTF does not carry: the text of text
// boxes, drawings, pictures in the text, indents, small capitals and letter
// spacing are left out, and the page margins are given as one inch on every
// side.
inline constexpr unsigned WordPartsTheConverterLoses = WordTextBoxes | WordDrawings
    | WordInlinePictures | WordParagraphIndents | WordSmallCapitals | WordLetterSpacing
    | WordPageMarginsOtherThanAnInch;

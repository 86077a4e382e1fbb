#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

class FileDialog;
class QFileDialog;

// Document files: new, open, save, save as and revert of the one document
// in the editing area, the file kinds, the hexadecimal view of binary
// files, the window caption, the file dialogs and a second editor window.
// Cancelled questions and dialogs raise the silent abort; a file that
// cannot be read or written raises an error with a message for the user,
// and never before the open document or the previous file is safe.

// The main window's file dialogs.
extern FileDialog OpenDialog1;
extern FileDialog SaveDialog1;

// Save formats: the save dialog's filter index.
constexpr int SaveFormatRtf = 1;
constexpr int SaveFormatText = 2;
constexpr int SaveFormatTextWithLineBreaks = 3;

// The open dialog's filter when the settings file names none.
extern const QString DefaultOpenFilter;
// The save dialog's filter.
extern const QString SaveDialogFilter;

// --- Commands ----------------------------------------------------------------

// Empties the editing area for a new, unnamed document of the default type.
void NewDocument();
// The open dialog, then LoadDocument; Cancel raises the silent abort.
void OpenDocumentDialog();
// Loads FILENAME (taken by value: callers may pass DocumentFileName). A
// missing file is reported and the load ends normally; a declined large
// file, a failed Word import and a file that cannot be read end it with
// the open document, its name and caption as they were.
void LoadDocument(QString FileName);
// Loads DocumentFileName again.
void RevertDocument();
// Asks whether to revert a modified document; No raises the silent abort.
void AskRevert();
// Writes the document under its name; an unnamed one, and one a converter
// imported (whose file is never written over), go to Save As.
void SaveDocument();
// The save dialog, then WriteDocument; Cancel raises the silent abort. For a
// document a converter imported the dialog proposes its name with the
// extension ".rtf".
void SaveDocumentAs();
// Writes the document to FILENAME in the save dialog's format. The file is
// replaced only once the new content is completely written.
void WriteDocument(const QString &FileName);
// Sets the editing area's mode and FileType from the save dialog's format.
void ApplySaveFormat();
// Asks whether to save a modified document: Yes saves, No goes on, Cancel
// raises the silent abort (as do a cancelled Save As and a failed save).
// The question names the file Yes writes: for an imported Word document the
// RTF file that Save As proposes.
void AskSaveChanges();
// The name a save of the document named FILENAME proposes: the name itself,
// or for a document a converter IMPORTED the name with the extension ".rtf".
QString SaveTargetName(const QString &FileName, bool Imported);
void ReportFileMissing();

// --- File kinds ----------------------------------------------------------------

// Sets FileType, the plain-text mode and the save format for FILENAME by
// its extension and the binary test.
void DetectFileKind(const QString &FileName);
// True when a zero byte stands near the start of the file.
bool IsBinaryFile(const QString &FileName);
// The size of the file in bytes.
qint64 GetFileSizeBytes(const QString &FileName);
// The hexadecimal view of SIZE bytes of DATA: one line of 80 characters for
// each 16 bytes.
void BuildHexDump(const char *Data, qint64 Size, QStringList &Lines);
// The whole hexadecimal view of DATA as one text: the lines BuildHexDump
// gives, each ended by CR LF.
QString HexDumpText(QByteArrayView Data);

// How a file is read.
struct FileKind
{
    QString FileType; // "RTF", "TXT" or "BIN"
    bool PlainText = true; // the editing area's plain-text mode
    int FilterIndex = SaveFormatText;
    bool Import = false; // a Word document for the text converters
};
// The kind of FILENAME by its lower-case extension and the binary test.
FileKind FileKindFor(const QString &FileName, bool Binary);
// The binary test over the first bytes of a file: a zero byte in them, the
// last nine bytes of a sample of up to 1000 bytes left out.
bool SampleMarksBinary(QByteArrayView Sample);
constexpr qint64 BinarySampleSize = 1000;
// The largest file the editing area can hold as text or as hexadecimal view.
qint64 LargestLoadableFile(bool HexView);

// --- Plain-text files ------------------------------------------------------------

// How a plain-text document is stored: read as UTF-16 when it starts with
// a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian), as UTF-8
// when it is valid UTF-8 (with or without a byte-order mark), else as
// Windows-1252; CR LF breaks when the file has any, else LF. A save writes
// it back the same way, its mark included, in UTF-8 when the text holds a
// character Windows-1252 lacks.
struct PlainTextFormat
{
    enum Encoding { Utf8, Utf8WithBom, Windows1252, Utf16LittleEndian, Utf16BigEndian };
    Encoding encoding = Utf8;
    bool crLf = false;
};
// Decodes BYTES and reports in FORMAT how they were stored.
QString DecodePlainText(const QByteArray &Bytes, PlainTextFormat &Format);
// TEXT (CR LF breaks) in FORMAT; FORMAT becomes UTF-8 when Windows-1252
// cannot hold the text.
QByteArray EncodePlainText(const QString &Text, PlainTextFormat &Format);
// The text of a plain-text file for the editing area's TEXT (CR LF
// breaks): a line break inside a paragraph ends a line of the file as a
// paragraph break does, and a picture leaves nothing.
QString PlainTextOfDocument(QString Text);
// The format of the open document; a new document has UTF-8 and LF.
PlainTextFormat DocumentPlainTextFormat();

// --- Parts left out --------------------------------------------------------------

// NUL characters of a plain text, which the editing area cannot hold: beside
// the RtfDroppedPart flags.
constexpr unsigned DroppedNulCharacters = 0x80000000u;
// The notice after a load or a paste that had to leave parts of the
// document out (RtfDroppedPart flags and DroppedNulCharacters), and after
// an import of a Word document whose parts WORDPARTS (WordDocumentPart
// flags) the converter did not carry, naming them; empty when nothing was
// left out.
QString DroppedPartsNotice(unsigned Parts, unsigned WordParts = 0);
// The notice after a load of a document with a paragraph too long to be shown.
QString UnshownParagraphNotice();

// --- Caption, names and dialogs -------------------------------------------------

// Sets FileType and the save format from DefaultFileType.
void ApplyDefaultFileType();
// "<file name> - Talvero", or "Talvero" for an unnamed document.
void UpdateWindowCaption();
QString WindowCaptionFor(const QString &FileName);
// "Notes " and DAY in DateFormat: the name proposed for an unnamed document.
QString ProposedDocumentName(const QDate &Day);
// NAME with its extension (the part from the last "." after the last "/")
// replaced by EXTENSION, or with EXTENSION appended when it has none.
QString ChangeFileExtension(const QString &Name, const QString &Extension);
// The save dialog's type-change handler: gives the name in the file-name
// box the extension of the chosen format.
void AdjustSaveDialogExtension(QFileDialog *Dialog);
// FileFilter from the settings file, without the Word entries when no Word
// converter is installed, and the open dialog's filter.
void LoadFileFilter();
// FILTER without its Word entries.
QString RemoveWordFilterEntries(QString Filter);
// Starts a second editor process, its window cascaded below this one.
void OpenNewWindow();

// Of several dropped files the last one is opened; empty for none.
QString LastDroppedFile(const QStringList &files);

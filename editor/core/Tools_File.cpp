/*
 * Loads, saves and describes the documents of the editing area. A file is sorted by its extension
 * and a NUL scan of its first bytes, then read as RTF, as decoded plain text, as a read-only hex
 * dump, or through a Word converter. It is written back as RTF or as plain text in the encoding it
 * was read with. The file-scope state (documentTextFormat, proposedName, imported) works with the
 * globals DocumentFileName, DocumentState, FileType and SaveDialog1. Failures throw
 * std::runtime_error through fail, and a cancel or refusal calls Abort.
 */
#include "editor/core/Tools_File.h"

#include "editor/core/Converters.h"
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/core/SettingsFile.h"
#include "editor/core/StartArguments.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/formats/DateTimeFormat.h"
#include "platform/formats/TextEncoding.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/rtf/Rtf.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/UpdatesSuspended.h"
#include "platform/wordimport/WordFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QWidget>

#include <climits>
#include <stdexcept>
#include <vector>

const QString DefaultOpenFilter = QStringLiteral(
    "All Known Files (*.rtf, *.txt, *.doc)|*.rtf;*.txt;*.doc|Rich Text Format Files "
    "(*.rtf)|*.rtf|Text Files (*.txt)|*.txt|Word Files (*.doc)|*.doc|All Files (*.*)|*.*");
// The two text entries share *.txt; ApplySaveFormat tells them apart by FilterIndex and converts
// wrapped lines only for the one with line breaks.
const QString SaveDialogFilter = QStringLiteral(
    "Rich Text Format (*.rtf)|*.rtf|Text Format (*.txt)|*.txt|Text Format with line breaks "
    "(*.txt)|*.txt");

namespace {

// Levels given to InitUndo when multiple undo is on.
constexpr int UndoRingCapacity = 36;

// Its Filter and InitialDir are filled in later, by LoadFileFilter and OpenDocumentDialog.
FileDialog makeOpenDialog()
{
    FileDialog d(FileDialog::Open);
    d.Title = QStringLiteral("Open");
    d.DefaultExt = QStringLiteral("*.rtf");
    return d;
}

// OnTypeChange keeps the name box's extension in step with the chosen format, which starts as RTF.
FileDialog makeSaveDialog()
{
    FileDialog d(FileDialog::Save);
    d.Title = QStringLiteral("Save");
    d.Filter = SaveDialogFilter;
    d.FilterIndex = SaveFormatRtf;
    d.DefaultExt = QStringLiteral("*.rtf");
    d.OnTypeChange = AdjustSaveDialogExtension;
    return d;
}

// How the open document is stored when it is plain text.
PlainTextFormat documentTextFormat;

// The name Save As proposed for an unnamed document, until it is written
// or taken back.
QString proposedName;

// True while the document is one a converter imported: its name is the file
// it came from, which Save never writes over.
bool imported = false;

// Declared noreturn, so callers may go on as if the check passed; the message is converted to the
// local 8-bit encoding for the exception.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toLocal8Bit().toStdString());
}

// On Windows "C:/a/b.txt" is shown as "C:\a\b.txt".
QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Returns the same QFile so a read can be chained onto it; a failed open throws with the system's
// error text.
QFile &openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The file %1 can not be read: %2")
                 .arg(shown(file.fileName()), file.errorString()));
    return file;
}

// A short file yields fewer than COUNT bytes; an error during the read throws too, not only a
// failed open.
QByteArray readFileStart(const QString &fileName, qint64 count)
{
    QFile file(fileName);
    const QByteArray bytes = openForReading(file).read(count);
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("The file %1 can not be read: %2")
                 .arg(shown(fileName), file.errorString()));
    return bytes;
}

QByteArray readWholeFile(const QString &fileName)
{
    QFile file(fileName);
    const QByteArray bytes = openForReading(file).readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("The file %1 can not be read: %2")
                 .arg(shown(fileName), file.errorString()));
    return bytes;
}

void disableAction(ActionId id)
{
    App.action(id)->setEnabled(false);
}

void setPanel(int panel, const QString &text)
{
    App.StatusBar1->setPanelText(panel, text);
}

// The field mask sets only name and size on the selection, leaving its other attributes; the
// area's default font is set as well.
void setFont(RichEdit *edit, const QString &name, int size)
{
    RichEdit::CharAttributes font;
    font.fontName = name;
    font.size = size;
    edit->setSelAttributes(font, RichEdit::FieldFontName | RichEdit::FieldSize);
    edit->setDefaultFont(name, size);
}

// The default font of the settings as the editing area's default and the
// selection's font.
void applyDefaultFont()
{
    setFont(App.RichEdit1, DefaultFontName, DefaultFontSize);
}

// Switches plain-text mode, FileType and the save dialog's filter to KIND, then refreshes the
// file-type panel.
void applyFileKind(const FileKind &kind)
{
    App.RichEdit1->setPlainTextMode(kind.PlainText);
    FileType = kind.FileType;
    SaveDialog1.DefaultExt = QStringLiteral(".txt");
    SaveDialog1.FilterIndex = kind.FilterIndex;
    UpdateFileTypePanel();
}

// Drops every undo level, then either starts a fresh ring or turns paragraph capturing off; Undo
// and Redo are disabled since nothing is left to undo.
void resetUndoRing()
{
    FreeUndo();
    if (MultipleUndoEnabled)
        InitUndo(UndoRingCapacity);
    else
        App.RichEdit1->setParagraphCapturing(false);
    disableAction(ActionId::Action_Edit_Undo);
    disableAction(ActionId::Action_Edit_Redo);
}

// Only the last path component is searched, so a dot in a folder name does not count: "Report.TXT"
// gives ".txt", "a.b/readme" gives "".
QString lowerExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// The lines are joined with carriage returns (character 13).
QString importFailedText()
{
    return QStringLiteral("This file can not be opened.") + QChar(13)
        + QStringLiteral("The required converter can not be found,   ") + QChar(13)
        + QStringLiteral("or the file format is not recognized.");
}

} // namespace

FileDialog OpenDialog1 = makeOpenDialog();
FileDialog SaveDialog1 = makeSaveDialog();

// --- File kinds ----------------------------------------------------------------

bool SampleMarksBinary(QByteArrayView Sample)
{
    // Looks for a NUL among the sample's first bytes, leaving its last 9 unchecked: with 100
    // bytes, indices 0 to 90 are checked. A sample shorter than 10 bytes makes last negative and
    // is never binary.
    const qint64 last = std::min<qint64>(Sample.size(), BinarySampleSize) - 10;
    for (qint64 i = 0; i <= last; ++i)
        if (Sample[i] == '\0')
            return true;
    return false;
}

bool IsBinaryFile(const QString &FileName)
{
    return SampleMarksBinary(readFileStart(FileName, BinarySampleSize));
}

// The file is opened so that an unreadable file throws rather than yielding a size.
qint64 GetFileSizeBytes(const QString &FileName)
{
    QFile file(FileName);
    return openForReading(file).size();
}

// The extension decides, in any case: .rtf as RTF, .txt as plain TXT, .doc as RTF with the binary
// flag passed on, anything else as plain text typed BIN when binary and TXT otherwise.
FileKind FileKindFor(const QString &FileName, bool Binary)
{
    const QString ext = lowerExtension(FileName);
    if (ext == QLatin1String(".rtf"))
        return {QStringLiteral("RTF"), false, SaveFormatRtf, false};
    if (ext == QLatin1String(".txt"))
        return {QStringLiteral("TXT"), true, SaveFormatText, false};
    if (ext == QLatin1String(".doc"))
        return {QStringLiteral("RTF"), false, SaveFormatRtf, Binary};
    return {Binary ? QStringLiteral("BIN") : QStringLiteral("TXT"), true, SaveFormatText, false};
}

// Reads the file's start, so it can throw; the default font is applied before the kind.
void DetectFileKind(const QString &FileName)
{
    applyDefaultFont();
    applyFileKind(FileKindFor(FileName, IsBinaryFile(FileName)));
}

// In figures, a plain file may have 1,073,741,823 bytes; a hex view allows 1,073,741,823 / 82 =
// 13,094,412 lines of 16 bytes, so 209,510,592 bytes.
qint64 LargestLoadableFile(bool HexView)
{
    // Positions of the editing area are ints, and a line break counts two.
    // A hexadecimal line of 16 bytes takes 80 characters and its break.
    if (HexView)
        return qint64(INT_MAX / 2) / 82 * 16;
    return qint64(INT_MAX / 2);
}

namespace {

// Columns: 8 offset digits and a colon, hex pairs at 10 to 56, the characters at 60 to 75, and
// spaces to the end.
constexpr qsizetype HexLineLength = 80;

// Writes the line of the bytes DATA[AT] to DATA[AT + COUNT - 1] (COUNT at
// most 16) into OUT, which holds 80 spaces.
void writeHexLine(const unsigned char *data, qint64 at, int count, char16_t *out)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int d = 0; d < 8; ++d)
        out[d] = char16_t(digits[(at >> (4 * (7 - d))) & 0xF]);
    out[8] = u':';
    for (int k = 0; k < count; ++k) {
        const unsigned char byte = data[at + k];
        out[10 + 3 * k] = char16_t(digits[byte >> 4]);
        out[11 + 3 * k] = char16_t(digits[byte & 0xF]);
        out[60 + k] = byte < 32 ? u'.' : Windows1252Character(byte);
    }
}

} // namespace

// Appends to LINES, reserving ceil(Size / 16) entries: 33 bytes give 3 lines, the last holding one
// byte. A size of 0 or less adds nothing.
void BuildHexDump(const char *Data, qint64 Size, QStringList &Lines)
{
    const auto *data = reinterpret_cast<const unsigned char *>(Data);
    Lines.reserve(Lines.size() + static_cast<qsizetype>((std::max<qint64>(Size, 0) + 15) / 16));
    for (qint64 at = 0; at < Size; at += 16) {
        QString line(HexLineLength, QLatin1Char(' '));
        writeHexLine(data, at, static_cast<int>(std::min<qint64>(16, Size - at)),
            reinterpret_cast<char16_t *>(line.data()));
        Lines.append(std::move(line));
    }
}

// Each 80-character line is followed by CR LF, a stride of 82: 20 bytes give 2 lines and 164
// characters. Empty data gives an empty string.
QString HexDumpText(QByteArrayView Data)
{
    const auto *data = reinterpret_cast<const unsigned char *>(Data.data());
    const qint64 size = Data.size();
    const qsizetype stride = HexLineLength + 2;
    QString text((size + 15) / 16 * stride, QLatin1Char(' '));
    auto *out = reinterpret_cast<char16_t *>(text.data());
    for (qint64 at = 0; at < size; at += 16, out += stride) {
        writeHexLine(data, at, static_cast<int>(std::min<qint64>(16, size - at)), out);
        out[HexLineLength] = u'\r';
        out[HexLineLength + 1] = u'\n';
    }
    return text;
}

// --- Plain-text files ------------------------------------------------------------

QString DecodePlainText(const QByteArray &Bytes, PlainTextFormat &Format)
{
    // A UTF-16 byte order mark is tested first and removed; crLf is then judged on the decoded
    // text, as the raw bytes would hold zero bytes between CR and LF.
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        const bool little = Bytes.startsWith("\xFF\xFE");
        Format.encoding
            = little ? PlainTextFormat::Utf16LittleEndian : PlainTextFormat::Utf16BigEndian;
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
            QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(Bytes).sliced(2));
        Format.crLf = text.contains(QLatin1String("\r\n"));
        return text;
    }
    // Otherwise the text is tried as UTF-8, without a leading BOM if there is one. Any invalid
    // sequence makes the whole byte array, BOM bytes included, decode as Windows-1252.
    Format.crLf = Bytes.contains("\r\n");
    const bool bom = HasUtf8Bom(Bytes);
    const QByteArrayView body = bom ? QByteArrayView(Bytes).sliced(3) : QByteArrayView(Bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(body);
    if (!decoder.hasError()) {
        Format.encoding = bom ? PlainTextFormat::Utf8WithBom : PlainTextFormat::Utf8;
        return text;
    }
    Format.encoding = PlainTextFormat::Windows1252;
    return DecodeWindows1252(Bytes);
}

// FORMAT can change: text that Windows-1252 cannot hold is written as UTF-8 instead, and the
// caller keeps the new format. Without crLf every CR LF becomes LF. UTF-16 output gets its byte
// order mark; UTF-8 gets one only for Utf8WithBom.
QByteArray EncodePlainText(const QString &Text, PlainTextFormat &Format)
{
    QString text = Text;
    if (!Format.crLf)
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (Format.encoding == PlainTextFormat::Windows1252) {
        if (std::optional<QByteArray> bytes = EncodeWindows1252(text))
            return *bytes;
        Format.encoding = PlainTextFormat::Utf8;
    }
    if (Format.encoding == PlainTextFormat::Utf16LittleEndian
        || Format.encoding == PlainTextFormat::Utf16BigEndian) {
        const bool little = Format.encoding == PlainTextFormat::Utf16LittleEndian;
        QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
            QStringConverter::Flag::Stateless);
        QByteArray bytes = encoder.encode(text);
        bytes.prepend(little ? "\xFF\xFE" : "\xFE\xFF", 2);
        return bytes;
    }
    QByteArray bytes = text.toUtf8();
    if (Format.encoding == PlainTextFormat::Utf8WithBom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// The document's lines are joined with CR LF.
QString PlainTextOfDocument(QString Text)
{
    return PlainTextOf(std::move(Text), QLatin1String("\r\n"));
}

PlainTextFormat DocumentPlainTextFormat()
{
    return documentTextFormat;
}

// --- Commands ----------------------------------------------------------------

void NewDocument()
{
    // Resets text, name, encoding, type, undo ring and status panels to those of an empty, unnamed
    // document.
    RichEdit *edit = App.RichEdit1;
    edit->setFocus();
    edit->setReadOnly(false);
    edit->clear();
    DocumentFileName.clear();
    imported = false;
    applyDefaultFont();
    documentTextFormat = PlainTextFormat();
    DocumentState = StateNew;
    ApplyDefaultFileType();
    resetUndoRing();
    setPanel(PanelChars, TextChars);
    setPanel(PanelWords, TextWords);
    setPanel(PanelLines, TextLines);
    setPanel(PanelPages, TextPages);
    ResetInsertMode();
    setPanel(PanelCharCode, QStringLiteral("#"));
}

// A cancelled dialog aborts and leaves the current document as it is.
void OpenDocumentDialog()
{
    OpenDialog1.InitialDir = DefaultFolder;
    OpenDialog1.Filter = FileFilter;
    if (!OpenDialog1.Execute(App.window))
        Abort();
    LoadDocument(OpenDialog1.FileName);
}

void LoadDocument(QString FileName)
{
    SetEditMenusLocked(false);
    // Kept so that a refused large-file question can put them back.
    const int oldState = DocumentState;
    const QString oldName = DocumentFileName;

    const QFileInfo info(FileName);
    // Reading a FIFO or a device would wait or never end.
    if (info.exists() && !info.isFile() && !info.isDir())
        fail(QStringLiteral("The file %1 cannot be opened: it is no ordinary file.")
                 .arg(shown(FileName)));
    // A missing path or a folder only brings a notice; nothing is changed.
    if (!info.isFile()) {
        ReportFileMissing();
        return;
    }

    // Everything that can fail comes before the editing area is touched.
    const qint64 size = GetFileSizeBytes(FileName);
    const FileKind kind
        = FileKindFor(FileName, SampleMarksBinary(readFileStart(FileName, BinarySampleSize)));
    // Only an unknown extension with a NUL in its sample is shown as hex.
    const bool hexView = kind.FileType == QLatin1String("BIN");
    if (size > LargestLoadableFile(hexView))
        fail(QStringLiteral("The file %1 is too large to be opened.").arg(shown(FileName)));
    // The question comes only above MaxFileSize; a refusal restores name, state, caption and the
    // disabled Revert, then aborts.
    if (LargeFileWarning && size > MaxFileSize && !ConfirmOpenLargeFile()) {
        DocumentFileName = oldName;
        DocumentState = oldState;
        UpdateStatePanel();
        UpdateWindowCaption();
        disableAction(ActionId::Action_File_Revert);
        Abort();
    }

    RichEdit *edit = App.RichEdit1;
    QByteArray content;
    QString plain;
    PlainTextFormat format;
    unsigned lostByConverter = 0; // WordDocumentPart flags
    // The two converters are tried in order; when neither delivers, a message is shown and the
    // load aborts before the area is touched.
    if (kind.Import) {
        // The converter's RTF goes into the editing area as an RTF file
        // would, so the parts it cannot hold are named after the load.
        if (!ConvertWithConverter(FileName, QStringLiteral("MSWRD832.CNV"), content)
            && !ConvertWithConverter(FileName, QStringLiteral("MSWRD632.WPC"), content)) {
            ShowStandardMessageBox(importFailedText(), mtInformation, mbOK);
            Abort();
        }
        lostByConverter = WordPartsLostByConverter(FileName);
    } else {
        content = readWholeFile(FileName);
        // A file without RTF content is decoded as plain text even under an .rtf name.
        if (!hexView && (kind.PlainText || !LooksLikeRtf(content))) {
            plain = DecodePlainText(content, format);
            content.clear();
        }
    }

    // From here on the load goes through: the old document's undo levels
    // go before the new text comes in, so that both are never held at once.
    FreeUndo();
    // The paragraphs are captured for the undo ring once the text is in and
    // the copy it was loaded from is freed (below), so that a large file is
    // never held three times over.
    edit->setParagraphCapturing(false);
    edit->setReadOnly(false);
    edit->clear();
    unsigned leftOut = 0;
    ResetInsertMode();
    applyDefaultFont();
    applyFileKind(kind);
    // Hex view: edit menus locked, text read-only in Courier New 9, and no plain-text encoding
    // kept.
    if (hexView) {
        SetEditMenusLocked(true);
        // Built as one text, without a list of lines to join.
        QString dump = HexDumpText(content);
        content.clear();
        setFont(edit, QStringLiteral("Courier New"), 9);
        {
            // Updates are suspended only while the dump is set, and resume when the block ends.
            const UpdatesSuspended suspended(edit);
            edit->setText(std::move(dump));
        }
        edit->setReadOnly(true);
        documentTextFormat = PlainTextFormat();
    } else if (kind.Import) {
        // Rich text, or plain text when the converter delivered no RTF.
        edit->streamIn(content);
        documentTextFormat = PlainTextFormat();
    } else if (!content.isEmpty()) {
        edit->setRtf(content);
        documentTextFormat = PlainTextFormat();
    } else {
        // The editing area holds no NUL characters: a save would drop them.
        if (plain.contains(QChar(0)))
            leftOut |= DroppedNulCharacters;
        edit->setText(std::move(plain));
        documentTextFormat = format;
    }
    content.clear();
    plain.clear();
    // Adds what the area itself could not take to the NUL flag set above.
    leftOut |= edit->droppedParts();
    edit->setModified(false);

    // The loaded text counts as saved until it is edited.
    DocumentState = StateSaved;
    UpdateStatePanel();
    DocumentFileName = info.absoluteFilePath();
    imported = kind.Import;
    UpdateWindowCaption();
    disableAction(ActionId::Action_File_Revert);

    // Only the print request is read here: which file starts is settled.
    const bool printing = ParseStartArguments(CommandLineArguments, [](const QString &) {
        return false;
    }).printRequest;
    if (printing) {
        App.printDocument();
        App.closeMainWindow();
    }

    // The view of a binary file is read-only: the ring stores no level of
    // it, and so holds no second copy of it.
    resetUndoRing();
    // The loaded text becomes the ring's first level.
    SaveUndoLevel(edit, true);

    App.addRecentFile(DocumentFileName);

    UpdateSelectionPanels();
    // The control-character view is refreshed only while its panel is visible.
    if (App.Panel2->isVisible())
        App.updateControlCharacterView();

    // Parts the editing area could not take would be lost silently at the
    // next save: the user is told once the document is shown.
    if (!printing && (leftOut != 0 || lostByConverter != 0))
        ShowNotice(DroppedPartsNotice(leftOut, lostByConverter));
    // Such a paragraph would leave the area blank with no word of why.
    if (!printing && HoldsParagraphLongerThan(*edit->document(), kLongestShownParagraph))
        ShowNotice(UnshownParagraphNotice());
}

// Reloads from the stored name; an unnamed document goes through ReportFileMissing, as
// LoadDocument finds no file.
void RevertDocument()
{
    LoadDocument(DocumentFileName);
}

// Only a modified document is asked about; a refusal aborts.
void AskRevert()
{
    if (DocumentState != StateModified)
        return;
    if (!ConfirmRevert(DocumentFileName))
        Abort();
    RevertDocument();
}

// An unnamed document gets a proposed "Notes" name before Save As; as DocumentFileName is then not
// empty, Save As does not propose again.
void SaveDocument()
{
    if (DocumentFileName.isEmpty()) {
        proposedName = ProposedDocumentName(QDate::currentDate());
        DocumentFileName = proposedName;
        SaveDocumentAs();
        return;
    }
    // The file a converter read stays as it is: the document is saved as
    // RTF under a name of its own.
    if (imported) {
        SaveDocumentAs();
        return;
    }
    WriteDocument(DocumentFileName);
}

// An unnamed document gets the same proposed name as Save gives.
void SaveDocumentAs()
{
    if (DocumentFileName.isEmpty()) {
        proposedName = ProposedDocumentName(QDate::currentDate());
        DocumentFileName = proposedName;
    }
    // A proposed name that is not written is taken back: the document stays
    // unnamed rather than named after a file that does not exist.
    const auto takeBackProposedName = [] {
        if (!proposedName.isEmpty() && DocumentFileName == proposedName)
            DocumentFileName.clear();
        proposedName.clear();
    };
    SaveDialog1.InitialDir = DefaultFolder;
    // An imported document is offered under its name with .rtf.
    SaveDialog1.FileName = SaveTargetName(DocumentFileName, imported);
    if (!SaveDialog1.Execute(App.window)) {
        takeBackProposedName();
        Abort();
    }
    // The proposed name is taken back on any exception too, and the exception is passed on.
    try {
        WriteDocument(SaveDialog1.FileName);
    } catch (...) {
        takeBackProposedName();
        throw;
    }
    takeBackProposedName();
    // After a successful Save As the undo ring starts afresh.
    resetUndoRing();
}

void WriteDocument(const QString &FileName)
{
    // A hex view is never written: only a notice is shown.
    if (FileType == QLatin1String("BIN")) {
        ShowBinaryNotSavedNotice();
        return;
    }
    // Brings plain-text mode and FileType in line with the dialog's chosen format before the bytes
    // are made.
    ApplySaveFormat();

    RichEdit *edit = App.RichEdit1;
    // A copy, stored back only once the write succeeded, so a failed save leaves the encoding as
    // it was.
    PlainTextFormat format = documentTextFormat;
    const QByteArray bytes = edit->plainTextMode()
        ? EncodePlainText(PlainTextOfDocument(edit->text()), format)
        : edit->rtf();
    // The new content goes to a temporary file (with the old file's
    // permissions) that replaces the old one only once it is complete.
    QString reason;
    if (!WriteFileAtomically(FileName, bytes, &reason))
        fail(QStringLiteral("The document could not be saved as %1: %2")
                 .arg(shown(FileName), reason));
    if (edit->plainTextMode())
        documentTextFormat = format;
    edit->setModified(false);

    // The stored name is absolute, whatever form FILENAME had.
    DocumentFileName = QFileInfo(FileName).absoluteFilePath();
    imported = false; // from now on the document is the file just written
    UpdateWindowCaption();
    DocumentState = StateSaved;
    UpdateStatePanel();
    disableAction(ActionId::Action_File_Revert);
    App.addRecentFile(DocumentFileName);
}

void ApplySaveFormat()
{
    RichEdit *edit = App.RichEdit1;
    // Other filter indices change nothing but the file-type panel.
    switch (SaveDialog1.FilterIndex) {
    case SaveFormatRtf:
        edit->setPlainTextMode(false);
        FileType = QStringLiteral("RTF");
        SaveDialog1.DefaultExt = QStringLiteral(".rtf");
        break;
    case SaveFormatText:
    case SaveFormatTextWithLineBreaks:
        edit->setPlainTextMode(true);
        FileType = QStringLiteral("TXT");
        SaveDialog1.DefaultExt = QStringLiteral(".txt");
        // The index goes back to plain text, so the wraps are converted once for each choice of
        // that format.
        if (SaveDialog1.FilterIndex == SaveFormatTextWithLineBreaks) {
            SaveDialog1.FilterIndex = SaveFormatText;
            ConvertWrapsToLineBreaks();
        }
        break;
    default:
        break;
    }
    UpdateFileTypePanel();
}

// "C:/docs/letter.doc" imported becomes "C:/docs/letter.rtf"; a name not imported stays.
QString SaveTargetName(const QString &FileName, bool Imported)
{
    return Imported ? ChangeFileExtension(FileName, QStringLiteral(".rtf")) : FileName;
}

void AskSaveChanges()
{
    if (DocumentState != StateModified)
        return;
    // Yes saves, No goes on without saving, any other answer aborts.
    const int answer = AskSaveQuestion(SaveTargetName(DocumentFileName, imported));
    if (answer == mrNo)
        return;
    if (answer != mrYes)
        Abort();
    SaveDocument();
}

void ReportFileMissing()
{
    UpdateWindowCaption();
    ShowFileMissingNotice();
}

// --- Parts left out --------------------------------------------------------------

QString UnshownParagraphNotice()
{
    // Ties the notice's figure to the constant, so changing one without the other stops the build.
    static_assert(kLongestShownParagraph == 68'000'000, "the notice names the bound");
    return QStringLiteral("This document holds a paragraph of more than 68 million characters, "
                          "longer than Talvero can show. Its text is kept and saved unchanged.");
}

// Names the flagged parts in table order. An entry counts when its bit is in PARTS or its Word bit
// in WORDPARTS, unless its unlessWordPart bit is in WORDPARTS: with RtfDroppedPictures and
// WordInlinePictures both set, only "pictures in the text" is named.
QString DroppedPartsNotice(unsigned Parts, unsigned WordParts)
{
    // What the converter left out of a Word document is named once, in the
    // words for the Word document's part where both say the same.
    static const struct
    {
        unsigned part;
        unsigned wordPart;
        const char *name;
        unsigned unlessWordPart;
    } names[] = {
        {RtfDroppedFootnotes, 0, "footnotes", 0},
        {RtfDroppedComments, 0, "comments", 0},
        {RtfDroppedHeadersFooters, 0, "headers and footers", 0},
        {RtfDroppedTables, 0, "tables", 0},
        {RtfDroppedFields, 0, "fields other than links", 0},
        {0, WordInlinePictures, "pictures in the text", 0},
        {RtfDroppedPictures, 0, "pictures in formats other than PNG and JPEG", WordInlinePictures},
        {RtfDroppedHiddenText, 0, "hidden text", 0},
        {RtfDroppedTrackedChanges, 0, "tracked changes", 0},
        {RtfDroppedTextBoxes, 0, "text boxes", WordTextBoxes},
        {0, WordTextBoxes, "text boxes with their text", 0},
        {RtfDroppedDrawings, WordDrawings, "drawings", 0},
        {RtfDroppedFloatingPictures, 0, "pictures placed on the page", 0},
        {RtfDroppedPageNumbers, 0, "page numbers", 0},
        {RtfDroppedFormulas, 0, "formulas (their text stays)", 0},
        {RtfDroppedDoubleUnderline, 0, "double underlines (kept as single ones)", 0},
        {RtfDroppedBorders, 0, "borders", 0},
        {RtfDroppedShading, 0, "shading", 0},
        {RtfDroppedColumns, 0, "columns", 0},
        {0, WordParagraphIndents, "paragraph indents", 0},
        {0, WordSmallCapitals, "small capitals", 0},
        {0, WordLetterSpacing, "letter spacing", 0},
        {0, WordPageMarginsOtherThanAnInch, "page margins", 0},
        {DroppedNulCharacters, 0, "NUL characters", 0},
    };
    QStringList held;
    for (const auto &n : names) {
        if (((Parts & n.part) || (WordParts & n.wordPart)) && !(WordParts & n.unlessWordPart))
            held << QLatin1String(n.name);
    }
    if (held.isEmpty())
        return QString();
    // Three names give "a, b and c", one name stands alone, and no names give an empty string.
    QString list = held.takeLast();
    if (!held.isEmpty())
        list = held.join(QLatin1String(", ")) + QLatin1String(" and ") + list;
    return QStringLiteral("This document holds %1 that Talvero cannot keep; saving it will not "
                          "keep them.")
        .arg(list);
}

// --- Caption, names and dialogs -------------------------------------------------

void ApplyDefaultFileType()
{
    // 0 means RTF, 1 plain text; any other value leaves FileType and the filter as they were,
    // while caption, panels and Revert are still updated.
    if (DefaultFileType == 0) {
        FileType = QStringLiteral("RTF");
        SaveDialog1.FilterIndex = SaveFormatRtf;
    } else if (DefaultFileType == 1) {
        FileType = QStringLiteral("TXT");
        SaveDialog1.FilterIndex = SaveFormatText;
    }
    UpdateWindowCaption();
    UpdateFileTypePanel();
    UpdateStatePanel();
    disableAction(ActionId::Action_File_Revert);
}

// "C:/x/Letter.rtf" gives "Letter.rtf" followed by " - " and the program's name; an unnamed
// document shows the name alone.
QString WindowCaptionFor(const QString &FileName)
{
    if (FileName.isEmpty())
        return QStringLiteral("Talvero");
    return QFileInfo(FileName).fileName() + QStringLiteral(" - Talvero");
}

void UpdateWindowCaption()
{
    // The window's title is what the task bar shows too.
    App.window->setWindowTitle(WindowCaptionFor(DocumentFileName));
}

// The date is formatted from midnight of DAY with the DateFormat setting.
QString ProposedDocumentName(const QDate &Day)
{
    return QStringLiteral("Notes ") + FormatDateTime(DateFormat, QDateTime(Day, QTime(0, 0)));
}

// Only a dot after the last '/' counts as an extension: "x/y.txt" gives "x/y.rtf", and "a.b/file"
// gives "a.b/file.rtf".
QString ChangeFileExtension(const QString &Name, const QString &Extension)
{
    const int dot = Name.lastIndexOf(QLatin1Char('.'));
    const int slash = Name.lastIndexOf(QLatin1Char('/'));
    if (dot > slash)
        return Name.left(dot) + Extension;
    return Name + Extension;
}

void AdjustSaveDialogExtension(QFileDialog *Dialog)
{
    const QString ext = SelectedFilterIndex(Dialog) == SaveFormatRtf ? QStringLiteral(".rtf")
                                                                     : QStringLiteral(".txt");
    // The name box text is cut to 260 characters before its extension is changed.
    SetFileNameBoxText(Dialog, ChangeFileExtension(FileNameBoxText(Dialog).left(260), ext));
}

// ", *.doc" goes first, so that removing the bare pattern does not leave "(*.rtf, *.txt, )" in the
// description.
QString RemoveWordFilterEntries(QString Filter)
{
    Filter.remove(QStringLiteral(", *.doc"));
    Filter.remove(QStringLiteral("Word Files (*.doc)|*.doc|"));
    Filter.remove(QStringLiteral("*.doc"));
    return Filter;
}

void LoadFileFilter()
{
    // The default stands when the settings cannot be read; a "File filter" entry in TWEAKS
    // replaces it.
    FileFilter = DefaultOpenFilter;
    SettingsOperation([](IniFile &Ini) {
        FileFilter = Ini.ReadString(
            QStringLiteral("TWEAKS"), QStringLiteral("File filter"), DefaultOpenFilter);
    });
    bool converter = false;
    const QString folder = GetConverterFolder();
    if (!folder.isEmpty()) {
        // Either converter file, in any case of letters, keeps the Word entries in the filter.
        const QStringList names = QDir(folder).entryList(QDir::Files);
        for (const QString &name : names)
            if (name.compare(QLatin1String("mswrd832.cnv"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("mswrd632.wpc"), Qt::CaseInsensitive) == 0)
                converter = true;
    }
    if (!converter)
        FileFilter = RemoveWordFilterEntries(FileFilter);
    OpenDialog1.Filter = FileFilter;
}

// Stores the window placement, then starts another copy of the program without arguments and does
// not wait for it.
void OpenNewWindow()
{
    SaveWindowPlacement(22);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}

// Of several dropped files only the last is taken; none gives an empty name.
QString LastDroppedFile(const QStringList &files)
{
    return files.isEmpty() ? QString() : files.last();
}

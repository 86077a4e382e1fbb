/*
 * Tests for saving and opening documents: unchanged plain, rich and UTF-16 files must come back
 * byte for byte, and the code paths for the save-changes question, Save and Save As dialogs, file
 * formats, and failing writes are checked against the file on disk and the globals
 * DocumentFileName, DocumentState and FileType. Each test sets the next dialog answer with
 * chooseNext or answerNext before the call that shows the dialog. A blank answer acts as Cancel
 * and ends the command with SilentAbort. The fixture records asked_ and shownDialogs_, and the
 * tests read them to see what the user would have been shown.
 */
#include "DocumentFixture.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/formats/DateTimeFormat.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileDevice>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

#include <cerrno>

namespace {

// Has the signature of POSIX write and fails every call with ENOSPC. SetFileWriteFunction installs
// it so that a save meets a full-disk error, and the report must then carry the system's text for
// that errno.
ssize_t diskFull(int, const void *, size_t)
{
    errno = ENOSPC;
    return -1;
}

// Builds the name the Save dialog is expected to propose for an unnamed document, from today's
// date at midnight. A run that crosses midnight between the save and this call would compare
// against a different date.
QString today()
{
    return QStringLiteral("Notes ")
        + FormatDateTime(
            QStringLiteral("yyyy-mm-dd"), QDateTime(QDate::currentDate(), QTime(0, 0)));
}

using SaveTest = DocumentTest;

// TEXT in UTF-16 with its byte-order mark.
QByteArray Utf16(const char16_t *text, bool littleEndian)
{
    // The mark comes first: FF FE for little-endian and FE FF for big-endian. An empty TEXT
    // therefore still gives these two bytes.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    // Walks the 16-bit code units up to the terminating zero. A character above U+FFFF, such as
    // U+1F600, is already a surrogate pair in the literal, so each half is written as its own
    // unit.
    for (const char16_t *c = text; *c; ++c) {
        // Splits one unit into bytes. For example, U+00E9 gives high 00 and low E9, so it is
        // written E9 00 in little-endian and 00 E9 in big-endian.
        const char high = char(*c >> 8), low = char(*c & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// Loading and then saving without an edit must reproduce the file exactly. Loading therefore has
// to keep the encoding, the byte-order mark, CRLF or LF breaks, and whether a last line break
// exists at all.
TEST_F(SaveTest, PlainAndRichFilesRoundTripByteForByte)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"legacy.txt", QByteArray("Caf\xE9 \x80 na\xEFve\r\nsecond line\r\n")},
        {"modern.txt", QByteArray("Caf\xC3\xA9 \xE2\x82\xAC\nsecond line\n")},
        {"marked.txt", QByteArray("\xEF\xBB\xBFwith a mark\r\n")},
        {"no break at end.txt", QByteArray("one\ntwo")},
        {"empty.txt", QByteArray()},
        {"utf16 little-endian.txt", Utf16(u"Caf\u00e9 \u20ac \u03a9\r\nsecond\tline\r\n", true)},
        {"utf16 big-endian.txt", Utf16(u"Caf\u00e9 \U0001F600\nsecond line", false)},
        {"utf16 mark only.txt", Utf16(u"", true)},
    };
    for (const auto &c : cases) {
        // Names the failing case in gtest's output, because every case shares the same EXPECT.
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
        LoadDocument(path);
        SaveDocument();
        EXPECT_EQ(readFile(path), c.bytes);
    }
}

// The first save turns the hand-written RTF into the writer's own form, so the check compares a
// second save with the first save, not with the input.
TEST_F(SaveTest, RtfWithBoldRoundTripsByteForByte)
{
    const QString path = writeFile("bold.rtf", "{\\rtf1\\ansi plain \\b bold\\b0  text\\par}");
    LoadDocument(path);
    SaveDocument();
    const QByteArray written = readFile(path);
    ASSERT_TRUE(written.startsWith("{\\rtf"));
    LoadDocument(path);
    // In "plain bold text", offset 6 with length 4 is "bold". Reading it back after a reload shows
    // that the \b group survived the first save.
    edit_->setSelection(6, 4);
    EXPECT_TRUE(edit_->selAttributes().bold);
    SaveDocument();
    EXPECT_EQ(readFile(path), written);
}

// U+03A9 has no Windows-1252 byte, so the whole file switches to UTF-8: é becomes C3 A9, Ω becomes
// CE A9, and the loaded CRLF stays.
TEST_F(SaveTest, TextThatLeavesWindows1252IsWrittenAsUtf8)
{
    const QString path = writeFile("legacy.txt", "caf\xE9\r\n");
    LoadDocument(path);
    // Putting the caret at the end makes replaceSelection append instead of replacing text.
    edit_->setSelStart(edit_->textLength());
    edit_->replaceSelection(QString(QChar(0x3A9)));
    SaveDocument();
    EXPECT_EQ(readFile(path), QByteArray("caf\xC3\xA9\r\n\xCE\xA9"));
}

TEST_F(SaveTest, SaveQuestionTextsAndAnswers)
{
    const QString path = writeFile("story.txt", "story");
    const struct
    {
        const char *name;
        QString file;
        QString text;
    } cases[] = {
        {"named", path, QStringLiteral("Save ") + path + QLatin1Char('?')},
        {"unnamed", QString(), QStringLiteral("Save ?")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFileName = c.file;
        DocumentState = StateModified;
        asked_.clear();
        // No answers the question without throwing. Only Cancel, below, ends the command.
        answerNext(mrNo);
        AskSaveChanges();
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].title, TextConfirmation);
        EXPECT_EQ(asked_[0].text, c.text);
        EXPECT_EQ(asked_[0].buttons, mbYes | mbNo | mbCancel);
        // Cancel aborts silently and must leave the modified state as it was, so that nothing is
        // lost.
        answerNext(mrCancel);
        EXPECT_THROW(AskSaveChanges(), SilentAbort);
        EXPECT_EQ(DocumentState, StateModified);
    }
    // A saved document needs no question, so the answerer must not be called at all.
    DocumentState = StateSaved;
    asked_.clear();
    AskSaveChanges();
    EXPECT_TRUE(asked_.empty());
}

TEST_F(SaveTest, UnnamedSaveProposesNotesAndTodayAndCancelTakesItBack)
{
    edit_->setText(QStringLiteral("new text"));
    // A blank choice is read as Cancel, so SaveDocument throws, and the proposed name is recorded
    // in shownDialogs_.
    chooseNext(QString());
    EXPECT_THROW(SaveDocument(), SilentAbort);
    ASSERT_EQ(shownDialogs_.size(), 1u);
    EXPECT_EQ(shownDialogs_[0].FileName, today());
    EXPECT_EQ(shownDialogs_[0].Title, "Save");
    EXPECT_EQ(shownDialogs_[0].InitialDir, DefaultFolder);
    EXPECT_EQ(DocumentFileName, QString());

    // Taken back however late the Cancel comes.
    DateFormat = QStringLiteral("dd.mm.yyyy");
    chooseNext(QString());
    // The answerer runs while the dialog is open, changes DateFormat again, and returns false as
    // Cancel. Whatever name was proposed, the unnamed document must stay unnamed.
    SetFileDialogAnswerer([](FileDialog &) {
        DateFormat = QStringLiteral("yyyy");
        return false;
    });
    EXPECT_THROW(SaveDocumentAs(), SilentAbort);
    EXPECT_EQ(DocumentFileName, QString());
}

TEST_F(SaveTest, CancelledSaveAsOfANamedDocumentKeepsTheName)
{
    const QString path = writeFile("kept.txt", "kept");
    LoadDocument(path);
    chooseNext(QString());
    EXPECT_THROW(SaveDocumentAs(), SilentAbort);
    // Save As of a named document proposes the current full path rather than a dated name.
    EXPECT_EQ(shownDialogs_.back().FileName, path);
    EXPECT_EQ(DocumentFileName, path);
}

// Save As in RTF takes on the new name, title, saved state, file type and recent-file entry, and
// leaves no undo levels. Save As in text then switches the editor to plain-text mode and the
// dialog's default extension to .txt.
TEST_F(SaveTest, SaveAsWritesInTheChosenFormatAndEmptiesTheUndoRing)
{
    edit_->setText(QStringLiteral("first\r\nsecond"));
    const QString rtf = documentPath("out.rtf");
    chooseNext(rtf, SaveFormatRtf);
    SaveDocumentAs();
    EXPECT_TRUE(readFile(rtf).startsWith("{\\rtf"));
    EXPECT_EQ(DocumentFileName, rtf);
    EXPECT_EQ(App.window->windowTitle(), "out.rtf - Talvero");
    EXPECT_EQ(DocumentState, StateSaved);
    EXPECT_EQ(FileType, "RTF");
    // A zero count means the undo ring was emptied by the save.
    EXPECT_EQ(UndoLevelsStored(), 0);
    EXPECT_EQ(recent_, QStringList {rtf});

    const QString txt = documentPath("out.txt");
    chooseNext(txt, SaveFormatText);
    SaveDocumentAs();
    EXPECT_EQ(readFile(txt), "first\nsecond"); // a new text has LF breaks
    EXPECT_EQ(FileType, "TXT");
    EXPECT_TRUE(edit_->plainTextMode());
    EXPECT_EQ(SaveDialog1.DefaultExt, ".txt");
    EXPECT_EQ(panel(PanelFileType), "TXT");
}

// The window is shown and word wrap is on, so the paragraph is laid out on many screen lines. The
// line-break format must write each of those lines ending in LF without losing or adding a
// character.
TEST_F(SaveTest, LineBreakFormatKeepsEveryCharacterOfLongParagraphs)
{
    App.window->show();
    edit_->setWordWrap(true);
    QString paragraph;
    // Appends "word<current length> " until the text reaches 9000 characters, for example "word0 "
    // and then "word6 ", so that no two words are alike.
    while (paragraph.size() < 9000)
        paragraph += QStringLiteral("word%1 ").arg(paragraph.size());
    edit_->setText(paragraph + QStringLiteral("\r\nshort"));
    const QString path = documentPath("wrapped.txt");
    chooseNext(path, SaveFormatTextWithLineBreaks);
    SaveDocumentAs();
    const QString written = QString::fromUtf8(readFile(path));
    // A 9000-character paragraph laid out in the window must break into more than 20 lines.
    EXPECT_GT(written.count(QLatin1Char('\n')), 20);
    QString joined = written;
    joined.remove(QLatin1Char('\n'));
    // Removing every LF must give back the paragraph, its last space included, joined to "short".
    // The CRLF between them was also written as an LF.
    EXPECT_EQ(joined, paragraph + QStringLiteral("short"));
    // After a save in the line-break format, the dialog's type goes back to plain text.
    EXPECT_EQ(SaveDialog1.FilterIndex, SaveFormatText);
}

TEST_F(SaveTest, HexViewIsNeverSaved)
{
    QByteArray binary(40, 'x');
    // A NUL byte among letters is what makes this file load as binary here.
    binary[0] = '\0';
    const QString path = writeFile("data.bin", binary);
    LoadDocument(path);
    SaveDocument();
    ASSERT_EQ(asked_.size(), 1u);
    // Save only warns. The file stays as it was and the document stays saved.
    EXPECT_EQ(asked_[0].text, TextBinaryNotSaved);
    EXPECT_EQ(DocumentState, StateSaved);

    chooseNext(documentPath("copy.txt"), SaveFormatText);
    SaveDocumentAs();
    EXPECT_EQ(asked_.size(), 2u);
    // Save As to text is refused the same way: a second warning, no new file, and an untouched
    // original.
    EXPECT_FALSE(QFile::exists(documentPath("copy.txt")));
    EXPECT_EQ(readFile(path), binary);
}

// The target folder is writable by no one, so the save cannot replace or create any file in it.
// The command must then stop before its next step and leave the old text, the name and the
// modified state.
TEST_F(SaveTest, FailedSaveIntoAReadOnlyFolderKeepsTheOldFileAndStops)
{
    const QString path = writeFile("locked/novel.txt", "the old chapter");
    LoadDocument(path);
    edit_->setText(QStringLiteral("the new chapter"));
    // The parent folder keeps owner write access, so the test can still restore and remove the
    // locked folder afterwards.
    QFile::setPermissions(documentFolder(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(documentPath("locked"),
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::ExeOther);
    QString reported;
    SetErrorReporter([&](const QString &m) { reported = m; });
    bool newDocumentRan = false;
    {
        // The scope of user covers only the command. Permissions are put back after it ends.
        const Unprivileged user;
        // AskSaveChanges is answered Yes, so it saves. The failed save must abort the lambda
        // before the flag is set, and RunCommand reports the failure by returning false.
        EXPECT_FALSE(RunCommand([&] {
            AskSaveChanges(); // Yes
            newDocumentRan = true;
        }));
    }
    // Write access is restored before the checks, so the folder can be listed and cleaned up
    // whatever the results.
    QFile::setPermissions(documentPath("locked"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(newDocumentRan);
    EXPECT_TRUE(reported.contains(QLatin1String("novel.txt"))) << reported.toStdString();
    EXPECT_EQ(readFile(path), "the old chapter");
    EXPECT_EQ(DocumentState, StateModified);
    EXPECT_EQ(DocumentFileName, path);
    // Exactly one file in the folder means no temporary or partial file was left beside the old
    // one.
    EXPECT_EQ(QDir(documentPath("locked")).entryList(QDir::Files), QStringList {"novel.txt"});
}

TEST_F(SaveTest, FailedSaveAsOfAnUnnamedDocumentLeavesItUnnamed)
{
    edit_->setText(QStringLiteral("text"));
    // An empty reporter keeps the error from reaching a message box during the test.
    SetErrorReporter([](const QString &) {});
    chooseNext(documentPath("no such folder/x.txt"), SaveFormatText);
    EXPECT_FALSE(RunCommand([] { SaveDocument(); }));
    // The chosen name is taken on only after a successful write, so the document stays unnamed.
    EXPECT_EQ(DocumentFileName, QString());
    EXPECT_EQ(DocumentState, StateModified);
}

TEST_F(SaveTest, SavingKeepsTheFilePermissions)
{
    const QString path = writeFile("private.txt", "mine");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    // With Qt's flags, mode is 0x4000 | 0x2000 | 0x0040 = 0x6040. The mask below drops the 0x0F00
    // user bits, which Qt fills from the owner bits.
    QFile::setPermissions(path, mode);
    LoadDocument(path);
    edit_->setText(QStringLiteral("still mine"));
    SaveDocument();
    EXPECT_EQ(readFile(path), "still mine");
    // Owner, group and others; the user's own flags repeat the owner's.
    EXPECT_EQ(QFile::permissions(path) & 0xF0FF, mode & 0xF0FF);
}

// The last extension of the file name is replaced, or the extension is appended if there is none.
// A dot in a folder name such as "v1.2/" does not count, and only ".gz" of "x.tar.gz" goes.
TEST(ChangeFileExtension, ReplacesOrAppends)
{
    const struct
    {
        const char *name;
        const char *ext;
        const char *result;
    } cases[] = {
        {"letter", ".txt", "letter.txt"},
        {"", ".txt", ".txt"},
        {"a.txt", ".rtf", "a.rtf"},
        {"v1.2/notes", ".txt", "v1.2/notes.txt"},
        {"x.tar.gz", ".txt", "x.tar.txt"},
        {"/home/me/Notes 2024-03-05", ".rtf", "/home/me/Notes 2024-03-05.rtf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChangeFileExtension(QString::fromLatin1(c.name), QString::fromLatin1(c.ext)),
            QString::fromLatin1(c.result));
    }
}

// Choosing a type in the dialog must rewrite the typed name to that type's extension, using the
// same rules as ChangeFileExtension.
TEST_F(SaveTest, PickingAFileTypeRewritesTheNameBox)
{
    SaveDialog1.FilterIndex = SaveFormatRtf;
    SaveDialog1.FileName.clear();
    SaveDialog1.InitialDir = documentPath(QString());
    const std::unique_ptr<QFileDialog> dialog = CreateQtFileDialog(SaveDialog1, App.window);
    // The widgets are found by the object names of Qt's own file dialog, so this needs the
    // non-native dialog. The ASSERT stops the test if they are absent.
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(types && name);
    // The combo has three types at indices 0 to 2, in the order RTF, text, and text with line
    // breaks.
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->itemText(2), "Text Format with line breaks (*.txt)");
    const struct
    {
        const char *typed;
        int type;
        const char *result;
    } cases[] = {
        {"letter", 1, "letter.txt"},
        {"", 1, ".txt"},
        {"a.txt", 0, "a.rtf"},
        {"x.tar.gz", 2, "x.tar.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        name->setText(QString::fromLatin1(c.typed));
        types->setCurrentIndex(c.type);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so the
        // test emits it by hand as a click would.
        Q_EMIT types->activated(c.type);
        EXPECT_EQ(name->text(), QString::fromLatin1(c.result));
        // SelectedFilterIndex counts from 1 while the combo counts from 0.
        EXPECT_EQ(SelectedFilterIndex(dialog.get()), c.type + 1);
    }
}

// A typed name without an extension gets the extension of the type selected now, not the stale
// DefaultExt.
TEST_F(SaveTest, ANameTypedWithoutAnExtensionGetsThatOfTheTypeItIsSavedAs)
{
    // As after a plain-text document was opened: the last default extension
    // is ".txt" while the rich-text type is chosen.
    SaveDialog1.DefaultExt = QStringLiteral(".txt");
    SaveDialog1.FilterIndex = SaveFormatRtf;
    SaveDialog1.FileName.clear();
    SaveDialog1.InitialDir = documentPath(QString());
    const std::unique_ptr<QFileDialog> dialog = CreateQtFileDialog(SaveDialog1, App.window);
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(types && name);
    // Reads the file name the dialog would return, which is where the extension is added.
    const auto chosen = [&dialog] {
        return QFileInfo(dialog->selectedFiles().value(0)).fileName();
    };
    name->setText(QStringLiteral("notes"));
    // The RTF type is chosen, so "notes" gets .rtf even though DefaultExt says .txt.
    EXPECT_EQ(chosen(), QStringLiteral("notes.rtf"));
    const struct
    {
        int type;
        const char *result;
    } cases[] = {{1, "notes.txt"}, {2, "notes.txt"}, {0, "notes.rtf"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        types->setCurrentIndex(c.type);
        Q_EMIT types->activated(c.type);
        name->setText(QStringLiteral("notes"));
        EXPECT_EQ(chosen(), QString::fromLatin1(c.result));
    }
    // A name with an extension keeps it.
    name->setText(QStringLiteral("notes.md"));
    EXPECT_EQ(chosen(), QStringLiteral("notes.md"));

    // The filter is made of description|pattern pairs, and types are numbered from 1. Type 1 gives
    // rtf, and type 2 gives the first of its patterns, txt. Type 3 (*.*) and type 4 (an empty
    // pattern) fall back to the given default without its "*." or ".". The out-of-range type 9
    // falls back too.
    const QString filter = QStringLiteral("Rich Text|*.rtf|Text|*.txt;*.text|All|*.*|None|");
    EXPECT_EQ(TypeExtension(filter, 1, QStringLiteral(".txt")), QStringLiteral("rtf"));
    EXPECT_EQ(TypeExtension(filter, 2, QStringLiteral("*.rtf")), QStringLiteral("txt"));
    EXPECT_EQ(TypeExtension(filter, 3, QStringLiteral("*.rtf")), QStringLiteral("rtf"));
    EXPECT_EQ(TypeExtension(filter, 4, QStringLiteral(".txt")), QStringLiteral("txt"));
    EXPECT_EQ(TypeExtension(filter, 9, QStringLiteral(".txt")), QStringLiteral("txt"));
}

// Without a converter file, the open filter lists only RTF and text. Once such a file exists in
// the program's Converters folder, LoadFileFilter returns DefaultOpenFilter.
TEST_F(SaveTest, OpenFilterWithoutAndWithAWordConverter)
{
    LoadFileFilter();
    EXPECT_EQ(FileFilter,
        "All Known Files (*.rtf, *.txt)|*.rtf;*.txt;|Rich Text Format Files (*.rtf)|*.rtf|Text "
        "Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(OpenDialog1.Filter, FileFilter);
    // Each pair becomes one Qt name filter, "description (patterns)". Semicolons turn into spaces,
    // the trailing empty pattern disappears, and *.* becomes *.
    EXPECT_EQ(QtNameFilters(FileFilter),
        (QStringList {"All Known Files (*.rtf, *.txt) (*.rtf *.txt)",
            "Rich Text Format Files (*.rtf) (*.rtf)", "Text Files (*.txt) (*.txt)",
            "All Files (*.*) (*)"}));

    QDir(ProgramFolder()).mkpath(QStringLiteral("Converters"));
    // An empty file with this name is enough for the second LoadFileFilter to change its result.
    QFile converter(ProgramFile(QStringLiteral("Converters/MSWRD832.CNV")));
    ASSERT_TRUE(converter.open(QIODevice::WriteOnly));
    converter.close();
    LoadFileFilter();
    EXPECT_EQ(FileFilter, DefaultOpenFilter);
}

TEST_F(SaveTest, OpenDialogLoadsTheChosenFileOrAborts)
{
    FileFilter = DefaultOpenFilter;
    // A blank choice cancels the Open dialog with SilentAbort.
    chooseNext(QString());
    EXPECT_THROW(OpenDocumentDialog(), SilentAbort);
    EXPECT_EQ(shownDialogs_.back().Title, "Open");
    EXPECT_EQ(shownDialogs_.back().Filter, DefaultOpenFilter);
    const QString path = writeFile("chosen.txt", "chosen");
    chooseNext(path);
    OpenDocumentDialog();
    EXPECT_EQ(DocumentFileName, path);
    EXPECT_EQ(edit_->text(), "chosen");
}

// When every write fails with ENOSPC, the save must report the file name together with the system
// reason, and keep the old file, the modified state and a clean folder.
TEST_F(SaveTest, SaveOntoAFullDiskNamesTheReasonAndKeepsTheOldFile)
{
    const QString path = writeFile("novel.txt", "the old chapter");
    LoadDocument(path);
    edit_->setText(QStringLiteral("the new chapter"));
    QString reported;
    SetErrorReporter([&](const QString &m) { reported = m; });
    SetFileWriteFunction(diskFull);
    EXPECT_FALSE(RunCommand([] { SaveDocument(); }));
    // The write function is reset right after the command, so the reads below and later tests use
    // real writes.
    SetFileWriteFunction(nullptr);
    EXPECT_TRUE(reported.contains(QLatin1String("novel.txt: No space left on device")))
        << reported.toStdString();
    EXPECT_EQ(readFile(path), "the old chapter");
    EXPECT_EQ(DocumentState, StateModified);
    // Including hidden files also catches a leftover dot-named temporary file.
    EXPECT_EQ(
        QDir(documentFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {"novel.txt"});
}

// A UTF-16 text stays UTF-16 with its mark when it was changed.
TEST_F(SaveTest, ChangedUtf16TextIsWrittenInUtf16)
{
    const QString path = writeFile("wide.txt", Utf16(u"one\r\n", false));
    LoadDocument(path);
    // The mark is not part of the text, and the CRLF is kept as it was.
    EXPECT_EQ(edit_->text(), "one\r\n");
    edit_->setSelStart(edit_->textLength());
    edit_->replaceSelection(QStringLiteral("\u20ac"));
    SaveDocument();
    // After an edit, the file keeps big-endian order and its mark instead of being re-encoded.
    EXPECT_EQ(readFile(path), Utf16(u"one\r\n\u20ac", false));
}

// Control characters of a plain text survive a save as RTF: a form feed as
// a page break, the others as Unicode characters.
TEST_F(SaveTest, ControlCharactersSurviveASaveAsRtf)
{
    const QString text = writeFile("pages.txt", "page one\fpage two\x01\x1b end\n");
    LoadDocument(text);
    const QString rtf = documentPath("pages.rtf");
    chooseNext(rtf, SaveFormatRtf);
    SaveDocumentAs();
    const QByteArray written = readFile(rtf);
    EXPECT_TRUE(written.contains("page one\\page page two\\u1\\'3f\\u27\\'3f end"))
        << written.constData();
    LoadDocument(rtf);
    // The reload gives back every control character. The final LF comes back as CRLF, the editor's
    // paragraph end.
    EXPECT_EQ(edit_->text(), QStringLiteral("page one\fpage two\x01\x1b end\r\n"));
}

} // namespace

// A rich document saved as text: a line break inside a paragraph ends a
// line of the file as a paragraph break does, in the file's line end, and
// a picture leaves nothing.
TEST_F(SaveTest, RichDocumentSavedAsTextHasLineEndsAndNoPictures)
{
    // Builds a 2×2 PNG in memory so that the RTF below can embed a real picture.
    QByteArray png;
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // \line gives U+2028 inside the paragraph, the \pict group gives U+FFFC, and \par ends the
    // paragraphs. "four" has no break after it in the file.
    const QByteArray rtf = "{\\rtf1 one\\line two{\\pict\\pngblip " + png.toHex() + "}three\\par four\\par}";
    const struct
    {
        const char *name;
        const char *previous; // the text file saved over, for its line end
        QByteArray written;
    } cases[] = {
        {"new.txt", nullptr, "one\ntwothree\nfour"},
        {"crlf.txt", "old\r\nfile\r\n", "one\r\ntwothree\r\nfour"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString txt = documentPath(QString::fromLatin1(c.name));
        // Loading an old CRLF text file sets the line end to write. Switching to rich mode lets
        // the RTF replace the text while that line end is kept.
        if (c.previous) {
            LoadDocument(writeFile(QString::fromLatin1(c.name), c.previous));
            edit_->setPlainTextMode(false);
            edit_->setRtf(rtf);
        } else {
            LoadDocument(writeFile("picture.rtf", rtf));
        }
        // These ASSERTs make sure the editor holds a line separator and a picture, so the save
        // below really meets both.
        ASSERT_TRUE(edit_->text().contains(QChar(QChar::LineSeparator)));
        ASSERT_TRUE(edit_->text().contains(QChar(QChar::ObjectReplacementCharacter)));
        chooseNext(txt, SaveFormatText);
        SaveDocumentAs();
        // The line separator ends a file line like the paragraph break does, the picture leaves
        // nothing, and no break follows "four".
        EXPECT_EQ(readFile(txt), c.written);
    }
    EXPECT_EQ(PlainTextOfDocument(QStringLiteral("a\u2028b\uFFFCc\r\nd")), "a\r\nbc\r\nd");
}

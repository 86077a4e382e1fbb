/*
 * Tests LoadDocument, AskRevert, NewDocument and DroppedPartsNotice on top of DocumentTest.
 * LoadTest takes snapshots of what the user sees: text, file name, state, caption and type.
 * Successful loads must set the caption, state, undo, recent files and panels. Each failing load
 * must leave the snapshot as it was, whether it ends in a message box, a SilentAbort, or an error
 * passed through RunCommand. Further tests cover the print argument, revert questions, insert
 * mode, and the wording of the notice about parts that cannot be kept, and when it appears.
 */
#include "DocumentFixture.h"
#include "editor/core/Tools_Other.h"
#include "platform/rtf/Rtf.h"
#include "platform/wordimport/WordFile.h"

#include <QFile>
#include <QFileDevice>

#include <functional>
#include <sys/stat.h>

namespace {

// The document as the user sees it.
struct Snapshot
{
    QString text;
    QString name;
    int state;
    QString caption;
    QString type;
    // Two snapshots match only when all five fields match, so a failed load that changes any one
    // of them is caught.
    bool operator==(const Snapshot &o) const
    {
        return text == o.text && name == o.name && state == o.state && caption == o.caption
            && type == o.type;
    }
};

// Adds snapshots of the visible document, and a named, modified document that the failure tests
// compare against.
class LoadTest : public DocumentTest
{
protected:
    Snapshot snapshot() const
    {
        return {
            edit_->text(), DocumentFileName, DocumentState, App.window->windowTitle(), FileType};
    }
    // A named document with unsaved changes.
    void openModified()
    {
        // Loading gives the document a name. Appending at the end then goes through the change
        // handler, which marks it modified and enables Revert.
        LoadDocument(writeFile("open.txt", "the open document"));
        edit_->setSelStart(edit_->textLength());
        edit_->replaceSelection(QStringLiteral(" with changes"));
        ASSERT_EQ(DocumentState, StateModified);
    }
};

TEST_F(LoadTest, CaptionStateAndUndoAfterALoad)
{
    // Both actions are enabled first, so the checks below show that the load itself disables them.
    action(ActionId::Action_File_Revert)->setEnabled(true);
    action(ActionId::Action_Edit_Undo)->setEnabled(true);
    const QString path = writeFile("Chapter one.txt", "It was a dark night.\nThe end.");
    LoadDocument(path);
    EXPECT_EQ(App.window->windowTitle(), "Chapter one.txt - Talvero");
    EXPECT_EQ(DocumentFileName, path);
    EXPECT_EQ(DocumentState, StateSaved);
    EXPECT_EQ(panel(PanelState), TextSaved);
    EXPECT_FALSE(action(ActionId::Action_File_Revert)->isEnabled());
    EXPECT_FALSE(action(ActionId::Action_Edit_Undo)->isEnabled());
    EXPECT_FALSE(action(ActionId::Action_Edit_Redo)->isEnabled());
    // After a load the ring holds one level, the loaded text itself, yet Undo stays disabled.
    EXPECT_EQ(UndoLevelsStored(), 1);
    EXPECT_EQ(recent_, QStringList {path});
    // "It was a dark night. The end." splits into It, was, a, dark, night, The and end: 7 words.
    EXPECT_EQ(panel(PanelWords), "Words: 7");
    // The LF in the file comes back as CR LF in the editing area.
    EXPECT_EQ(edit_->text(), "It was a dark night.\r\nThe end.");
    EXPECT_EQ(printed_, 0);
}

TEST_F(LoadTest, MissingFileAndFolderAreReportedAndChangeNothing)
{
    openModified();
    const Snapshot before = snapshot();
    QDir(documentFolder()).mkdir(QStringLiteral("folder.txt"));
    for (const QString &path : {documentPath("gone.txt"), documentPath("folder.txt")}) {
        SCOPED_TRACE(path.toStdString());
        asked_.clear();
        // The menus are locked before each attempt, to show that a failed load unlocks them again.
        SetEditMenusLocked(true);
        LoadDocument(path);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].title, TextInformation);
        EXPECT_EQ(asked_[0].text, TextCannotOpen);
        EXPECT_EQ(asked_[0].buttons, mbOK);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(editMenusLocked());
    }
    // Only openModified's load reached the recent files list.
    EXPECT_EQ(recent_.size(), 1);
}

TEST_F(LoadTest, LargeFileQuestionAtTheLimit)
{
    // The limit is MaxFileSize, 262144 bytes: a file of exactly that size loads without a
    // question, and one byte more asks first.
    const QString atLimit = writeFile("limit.txt", QByteArray(262144, 'a'));
    const QString above = writeFile("above.txt", QByteArray(262145, 'b'));

    LoadDocument(atLimit);
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(DocumentFileName, atLimit);

    // The queued Yes answers the size question, so the large file loads.
    answerNext(mrYes);
    LoadDocument(above);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].title, TextConfirmation);
    EXPECT_EQ(asked_[0].text, "This file is > 256 kB. Open it anyway?");
    EXPECT_EQ(asked_[0].buttons, mbYes | mbNo);
    EXPECT_EQ(DocumentFileName, above);

    // With the warning off, neither file asks anything.
    LargeFileWarning = false;
    asked_.clear();
    LoadDocument(atLimit);
    LoadDocument(above);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(LoadTest, DecliningALargeFileKeepsEverything)
{
    openModified();
    const Snapshot before = snapshot();
    const QString big = writeFile("big.txt", QByteArray(300000, 'b'));
    answerNext(mrNo);
    // Declining ends the command with a SilentAbort and no load takes place, although Revert ends
    // up disabled.
    EXPECT_THROW(LoadDocument(big), SilentAbort);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(action(ActionId::Action_File_Revert)->isEnabled());

    // The next save still goes to the open document's own file.
    SaveDocument();
    EXPECT_EQ(readFile(documentPath("open.txt")), "the open document with changes");
    EXPECT_EQ(readFile(big), QByteArray(300000, 'b'));
}

TEST_F(LoadTest, FileTooLargeToHoldIsReportedNotRead)
{
    openModified();
    const Snapshot before = snapshot();
    LargeFileWarning = false;
    for (const char *name : {"huge.bin", "huge.txt"}) {
        SCOPED_TRACE(name);
        // A sparse file: its size costs no disk space.
        const QString path = writeFile(QString::fromLatin1(name), QByteArray());
        QFile f(path);
        // 2^31 + 5 bytes is just past what a signed 32-bit size can hold.
        const qint64 size = (qint64(1) << 31) + 5;
        ASSERT_TRUE(f.resize(size));
        EXPECT_EQ(GetFileSizeBytes(path), size);
        QString reported;
        SetErrorReporter([&](const QString &m) { reported = m; });
        // RunCommand returns false when the command fails, and the error goes to the reporter
        // instead of a message box.
        EXPECT_FALSE(RunCommand([&] { LoadDocument(path); }));
        EXPECT_TRUE(reported.contains(QLatin1String("too large"))) << reported.toStdString();
        EXPECT_EQ(snapshot(), before);
        f.remove();
    }
}

TEST_F(LoadTest, UnreadableFileLeavesTheOpenDocument)
{
    openModified();
    const Snapshot before = snapshot();
    const QString path = writeFile("secret.txt", "not for you");
    // The owner may only write the file. The folder keeps read and search rights for others, so
    // the unprivileged user can reach the file but not read it.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    QFile::setPermissions(documentFolder(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QString reported;
    SetErrorReporter([&](const QString &m) { reported = m; });
    {
        // Only the load runs without root rights; the checks after the block run as before.
        const Unprivileged user;
        EXPECT_FALSE(RunCommand([&] { LoadDocument(path); }));
    }
    EXPECT_TRUE(reported.contains(QLatin1String("secret.txt"))) << reported.toStdString();
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LoadTest, FailedWordImportKeepsTheOpenDocument)
{
    openModified();
    const Snapshot before = snapshot();
    // Eight fixed leading bytes followed by zeros give a .doc that the converter cannot turn into
    // a document.
    QByteArray word("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    word.append(QByteArray(600, '\0'));
    // The user is told by a message box and the command ends with a SilentAbort, so the open
    // document stays untouched.
    EXPECT_THROW(LoadDocument(writeFile("letter.doc", word)), SilentAbort);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text,
        QStringLiteral("This file can not be opened.\rThe required converter can not be found,   "
                       "\ror the file format is not recognized."));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LoadTest, PrintArgumentPrintsTheFirstLaterLoadAndCloses)
{
    // With "-p" among the arguments, loading the missing first argument fails and prints nothing.
    CommandLineArguments = {documentPath("missing.rtf"), QStringLiteral("-p")};
    LoadDocument(CommandLineArguments.at(0));
    EXPECT_EQ(printed_, 0);
    EXPECT_EQ(closed_, 0);

    // This replacement checks that printing came before closing and that the document was saved,
    // so closing has nothing to ask.
    App.closeMainWindow = [this] {
        ++closed_;
        EXPECT_EQ(printed_, 1); // printed first
        EXPECT_EQ(DocumentState, StateSaved); // nothing to ask on closing
    };
    const QString path = writeFile("later.txt", "print me");
    LoadDocument(path);
    EXPECT_EQ(printed_, 1);
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(recent_, QStringList {path}); // the load still finishes

    // Under these arguments a further load prints nothing more.
    CommandLineArguments = {path, QStringLiteral("-P")};
    LoadDocument(path);
    EXPECT_EQ(printed_, 1);
}

TEST_F(LoadTest, RevertAsksOnlyForAModifiedDocument)
{
    const QString path = writeFile("draft.txt", "first version");
    LoadDocument(path);
    // The document is unchanged, so Revert reloads without asking.
    AskRevert();
    EXPECT_TRUE(asked_.empty());

    edit_->setSelStart(0);
    edit_->replaceSelection(QStringLiteral("changed "));
    // Answering No aborts the revert and keeps the edited text.
    answerNext(mrNo);
    EXPECT_THROW(AskRevert(), SilentAbort);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text, QStringLiteral("Revert ") + path + QLatin1Char('?'));
    EXPECT_EQ(edit_->text(), "changed first version");

    // Answering Yes reloads the file from disk and marks the document saved again.
    answerNext(mrYes);
    AskRevert();
    EXPECT_EQ(edit_->text(), "first version");
    EXPECT_EQ(DocumentFileName, path);
    EXPECT_EQ(DocumentState, StateSaved);
}

TEST_F(LoadTest, NewDocumentKeepsThePlainTextMode)
{
    LoadDocument(writeFile("notes.txt", "plain"));
    DefaultFileType = 0;
    NewDocument();
    // The new document is RTF with filter 1, yet the area stays in the plain-text mode of the
    // previous load.
    EXPECT_TRUE(edit_->plainTextMode());
    EXPECT_EQ(FileType, "RTF");
    EXPECT_EQ(SaveDialog1.FilterIndex, 1);
    EXPECT_EQ(DocumentFileName, QString());
    EXPECT_EQ(App.window->windowTitle(), "Talvero");
    EXPECT_EQ(DocumentState, StateNew);
    EXPECT_EQ(panel(PanelChars), TextChars);
    EXPECT_EQ(panel(PanelCharCode), "#");
    EXPECT_EQ(UndoLevelsStored(), 0);
}

TEST_F(LoadTest, AFifoOrADeviceIsRefusedWithoutWaiting)
{
    openModified();
    const Snapshot before = snapshot();
    const QString fifo = documentPath("pipe");
    // Opening a FIFO for reading waits for a writer, and /dev/zero never ends, so both must be
    // refused before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
        QString reported;
        SetErrorReporter([&](const QString &m) { reported = m; });
        EXPECT_FALSE(RunCommand([&] { LoadDocument(path); }));
        EXPECT_TRUE(reported.contains(QLatin1String("is no ordinary file")))
            << reported.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// New and Open type in insert mode, and the mode panel says so.
TEST_F(LoadTest, NewAndOpenTypeInInsertMode)
{
    const QString path = writeFile("chapter.txt", "chapter");
    const struct
    {
        const char *name;
        std::function<void()> command;
    } commands[] = {
        {"New", [] { NewDocument(); }},
        {"Open", [&path] { LoadDocument(path); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        // Overwrite mode and its panel text are set first, so the checks show that each command
        // resets both.
        edit_->setOverwriteMode(true);
        bar_->setPanelText(PanelInsertMode, TextOverwrite);
        c.command();
        EXPECT_FALSE(edit_->overwriteMode());
        EXPECT_EQ(panel(PanelInsertMode), "Insert");
    }
}

TEST(DroppedPartsNotice, NamesEachPartInOneSentence)
{
    // No parts give an empty notice. Parts are joined as "a, b and c" in a fixed order, whatever
    // the order of the bits: tables | footnotes reads "footnotes and tables".
    EXPECT_EQ(DroppedPartsNotice(0), "");
    EXPECT_EQ(DroppedPartsNotice(RtfDroppedFootnotes),
        "This document holds footnotes that Talvero cannot keep; saving it will not keep them.");
    EXPECT_EQ(DroppedPartsNotice(RtfDroppedTables | RtfDroppedFootnotes),
        "This document holds footnotes and tables that Talvero cannot keep; saving it will not "
        "keep them.");
    EXPECT_EQ(
        DroppedPartsNotice(RtfDroppedComments | RtfDroppedHiddenText | RtfDroppedTrackedChanges),
        "This document holds comments, hidden text and tracked changes that Talvero cannot keep; "
        "saving it will not keep them.");
    // The notice for 255 contains each of these eight names.
    const QString all = DroppedPartsNotice(255);
    for (const char *part :
        {"footnotes", "comments", "headers and footers", "tables", "fields other than links",
            "pictures in formats other than PNG and JPEG", "hidden text", "tracked changes"})
        EXPECT_TRUE(all.contains(QLatin1String(part))) << part;
}

// Each further thing the area cannot hold has its own name in the notice.
TEST(DroppedPartsNotice, NamesShapesFormulasFormatsAndNulCharacters)
{
    const struct
    {
        unsigned part;
        const char *named;
    } cases[] = {
        {RtfDroppedTextBoxes, "text boxes"},
        {RtfDroppedDrawings, "drawings"},
        {RtfDroppedFloatingPictures, "pictures placed on the page"},
        {RtfDroppedPageNumbers, "page numbers"},
        {RtfDroppedFormulas, "formulas (their text stays)"},
        {RtfDroppedDoubleUnderline, "double underlines (kept as single ones)"},
        {RtfDroppedBorders, "borders"},
        {RtfDroppedShading, "shading"},
        {RtfDroppedColumns, "columns"},
        {DroppedNulCharacters, "NUL characters"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DroppedPartsNotice(c.part),
            QStringLiteral("This document holds %1 that Talvero cannot keep; saving it will not "
                           "keep them.")
                .arg(QLatin1String(c.named)))
            << c.named;
    // Two parts are joined by "and" without a comma.
    EXPECT_EQ(DroppedPartsNotice(RtfDroppedTextBoxes | RtfDroppedPageNumbers),
        "This document holds text boxes and page numbers that Talvero cannot keep; saving it "
        "will not keep them.");
}

// What a converter left out of a Word document is named beside what the area
// cannot hold, each once.
TEST(DroppedPartsNotice, NamesWhatTheConverterLeftOut)
{
    const struct
    {
        unsigned part;
        unsigned wordPart;
        const char *named;
    } cases[] = {
        {0, WordInlinePictures, "pictures in the text"},
        {0, WordTextBoxes, "text boxes with their text"},
        {0, WordDrawings, "drawings"},
        {0, WordParagraphIndents, "paragraph indents"},
        {0, WordSmallCapitals, "small capitals"},
        {0, WordLetterSpacing, "letter spacing"},
        {0, WordPageMarginsOtherThanAnInch, "page margins"},
        {RtfDroppedTextBoxes, WordTextBoxes, "text boxes with their text"},
        {RtfDroppedDrawings, WordDrawings, "drawings"},
        {RtfDroppedPictures, WordInlinePictures, "pictures in the text"},
        {RtfDroppedFootnotes, WordParagraphIndents, "footnotes and paragraph indents"},
        {RtfDroppedTables | RtfDroppedFloatingPictures, WordInlinePictures | WordSmallCapitals,
            "tables, pictures in the text, pictures placed on the page and small capitals"},
    };
    // A part that both the area and the converter left out is named once, and the two sets of
    // parts interleave in one fixed order.
    for (const auto &c : cases)
        EXPECT_EQ(DroppedPartsNotice(c.part, c.wordPart),
            QStringLiteral("This document holds %1 that Talvero cannot keep; saving it will not "
                           "keep them.")
                .arg(QLatin1String(c.named)))
            << c.named;
}

QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(RTF_FIXTURE_DIR "/") + QLatin1String(name));
    // A fixture that cannot be opened fails the test and gives empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// What the editing area could not take is named once, after the document
// is in place; a document without such parts loads silently.
TEST_F(LoadTest, PartsTheAreaCannotKeepAreNamedOnceAfterTheLoad)
{
    // A .txt file is not parsed as RTF, so its footnote-like text names nothing. Only the NUL byte
    // in nul.txt brings a notice.
    const struct
    {
        const char *name;
        QByteArray rtf;
        std::vector<const char *> named;
    } cases[] = {
        {"features.rtf", Fixture("features.rtf"), {"footnotes", "tables"}},
        {"pandoc.rtf", Fixture("features-pandoc.rtf"), {"footnotes", "tables"}},
        {"track.rtf", Fixture("track.rtf"), {"comments", "tracked changes"}},
        {"hidden.rtf", "{\\rtf1 a{\\v hidden}b\\par}", {"hidden text"}},
        {"text box.rtf", "{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt boxed}}}b\\par}", {"text boxes"}},
        {"nul.txt", QByteArray("one\0two\r\n", 10), {"NUL characters"}},
        {"plain.rtf", "{\\rtf1 plain {\\b bold}\\par}", {}},
        {"text.txt", "a text {\\footnote not RTF}", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        // The notice comes after the load has finished, so the document is already saved when it
        // appears.
        LoadDocument(writeFile(QString::fromLatin1(c.name), c.rtf));
        EXPECT_EQ(DocumentState, StateSaved);
        if (c.named.empty()) {
            EXPECT_TRUE(asked_.empty());
            continue;
        }
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].title, TextInformation);
        EXPECT_EQ(asked_[0].type, mtInformation);
        EXPECT_TRUE(
            asked_[0].text.endsWith("that Talvero cannot keep; saving it will not keep them."))
            << asked_[0].text.toStdString();
        for (const char *part : c.named)
            EXPECT_TRUE(asked_[0].text.contains(QLatin1String(part))) << part;
        // Saving asks nothing more.
        asked_.clear();
        // The notice is given at load time only; saving the document asks nothing.
        SaveDocument();
        EXPECT_TRUE(asked_.empty());
    }
}

TEST_F(LoadTest, RevertTellsAgainAndPrintingTellsNothing)
{
    const QString path = writeFile("note.rtf", "{\\rtf1 a{\\*\\footnote f}b\\par}");
    LoadDocument(path);
    ASSERT_EQ(asked_.size(), 1u);
    edit_->setSelStart(0);
    edit_->replaceSelection(QStringLiteral("x"));
    asked_.clear();
    answerNext(mrYes);
    AskRevert();
    // A revert is a fresh load, so after the question the notice about the footnote comes again.
    ASSERT_EQ(asked_.size(), 2u); // the question, then the notice
    EXPECT_TRUE(asked_[1].text.contains("footnotes"));

    asked_.clear();
    // The print argument makes this load print at once, and the notice is not shown.
    CommandLineArguments = {path, QStringLiteral("-p")};
    LoadDocument(path);
    EXPECT_EQ(printed_, 1);
    EXPECT_TRUE(asked_.empty());
}

} // namespace

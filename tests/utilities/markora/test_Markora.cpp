/*
 * Exercises the Markora window through its public calls: stale work files are cleared when the
 * window is built and when it closes, dropped, command-line and pasted text is converted to an
 * HTML page in TEST.html and shown as source, and the preview writes the edited source before
 * opening it. The fixture swaps the document opener for a recorder and resets DroppedFileName and
 * the box answer before each test, so every test starts from the answer No. RecordedBoxes keeps
 * the texts of boxes and errors. A last test starts the built program twice and expects the second
 * start to end by itself while the first runs on.
 */
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/PrintQString.h"
#include "tests/utilities/frame/RecordedBoxes.h"
#include "utilities/frame/UtilityMessages.h"
#include "utilities/markora/Applic.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <gtest/gtest.h>

namespace {
class MarkoraTest : public ::testing::Test
{
protected:
    // DroppedFileName outlives each window, so it is cleared here; No makes the formatting
    // question pick plain text unless a test sets Yes.
    void SetUp() override
    {
        DroppedFileName.clear();
        answer = QMessageBox::No;
        // The opener only records the path and reports success, so no viewer starts; TearDown
        // clears it with an empty function so no later test keeps a lambda that captures this
        // fixture.
        TApp_Markora::SetDocumentOpener([this](const QString &f) {
            opened << f;
            return true;
        });
    }
    void TearDown() override { TApp_Markora::SetDocumentOpener({}); }

    // The window treats this folder as its program folder, as the first test checks through
    // workFolder().
    TempProgramFolder folder;
    RecordedBoxes recorded;
    // References into recorded, so tests read and set its fields by short names; answer is what
    // each question box returns.
    QStringList &errors = recorded.errors;
    QStringList &boxes = recorded.boxes;
    QMessageBox::StandardButton &answer = recorded.answer;
    QStringList opened;
};

// The exact text of the formatting question, trailing spaces and carriage return included.
const QString kQuestion
    = QStringLiteral("Include Rich Text formatting in HTML output?          \r");
} // namespace

// Stale TEST.html and temp.rtf must be gone as soon as the window is built.
TEST_F(MarkoraTest, WorkFilesGoAtStartAndClose)
{
    folder.write(QStringLiteral("TEST.html"), "old");
    folder.write(QStringLiteral("temp.rtf"), "old");
    TApp_Markora window;
    EXPECT_EQ(window.workFolder(), folder.path());
    EXPECT_FALSE(folder.exists(QStringLiteral("TEST.html")));
    EXPECT_FALSE(folder.exists(QStringLiteral("temp.rtf")));

    // Separators are listed as "-" so that entries 7 to 9 can be checked as a separator,
    // Action_Test and Action_SaveAs.
    QStringList entries;
    for (QAction *a : window.popupMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(entries.mid(7, 3), (QStringList {"-", "Action_Test", "Action_SaveAs"}));
    EXPECT_EQ(window.findChild<QAction *>(QStringLiteral("Action_Test"))->shortcut(),
        QKeySequence(Qt::Key_F9));

    // Writing the page again before show and close checks that closing removes what the run left,
    // not only what the constructor saw.
    folder.write(QStringLiteral("TEST.html"), "page");
    window.show();
    window.close();
    EXPECT_FALSE(folder.exists(QStringLiteral("TEST.html")));
}

TEST_F(MarkoraTest, DropConvertsAndShowsTheSource)
{
    const QString source = folder.file(QStringLiteral("docs/letter.txt"));
    folder.write(QStringLiteral("docs/letter.txt"), "Hello\r\nWorld");
    TApp_Markora window;
    ASSERT_TRUE(window.AcceptFiles({source}));
    EXPECT_EQ(boxes.value(0), kQuestion);
    EXPECT_EQ(ExportMode, QStringLiteral("TXT"));
    // Tracing "Hello\r\nWorld" in TXT mode: the inner break becomes "<br>\r\n", the last line gets
    // a plain CR LF, and the text is wrapped in html and courier font lines.
    const QString expected
        = QStringLiteral("<html>\r\n<font face=\"courier new\" font size=\"2\">\r\n"
                         "Hello<br>\r\nWorld\r\n</font>\r\n</html>\r\n");
    EXPECT_EQ(QString::fromUtf8(folder.read(QStringLiteral("TEST.html"))), expected);
    EXPECT_EQ(window.editor()->text(), expected);
    EXPECT_TRUE(window.editor()->plainTextMode());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Markora"));
    // The dropped path is kept, and the save dialog proposes the same name beside it with .html in
    // place of .txt.
    EXPECT_EQ(DroppedFileName, source);
    EXPECT_EQ(window.saveDialogFileName(), folder.file(QStringLiteral("docs/letter.html")));

    // With Yes the same file goes through RTF mode, whose font tag is spelled differently.
    answer = QMessageBox::Yes;
    ASSERT_TRUE(window.AcceptFiles({source}));
    EXPECT_EQ(ExportMode, QStringLiteral("RTF"));
    EXPECT_TRUE(window.editor()->text().contains(QStringLiteral("<font face=\"Courier New\">")));
}

TEST_F(MarkoraTest, CharactersAbove127AreNumberedInThePageAndTheSource)
{
    const QString source = folder.file(QStringLiteral("czech.txt"));
    folder.write(QStringLiteral("czech.txt"), "\xC4\x9B\xC5\xA1\xC4\x8D\xC5\x99");
    TApp_Markora window;
    ASSERT_TRUE(window.AcceptFiles({source}));
    const QByteArray page = folder.read(QStringLiteral("TEST.html"));
    // Each character above 127 must appear as a decimal numeric reference.
    EXPECT_TRUE(page.contains("&#283;&#353;&#269;&#345;\r\n</font>"));
    // Requiring each char to be above zero rules out NUL bytes and, where char is signed, any byte
    // above 127.
    EXPECT_TRUE(std::all_of(page.cbegin(), page.cend(), [](char c) { return c > 0; }));
    // The editor shows the page bytes read as Latin-1, which must match the page exactly.
    EXPECT_EQ(window.editor()->text(), QString::fromLatin1(page));
}

TEST_F(MarkoraTest, CommandLineFileKeepsTheDroppedName)
{
    folder.write(QStringLiteral("named.txt"), "x");
    TApp_Markora window;
    // A file given as argument is loaded by FormShow; unlike a drop it leaves DroppedFileName
    // empty but still sets the save name from its own path.
    window.setArguments({folder.file(QStringLiteral("named.txt"))});
    ASSERT_TRUE(window.FormShow());
    EXPECT_TRUE(DroppedFileName.isEmpty());
    EXPECT_EQ(window.saveDialogFileName(), folder.file(QStringLiteral("named.html")));
    EXPECT_TRUE(window.editor()->text().contains(QStringLiteral("\r\nx\r\n")));
}

TEST_F(MarkoraTest, FailedLoadShowsAnErrorAndAnEmptyArea)
{
    folder.write(QStringLiteral("good.txt"), "good");
    TApp_Markora window;
    ASSERT_TRUE(window.AcceptFiles({folder.file(QStringLiteral("good.txt"))}));
    ASSERT_FALSE(window.editor()->text().isEmpty());
    // Loading a folder fails: one error box, the earlier text cleared, plain text mode and the
    // bare title.
    EXPECT_FALSE(window.AcceptFiles({folder.path()}));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(window.editor()->text(), QString());
    EXPECT_TRUE(window.editor()->plainTextMode());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Markora"));
}

TEST_F(MarkoraTest, PasteGoesThroughTheWorkFile)
{
    TApp_Markora window;
    // A save name set before the paste must be cleared by it.
    window.setSaveDialogFileName(QStringLiteral("/somewhere/else.html"));
    QMimeData mime;
    mime.setText(QStringLiteral("pasted www.example.org"));
    // The pasted text goes through temp.rtf in the work folder, and a bare web address comes out
    // as a link.
    ASSERT_TRUE(window.Paste(mime));
    EXPECT_TRUE(folder.exists(QStringLiteral("temp.rtf")));
    EXPECT_TRUE(window.editor()->text().contains(
        QStringLiteral("pasted <a href=\"www.example.org\">www.example.org</a>")));
    EXPECT_EQ(window.saveDialogFileName(), QString());
    EXPECT_TRUE(DroppedFileName.isEmpty());
}

TEST_F(MarkoraTest, PreviewWritesTheEditedSourceFirst)
{
    TApp_Markora window;
    // The preview saves the editor's current text to TEST.html and opens that file, so edits show
    // without converting again.
    window.editor()->setText(QStringLiteral("<html>edited</html>"));
    ASSERT_TRUE(window.Action_TestExecute());
    EXPECT_EQ(opened, QStringList {folder.file(QStringLiteral("TEST.html"))});
    EXPECT_EQ(folder.read(QStringLiteral("TEST.html")), QByteArray("<html>edited</html>"));

    // An opener that returns false makes the preview fail with one error box.
    TApp_Markora::SetDocumentOpener([](const QString &) { return false; });
    EXPECT_FALSE(window.Action_TestExecute());
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(MarkoraTest, ReadOnlyProgramFolderUsesAPrivateWorkFolder)
{
    // A program folder that does not exist stands for one that cannot be written: the work folder
    // then lies under the cache location and is closed to group and others, while a writable
    // program folder is used as it is.
    const QString work = TApp_Markora::WorkFolderFor(folder.file(QStringLiteral("not/there")));
    EXPECT_TRUE(
        work.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
    const QFileInfo info(work);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions()
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    EXPECT_EQ(TApp_Markora::WorkFolderFor(folder.path()), folder.path());
}

// The built program, run from a copy in a folder of the test's own.
TEST(MarkoraProgram, SecondStartHandsOverAndEnds)
{
    // MARKORA_PROGRAM is set at build time; the test is skipped when no executable is there.
    const QString built = QStringLiteral(MARKORA_PROGRAM);
    if (!QFileInfo(built).isExecutable())
        GTEST_SKIP() << "program not built";
    TempProgramFolder folder;
    // Running a copy from the test's folder lets the check for TEST.html look in a known place.
    const QString program = folder.file(QStringLiteral("Markora"));
    ASSERT_TRUE(QFile::copy(built, program));
    QFile::setPermissions(
        program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A private owner-only runtime folder as XDG_RUNTIME_DIR keeps the channel between the two
    // copies inside this test; the offscreen platform needs no display.
    const QString runtime = folder.file(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy is ready once its channel exists.
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms, up to ten seconds, for the first copy's system entry; on timeout the test
    // goes on and the checks below decide.
    while (QDir(runtime).entryList({QStringLiteral("TApp_Markora-*")}, QDir::System).isEmpty()
        && timer.elapsed() < 10000)
        QThread::msleep(20);

    folder.write(QStringLiteral("doc.txt"), "x");
    QProcess second;
    second.setProcessEnvironment(env);
    // The second copy gets a file, must end within ten seconds with code 0, and must leave the
    // first running.
    second.start(program, {folder.file(QStringLiteral("doc.txt"))});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The file was opened nowhere.
    EXPECT_FALSE(folder.exists(QStringLiteral("TEST.html")));

    // terminate asks the first copy to end, and the wait gives it up to five seconds before the
    // QProcess is destroyed.
    first.terminate();
    first.waitForFinished(5000);
}

/*
 * Checks, through the running editor, that a .doc document opened with the shipped converters is
 * never overwritten by a save. Saving it leads to Save As with an .rtf name proposed, and the .doc
 * bytes stay the same. The fixture copies both converter files into the program folder's
 * Converters subfolder before each test. It also installs a save-dialog answerer that records
 * every proposed name in proposed, then either cancels (chosen empty) or answers with chosen.
 */
#include "editor/core/Converters.h"
#include "editor/core/Global.h"
#include "editor/core/Tools_File.h"
#include "editor/main/Applic.h"
#include "platform/core/ProgramFolder.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/richedit/RichEdit.h"
#include "tests/editor/main/EditorFixture.h"
#include "tests/support/FileBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// The editor with the shipped Word converters, and the save dialog answered
// by the test: every name it proposes is kept, and it returns CHOSEN (or is
// cancelled while CHOSEN is empty).
class WordDocuments : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        const QDir program(ProgramFolder());
        program.mkpath(QStringLiteral("Converters"));
        // ASSERT_TRUE ends SetUp at once, so a converter file that cannot be copied fails the test
        // instead of letting it run without converters.
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(WORD_832), program.filePath(QStringLiteral("Converters/MSWRD832.CNV"))));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(WORD_632), program.filePath(QStringLiteral("Converters/MSWRD632.WPC"))));
        SetFileDialogAnswerer([this](FileDialog &dialog) {
            // The name is recorded before the cancel check, so a cancelled dialog still shows up
            // in proposed.
            proposed << dialog.FileName;
            if (chosen.isEmpty())
                return false;
            dialog.FileName = chosen;
            return true;
        });
    }
    void TearDown() override
    {
        // The answerer captures this, so it is removed first; the converter is freed only after
        // the base fixture has torn down.
        SetFileDialogAnswerer(nullptr);
        EditorFixture::TearDown();
        FreeConverter();
    }

    QStringList proposed;
    QString chosen;
};
} // namespace

TEST_F(WordDocuments, CtrlSAndExitLeaveTheWordFileAsItIs)
{
    QTemporaryDir docs;
    const QString doc = docs.filePath(QStringLiteral("letter.doc"));
    const QString rtf = docs.filePath(QStringLiteral("letter.rtf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WORD_FIXTURES "/letter.doc"), doc));
    const QByteArray word = ReadFileBytes(doc);
    start();
    app()->show();
    LoadDocument(doc);
    EXPECT_EQ(app()->windowTitle(), QStringLiteral("letter.doc - Talvero"));

    // Ctrl+S of the unchanged document, Save As cancelled.
    press(Qt::Key_S, Qt::ControlModifier);
    // The proposal keeps the folder and swaps the extension: letter.doc becomes letter.rtf.
    EXPECT_EQ(proposed, QStringList {rtf});
    // A cancelled Save As must neither write the .doc nor change the document's file name.
    EXPECT_EQ(ReadFileBytes(doc), word);
    EXPECT_EQ(DocumentFileName, doc);

    // Exit after a change: Yes to the question, then the proposed name.
    press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The typed x must mark the document modified, or the exit would ask no question.
    ASSERT_EQ(DocumentState, StateModified);
    answer = mrYes;
    chosen = rtf;
    // The exit runs from the event loop, so exec() below is already running when the exit ends it
    // with 0; the guard ends the loop with 1 after 20 s, so a hang becomes a failure.
    QTimer::singleShot(0, app(), [this] { app()->Action_File_ExitExecute(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(app()->isVisible());
    // Two proposals: the cancelled Ctrl+S, then the Save As reached through Yes on exit.
    EXPECT_EQ(proposed, (QStringList {rtf, rtf}));
    EXPECT_EQ(ReadFileBytes(doc), word);
    EXPECT_TRUE(ReadFileBytes(rtf).startsWith("{\\rtf1"));
    EXPECT_TRUE(ReadFileBytes(rtf).contains("Letter to the Editor"));
}

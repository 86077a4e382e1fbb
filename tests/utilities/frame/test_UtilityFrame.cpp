/*
 * Drives UtilityFrame through its public actions: dropping files, a file on the command line,
 * pasting, Save As, F12, Info and Close. Each test builds a frame with options() for the program
 * Ordano and a job function. That job is often shout, whose # mark and capitals show in the editor
 * text whether the job ran. The FrameTest fixture answers message boxes through RecordedBoxes and
 * save dialogs through a replaced dialog runner. Tests therefore set chosen and answer beforehand,
 * then inspect errors, questions and proposals afterwards.
 */
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/PrintQString.h"
#include "tests/utilities/frame/RecordedBoxes.h"
#include "utilities/frame/TextFiles.h"
#include "utilities/frame/UtilityFrame.h"
#include "utilities/frame/UtilityMessages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// A job that shows it ran: the text in capitals, with a mark in front.
QString shout(const QString &text)
{
    return QStringLiteral("#") + text.toUpper();
}

// pasteAtCaret chooses between inserting a paste at the caret and replacing the whole text with
// it, as the paste tests show.
FrameOptions options(bool pasteAtCaret = false)
{
    FrameOptions o;
    o.program = QStringLiteral("Ordano");
    o.pasteAtCaret = pasteAtCaret;
    return o;
}

// Answers message boxes, records errors and save dialogs, for one test.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // DroppedFileName outlives any frame, so each test starts with it empty.
        DroppedFileName.clear();
        // Every save dialog records its proposed name and returns chosen; an empty chosen acts as
        // Cancel.
        UtilityFrame::SetSaveDialogRunner(
            [this](QWidget *, const QString &proposed, const QStringList &, const QString &) {
                proposals << proposed;
                return chosen;
            });
    }
    // Clears the runner so that no later test calls into this fixture after it is destroyed.
    void TearDown() override { UtilityFrame::SetSaveDialogRunner({}); }

    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        // Creates missing folders so nested names, such as the deep path, can be written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    RecordedBoxes recorded;
    // These are references into recorded, so tests read and set its fields by short names.
    QStringList &errors = recorded.errors;
    QStringList &questions = recorded.boxes;
    QMessageBox::StandardButton &answer = recorded.answer;
    QStringList proposals;
    QString chosen;
};
} // namespace

TEST_F(FrameTest, WindowControlsAndPopupOrder)
{
    UtilityFrame frame(options(), shout);
    EXPECT_EQ(frame.objectName(), QStringLiteral("App_Ordano"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Ordano"));
    EXPECT_EQ(frame.size(), QSize(640, 480));
    EXPECT_EQ(frame.editor()->objectName(), QStringLiteral("RichEdit1"));
    EXPECT_TRUE(frame.editor()->plainTextMode());
    EXPECT_FALSE(frame.editor()->wordWrap());

    QStringList entries;
    // Separators become "-" so that the popup's order, grouping included, compares as one list.
    for (QAction *a : frame.popupMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(entries,
        (QStringList {"EditUndo1", "-", "EditCut1", "EditCopy1", "EditPaste1", "-",
            "EditSelectAll1", "-", "Action_SaveAs", "-", "Action_Info"}));

    struct Shortcut
    {
        const char *action;
        QKeySequence keys;
        const char *caption;
    };
    // Close and MaxRestore have keys but no caption; Info has a caption but no key.
    const Shortcut shortcuts[] = {
        {"EditCut1", QKeySequence(Qt::CTRL | Qt::Key_X), "Cu&t"},
        {"EditCopy1", QKeySequence(Qt::CTRL | Qt::Key_C), "&Copy"},
        {"EditPaste1", QKeySequence(Qt::CTRL | Qt::Key_V), "&Paste"},
        {"EditSelectAll1", QKeySequence(Qt::CTRL | Qt::Key_A), "Select &All"},
        {"EditUndo1", QKeySequence(Qt::CTRL | Qt::Key_Z), "&Undo"},
        {"Action_Close", QKeySequence(Qt::Key_Escape), ""},
        {"Action_MaxRestore", QKeySequence(Qt::Key_F12), ""},
        {"Action_Info", QKeySequence(), "&Info..."},
        {"Action_SaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "&Save As..."},
    };
    for (const Shortcut &s : shortcuts) {
        auto *action = frame.findChild<QAction *>(QLatin1String(s.action));
        ASSERT_TRUE(action) << s.action;
        EXPECT_EQ(action->shortcut(), s.keys) << s.action;
        EXPECT_EQ(action->text(), QLatin1String(s.caption)) << s.action;
    }
}

TEST_F(FrameTest, DropLoadsTheLastFileAndRunsTheJob)
{
    UtilityFrame frame(options(), shout);
    const QString a = write(QStringLiteral("a.txt"), "first");
    const QString b = write(QStringLiteral("b.txt"), "second");
    // A path far longer than 254 characters is taken whole.
    const QString deep = write(QString(QStringLiteral("d/")).repeated(1) + QString(120, 'x')
            + QStringLiteral("/") + QString(120, 'y') + QStringLiteral("/") + QString(60, 'z')
            + QStringLiteral(".txt"),
        "third\r\nline");
    ASSERT_GT(deep.size(), 300);

    // Of three files only the last is loaded. DroppedFileName names it, and the job's result keeps
    // its CR LF.
    ASSERT_TRUE(frame.AcceptFiles({a, b, deep}));
    EXPECT_EQ(DroppedFileName, deep);
    EXPECT_EQ(frame.editor()->text(), QStringLiteral("#THIRD\r\nLINE"));
    EXPECT_TRUE(errors.isEmpty());

    // A later drop replaces the earlier file and text.
    ASSERT_TRUE(frame.AcceptFiles({b}));
    EXPECT_EQ(DroppedFileName, b);
    EXPECT_EQ(frame.editor()->text(), QStringLiteral("#SECOND"));
}

TEST_F(FrameTest, UnreadableFileShowsAnErrorAndLeavesTheAreaEmpty)
{
    UtilityFrame frame(options(), shout);
    ASSERT_TRUE(frame.AcceptFiles({write(QStringLiteral("a.txt"), "before")}));
    // A folder fails to read. One error is shown, and the earlier text is cleared rather than
    // kept.
    EXPECT_FALSE(frame.AcceptFiles({dir.path()}));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(frame.editor()->text(), QString());
    // A missing file counts as a second error and also leaves the area empty.
    EXPECT_FALSE(frame.AcceptFiles({dir.filePath(QStringLiteral("gone.txt"))}));
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(frame.editor()->text(), QString());
}

TEST_F(FrameTest, CommandLineFile)
{
    const QString file = write(QStringLiteral("c.txt"), "named");
    {
        UtilityFrame frame(options(), shout);
        // With a file and an option as arguments, the file is loaded through the job, and a
        // command-line file does not set DroppedFileName.
        frame.setArguments({file, QStringLiteral("-x")});
        ASSERT_TRUE(frame.FormShow());
        EXPECT_EQ(frame.editor()->text(), QStringLiteral("#NAMED"));
        EXPECT_TRUE(DroppedFileName.isEmpty());
    }
    // No argument, a missing file and a folder all give an empty area. FormShow still returns
    // true, and unlike a drop no error is shown.
    for (const QStringList &args : {QStringList {},
             QStringList {dir.filePath(QStringLiteral("no.txt"))}, QStringList {dir.path()}}) {
        UtilityFrame frame(options(), shout);
        frame.setArguments(args);
        EXPECT_TRUE(frame.FormShow());
        EXPECT_EQ(frame.editor()->text(), QString());
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FrameTest, JobFailureLeavesTheTextAsTakenIn)
{
    // Abort ends the job without a message. AcceptFiles returns false, the loaded text stays as
    // read, and nothing is recorded.
    UtilityFrame quiet(options(), [](const QString &) -> QString { Abort(); });
    EXPECT_FALSE(quiet.AcceptFiles({write(QStringLiteral("a.txt"), "kept")}));
    EXPECT_EQ(quiet.editor()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(errors.isEmpty());

    UtilityFrame failing(options(), [](const QString &) -> QString {
        // The thrown exception's message becomes the single error shown, and the loaded text is
        // kept.
        throw std::runtime_error("'x' is not a valid integer value");
    });
    EXPECT_FALSE(failing.AcceptFiles({write(QStringLiteral("b.txt"), "kept too")}));
    EXPECT_EQ(failing.editor()->text(), QStringLiteral("kept too"));
    EXPECT_EQ(errors, QStringList {QStringLiteral("'x' is not a valid integer value")});
}

TEST_F(FrameTest, PasteReplacesOrInsertsAndIsNeverCut)
{
    QMimeData mime;
    // The paste is 300,000 digits plus one more line. It is taken whole, replacing "old", with its
    // LF turned into CR LF.
    const QString big = QStringLiteral("0123456789").repeated(30000) + QStringLiteral("\nend");
    mime.setText(big);

    UtilityFrame frame(options(), [](const QString &t) { return t; });
    frame.editor()->setText(QStringLiteral("old"));
    ASSERT_TRUE(frame.Paste(mime));
    EXPECT_EQ(frame.editor()->text(), WithCrLf(big));

    // Pasting at the caret keeps the text around it, and the job sees all.
    UtilityFrame atCaret(options(true), shout);
    atCaret.editor()->setText(QStringLiteral("ab"));
    // The caret sits between a and b. The job receives the whole text "axb" after insertion, so
    // the result is "#AXB" rather than "a#Xb".
    atCaret.editor()->setSelStart(1);
    QMimeData x;
    x.setText(QStringLiteral("x"));
    ASSERT_TRUE(atCaret.Paste(x));
    EXPECT_EQ(atCaret.editor()->text(), QStringLiteral("#AXB"));

    QMimeData none;
    // Mime data without text makes Paste return false and leaves the text as it was.
    EXPECT_FALSE(atCaret.Paste(none));
    EXPECT_EQ(atCaret.editor()->text(), QStringLiteral("#AXB"));
    EXPECT_TRUE(DroppedFileName.isEmpty());
}

TEST_F(FrameTest, PasteKeyAndTextDraggedInGoThroughTheJob)
{
    UtilityFrame frame(options(), shout);
    frame.show();
    // The window is shown and active with the editor focused. processEvents lets the clipboard
    // change arrive, and pasteAllowed then reflects it.
    QApplication::setActiveWindow(&frame);
    frame.editor()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame.pasteAllowed());

    // Ctrl+V sent to the editor also goes through the job rather than inserting the clipboard as
    // it is.
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(frame.editor(), &ctrlV);
    EXPECT_EQ(frame.editor()->text(), QStringLiteral("#CLIP"));

    auto *popupPaste = frame.findChild<QAction *>(QStringLiteral("EditPaste1"));
    frame.editor()->setText(QString());
    popupPaste->trigger();
    EXPECT_EQ(frame.editor()->text(), QStringLiteral("#CLIP"));

    // Text dropped from another program is a paste.
    QMimeData dragged;
    dragged.setText(QStringLiteral("dragged"));
    // The drag enter comes first so that the viewport accepts the drag before the drop arrives.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.editor()->viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.editor()->viewport(), &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.editor()->text(), QStringLiteral("#DRAGGED"));

    // Without text on the clipboard the paste command does nothing.
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.pasteAllowed());
    // With the clipboard empty, the paste action returns false and Ctrl+V leaves "#DRAGGED"
    // unchanged.
    EXPECT_FALSE(frame.EditPaste1Execute());
    QApplication::sendEvent(frame.editor(), &ctrlV);
    EXPECT_EQ(frame.editor()->text(), QStringLiteral("#DRAGGED"));
}

TEST_F(FrameTest, SaveAsProposalsAndReplacing)
{
    UtilityFrame frame(options(), [](const QString &t) { return t; });
    frame.editor()->setText(QStringLiteral("pasted"));

    // Nothing dropped: an empty proposal; Cancel writes nothing.
    chosen.clear();
    // The empty answer cancels, so the call returns false, and the proposal was empty because
    // nothing had been dropped.
    EXPECT_FALSE(frame.Action_SaveAsExecute());
    EXPECT_EQ(proposals, QStringList {QString()});

    // After a drop: the dropped file without its extension; the default
    // extension makes that the source itself, so replacing it is asked.
    const QString source = write(QStringLiteral("notes.txt"), "one\ntwo\n");
    ASSERT_TRUE(frame.AcceptFiles({source}));
    // The choice "notes" with the default suffix names the source file notes.txt, so the frame
    // asks before replacing it. Answering No writes nothing and returns false.
    chosen = dir.filePath(QStringLiteral("notes"));
    answer = QMessageBox::No;
    EXPECT_FALSE(frame.Action_SaveAsExecute());
    EXPECT_EQ(proposals.last(), dir.filePath(QStringLiteral("notes")));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains(QStringLiteral("notes.txt")));
    EXPECT_EQ(read(source), QByteArray("one\ntwo\n"));

    answer = QMessageBox::Yes;
    frame.editor()->setText(QStringLiteral("one\r\nthree\r\n"));
    // Yes overwrites the file. The editor holds CR LF, but the file was loaded with LF, so it is
    // saved with LF.
    EXPECT_TRUE(frame.Action_SaveAsExecute());
    // The file had LF breaks and keeps them.
    EXPECT_EQ(read(source), QByteArray("one\nthree\n"));

    // The next save proposes the name chosen last; a new file is not asked.
    chosen = dir.filePath(QStringLiteral("fresh.txt"));
    questions.clear();
    EXPECT_TRUE(frame.Action_SaveAsExecute());
    // The proposal is the source path written by the last save, not the earlier "notes" choice.
    EXPECT_EQ(proposals.last(), source);
    EXPECT_TRUE(questions.isEmpty());
    // saveDialogFileName now holds fresh.txt for the next proposal.
    EXPECT_EQ(frame.saveDialogFileName(), chosen);

    // A file with CR LF breaks is saved with them.
    ASSERT_TRUE(frame.AcceptFiles({write(QStringLiteral("dos.txt"), "a\r\nb")}));
    chosen = dir.filePath(QStringLiteral("dos-out.txt"));
    EXPECT_TRUE(frame.Action_SaveAsExecute());
    EXPECT_EQ(read(chosen), QByteArray("a\r\nb"));

    // A write that fails is reported.
    chosen = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    // The folder does not exist, so the write fails, the call returns false and exactly one error
    // is recorded.
    EXPECT_FALSE(frame.Action_SaveAsExecute());
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(FrameTest, F12TogglesMaximized)
{
    UtilityFrame frame(options(), shout);
    frame.show();
    struct Step
    {
        Qt::WindowStates before, after;
    };
    // Normal and minimized both go to maximized, as does minimized with maximized. Only a plainly
    // maximized window is restored.
    const Step steps[] = {
        {Qt::WindowNoState, Qt::WindowMaximized},
        {Qt::WindowMaximized, Qt::WindowNoState},
        {Qt::WindowMinimized, Qt::WindowMaximized},
        {Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized},
    };
    for (const Step &s : steps) {
        frame.setWindowState(s.before);
        frame.Action_MaxRestoreExecute();
        EXPECT_EQ(frame.windowState(), s.after) << int(s.before);
    }
}

TEST_F(FrameTest, InfoAndClose)
{
    UtilityFrame frame(options(), shout);
    frame.show();
    frame.Action_InfoExecute();
    ASSERT_EQ(questions.size(), 1);
    // The info box text starts with the program name and a version, followed by a CR.
    EXPECT_TRUE(questions.first().startsWith(QStringLiteral("Ordano 1.00\r")));
    // The Escape action hides the frame.
    frame.findChild<QAction *>(QStringLiteral("Action_Close"))->trigger();
    EXPECT_FALSE(frame.isVisible());
}

// The text keeps the line ending it was loaded with; a paste, into it or in
// place of it, takes that ending on. A text never loaded is saved with LF.
TEST_F(FrameTest, SaveAsKeepsTheLineEndingOfTheLoadedText)
{
    struct Case
    {
        const char *name;
        const char *file; // nullptr: nothing loaded
        bool pasteAtCaret;
        const char *pasted; // nullptr: no paste
        QByteArray saved;
    };
    // As a worked case, the caret at 0 puts "x\ny" in front of "a\r\nb", and the save uses the
    // loaded CR LF, giving x CR LF y a CR LF b. With nothing loaded, a CR LF paste is saved with
    // LF.
    const Case cases[] = {
        {"CR LF file", "a\r\nb", false, nullptr, "a\r\nb"},
        {"LF file", "a\nb", false, nullptr, "a\nb"},
        {"CR LF file, LF pasted at the caret", "a\r\nb", true, "x\ny", "x\r\nya\r\nb"},
        {"LF file, CR LF pasted at the caret", "a\nb", true, "x\r\ny", "x\nya\nb"},
        {"CR LF file, LF pasted in its place", "a\r\nb", false, "x\ny", "x\r\ny"},
        {"nothing loaded, CR LF pasted", nullptr, false, "x\r\ny", "x\ny"},
        {"nothing loaded, CR LF pasted at the caret", nullptr, true, "x\r\ny", "x\ny"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UtilityFrame frame(options(c.pasteAtCaret), [](const QString &t) { return t; });
        if (c.file) {
            ASSERT_TRUE(frame.AcceptFiles({write(QStringLiteral("in%1.txt").arg(n), c.file)}));
            // Moves the caret to the start so that a paste at the caret lands in front of the
            // loaded text.
            frame.editor()->setSelStart(0);
        }
        if (c.pasted) {
            QMimeData mime;
            mime.setText(QString::fromLatin1(c.pasted));
            ASSERT_TRUE(frame.Paste(mime));
        }
        // Each case writes its own outN.txt and reads its own inN.txt, so files from earlier cases
        // never collide.
        chosen = dir.filePath(QStringLiteral("out%1.txt").arg(n++));
        ASSERT_TRUE(frame.Action_SaveAsExecute());
        EXPECT_EQ(read(chosen), c.saved);
    }
}

// The command-line file waits for the window's first paint, so that what the
// job asks opens over a painted window.
TEST_F(FrameTest, CommandLineFileIsTakenAfterTheFirstPaint)
{
    const QString file = write(QStringLiteral("c.txt"), "named");
    bool painted = false;
    bool paintedBeforeJob = false;
    // The job records whether a paint had reached the viewport by the time it ran.
    UtilityFrame frame(options(), [&](const QString &t) {
        paintedBeforeJob = painted;
        return t;
    });
    struct PaintSpy : QObject
    {
        bool *painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                *painted = true;
            // Returns false so that the paint still goes through to the viewport.
            return false;
        }
    } spy;
    spy.painted = &painted;
    frame.editor()->viewport()->installEventFilter(&spy);
    frame.setArguments({file});
    frame.show();
    // Waits for up to 200 rounds of 10 ms because the file is loaded from the event loop after
    // show. The text is "named" without a mark because this job returns its input.
    for (int i = 0; i < 200 && frame.editor()->text().isEmpty(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(frame.editor()->text(), QStringLiteral("named"));
    EXPECT_TRUE(paintedBeforeJob);
}

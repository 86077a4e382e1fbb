/*
 * Tests main-window commands: how Esc is routed, the read-only hexadecimal view, word count
 * messages, HTML tag inserts, style and indent changes, the Utilities and Recent submenus, exit
 * with modeless dialogs open, checked view commands and pasting RTF. The Commands fixture records
 * the object name of each action as it triggers, so a test can check which command a key press
 * reached. captionsOf reads a submenu's entries and writes separators as "-". Commands are run
 * either by calling the TApp handlers directly or by pressing keys through press.
 */
#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/core/UiTexts.h"
#include "editor/dialogs/Window_RecentFiles.h"
#include "editor/main/Applic.h"
#include "platform/dialogs/MessageDialog.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <functional>

namespace {
class Commands : public EditorFixture
{
protected:
    QStringList ran; // names of the actions that ran
    void record()
    {
        // Called after start() in each test, so it connects the actions of the running editor;
        // each trigger appends that action's object name.
        for (QAction *a : App.actions)
            QObject::connect(a, &QAction::triggered, a, [this, a] { ran << a->objectName(); });
    }

    QStringList captionsOf(const char *menu) const
    {
        QStringList captions;
        for (QAction *a : app()->findChild<QMenu *>(QString::fromLatin1(menu))->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return captions;
    }
};
} // namespace

// In full screen Esc always leaves full screen; otherwise it exits only when the Esc exit action
// is on, and with neither it runs nothing.
TEST_F(Commands, EscDependsOnFullScreenAndTheEscTweak)
{
    const struct
    {
        bool fullScreen;
        bool escExits;
        const char *runs;
    } cases[] = {
        {false, false, ""},
        {false, true, "Action_File_ExitEsc"},
        {true, false, "Action_View_FullScreen_Esc"},
        {true, true, "Action_View_FullScreen_Esc"},
    };
    start();
    record();
    app()->show();
    for (const auto &c : cases) {
        ran.clear();
        FullScreen = c.fullScreen;
        // The Esc tweak is mimicked by showing and enabling one of the two exit actions and hiding
        // and disabling the other.
        App.action(ActionId::Action_File_ExitEsc)->setVisible(c.escExits);
        App.action(ActionId::Action_File_ExitEsc)->setEnabled(c.escExits);
        App.action(ActionId::Action_File_Exit)->setVisible(!c.escExits);
        App.action(ActionId::Action_File_Exit)->setEnabled(!c.escExits);
        press(Qt::Key_Escape);
        EXPECT_EQ(ran.join(QString()), QString::fromLatin1(c.runs))
            << c.fullScreen << " " << c.escExits;
    }
    // FullScreen is global, so it is reset for later tests.
    FullScreen = false;
}

TEST_F(Commands, HexadecimalViewRefusesEditsButSelectsAndCopies)
{
    start();
    record();
    app()->show();
    edit()->setText(QStringLiteral("00000000  41 42"));
    edit()->setReadOnly(true);
    SetEditMenusLocked(true);
    // The shortcuts for find and replace, bold, paste and the other edits are pressed, and typing
    // "x" follows; none may change the text or reach find or bold.
    for (const auto &[key, mods] :
        {std::pair {Qt::Key_F, Qt::ControlModifier}, std::pair {Qt::Key_B, Qt::ControlModifier},
            std::pair {Qt::Key_V, Qt::ControlModifier}, std::pair {Qt::Key_Y, Qt::ControlModifier},
            std::pair {Qt::Key_Period, Qt::ControlModifier}})
        press(key, mods);
    press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(edit()->text(), QStringLiteral("00000000  41 42"));
    EXPECT_FALSE(ran.contains(QStringLiteral("Action_Search_FindAndReplace")));
    EXPECT_FALSE(ran.contains(QStringLiteral("RichEditBold1")));

    // Selecting all must still work; UpdateStandardActions then refreshes Copy for the new
    // selection before Ctrl+C copies the whole text.
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit()->selLength(), edit()->textLength());
    app()->UpdateStandardActions();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(ran.contains(QStringLiteral("EditCopy1")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("00000000  41 42"));
    SetEditMenusLocked(false);
    edit()->setReadOnly(false);
}

TEST_F(Commands, WordCountMessages)
{
    start();
    LoadDefaultTexts();
    // The expected messages include their trailing padding spaces; "cat Cat concatenate" counts as
    // 3 words.
    EXPECT_EQ(WordCountMessage(QStringLiteral("cat"), QStringLiteral("cat Cat concatenate"), 1, 1),
        QStringLiteral("Words: 3            "));
    const QString whole
        = WordCountMessage(QStringLiteral("two words"), QStringLiteral("two words here"), 1, 1);
    // Chars is 14, the length of "two words here", and the lines of this form are joined by "\r".
    EXPECT_EQ(whole, QStringLiteral("Chars: 14            \rWords: 3\rLines: 1\rPages: ~1"));
    edit()->setText(QStringLiteral("one two"));
    edit()->setSelection(0, 7);
    // With "one two" selected, the command shows one message whose Chars value is 7, the length of
    // the selection.
    app()->Action_Other_WordcountExecute();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Chars: 7")));
}

TEST_F(Commands, HtmlInsertsPutTheCaretBetweenTheTags)
{
    start();
    // Each command replaces the selected "X" and leaves the caret after the opening tag: "a<b>" is
    // 4 characters, so the caret is at 4; after "a<br>" it is at 5.
    const struct
    {
        void (TApp::*command)();
        const char *result;
        int caret;
    } cases[] = {
        {&TApp::Action_Edit_HTML_BoldExecute, "a<b></b>c", 4},
        {&TApp::Action_Edit_HTML_ItalicExecute, "a<i></i>c", 4},
        {&TApp::Action_Edit_HTML_UnderlineExecute, "a<u></u>c", 4},
        {&TApp::Action_Edit_HTML_EnterExecute, "a<br>c", 5},
    };
    for (const auto &c : cases) {
        edit()->setText(QStringLiteral("aXc"));
        edit()->setSelection(1, 1);
        (app()->*c.command)();
        EXPECT_EQ(edit()->text(), QString::fromLatin1(c.result));
        EXPECT_EQ(edit()->selStart(), c.caret);
        EXPECT_EQ(edit()->selLength(), 0);
    }
}

TEST_F(Commands, StyleTogglesFollowTheSelection)
{
    start();
    edit()->setPlainTextMode(false);
    edit()->setText(QStringLiteral("bold plain"));
    edit()->setSelection(0, 4);
    app()->RichEditBold1Execute();
    EXPECT_TRUE(edit()->selAttributes().bold);
    // A second bold on the same selection takes the bold off again.
    app()->RichEditBold1Execute();
    EXPECT_FALSE(edit()->selAttributes().bold);
    // At the caret the typing style changes.
    edit()->setSelection(10, 0);
    // With no selection, italic changes only the typing style: the "!" typed at 10 is italic,
    // while "bold" stays upright.
    app()->RichEditItalic1Execute();
    edit()->replaceSelection(QStringLiteral("!"));
    edit()->setSelection(10, 1);
    EXPECT_TRUE(edit()->selAttributes().italic);
    edit()->setSelection(0, 4);
    EXPECT_FALSE(edit()->selAttributes().italic);
}

TEST_F(Commands, IndentMovesTheParagraphByTenPoints)
{
    start();
    edit()->setPlainTextMode(false);
    edit()->setText(QStringLiteral("paragraph"));
    // Two increases and one decrease leave 10 points, which RTF writes as 200 twips; two more
    // decreases go to -10, so the indent is not held at zero.
    app()->Action_Format_IncreaseIndentExecute();
    app()->Action_Format_IncreaseIndentExecute();
    app()->Action_Format_DecreaseIndentExecute();
    EXPECT_DOUBLE_EQ(edit()->paraAttributes().startIndent, 10.0);
    EXPECT_TRUE(edit()->rtf().contains("\\li200"));
    app()->Action_Format_DecreaseIndentExecute();
    app()->Action_Format_DecreaseIndentExecute();
    EXPECT_DOUBLE_EQ(edit()->paraAttributes().startIndent, -10.0);
}

TEST_F(Commands, PlainLineBreakStoresNoIndent)
{
    start();
    // AutoIndent is global: it is set for this test and cleared at the end. Shift+Return must not
    // copy the two leading spaces.
    AutoIndent = 1;
    edit()->setText(QStringLiteral("  x"));
    edit()->setSelection(3, 0);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(edit()->text(), QStringLiteral("  x\r\n"));
    AutoIndent = 0;
}

TEST_F(Commands, UtilitiesSubmenuFromAFolderOfMixedFiles)
{
    // Captions drop the extension and sort with "A" before "b"; readme.txt and the folder named
    // d.exe get no entry, and a separator and the folder entry follow.
    for (const char *name : {"b.exe", "A.lnk", "c.url", "readme.txt"})
        folder->write(QStringLiteral("Utilities/") + QString::fromLatin1(name), "");
    QDir(folder->file(QStringLiteral("Utilities"))).mkdir(QStringLiteral("d.exe"));
    start();
    app()->Tools1Click();
    EXPECT_EQ(
        captionsOf("Utilities"), (QStringList {"A", "b", "c", "-", "&Open utilities folder..."}));
}

TEST_F(Commands, MissingUtilitiesFolderLeavesOnlyTheFolderEntry)
{
    start();
    app()->Tools1Click();
    EXPECT_EQ(captionsOf("Utilities"), (QStringList {"-", "&Open utilities folder..."}));
}

TEST_F(Commands, RecentFilesSubmenuReadsWhatAnotherProcessWrote)
{
    start();
    {
        // Another editor process writes its recent list.
        IniFile ini(folder->file(QStringLiteral("Settings.ini")));
        ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Recent file 01"),
            QStringLiteral("/home/writer/novel.rtf"));
        ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Recent file 02"),
            QStringLiteral("/home/writer/notes.txt"));
        ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Recent file 03"),
            QStringLiteral("/tmp/letter.txt"));
    }
    app()->File1Click();
    EXPECT_EQ(captionsOf("Recent"),
        (QStringList {"novel.rtf", "notes.txt", "letter.txt", "-", "&Dialog..."}));
    const QAction *first = app()->findChild<QMenu *>(QStringLiteral("Recent"))->actions().first();
    EXPECT_EQ(first->data().toString(), QStringLiteral("/home/writer/novel.rtf"));
}

TEST_F(Commands, EditingCommandsDoNothingInAReadOnlyView)
{
    start();
    edit()->setText(QStringLiteral("abc"));
    edit()->setReadOnly(true);
    edit()->setSelection(0, 3);
    app()->Action_Edit_HTML_BoldExecute();
    app()->Action_Other_InsertDoubleReturnExecute();
    app()->RichEditBold1Execute();
    app()->Action_Format_IncreaseIndentExecute();
    app()->EditCut1Execute();
    EXPECT_EQ(edit()->text(), QStringLiteral("abc"));
    EXPECT_FALSE(edit()->selAttributes().bold);
    EXPECT_DOUBLE_EQ(edit()->paraAttributes().startIndent, 0.0);
    edit()->setReadOnly(false);
}

TEST_F(Commands, ExitEndsTheProgramWithModelessDialogsOpenAskingOnce)
{
    start();
    app()->show();
    // Two modeless dialogs are open and the document is modified; answering mrNo to the save
    // question lets exit go on.
    app()->Action_File_RecentFilesExecute();
    app()->Action_Search_GoToLineExecute();
    edit()->setText(QStringLiteral("unsaved words"));
    DocumentState = StateModified;
    answer = mrNo;
    // Exit is queued, so it runs inside the event loop started below, and exec must return 0 from
    // a normal end.
    QTimer::singleShot(0, app(), [this] { app()->Action_File_ExitExecute(); });
    // A guard that goes with the test, so it cannot end a later test's loop.
    QTimer guard;
    guard.setSingleShot(true);
    // The guard ends the loop with 1 after three seconds, so a hang fails the check instead of
    // blocking.
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(3000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // A single message shows the save question was asked once, not once per dialog.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(app()->isVisible());
}

// The view commands with a check mark, run as the menu and the keys run
// them: each click turns its state over and the mark follows it.
TEST_F(Commands, CheckedViewCommandsTurnTheirStateOverAtEachClick)
{
    start();
    app()->show();
    const struct
    {
        ActionId id;
        std::function<bool()> on;
    } cases[] = {
        {ActionId::Action_View_WritersMode, [this] { return !app()->Panel1->isHidden(); }},
        {ActionId::Action_View_WordwrapEnabled, [this] { return edit()->wordWrap(); }},
        {ActionId::Action_View_StatusBarEnabled, [] { return !App.StatusBar1->isHidden(); }},
        {ActionId::Action_View_ControlChars, [] { return !App.Panel2->isHidden(); }},
    };
    for (const auto &c : cases) {
        QAction *action = App.action(c.id);
        const bool before = c.on();
        ASSERT_EQ(action->isChecked(), before) << action->objectName().toStdString();
        // Each action is triggered twice: the state and the check mark flip, then both go back to
        // where they started.
        for (const bool expected : {!before, before}) {
            action->trigger();
            EXPECT_EQ(c.on(), expected) << action->objectName().toStdString();
            EXPECT_EQ(action->isChecked(), expected) << action->objectName().toStdString();
        }
    }
    // Ctrl+0 from the editing area as well.
    press(Qt::Key_0, Qt::ControlModifier);
    // The loop left writers mode off, as it started, so Ctrl+0 must turn it on.
    EXPECT_FALSE(app()->Panel1->isHidden());
    EXPECT_TRUE(App.action(ActionId::Action_View_WritersMode)->isChecked());
}

// Writers mode turned on and off again and again leaves the window as wide
// as it was.
TEST_F(Commands, WritersModeOnAndOffKeepsTheWindowWidth)
{
    start();
    app()->resize(640, 480);
    app()->show();
    QApplication::processEvents();
    const int width = app()->width();
    QAction *writers = App.action(ActionId::Action_View_WritersMode);
    // Four rounds, so that a width change that builds up a little each round would show.
    for (int round = 0; round < 4; ++round) {
        writers->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(writers->isChecked());
        EXPECT_EQ(app()->width(), width) << round;
        writers->trigger();
        QApplication::processEvents();
        EXPECT_EQ(app()->width(), width) << round;
    }
}

// RTF offered alone on the clipboard, as some programs do, enables Paste and
// is pasted; what it held that the area cannot keep is named once.
TEST_F(Commands, RtfAloneOnTheClipboardIsPastedAndWhatItLeftOutNamedOnce)
{
    start();
    record();
    app()->show();
    edit()->setPlainTextMode(false);
    // The clipboard takes ownership of the mime data, which holds only RTF with a footnote group
    // and a bold "b".
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("application/rtf"), "{\\rtf1 a{\\*\\footnote f}{\\b b}\\par}");
    QApplication::clipboard()->setMimeData(mime);
    // Paste's enabled state is refreshed after the clipboard changes.
    app()->UpdateStandardActions();
    EXPECT_TRUE(App.action(ActionId::EditPaste1)->isEnabled());
    // Cleared so that only the paste's messages are counted.
    messages.clear();
    press(Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(ran.contains(QStringLiteral("EditPaste1")));
    // The plain letters "ab" are kept, the footnote text is dropped, and one message names what
    // was left out.
    EXPECT_EQ(edit()->text(), QStringLiteral("ab"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0),
        "This document holds footnotes that Talvero cannot keep; saving it will not keep them.");
}

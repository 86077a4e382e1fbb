/*
 * Starts the whole editor in a temporary program folder and checks it from outside. It covers the
 * exact order of the start-up steps and the state a start leaves with and without a start file. It
 * also covers the status bar while a wrapped file's lines are counted, the uninstall switch, the
 * undo timer and automatic indentation on keys, dropped files, and the action table with the menus
 * built from it. The last tests start against a locked, huge, damaged or unusual settings or start
 * file. All but the action table test go through EditorFixture, which answers every message box
 * and destroys the windows after each test.
 */
#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"
#include "editor/core/StartupTrace.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/dialogs/Window_RecentFiles.h"
#include "editor/main/ActionList.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/core/SilentAbort.h"
#include "platform/ini/IniFile.h"
#include "platform/keyboard/Shortcut.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>

#include <sys/stat.h>

// The main window as it starts.
class MainWindow : public EditorFixture
{
};

TEST_F(MainWindow, StartsUpInTheFixedOrder)
{
    // Tracing is on only around start, so the trace holds this start's steps and later tests
    // record nothing.
    SetStartupTracing(true);
    start();
    const QStringList trace = StartupTrace();
    SetStartupTracing(false);
    // The whole list must match: a step added, removed or moved fails the test.
    const QStringList expected = {"App", "TApp.FormCreate", "LoadEditorLeftMargin",
        "LoadRestoredBounds", "TApp.FormShow", "LoadWritersModeSetting", "LoadWindowPlacement",
        "LoadEditorLayout", "LoadControlCharactersSetting", "LoadStatusBarSetting",
        "LoadWordWrapSetting", "LoadFileFilter", "DragAcceptFiles", "StartDocument",
        "LoadLanguageFileName", "LoadDefaultTexts", "LoadMainWindowTexts", "Form_RecentFiles",
        "Form_FindAndReplace", "Form_GoToLine", "Form_InsertCharacter", "Form_MyFiles",
        "Form_PrintOptions", "Form_EditorWidth", "Form_Settings", "Form_Shortcuts",
        "Form_EditAutoWords", "Form_TextSpecifications", "Form_Paragraph", "Form_About",
        "TForm_About.FormCreate", "LoadSettings", "LoadStayOnTopSetting", "ApplyDefaultFileType",
        "LoadDefaultFont", "ApplyEscExitOption", "InitUndo", "UpdateStatePanel", "LoadDialogTexts"};
    EXPECT_EQ(trace, expected);
}

TEST_F(MainWindow, FirstStartAsksBeforeAnyDialogExists)
{
    SetStartupTracing(true);
    start({}, true);
    const QStringList trace = StartupTrace();
    SetStartupTracing(false);
    // indexOf gives -1 for a missing step, so its presence is asserted before its place is
    // compared.
    const auto firstRun = trace.indexOf(QStringLiteral("FirstRunSetup"));
    ASSERT_GE(firstRun, 0);
    EXPECT_GT(firstRun, trace.indexOf(QStringLiteral("LoadFileFilter")));
    EXPECT_LT(firstRun, trace.indexOf(QStringLiteral("Form_RecentFiles")));
    EXPECT_LT(firstRun, trace.indexOf(QStringLiteral("LoadSettings")));
}

TEST_F(MainWindow, NoArgumentsGivesAnEmptyNewDocument)
{
    start();
    EXPECT_EQ(DocumentState, StateNew);
    EXPECT_TRUE(DocumentFileName.isEmpty());
    EXPECT_FALSE(App.action(ActionId::Action_File_Revert)->isEnabled());
    EXPECT_FALSE(App.action(ActionId::Action_Edit_Undo)->isEnabled());
    EXPECT_FALSE(App.action(ActionId::Action_Edit_Redo)->isEnabled());
    EXPECT_FALSE(App.action(ActionId::Action_Search_FindSelection)->isEnabled());
    EXPECT_FALSE(App.action(ActionId::Action_Edit_ChangeCase)->isEnabled());
    EXPECT_FALSE(App.action(ActionId::Action_Format_RemoveFormat)->isEnabled());
    EXPECT_FALSE(App.action(ActionId::Action_Search_FindNext)->isEnabled());
}

TEST_F(MainWindow, StartFileIsOpenedAndSaved)
{
    folder->write(QStringLiteral("letter.txt"), "Dear reader");
    start({folder->file(QStringLiteral("letter.txt"))});
    EXPECT_EQ(OpenStartFile, 1);
    EXPECT_EQ(DocumentState, StateSaved);
    EXPECT_EQ(edit()->text(), QStringLiteral("Dear reader"));
    EXPECT_FALSE(App.action(ActionId::Action_File_Revert)->isEnabled());
}

TEST_F(MainWindow, LinesOfALargeWrappedFileAreShownOnceCounted)
{
    // 600 paragraphs, each 30 repeats of the 23-character phrase and a line feed, 691 characters,
    // long enough to wrap into several lines.
    QByteArray book;
    for (int i = 0; i < 600; ++i)
        book += QByteArray("a sentence of the book ").repeated(30) + "\n";
    folder->write(QStringLiteral("book.txt"), book);
    start();
    edit()->setWordWrap(true);
    LargeFileWarning = false;
    LoadDocument(folder->file(QStringLiteral("book.txt")));
    const auto linesPanel = [] { return App.StatusBar1->panelText(PanelLines); };
    // Counted only as far as the view: the paragraphs behind it count one
    // line each so far.
    const int shownFirst = linesPanel().mid(QStringLiteral("Lines: ").size()).toInt();
    // At least one line per paragraph, even before the wrapped lines are counted.
    EXPECT_GE(shownFirst, 600);
    // The caret at the end: its place is shown as far as the lines are
    // counted, and completed with them.
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(edit()->linesCounted());
    bool counted = false;
    QObject::connect(edit(), &RichEdit::lineCountChanged, [&counted] { counted = true; });
    // Up to 20000 passes of the event loop for the count to finish; the assertion stops the test
    // if it never does.
    for (int i = 0; i < 20000 && !counted; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(counted);
    QApplication::processEvents();
    const int lines = edit()->lineCount();
    // The full count of wrapped lines exceeds the first, partial one.
    EXPECT_GT(lines, shownFirst);
    EXPECT_EQ(linesPanel(), QStringLiteral("Lines: %1").arg(lines));
    EXPECT_EQ(App.StatusBar1->panelText(PanelPages),
        QStringLiteral("Pages: ~%1").arg(PageCountOf(lines)));
    const int end = edit()->textLength();
    const int line = edit()->lineFromChar(end);
    // Shown 1-based: a caret 4 characters into line index 9 reads "10 : 5".
    EXPECT_EQ(App.StatusBar1->panelText(PanelPosition),
        QStringLiteral("%1 : %2").arg(line + 1).arg(end - edit()->lineIndex(line) + 1));
}

TEST_F(MainWindow, UninstallSwitchQuitsOnceTheLoopRuns)
{
    start({"/u"});
    // A guard that goes with the test, so it cannot end a later test's loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(2000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MainWindow, UninstallSwitchOnAFirstStartAnswersTheWelcomeQuestionNoAndQuits)
{
    start({"/u"}, true);
    EXPECT_TRUE(messages.isEmpty()); // no box waited for an answer
    const QByteArray settings = folder->read(QStringLiteral("Settings.ini"));
    // The settings file written holds 12 line feeds and begins with the TWEAKS section's file
    // filter.
    EXPECT_TRUE(settings.startsWith("[TWEAKS]\nFile filter=")) << settings.toStdString();
    EXPECT_EQ(settings.count('\n'), 12) << settings.toStdString();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(2000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MainWindow, BoundaryKeysStoreOneLevelPerQuietPeriod)
{
    start();
    app()->Timer1->setInterval(60000); // the quiet period does not end by itself here
    // A letter leaves the timer stopped; a space starts it, and a space or 13 while it runs keeps
    // it running.
    const struct
    {
        int vk;
        bool timerRunningBefore;
        bool timerRunningAfter;
    } cases[] = {
        {'A', false, false},
        {32, false, true},
        {32, true, true},
        {13, true, true},
    };
    for (const auto &c : cases) {
        if (!c.timerRunningBefore)
            app()->Timer1->stop();
        int vk = c.vk;
        // The key goes by reference and must come back unchanged.
        app()->RichEdit1KeyDown(vk, Qt::NoModifier);
        EXPECT_EQ(app()->Timer1->isActive(), c.timerRunningAfter) << c.vk;
        EXPECT_EQ(vk, c.vk);
    }
    // Each of these keys starts a stopped timer.
    for (int vk : {8, 12, 46, 13, 32}) {
        app()->Timer1->stop();
        int k = vk;
        app()->RichEdit1KeyDown(k, Qt::NoModifier);
        EXPECT_TRUE(app()->Timer1->isActive()) << vk;
    }
    // No quiet period at all: the timer never stays running.
    app()->Timer1->stop();
    app()->Timer1->setInterval(0);
    int space = 32;
    app()->RichEdit1KeyDown(space, Qt::NoModifier);
    EXPECT_FALSE(app()->Timer1->isActive());
}

TEST_F(MainWindow, AutomaticIndentationRepeatsTheLeadingIndent)
{
    start();
    // Positions count CRLF as two characters: in "- a\r\n- b" the selection from 2 of length 5 is
    // "a\r\n- ", replaced by the break and the indent "- ", giving "- \r\n- b"; a caret at 0 has
    // nothing before it on its line, so no indent follows.
    const struct
    {
        const char *text;
        int selStart;
        int selLength;
        const char *expected;
    } cases[] = {
        {"\t- item", 7, 0, "\t- item\r\n\t- "},
        {"  two", 5, 0, "  two\r\n  "},
        {"  two", 0, 0, "\r\n  two"},
        {"- a\r\n- b", 2, 5, "- \r\n- b"},
        {"plain", 5, 0, "plain\r\n"},
    };
    AutoIndent = 1;
    for (const auto &c : cases) {
        edit()->setText(QString::fromUtf8(c.text));
        edit()->setSelection(c.selStart, c.selLength);
        QChar ch(13);
        app()->RichEdit1KeyPress(ch);
        // The handler inserts the break itself and returns the character cleared to 0.
        EXPECT_EQ(ch, QChar(0));
        EXPECT_EQ(edit()->text(), QString::fromUtf8(c.expected)) << c.text;
    }
    // A bullet line repeats the bullet.
    edit()->setText(QString(QChar(0x2022)) + QStringLiteral(" point"));
    // After a bullet and a space the caret at 7 is the end of the line, and the bullet with its
    // space is repeated.
    edit()->setSelection(7, 0);
    QChar enter(13);
    app()->RichEdit1KeyPress(enter);
    EXPECT_EQ(edit()->text(),
        QString(QChar(0x2022)) + QStringLiteral(" point\r\n") + QChar(0x2022)
            + QStringLiteral(" "));

    // Off, and in a read-only view: the character passes unchanged.
    for (bool readOnly : {false, true}) {
        // AutoIndent 0 in an editable view, then 1 in a read-only one: either way the character
        // stays 13 and the text is unchanged.
        AutoIndent = readOnly ? 1 : 0;
        edit()->setReadOnly(false);
        edit()->setText(QStringLiteral("  x"));
        edit()->setReadOnly(readOnly);
        edit()->setSelection(3, 0);
        QChar ch(13);
        app()->RichEdit1KeyPress(ch);
        EXPECT_EQ(ch, QChar(13));
        EXPECT_EQ(edit()->text(), QStringLiteral("  x"));
    }
    // Globals restored for the later tests.
    edit()->setReadOnly(false);
    AutoIndent = 0;
}

TEST_F(MainWindow, OnlyTheLastDroppedFileIsOpened)
{
    start();
    // Each file holds its own name, so the editor text tells which one was opened.
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        folder->write(QString::fromLatin1(name), name);
    app()->AcceptFiles({folder->file("a.txt"), folder->file("b.txt"), folder->file("c.txt")});
    EXPECT_EQ(DocumentFileName, folder->file("c.txt"));
    EXPECT_EQ(edit()->text(), QStringLiteral("c.txt"));
}

TEST(ActionTable, NamesAndShortcutsAreUniqueAndEveryActionIsReachable)
{
    // Names must be unique, each row needs a handler and a menu, popup or shortcut, and each
    // shortcut belongs to one action, Esc alone to two.
    QSet<QString> names;
    QHash<int, QString> owners;
    const int esc = Shortcut::make(Shortcut::VkEscape);
    for (const ActionSpec &spec : ActionList1) {
        const QString name = QString::fromLatin1(spec.name);
        EXPECT_FALSE(names.contains(name)) << spec.name;
        names.insert(name);
        EXPECT_NE(spec.handler, nullptr) << spec.name;
        const int key = Shortcut::parse(QString::fromLatin1(spec.shortcut));
        const bool inMenu
            = spec.menu != MenuId::None || (spec.flags & (InPopupMenu1 | InPopupMenu2));
        EXPECT_TRUE(inMenu || key != 0) << spec.name << " is reached neither by menu nor key";
        if (key == 0)
            continue;
        // Esc is shared: leaving full screen comes first in the list, so it
        // wins over the Esc that ends the program.
        if (key == esc && owners.contains(key)) {
            EXPECT_EQ(owners.value(key), QStringLiteral("Action_View_FullScreen_Esc"));
            EXPECT_EQ(name, QStringLiteral("Action_File_ExitEsc"));
            continue;
        }
        EXPECT_FALSE(owners.contains(key))
            << spec.name << " repeats the shortcut of " << owners.value(key).toStdString();
        owners.insert(key, name);
    }
    EXPECT_EQ(ActionList1[0].id, ActionId::Action_View_FullScreen_Esc);
    EXPECT_TRUE(owners.contains(esc));
}

TEST_F(MainWindow, EveryActionIsBuiltFromItsRow)
{
    start();
    // Each action must be a direct child of the main window.
    const QList<QAction *> own
        = app()->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    for (const ActionSpec &spec : ActionList1) {
        // Looked up by the slot index derived from its id.
        QAction *action = App.actions[MainWindowParts::index(spec.id)];
        ASSERT_NE(action, nullptr) << spec.name;
        EXPECT_TRUE(own.contains(action)) << spec.name;
        EXPECT_EQ(action->objectName(), QString::fromLatin1(spec.name));
        EXPECT_EQ(action->text(), QString::fromUtf8(spec.caption)) << spec.name;
        EXPECT_EQ(Shortcut::of(action), Shortcut::parse(QString::fromLatin1(spec.shortcut)))
            << spec.name;
        EXPECT_EQ(action->isCheckable(), bool(spec.flags & Checkable)) << spec.name;
    }
    for (const MenuSpec &spec : MainMenu1Items) {
        QAction *item = App.menuItems[MainWindowParts::index(spec.id)];
        ASSERT_NE(item, nullptr) << spec.name;
        ASSERT_NE(item->menu(), nullptr) << spec.name;
        EXPECT_EQ(item->menu()->objectName(), QString::fromLatin1(spec.name));
    }
}

namespace {
// The items of MENU, submenus opened: "-" for a separator, "[name ...]" for
// a submenu.
QStringList layoutOf(const QMenu *menu)
{
    QStringList items;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            items << QStringLiteral("-");
        else if (a->menu())
            items << QLatin1Char('[') + a->objectName() << layoutOf(a->menu())
                  << QStringLiteral("]");
        else
            items << a->objectName();
    }
    return items;
}

// Separators only between items, never doubled.
bool separatorsOnlyBetweenItems(const QStringList &items)
{
    // BEFORE starts as "-" and a "-" is appended, so a separator first or last fails, as does an
    // empty menu; one right after a submenu opens or right before it closes fails too; {"A", "-",
    // "-", "B"} fails at the second "-".
    QString before = QStringLiteral("-");
    for (const QString &item : items + QStringList {QStringLiteral("-")}) {
        if (item == QLatin1String("-") && (before == QLatin1String("-") || before.startsWith('[')))
            return false;
        if (item == QLatin1String("]") && before == QLatin1String("-"))
            return false;
        before = item;
    }
    return true;
}
} // namespace

TEST_F(MainWindow, MenusStandInTheOrderOfTheActionList)
{
    start();
    QStringList bar;
    for (const QAction *a : App.MainMenu1->actions())
        bar << a->objectName();
    EXPECT_EQ(bar,
        (QStringList {
            "File1", "Edit1", "Insert1", "Format1", "Search1", "Tools1", "View1", "Help1"}));

    // Walked from the File menu to the Help menu, the actions come in the
    // order of the action list.
    QStringList order;
    for (const ActionSpec &spec : ActionList1) {
        // An entry with a caption of its own stands where its action would.
        const MenuEntrySpec *own = OwnMenuEntry(spec.id);
        order << QString::fromLatin1(own ? own->name : spec.name);
    }
    QStringList walked;
    for (const QAction *a : App.MainMenu1->actions()) {
        const QStringList items = layoutOf(a->menu());
        EXPECT_TRUE(separatorsOnlyBetweenItems(items)) << items.join(' ').toStdString();
        // Only action names are kept; separators and submenu brackets are dropped.
        for (const QString &item : items)
            if (item != QLatin1String("-") && item != QLatin1String("]") && !item.startsWith('['))
                walked << item;
    }
    for (const QMenu *popup : {app()->PopupMenu2, app()->PopupMenu1})
        EXPECT_TRUE(separatorsOnlyBetweenItems(layoutOf(popup)));
    // Each walked name must stand later in the action list than the previous one; a name absent
    // from the list gives -1 and fails, as does one walked twice.
    int last = -1;
    for (const QString &name : walked) {
        EXPECT_GT(order.indexOf(name), last) << name.toStdString();
        last = order.indexOf(name);
    }
    // The editing area's popup menu is the Edit menu.
    EXPECT_EQ(layoutOf(app()->PopupMenu2), layoutOf(App.menuItem(MenuId::Edit1)->menu()));
    // Submenus open where their first item stands.
    const QStringList file = layoutOf(App.menuItem(MenuId::File1)->menu());
    // From Open on: two submenus, each holding its one action, then a separator.
    EXPECT_EQ(file.mid(file.indexOf(QStringLiteral("Action_File_Open")), 8),
        (QStringList {"Action_File_Open", "[Myfiles", "Action_File_MyFiles", "]", "[Recent",
            "Action_File_RecentFiles", "]", "-"}));
    EXPECT_FALSE(App.menuItem(MenuId::HTML)->isVisible());
}

// Another copy holds the settings file's lock all through the start: the
// start-up waits for it about a second in all, reads every key, and only
// the write it could not make (the start file into the recent list) is
// left out.
TEST_F(MainWindow, AHeldSettingsLockCostsTheStartAboutASecond)
{
    const QByteArray settings = "[SETTINGS]\nDate format=dd.mm.yyyy\nStatusbar enabled=0\n"
                                "Recent file 01=/earlier.txt\n[TWEAKS]\nLines per page=60\n";
    folder->write(QStringLiteral("Settings.ini"), settings);
    folder->write(QStringLiteral("letter.txt"), "Dear reader");
    // A lock taken at once, with no waiting, stands for the other copy holding the settings file.
    QLockFile held(folder->file(QStringLiteral("Settings.ini.lock")));
    ASSERT_TRUE(held.tryLock(0));
    // The counter is read before and after, so the difference is the waiting given up during this
    // start.
    const qint64 givenUpBefore = IniLockWaitGivenUpMs();
    // firstRun keeps start from replacing the settings written above with an empty file.
    start({folder->file(QStringLiteral("letter.txt"))}, true);
    // One budget of a second for the whole start; key by key it was three
    // seconds for every write.
    EXPECT_GT(IniLockWaitGivenUpMs() - givenUpBefore, 0);
    EXPECT_LE(IniLockWaitGivenUpMs() - givenUpBefore, 1000);
    EXPECT_EQ(edit()->text(), QStringLiteral("Dear reader"));
    EXPECT_EQ(DateFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(LinesPerPage, 60);
    EXPECT_TRUE(App.StatusBar1->isHidden());
    // No write got through the held lock: the file is exactly as written.
    EXPECT_EQ(folder->read(QStringLiteral("Settings.ini")), settings);
    held.unlock();
    // With the lock released the left-out write is made: the start file first, the earlier entry
    // second.
    AddToRecentFiles();
    EXPECT_EQ(FileSlotList::Load(QStringLiteral("Recent file ")).mid(0, 2),
        QStringList({folder->file(QStringLiteral("letter.txt")), QStringLiteral("/earlier.txt")}));
}

// A settings file with a 50 MB line or with binary garbage in it: the start
// reads the long value as its first 2047 characters and every other key.
TEST_F(MainWindow, AHugeOrDamagedSettingsFileStartsWithEveryKey)
{
    // 8 MB of repeatable bytes from a linear congruential generator seeded with 99, each byte its
    // top 8 bits.
    QByteArray garbage(8 * 1024 * 1024, Qt::Uninitialized);
    quint32 seed = 99;
    for (char &c : garbage) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    const struct
    {
        const char *name;
        QByteArray middle;
        QString language;
    } cases[] = {
        {"huge line", "Language file=" + QByteArray(50 * 1024 * 1024, 'L'),
            QString(2047, QLatin1Char('L'))},
        {"garbage", garbage, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged part sits between a key before it and, after it, a repeated [SETTINGS]
        // header and the TWEAKS section, so both sides must still be read.
        const QByteArray settings = "[SETTINGS]\nDate format=dd.mm.yyyy\n" + c.middle
            + "\n[SETTINGS]\nignored=1\n[TWEAKS]\nLines per page=60\nMax file size=$100\n";
        folder->write(QStringLiteral("Settings.ini"), settings);
        start({}, true);
        EXPECT_EQ(DateFormat, QStringLiteral("dd.mm.yyyy"));
        EXPECT_EQ(LinesPerPage, 60);
        // "$100" read as hexadecimal gives 256.
        EXPECT_EQ(MaxFileSize, 256);
        // The 50 MB value is cut to its first 2047 characters; the garbage case leaves no language
        // file.
        EXPECT_EQ(LanguageFile, c.language);
        // Destroyed so the next case starts afresh; TearDown destroys the last.
        DestroyEditorWindows();
    }
}

TEST_F(MainWindow, AFifoAsStartFileIsRefusedWithoutWaiting)
{
    const QString fifo = folder->file(QStringLiteral("pipe"));
    // A named pipe: opening one to read blocks until a writer comes, so the start must refuse it
    // before opening.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString reported;
    SetErrorReporter([&](const QString &m) { reported = m; });
    start({fifo});
    SetErrorReporter(nullptr);
    EXPECT_TRUE(reported.contains(QLatin1String("is no ordinary file"))) << reported.toStdString();
    EXPECT_TRUE(edit()->text().isEmpty());

    // A name that does not exist, or a folder, starts without a word.
    for (const QString &name : {folder->file(QStringLiteral("missing.txt")), folder->path()}) {
        // The previous start's windows go first, and the messages are cleared so only this start's
        // are counted.
        DestroyEditorWindows();
        messages.clear();
        start({name});
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(edit()->text().isEmpty());
    }
}

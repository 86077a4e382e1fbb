/*
 * Tests two things: how Shortcut reads the action-table key notation into one value built by make
 * from a key code and modifier flags, and how Qt key events map back to that value. They also
 * check how ShortcutDispatcher chooses what a key runs. The fixture tests expect this search
 * order: the popup menu of the control the key went to, then the main menu while it counts as
 * active, then the action list. The first item with the key decides the outcome. A disabled or
 * hidden menu item still takes its key, and the menus' opening signals fire before the item runs.
 */
#include "platform/keyboard/Shortcut.h"
#include "platform/keyboard/ShortcutDispatcher.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Shortcut;

TEST(Shortcut, ParsesTheActionTableNotation)
{
    // Each case pairs a notation with the value make gives for its key code and modifiers; "none"
    // and the empty text both parse to 0, no shortcut.
    const struct
    {
        const char *text;
        int expected;
    } cases[] = {
        {"Ctrl+N", make('N', Ctrl)},
        {"Ctrl+Shift+S", make('S', Ctrl | Shift)},
        {"Alt+\\", make(VkOemBackslash, Alt)},
        {"Ctrl+Shift+\\", make(VkOemBackslash, Ctrl | Shift)},
        {"Ctrl+.", make(VkOemPeriod, Ctrl)},
        {"Ctrl+Shift+,", make(VkOemComma, Ctrl | Shift)},
        {"Ctrl+-", make(VkOemMinus, Ctrl)},
        {"Ctrl+;", make(VkOemSemicolon, Ctrl)},
        {"Alt+;", make(VkOemSemicolon, Alt)},
        {"Ctrl+Shift+]", make(VkOemCloseBracket, Ctrl | Shift)},
        {"Ctrl+[", make(VkOemOpenBracket, Ctrl)},
        {"Shift+Enter", make(VkReturn, Shift)},
        {"Ctrl+Shift+Enter", make(VkReturn, Ctrl | Shift)},
        {"Alt+Enter", make(VkReturn, Alt)},
        {"Alt+Backspace", make(VkBack, Alt)},
        {"Ctrl+Tab", make(VkTab, Ctrl)},
        {"Ctrl+0", make('0', Ctrl)},
        {"Ctrl+Shift+0", make('0', Ctrl | Shift)},
        {"Ctrl+Alt+V", make('V', Ctrl | Alt)},
        {"F12", make(VkF1 + 11, 0)},
        {"Ctrl+F1", make(VkF1, Ctrl)},
        {"Shift+F3", make(VkF1 + 2, Shift)},
        {"Esc", make(VkEscape, 0)},
        {"none", 0},
        {"", 0},
    };
    // The notation goes into the failure message, so a failing case names itself.
    for (const auto &c : cases)
        EXPECT_EQ(parse(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Shortcut, ShiftedPunctuationMapsBackToItsKey)
{
    // Qt reports the shifted character for punctuation (Key_Greater for Shift with the period
    // key); each case expects the unshifted key's shortcut with Shift kept, e.g. Ctrl+Shift+>
    // gives "Ctrl+Shift+.".
    const struct
    {
        int qtKey;
        Qt::KeyboardModifiers mods;
        const char *expected;
    } cases[] = {
        {Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+."},
        {Qt::Key_Less, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+,"},
        {Qt::Key_BraceRight, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+]"},
        {Qt::Key_BraceLeft, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+["},
        {Qt::Key_Bar, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+\\"},
        {Qt::Key_Period, Qt::ControlModifier, "Ctrl+."},
        {Qt::Key_BracketRight, Qt::ControlModifier, "Ctrl+]"},
        {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, "Shift+Enter"},
        {Qt::Key_Colon, Qt::AltModifier | Qt::ShiftModifier, "Alt+Shift+;"},
    };
    for (const auto &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.mods);
        // Keypad Enter comes with KeypadModifier; the case expects that flag dropped, so it
        // matches the main Enter key.
        EXPECT_EQ(fromKeyEvent(event), parse(QString::fromLatin1(c.expected))) << c.expected;
    }
}

TEST(Shortcut, IsShownInMenusButNotBoundToQtShortcuts)
{
    QAction action(QStringLiteral("&Save"));
    // The value read back by of is the one assigned, and Qt gets the same key to show in menus.
    assign(&action, parse(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(of(&action), make('S', Ctrl));
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Widget context keeps Qt from triggering the action from a window-wide shortcut; running it
    // is left to the dispatcher.
    EXPECT_EQ(action.shortcutContext(), Qt::WidgetShortcut);
}

namespace {
// A window with a main menu, a popup on its text control and an action list.
struct DispatchFixture : ::testing::Test
{
    // Members are built in order: the window first, then the text control, menus and dispatcher
    // that belong to it.
    QMainWindow window;
    QTextEdit *edit = new QTextEdit(&window);
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QMenu *editMenu = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    QMenu *popup = new QMenu(&window);
    ShortcutDispatcher dispatcher {&window};
    // Names of the actions run, in the order they ran.
    QStringList ran;
    // Read by the main-menu callback set in SetUp; a test sets it to take the main menu out of the
    // search.
    bool fullScreen = false;

    // Makes an action owned by the window with the parsed key; running it appends NAME to ran.
    // NAME is a literal, so the captured pointer outlives the action.
    QAction *action(const char *name, const char *key)
    {
        auto *a = new QAction(QString::fromLatin1(name), &window);
        assign(a, parse(QString::fromLatin1(key)));
        QObject::connect(
            a, &QAction::triggered, &window, [this, name] { ran << QString::fromLatin1(name); });
        return a;
    }

    void SetUp() override
    {
        window.setCentralWidget(edit);
        dispatcher.setMainMenu(window.menuBar());
        dispatcher.setPopupMenu(edit, popup);
        // The main menu takes part only while fullScreen is false.
        dispatcher.setMainMenuActive([this] { return !fullScreen; });
    }

    ShortcutDispatcher::Result press(const char *key)
    {
        // Dispatches as if the key was pressed in the text control, so its popup menu is the one
        // searched.
        return dispatcher.dispatch(parse(QString::fromLatin1(key)), edit);
    }
};
} // namespace

TEST_F(DispatchFixture, PopupMenuComesBeforeTheMainMenu)
{
    QAction *undo = action("undo", "Ctrl+Z");
    editMenu->addAction(undo);
    popup->addAction(undo);
    // Even with the Edit menu disabled, undo runs: the control's popup is searched before the main
    // menu.
    editMenu->menuAction()->setEnabled(false); // locked menus
    EXPECT_EQ(press("Ctrl+Z"), ShortcutDispatcher::Result::Ran);
    EXPECT_EQ(ran, QStringList {"undo"});
}

TEST_F(DispatchFixture, DisabledMenuItemSwallowsItsKeyDisabledActionLeavesIt)
{
    QAction *find = action("find", "Ctrl+F");
    editMenu->addAction(find);
    QAction *list = action("list", "Ctrl+F");
    dispatcher.setActionList({list});
    find->setEnabled(false);
    // A disabled menu item with the key ends the search as Swallowed: neither it nor the list's
    // action with the same key runs.
    EXPECT_EQ(press("Ctrl+F"), ShortcutDispatcher::Result::Swallowed);
    // An enabled item under a disabled menu swallows the key as well.
    editMenu->menuAction()->setEnabled(false);
    find->setEnabled(true);
    EXPECT_EQ(press("Ctrl+F"), ShortcutDispatcher::Result::Swallowed);

    QAction *lonely = action("lonely", "Ctrl+Y");
    lonely->setEnabled(false);
    dispatcher.setActionList({lonely});
    // A disabled action found only in the action list leaves the key to the control (Passed), and
    // nothing ran.
    EXPECT_EQ(press("Ctrl+Y"), ShortcutDispatcher::Result::Passed);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(DispatchFixture, HiddenItemsStillTakeTheirKeys)
{
    // A hidden, disabled item keeps its key from the action list.
    QAction *exitEsc = action("exitEsc", "Esc");
    exitEsc->setEnabled(false);
    exitEsc->setVisible(false);
    file->addAction(exitEsc);
    QAction *leave = action("leaveFullScreen", "Esc");
    dispatcher.setActionList({leave});
    // The hidden, disabled menu item takes Esc before the list's action, so nothing runs.
    EXPECT_EQ(press("Esc"), ShortcutDispatcher::Result::Swallowed);

    // Items of a hidden submenu run through their shortcuts.
    QMenu *html = editMenu->addMenu(QStringLiteral("&HTML"));
    html->addAction(action("bold", "Ctrl+Shift+B"));
    // Hiding the submenu hides its entry in the Edit menu, yet its item still runs on its key.
    html->menuAction()->setVisible(false);
    EXPECT_EQ(press("Ctrl+Shift+B"), ShortcutDispatcher::Result::Ran);
    EXPECT_EQ(ran, QStringList {"bold"});
}

TEST_F(DispatchFixture, FullScreenSkipsTheMainMenu)
{
    QAction *exitEsc = action("exitEsc", "Esc");
    file->addAction(exitEsc);
    QAction *leave = action("leaveFullScreen", "Esc");
    dispatcher.setActionList({leave, exitEsc});
    // In full screen the main menu is skipped, so the list's first Esc action, leaveFullScreen,
    // runs; once back, the menu's exitEsc is found first.
    fullScreen = true;
    EXPECT_EQ(press("Esc"), ShortcutDispatcher::Result::Ran);
    fullScreen = false;
    EXPECT_EQ(press("Esc"), ShortcutDispatcher::Result::Ran);
    EXPECT_EQ(ran, (QStringList {"leaveFullScreen", "exitEsc"}));
}

TEST_F(DispatchFixture, OpeningEventsRunBeforeTheItemAndMayRebuildIt)
{
    QMenu *recent = file->addMenu(QStringLiteral("Recent files"));
    QAction *dialog = action("recentDialog", "F8");
    recent->addAction(dialog);
    int opened = 0;
    QObject::connect(file, &QMenu::aboutToShow, &window, [&] { ++opened; });
    // The Recent menu rebuilds its items when it opens; the dispatcher must still find the
    // re-added dialog action.
    QObject::connect(recent, &QMenu::aboutToShow, &window, [&] {
        recent->clear();
        recent->addAction(dialog);
    });
    EXPECT_EQ(press("F8"), ShortcutDispatcher::Result::Ran);
    // File's opening signal fired once on the way to the item.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ran, QStringList {"recentDialog"});
}

TEST_F(DispatchFixture, KeyEventsReachTheDispatcherBeforeTheControl)
{
    QAction *undo = action("undo", "Ctrl+Z");
    editMenu->addAction(undo);
    // The window is shown and the control focused, so the key event is delivered as typing would
    // deliver it.
    window.show();
    edit->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z reaches the dispatcher before the text control, so the menu's undo action runs.
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(ran, QStringList {"undo"});
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A plain letter matches no shortcut and reaches the control, which types it.
    QApplication::sendEvent(edit, &plain);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a"));
}

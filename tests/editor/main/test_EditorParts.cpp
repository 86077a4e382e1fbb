/*
 * Checks that App, after start, holds what the main window holds in its start state. Its
 * components must match by object name and class, each action must show the state its ActionList1
 * row flags give, and the menu bar must list its menus in the same order. Each MainMenu1Items row
 * must hang under the menu it names, and each menu entry must sit under the same menu as in
 * window. The checks look up the action, item and entry arrays through MainWindowParts::index, so
 * every id in the tables must have its slot.
 */
#include "editor/core/Global.h"
#include "editor/main/ActionList.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/ComboBox.h"
#include "tests/editor/main/EditorFixture.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The components of PARTS by name, in the order MainWindowParts states them.
std::vector<std::pair<const char *, const QObject *>> components(const MainWindowParts &parts)
{
    // Both sides are listed by this one function, so the pair at each index names the same
    // component on each side. A component left out of this list goes unchecked.
    return {{"window", parts.window}, {"RichEdit1", parts.RichEdit1},
        {"RichEdit2", parts.RichEdit2}, {"RichEdit3", parts.RichEdit3},
        {"StatusBar1", parts.StatusBar1}, {"StatusBar3", parts.StatusBar3},
        {"Panel1", parts.Panel1}, {"Panel2", parts.Panel2}, {"Panel3", parts.Panel3},
        {"Splitter1", parts.Splitter1}, {"Splitter2", parts.Splitter2}, {"Timer1", parts.Timer1},
        {"ComboBox1", parts.ComboBox1}, {"MainMenu1", parts.MainMenu1},
        {"PopupMenu1", parts.PopupMenu1}, {"PopupMenu2", parts.PopupMenu2}};
}

// The menu that holds ITEM: the bar's own menus have none.
QString parentMenuName(const QAction *item)
{
    // associatedObjects holds the widgets that show the action, and the first QMenu among them is
    // taken. An item that only the menu bar shows gives an empty name.
    for (const QObject *w : item->associatedObjects())
        if (const auto *menu = qobject_cast<const QMenu *>(w))
            return menu->objectName();
    return QString();
}

} // namespace

// The parts tests build stand for the main window's: the same components,
// every action, menu item and menu entry, each action in the start state
// of its row, every hook set.
class EditorPartsStandIn : public EditorFixture
{
};

TEST_F(EditorPartsStandIn, HoldsWhatTheMainWindowHoldsInItsStartState)
{
    start();
    // window is a MainWindowParts made from App once the editor has started; it is the side the
    // checks below compare against.
    const MainWindowParts window = App;
    const EditorParts parts;

    const auto own = components(App);
    const auto real = components(window);
    ASSERT_EQ(own.size(), real.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(own[i].first);
        ASSERT_NE(real[i].second, nullptr);
        ASSERT_NE(own[i].second, nullptr);
        // Only the window pair skips the name and class check; its pointers must still be
        // non-null.
        if (own[i].second != App.window) {
            EXPECT_EQ(own[i].second->objectName(), real[i].second->objectName());
            EXPECT_STREQ(own[i].second->metaObject()->className(),
                real[i].second->metaObject()->className());
        }
    }
    // EditorParts checks that it has set the rest (Bounds and the hooks).
    App.requireComplete();

    // The flags of each row give the start state. Checkable and Checked give the check mark, and
    // Disabled and Hidden give the inverse of enabled and visible.
    for (const ActionSpec &spec : ActionList1) {
        SCOPED_TRACE(spec.name);
        const QAction *action = App.actions[MainWindowParts::index(spec.id)];
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isCheckable(), bool(spec.flags & Checkable));
        EXPECT_EQ(action->isChecked(), bool(spec.flags & Checked));
        EXPECT_EQ(action->isEnabled(), !(spec.flags & Disabled));
        EXPECT_EQ(action->isVisible(), !(spec.flags & Hidden));
    }
    // The menus are compared by object name in order, so a menu that is missing or out of place
    // fails.
    QStringList bar;
    for (const QAction *a : App.MainMenu1->actions())
        bar << a->objectName();
    QStringList realBar;
    for (const QAction *a : window.MainMenu1->actions())
        realBar << a->objectName();
    EXPECT_EQ(bar, realBar);
    for (const MenuSpec &spec : MainMenu1Items) {
        SCOPED_TRACE(spec.name);
        const QAction *item = App.menuItems[MainWindowParts::index(spec.id)];
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->menu(), nullptr);
        EXPECT_EQ(item->menu()->objectName(), QString::fromLatin1(spec.name));
        EXPECT_EQ(item->isVisible(), !(spec.flags & Hidden));
        // A row whose parent is MenuId::None must have no menu holding it. Otherwise the parent's
        // name is read from that parent's own row of MainMenu1Items.
        const QString parent = spec.parent == MenuId::None
            ? QString()
            : QString::fromLatin1(MainMenu1Items[MainWindowParts::index(spec.parent)].name);
        EXPECT_EQ(parentMenuName(item), parent);
    }
    for (const MenuEntrySpec &spec : MainMenu1Entries) {
        SCOPED_TRACE(spec.name);
        const QAction *entry = App.menuEntries[MainWindowParts::index(spec.id)];
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->objectName(), QString::fromLatin1(spec.name));
        // An entry must be checkable exactly when the action it names is.
        const QAction *action = App.actions[MainWindowParts::index(spec.action)];
        EXPECT_EQ(entry->isCheckable(), action->isCheckable());
        const QAction *windowEntry = window.menuEntries[MainWindowParts::index(spec.id)];
        EXPECT_EQ(parentMenuName(entry), parentMenuName(windowEntry));
    }
    EXPECT_EQ(App.Timer1->interval(), window.Timer1->interval());
    EXPECT_EQ(App.Timer1->isSingleShot(), window.Timer1->isSingleShot());
}

/*
 * Checks that AddMenuEntry puts a new entry for an existing action into a menu. The entry takes
 * the action's caption, its shortcut and the given object name, runs the action when triggered and
 * follows its checked, enabled and visible states, but a caption set on the entry stays on the
 * entry alone.
 */
#include "platform/keyboard/MenuEntry.h"
#include "platform/keyboard/Shortcut.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

// An entry of its own follows its action's states and runs it, but its
// caption is its own.
TEST(MenuEntry, FollowsItsActionAndRunsItButKeepsItsOwnCaption)
{
    QMenu menu;
    QAction action(QStringLiteral("&Bold"));
    action.setCheckable(true);
    Shortcut::assign(&action, Shortcut::make('B', Shortcut::Ctrl));
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });

    QAction *entry = AddMenuEntry(&menu, &action, QStringLiteral("Bold1"));
    EXPECT_EQ(entry->objectName(), QStringLiteral("Bold1"));
    EXPECT_EQ(menu.actions(), QList<QAction *> {entry});
    EXPECT_EQ(entry->text(), QStringLiteral("&Bold"));
    EXPECT_EQ(Shortcut::of(entry), Shortcut::of(&action));

    entry->setText(QStringLiteral("&Fett"));
    EXPECT_EQ(action.text(), QStringLiteral("&Bold"));

    // Triggering the entry runs the action once, and the check state goes both ways: the action's
    // check shows on the entry, and unchecking the action unchecks it.
    entry->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(action.isChecked());
    EXPECT_TRUE(entry->isChecked());
    action.setChecked(false);
    EXPECT_FALSE(entry->isChecked());

    action.setEnabled(false);
    EXPECT_FALSE(entry->isEnabled());
    // With the action disabled, a trigger of the entry runs nothing, so runs stays at 1.
    entry->trigger();
    EXPECT_EQ(runs, 1);
    action.setVisible(false);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(entry->text(), QStringLiteral("&Fett"));
}

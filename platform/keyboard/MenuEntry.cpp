#include "platform/keyboard/MenuEntry.h"

#include "platform/keyboard/Shortcut.h"

#include <QAction>
#include <QMenu>

namespace {
void follow(QAction *entry, const QAction *action)
{
    entry->setCheckable(action->isCheckable());
    entry->setChecked(action->isChecked());
    entry->setEnabled(action->isEnabled());
    entry->setVisible(action->isVisible());
    if (const int shortcut = Shortcut::of(action)) {
        Shortcut::assign(entry, shortcut);
    } else {
        // Shown only: the window's own action takes the key.
        entry->setShortcutContext(Qt::WidgetShortcut);
        entry->setShortcut(action->shortcut());
    }
}
} // namespace

QAction *AddMenuEntry(QMenu *Menu, QAction *Action, const QString &Name)
{
    auto *entry = new QAction(Action->text(), Menu);
    entry->setObjectName(Name);
    follow(entry, Action);
    QObject::connect(Action, &QAction::changed, entry, [entry, Action] { follow(entry, Action); });
    // Choosing a checkable entry flips its own check first; the action's
    // state, which the trigger changes, is then copied back.
    QObject::connect(entry, &QAction::triggered, Action, [entry, Action] {
        Action->trigger();
        follow(entry, Action);
    });
    Menu->addAction(entry);
    return entry;
}

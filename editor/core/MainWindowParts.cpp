#include "editor/core/MainWindowParts.h"

#include <QAction>
#include <QCoreApplication>

namespace {
// A detached action that stands in for one a test did not set.
QAction *standIn(std::size_t slot)
{
    static std::array<QAction *, ActionCount + MenuCount + MenuEntryCount> standIns {};
    QAction *&a = standIns[slot];
    if (!a)
        a = new QAction(QCoreApplication::instance());
    return a;
}
} // namespace

QAction *MainWindowParts::action(ActionId id) const
{
    QAction *a = actions[index(id)];
    return a ? a : standIn(index(id));
}

QAction *MainWindowParts::menuItem(MenuId id) const
{
    QAction *a = menuItems[index(id)];
    return a ? a : standIn(ActionCount + index(id));
}

QAction *MainWindowParts::menuEntry(MenuEntryId id) const
{
    QAction *a = menuEntries[index(id)];
    return a ? a : standIn(ActionCount + MenuCount + index(id));
}

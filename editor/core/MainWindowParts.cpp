#include "editor/core/MainWindowParts.h"

#include <QAction>
#include <QCoreApplication>

namespace {
// A detached action that stands in for one a test did not set.
QAction *standIn(std::size_t slot, bool menu)
{
    static std::array<QAction *, ActionCount + MenuCount> standIns {};
    QAction *&a = standIns[menu ? ActionCount + slot : slot];
    if (!a)
        a = new QAction(QCoreApplication::instance());
    return a;
}
} // namespace

QAction *MainWindowParts::action(ActionId id) const
{
    QAction *a = actions[index(id)];
    return a ? a : standIn(index(id), false);
}

QAction *MainWindowParts::menuItem(MenuId id) const
{
    QAction *a = menuItems[index(id)];
    return a ? a : standIn(index(id), true);
}

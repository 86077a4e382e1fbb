#include "editor/core/MainWindowParts.h"

#include <QAction>
#include <QCoreApplication>

namespace {
QAction *dummy(const QString &name)
{
    static QHash<QString, QAction *> dummies;
    QAction *&a = dummies[name];
    if (!a) {
        a = new QAction(name, QCoreApplication::instance());
        a->setObjectName(name);
    }
    return a;
}
} // namespace

QAction *MainWindowParts::action(const QString &name) const
{
    QAction *a = actions.value(name);
    return a ? a : dummy(name);
}

QAction *MainWindowParts::menuItem(const QString &name) const
{
    QAction *a = menuItems.value(name);
    return a ? a : dummy(name);
}

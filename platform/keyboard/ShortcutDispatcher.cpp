#include "platform/keyboard/ShortcutDispatcher.h"

#include "platform/keyboard/Shortcut.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {
// Finds the item with SHORTCUT in MENU or its submenus; PATH receives the
// menus from MENU down to the one holding the item.
QAction *findItem(QMenu *menu, int shortcut, QList<QMenu *> &path)
{
    path.append(menu);
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (item->isSeparator())
            continue;
        if (QMenu *sub = item->menu()) {
            if (QAction *found = findItem(sub, shortcut, path))
                return found;
            continue;
        }
        if (Shortcut::of(item) == shortcut)
            return item;
    }
    path.removeLast();
    return nullptr;
}

// Runs the opening events of the menus on PATH, outermost first; the
// opening event may rebuild the menu, so the item is looked up again.
QAction *openMenusAndFind(QMenu *top, int shortcut, QList<QMenu *> &path)
{
    for (QMenu *menu : QList<QMenu *>(path))
        Q_EMIT menu->aboutToShow();
    path.clear();
    return findItem(top, shortcut, path);
}

// A hidden submenu still passes its items' shortcuts on (Qt reports a
// hidden action as disabled); a visible disabled menu blocks them.
bool enabledPath(const QList<QMenu *> &path)
{
    for (QMenu *menu : path) {
        const QAction *item = menu->menuAction();
        if (item->isVisible() && !item->isEnabled())
            return false;
    }
    return true;
}
} // namespace

ShortcutDispatcher::ShortcutDispatcher(QWidget *window)
    : QObject(window)
    , window_(window)
{
    qApp->installEventFilter(this);
}

ShortcutDispatcher::~ShortcutDispatcher()
{
    qApp->removeEventFilter(this);
}

void ShortcutDispatcher::setPopupMenu(QWidget *control, QMenu *menu)
{
    popups_.insert(control, menu);
}

ShortcutDispatcher::Result ShortcutDispatcher::fromMenu(
    QMenu *menu, int shortcut, QList<QMenu *> &path)
{
    QAction *item = findItem(menu, shortcut, path);
    if (!item)
        return Result::NotFound;
    item = openMenusAndFind(menu, shortcut, path);
    if (!item)
        return Result::Swallowed;
    if (item->isEnabled() && enabledPath(path)) {
        item->trigger();
        return Result::Ran;
    }
    return Result::Swallowed;
}

ShortcutDispatcher::Result ShortcutDispatcher::dispatch(int shortcut, QWidget *focus)
{
    if (shortcut == 0)
        return Result::NotFound;

    for (QWidget *w = focus; w; w = w->parentWidget()) {
        QMenu *popup = popups_.value(w);
        if (!popup)
            continue;
        QList<QMenu *> path;
        const Result r = fromMenu(popup, shortcut, path);
        if (r != Result::NotFound)
            return r;
        if (w == window_)
            break;
    }

    if (mainMenu_ && (!mainMenuActive_ || mainMenuActive_())) {
        for (QAction *top : mainMenu_->actions()) {
            QMenu *menu = top->menu();
            if (!menu)
                continue;
            QList<QMenu *> path;
            const Result r = fromMenu(menu, shortcut, path);
            if (r != Result::NotFound)
                return r;
        }
    }

    for (QAction *action : actions_) {
        if (Shortcut::of(action) != shortcut)
            continue;
        if (!action->isEnabled())
            return Result::Passed;
        action->trigger();
        return Result::Ran;
    }
    return Result::NotFound;
}

bool ShortcutDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !window_ || widget->window() != window_)
        return QObject::eventFilter(watched, event);
    // An open menu handles its own keys.
    if (QApplication::activePopupWidget())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (qobject_cast<QMenuBar *>(widget) && key->key() == Qt::Key_Escape
        && key->modifiers() == Qt::NoModifier) {
        // The menu bar has the keyboard: Esc leaves it.
        if (event->type() == QEvent::KeyPress && menuExitFocus_ && menuExitFocus_->isVisible()) {
            menuExitFocus_->setFocus(Qt::MenuBarFocusReason);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    const int shortcut = Shortcut::fromKeyEvent(*key);
    if (shortcut == 0)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep Qt's shortcut map and the control's own bindings out of the
        // way; the key press arrives next and is matched below.
        return false;
    }
    switch (dispatch(shortcut, widget)) {
    case Result::Ran:
    case Result::Swallowed:
        return true;
    case Result::Passed:
    case Result::NotFound:
        break;
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Installs an application-wide event filter for as long as a LongLoop lives, so events for every
 * object pass through eventFilter first. Esc, in any of its three event forms, sets escape_, and
 * the listed user-input events are swallowed. The loop itself advances by calling escapePressed,
 * which pumps events through the filter. The destructor removes the filter and pops the wait
 * cursor the constructor pushed.
 */
#include "platform/core/LongLoop.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

LongLoop::LongLoop(bool waitCursor)
    : waitCursor_(waitCursor)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // The override cursor needs a widget application; with no application, or a core-only one,
    // none is pushed, and the destructor makes the same test before restoring.
    if (waitCursor_ && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

LongLoop::~LongLoop()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    if (waitCursor_ && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

bool LongLoop::escapePressed()
{
    // Pending events pass through eventFilter here and may set escape_; escape_ is never cleared,
    // so once true it stays true.
    QCoreApplication::processEvents();
    return escape_;
}

bool LongLoop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            escape_ = true;
        // Returning true swallows every key press, Esc included, so no widget or shortcut receives
        // it.
        return true;
    case QEvent::ShortcutOverride:
        // A window's own Esc shortcut would turn the key into a shortcut
        // event; taken as the focus widget's own key, it comes as a key press.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            escape_ = true;
        event->accept();
        return true;
    case QEvent::Shortcut:
        if (static_cast<QShortcutEvent *>(event)->key() == QKeySequence(Qt::Key_Escape))
            escape_ = true;
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Other user input is dropped without being recorded.
        return true;
    default:
        // Everything else goes on to its target as usual.
        return QObject::eventFilter(watched, event);
    }
}

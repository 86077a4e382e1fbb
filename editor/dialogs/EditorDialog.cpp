#include "editor/dialogs/EditorDialog.h"

#include "editor/core/Tools_Other.h"

#include <QAction>
#include <QShowEvent>

#include <climits>
#include <stdexcept>

EditorDialog::EditorDialog(const QString &name, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
}

void EditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        CenterOnMainWindow(this);
    FormShow();
}

int ReadWholeNumber(const QString &Text)
{
    bool ok = false;
    const qint64 number = Text.toLongLong(&ok);
    if (!ok || number < INT_MIN || number > INT_MAX)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value.").arg(Text).toStdString());
    return static_cast<int>(number);
}

QAction *WindowKeyAction(const QString &Name, const QKeySequence &Key, QWidget *Window)
{
    auto *action = new QAction(Window);
    action->setObjectName(Name);
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WindowShortcut);
    Window->addAction(action);
    return action;
}

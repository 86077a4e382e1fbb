#include "editor/dialogs/EditorDialog.h"

#include "editor/core/Tools_Other.h"
#include "platform/formats/Integers.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QShowEvent>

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
    // A window the window system shows again (restored with the main
    // window) keeps what it holds: only showing it runs its opening.
    if (event->spontaneous())
        return;
    CenterOnMainWindow(this);
    FormShow();
}

int ReadWholeNumber(const QString &Text)
{
    const std::optional<qint32> number = ParseWholeNumber(Text);
    if (!number)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value.").arg(Text).toStdString());
    return *number;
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

QLabel *NamedLabel(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *label = new QLabel(Caption, Parent);
    label->setObjectName(Name);
    return label;
}

QComboBox *NamedEditBox(const QString &Name, QWidget *Parent)
{
    auto *box = new QComboBox(Parent);
    box->setObjectName(Name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(10);
    return box;
}

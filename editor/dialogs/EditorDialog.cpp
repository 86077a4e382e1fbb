#include "editor/dialogs/EditorDialog.h"

#include "editor/core/Tools_Other.h"

#include <QShowEvent>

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

/*
 * Makes the edit commands from one fixed table in menu order, skipping each whose slot is null,
 * and writes each new action back through its slot.
 */
#include "platform/widgets/EditActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

void CreateEditActions(QWidget *Owner, QMenu *Menu, QWidget *KeyTarget, Qt::ShortcutContext Context,
    const EditActionSlots &Slots)
{
    const struct
    {
        QAction **slot;
        const char *name;
        const char *caption;
        Qt::Key key;
        int group;
    } commands[] = {
        {Slots.undo, "EditUndo1", "&Undo", Qt::Key_Z, 0},
        {Slots.cut, "EditCut1", "Cu&t", Qt::Key_X, 1},
        {Slots.copy, "EditCopy1", "&Copy", Qt::Key_C, 1},
        {Slots.paste, "EditPaste1", "&Paste", Qt::Key_V, 1},
        {Slots.selectAll, "EditSelectAll1", "Select &All", Qt::Key_A, 2},
    };
    int lastGroup = -1;
    for (const auto &command : commands) {
        if (!command.slot)
            continue;
        auto *action = new QAction(QString::fromLatin1(command.caption), Owner);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcut(QKeySequence(Qt::CTRL | command.key));
        action->setShortcutContext(Context);
        if (KeyTarget)
            KeyTarget->addAction(action);
        if (Menu) {
            // A separator goes in only between two commands that are both made and differ in
            // group: with only the Undo and Copy slots, Undo sets the group to 0 and Copy, of
            // group 1, gets a separator; none comes before the first command.
            if (lastGroup >= 0 && command.group != lastGroup)
                Menu->addSeparator();
            Menu->addAction(action);
        }
        lastGroup = command.group;
        *command.slot = action;
    }
}

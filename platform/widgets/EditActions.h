#pragma once

#include <Qt>

class QAction;
class QMenu;
class QWidget;

// Where the standard edit commands of a window go; a null slot is a command
// the window does not offer.
struct EditActionSlots
{
    QAction **undo = nullptr;
    QAction **cut = nullptr;
    QAction **copy = nullptr;
    QAction **paste = nullptr;
    QAction **selectAll = nullptr;
};

// Builds the standard edit commands of a text's popup menu alike for every
// window: each one is named (EditUndo1, EditCut1, EditCopy1, EditPaste1,
// EditSelectAll1), has its caption ("&Undo", "Cu&t", "&Copy", "&Paste",
// "Select &All") and its key (Ctrl+Z, X, C, V, A) in CONTEXT, belongs to
// OWNER and stands in MENU in that order, a separator between Undo, the
// clipboard commands and Select All. KEYTARGET, when given, answers the keys
// (the actions are added to it); without it the keys are the text's own and
// the menu only shows them. The window connects each command to its text.
void CreateEditActions(QWidget *Owner, QMenu *Menu, QWidget *KeyTarget, Qt::ShortcutContext Context,
    const EditActionSlots &Slots);

#pragma once

#include <QString>

class QAction;
class QMenu;

// Adds to MENU an entry of its own, named NAME, that stands for ACTION: it
// runs ACTION when chosen and follows ACTION's enabled, visible, checkable
// and checked states and its shortcut, but keeps a caption of its own, so
// the entry can be renamed while ACTION keeps its caption everywhere else.
// The shortcut is shown in the menu only; it is matched where ACTION's is.
// The entry belongs to MENU.
QAction *AddMenuEntry(QMenu *Menu, QAction *Action, const QString &Name);

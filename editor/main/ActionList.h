#pragma once

#include "editor/core/ActionId.h"

class TApp;

// What an action is at start and where it stands in the menus.
enum ActionFlag : unsigned {
    Checkable = 1u << 0,
    Checked = 1u << 1,
    Disabled = 1u << 2,
    Hidden = 1u << 3,
    // A separator comes before it in each menu it stands in (before its
    // submenu when it is the submenu's first item).
    BreakBefore = 1u << 4,
    InPopupMenu2 = 1u << 5, // the editing area's popup menu
    InPopupMenu1 = 1u << 6, // the popup menu of the writers-mode margins
};

// One command of the main window: its id and name, built-in caption,
// shortcut in the notation "Ctrl+Shift+S" ("none" for none), its handler,
// the menu of the main menu it stands in and its flags.
struct ActionSpec
{
    ActionId id;
    const char *name;
    const char *caption;
    const char *shortcut;
    void (TApp::*handler)();
    MenuId menu;
    unsigned flags;
};

// Every command, in the order of the window's action list, which is the
// order shortcuts are matched in; the items of each menu follow this order.
extern const ActionSpec ActionList1[ActionCount];

// The menus of the main menu (PARENT None, in their order on the bar) and
// their submenus, each of which opens where its first item stands.
struct MenuSpec
{
    MenuId id;
    const char *name;
    const char *caption;
    MenuId parent;
    unsigned flags; // Hidden
};
extern const MenuSpec MainMenu1Items[MenuCount];

// The main-menu entries that stand for an action with a caption of their own:
// the entry takes the action's place in its menu.
struct MenuEntrySpec
{
    MenuEntryId id;
    const char *name;
    ActionId action;
};
extern const MenuEntrySpec MainMenu1Entries[MenuEntryCount];
// The row of MainMenu1Entries that stands for ACTION, or null.
const MenuEntrySpec *OwnMenuEntry(ActionId action);

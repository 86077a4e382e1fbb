#pragma once

class TApp;

// One command of the main window: its name, built-in caption, shortcut in
// the notation "Ctrl+Shift+S" and its handler (none for the two standard
// edit actions that act on whatever edit control has the focus).
struct ActionSpec
{
    const char *name;
    const char *caption;
    const char *shortcut;
    void (TApp::*handler)();
};

// The 83 commands in the order of the window's action list, which is the
// order shortcuts are matched in.
extern const ActionSpec ActionList1[83];

// Menus, in order: a menu name with the names of its items; "-" is a
// separator, "@Name" opens a submenu that ends at "@".
struct MenuSpec
{
    const char *name;
    const char *caption;
    const char *items;
};
extern const MenuSpec MainMenu1Items[8];
// Items of the editing area's and the writers-mode popup menus.
extern const char *const PopupMenu2Items;
extern const char *const PopupMenu1Items;

#pragma once

#include "editor/core/ActionId.h"

#include <QString>

#include <array>
#include <functional>

class ComboBox;
class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;
class RichEdit;
class StatusBar;
class WindowBoundsHistory;

// The components of the main window that the editor's routines work on.
// The main window fills this in when it is built; tests fill it with the
// few components a routine needs. Routines of the core reach the window
// only through here, so the core never depends on the window classes.
struct MainWindowParts
{
    QWidget *window = nullptr; // the main window itself
    RichEdit *RichEdit1 = nullptr; // the editing area
    RichEdit *RichEdit2 = nullptr; // hidden print buffer
    RichEdit *RichEdit3 = nullptr; // control-character view
    StatusBar *StatusBar1 = nullptr;
    StatusBar *StatusBar3 = nullptr; // progress strip
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *Splitter1 = nullptr;
    QWidget *Splitter2 = nullptr;
    QTimer *Timer1 = nullptr;
    ComboBox *ComboBox1 = nullptr; // the auto-word picker
    QMenuBar *MainMenu1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    WindowBoundsHistory *Bounds = nullptr; // the window's bounds as they were

    // Every action of the main window, indexed by its id, and the items of
    // the main menu that open a menu or submenu.
    std::array<QAction *, ActionCount> actions {};
    std::array<QAction *, MenuCount> menuItems {};
    std::array<QAction *, MenuEntryCount> menuEntries {};

    // The action ID. The window sets every one; where a test sets only the
    // few its routine needs, the others are detached stand-ins.
    QAction *action(ActionId id) const;
    QAction *menuItem(MenuId id) const;
    QAction *menuEntry(MenuEntryId id) const;
    void setAction(ActionId id, QAction *action) { actions[index(id)] = action; }
    void setMenuItem(MenuId id, QAction *item) { menuItems[index(id)] = item; }
    void setMenuEntry(MenuEntryId id, QAction *entry) { menuEntries[index(id)] = entry; }

    static std::size_t index(ActionId id) { return static_cast<std::size_t>(id); }
    static std::size_t index(MenuId id) { return static_cast<std::size_t>(id); }
    static std::size_t index(MenuEntryId id) { return static_cast<std::size_t>(id); }

    // Routines of the windows that core routines call. The main window
    // wires them; unset ones do nothing.
    std::function<void(const QString &fileName)> addRecentFile;
    std::function<void()> printDocument; // the Print command
    std::function<void()> closeMainWindow;
    std::function<void()> updateControlCharacterView; // refreshes Panel2's view
    std::function<void()> loadDefaultFont; // reads and applies the default font
};

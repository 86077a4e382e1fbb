#pragma once

#include "editor/core/ActionId.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>

class ComboBox;
class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;
class RichEdit;
class StatusBar;
class WindowBoundsHistory;

// Ends the program with a message that names PART, a part of the main
// window that was never set: a wiring slip, which must show at once as
// itself, in every build, instead of as a command that does nothing.
[[noreturn]] void MissingPart(const char *part);

// PART, which must be set; else MissingPart(NAME).
template<typename Part> Part &RequirePart(Part &part, const char *name)
{
    if (!part)
        MissingPart(name);
    return part;
}

// A component of the main window, used as a pointer to it. Used while it is
// not set, it ends the program with its name (MissingPart).
template<typename T> class WindowPart
{
public:
    explicit WindowPart(const char *name)
        : name_(name)
    { }
    WindowPart &operator=(T *part)
    {
        part_ = part;
        return *this;
    }
    T *get() const
    {
        if (!part_)
            MissingPart(name_);
        return part_;
    }
    T *operator->() const { return get(); }
    operator T *() const { return get(); }
    bool isSet() const { return part_ != nullptr; }
    // The component, or null while it is not set: for what may run before
    // the main window is built.
    T *ifSet() const { return part_; }
    const char *name() const { return name_; }

private:
    T *part_ = nullptr;
    const char *name_;
};

// A routine of the windows that core routines call. Called while it is not
// set, it ends the program with its name (MissingPart).
template<typename Signature> class WindowHook;
template<typename... Args> class WindowHook<void(Args...)>
{
public:
    explicit WindowHook(const char *name)
        : name_(name)
    { }
    WindowHook &operator=(std::function<void(Args...)> routine)
    {
        routine_ = std::move(routine);
        return *this;
    }
    void operator()(Args... args) const
    {
        if (!routine_)
            MissingPart(name_);
        routine_(args...);
    }
    bool isSet() const { return bool(routine_); }
    const char *name() const { return name_; }

private:
    std::function<void(Args...)> routine_;
    const char *name_;
};

// The components of the main window that the editor's routines work on.
// The main window fills in every one when it is built, before any routine
// runs, and keeps them until it goes; tests build them complete as well
// (tests/support/EditorParts). Routines therefore use them without asking
// whether they are there: one that is missing all the same ends the program
// with its name at its first use. Routines of the core reach the window
// only through here, so the core never depends on the window classes.
struct MainWindowParts
{
    WindowPart<QWidget> window {"window"}; // the main window itself
    WindowPart<RichEdit> RichEdit1 {"RichEdit1"}; // the editing area
    WindowPart<RichEdit> RichEdit2 {"RichEdit2"}; // hidden print buffer
    WindowPart<RichEdit> RichEdit3 {"RichEdit3"}; // control-character view
    WindowPart<StatusBar> StatusBar1 {"StatusBar1"};
    WindowPart<StatusBar> StatusBar3 {"StatusBar3"}; // progress strip
    WindowPart<QWidget> Panel1 {"Panel1"};
    WindowPart<QWidget> Panel2 {"Panel2"};
    WindowPart<QWidget> Panel3 {"Panel3"};
    WindowPart<QWidget> Splitter1 {"Splitter1"};
    WindowPart<QWidget> Splitter2 {"Splitter2"};
    WindowPart<QTimer> Timer1 {"Timer1"};
    WindowPart<ComboBox> ComboBox1 {"ComboBox1"}; // the auto-word picker
    WindowPart<QMenuBar> MainMenu1 {"MainMenu1"};
    WindowPart<QMenu> PopupMenu1 {"PopupMenu1"};
    WindowPart<QMenu> PopupMenu2 {"PopupMenu2"};
    // The window's bounds as they were.
    WindowPart<WindowBoundsHistory> Bounds {"Bounds"};

    // Every action of the main window, indexed by its id, and the items of
    // the main menu that open a menu or submenu.
    std::array<QAction *, ActionCount> actions {};
    std::array<QAction *, MenuCount> menuItems {};
    std::array<QAction *, MenuEntryCount> menuEntries {};

    // The action ID, the menu item ID, the menu entry ID; one not set is a
    // missing part.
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
    // wires every one.
    WindowHook<void(const QString &fileName)> addRecentFile {"addRecentFile"};
    WindowHook<void()> printDocument {"printDocument"}; // the Print command
    WindowHook<void()> closeMainWindow {"closeMainWindow"};
    // Refreshes Panel2's view.
    WindowHook<void()> updateControlCharacterView {"updateControlCharacterView"};
    // Reads and applies the default font.
    WindowHook<void()> loadDefaultFont {"loadDefaultFont"};

    // Every component, action, menu item, menu entry and hook is set; else
    // MissingPart() for the first that is not. The main window calls it
    // once it has filled them in.
    void requireComplete() const;
};

#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;
class RichEdit;
class StatusBar;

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
    QComboBox *ComboBox1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    // Every action of the main window by its name ("Action_File_Open").
    QHash<QString, QAction *> actions;
    // Menu items by name ("File1", "Edit1", ...).
    QHash<QString, QAction *> menuItems;

    // The action called NAME; a missing one is a programming error and
    // yields a detached dummy so callers never crash.
    QAction *action(const QString &name) const;
    QAction *menuItem(const QString &name) const;

    // Routines of the windows that core routines call. The main window
    // wires them; unset ones do nothing.
    std::function<void(const QString &fileName)> addRecentFile;
    std::function<void()> printDocument; // the Print command
    std::function<void()> closeMainWindow;
    std::function<void()> updateControlCharacterView; // refreshes Panel2's view
};

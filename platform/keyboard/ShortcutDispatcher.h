#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Matches the key presses of one window against its shortcuts, in the
// window's order of precedence:
//   1. the popup menu of the focused control and of the controls that
//      contain it;
//   2. the main menu, hidden and disabled items included (none while the
//      main menu is switched off, as in full screen): the menus above the
//      item run their opening events first, and the item's action runs only
//      when the item and every menu above it are enabled — a disabled item
//      still takes the key;
//   3. the window's action list in order: an enabled action runs, a
//      disabled one leaves the key to the focused control.
// Qt's own shortcut machinery is not used for these commands.
//
// While a menu or the main menu bar has the keyboard, Esc is theirs: it
// closes the open menu, then leaves the menu bar and gives the keyboard
// back to the control set with setMenuExitFocus; no command runs on it.
class ShortcutDispatcher : public QObject
{
public:
    explicit ShortcutDispatcher(QWidget *window);
    ~ShortcutDispatcher() override;

    void setMainMenu(QMenuBar *menu) { mainMenu_ = menu; }
    // While this answers false the window has no main menu.
    void setMainMenuActive(std::function<bool()> active) { mainMenuActive_ = std::move(active); }
    void setPopupMenu(QWidget *control, QMenu *menu);
    void setActionList(const QList<QAction *> &actions) { actions_ = actions; }
    // The control that takes the keyboard when Esc leaves the menu bar.
    void setMenuExitFocus(QWidget *control) { menuExitFocus_ = control; }

    // What happened to a key.
    enum class Result {
        NotFound, // no shortcut matched: the key goes to the control
        Ran, // a command ran
        Swallowed, // a disabled menu item took the key
        Passed, // a disabled action left the key to the control
    };
    // Matches SHORTCUT with FOCUS as the focused control.
    Result dispatch(int shortcut, QWidget *focus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Result fromMenu(QMenu *menu, int shortcut, QList<QMenu *> &path);

    QPointer<QWidget> window_;
    QPointer<QMenuBar> mainMenu_;
    QPointer<QWidget> menuExitFocus_;
    std::function<bool()> mainMenuActive_;
    QHash<QWidget *, QPointer<QMenu>> popups_;
    QList<QAction *> actions_;
};

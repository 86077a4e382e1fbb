#pragma once

#include "editor/core/MainWindowParts.h"
#include "editor/core/Tools_Mainform.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QVBoxLayout;
class QWidget;
class RichEdit;
class StatusBar;

// Every part of the main window in App, for tests and benchmarks, laid out
// the way the main window holds them and in the state it starts in: a
// window whose column holds the menu bar, the row of Panel1, Splitter1, the
// editing area, Splitter2 and Panel3 (the margins hidden while writers mode
// is off), the hidden control-character strip, the status bar with its
// panels and the hidden progress strip; the auto-word picker, the print
// buffer, Timer1, the popup menus and the window's bounds; every action,
// menu item and menu entry with the start state of the main window's table;
// and the built-in texts. The hooks are recorders the test reads (the
// control-character view's hook runs the real refresh). What App held
// before comes back when the parts go.
class EditorParts
{
public:
    explicit EditorParts(QSize size = QSize(400, 300));
    ~EditorParts();
    EditorParts(const EditorParts &) = delete;
    EditorParts &operator=(const EditorParts &) = delete;

    QWidget &window() const { return *window_; }
    RichEdit *edit() const { return edit_; }
    StatusBar *bar() const { return bar_; }
    // The client area's column: the row of the editing area, the
    // control-character strip, the status bar and the progress strip.
    QVBoxLayout *column() const { return clientColumn_; }
    QString panel(int index) const;
    QAction *action(ActionId id) const;

    // What the hooks were asked to do.
    const QStringList &recentFiles() const { return recentFiles_; }
    int printed() const { return printed_; }
    int closed() const { return closed_; }
    int defaultFontLoads() const { return defaultFontLoads_; }

    // True while the document commands have locked the edit menus.
    bool editMenusLocked() const;

    // Shows the window and lets it lay itself out.
    void show();
    // Shows the window sized so that the editing area is SIZE.
    void showWithEditSize(QSize size);

private:
    void buildComponents(QSize size);
    void buildActions();
    void buildMenus();
    void wireHooks();

    MainWindowParts saved_;
    std::unique_ptr<QWidget> window_;
    WindowBoundsHistory bounds_;
    QVBoxLayout *column_ = nullptr;
    QVBoxLayout *clientColumn_ = nullptr;
    RichEdit *edit_ = nullptr;
    StatusBar *bar_ = nullptr;
    QStringList recentFiles_;
    int printed_ = 0;
    int closed_ = 0;
    int defaultFontLoads_ = 0;
};

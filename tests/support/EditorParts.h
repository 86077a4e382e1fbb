#pragma once

#include "editor/core/MainWindowParts.h"

#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class RichEdit;
class StatusBar;

// A main window's worth of parts around one editing area, for tests and
// benchmarks: a window whose column holds the row of the editing area and
// the status bar with its panels below it, all of them in App, and the
// built-in texts. What App held before comes back when the parts go.
//
// The row and the column take further parts the way the main window holds
// them: margins and splitters beside the editing area, the control-character
// strip above the status bar.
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
    QVBoxLayout *column() const { return column_; }
    QHBoxLayout *row() const { return row_; }
    QString panel(int index) const;

    // A new action of the window that App hands out for ID.
    QAction *addAction(ActionId id);
    // The actions and menu items the document commands change: Revert, Undo,
    // Redo and the menus that are locked while a document is read.
    void addDocumentActions();
    // True while the document commands have locked the edit menus.
    bool editMenusLocked() const;

    // Shows the window and lets it lay itself out.
    void show();

private:
    MainWindowParts saved_;
    std::unique_ptr<QWidget> window_;
    QVBoxLayout *column_ = nullptr;
    QHBoxLayout *row_ = nullptr;
    RichEdit *edit_ = nullptr;
    StatusBar *bar_ = nullptr;
    std::vector<QAction *> lockedMenus_;
};

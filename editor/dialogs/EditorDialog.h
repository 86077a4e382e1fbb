#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QKeyEvent;
class QKeySequence;
class QLabel;
class QPushButton;

// Base of the editor's dialog windows: created once at start-up, living for
// the whole run, centred over the main window each time it is shown before
// its own show handler runs. A button with the focus answers Enter and
// Space, the default button Enter while no other button has the focus,
// also in the edit field of a drop-down box. Esc in the open list of one of
// its drop-down boxes closes the list only; the window's own Esc closes it
// next.
class EditorDialog : public QDialog
{
    Q_OBJECT

public:
    EditorDialog(const QString &name, const QString &caption, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Gives the window the size its texts need; runs before the centring.
    virtual void FitContents() { }
    // The window's own show handler; runs after the centring.
    virtual void FormShow() { }
};

// Whether EVENT is Enter (Return or the keypad's Enter) without Ctrl, Alt
// or Shift.
bool IsEnterKey(const QKeyEvent *Event);

// The text of a box read as a whole number in the integer range; anything
// else raises std::runtime_error with the conversion error message.
int ReadWholeNumber(const QString &Text);

// Whether the key of EVENT types a character that FILTER (one of the
// windows' key filters) discards. Only printable characters typed without
// Ctrl or Alt go through the filter: Tab and Shift+Tab move the focus,
// and Backspace, Delete and the shortcuts keep working.
bool KeyFilterDrops(const QKeyEvent *Event, void (*Filter)(QChar &));

// An action of WINDOW named NAME that KEY triggers while the window is active.
QAction *WindowKeyAction(const QString &Name, const QKeySequence &Key, QWidget *Window);

// Reports each change the user makes to the text of an edit box once:
// every edit in its field, and a choice from its list that gives the box
// another text than the one it holds. Qt's box also reports a choice when
// editing ends, or its list opens, on a text that matches an entry (and a
// second one for a choice with the mouse); those change nothing and are
// not reported.
class EditBoxChanges : public QObject
{
public:
    EditBoxChanges(QComboBox *box, std::function<void()> changed);

    // The box's present text is the one the document holds: filled in by
    // the window, or applied.
    void markApplied();

private:
    QComboBox *box_;
    QString applied_;
    std::function<void()> changed_;
};

// A label named NAME showing CAPTION.
QLabel *NamedLabel(const QString &Name, const QString &Caption, QWidget *Parent);
// A push button named NAME showing CAPTION.
QPushButton *NamedButton(const QString &Name, const QString &Caption, QWidget *Parent);
// A drop-down box named NAME with an edit field that adds nothing typed to
// its list; 10 rows dropped down.
QComboBox *NamedEditBox(const QString &Name, QWidget *Parent);

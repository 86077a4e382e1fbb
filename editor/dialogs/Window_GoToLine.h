#pragma once

#include "editor/dialogs/EditorDialog.h"

#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

// History rules of the line-number box, newest first.
// After Go or when the box loses the focus: the first item equal to TEXT
// changes places with the top item (only these two swap); a new text goes
// on top. An empty text changes nothing. The entry shown is the top item.
void UpdateLineHistory(QStringList &History, const QString &Text);
// Marking a line: an item equal to LINE is shown and the order stays;
// a new one goes on top. Returns the index of the item to show.
int MarkLineInHistory(QStringList &History, const QString &Line);
// Only digits, Backspace, Enter and Esc reach the line-number box; every
// other typed character becomes the null character.
void FilterGoToLineKey(QChar &Key);

// The modeless "Go to line" window over the main window's editing area.
class TForm_GoToLine : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_GoToLine(QWidget *parent = nullptr);

    void Button1Click(); // Go
    void Button2Click(); // Mark line
    void ComboBox1Exit(); // the history update
    void Close_Ctrl_GExecute();
    void Close_EscExecute();
    // Scrolls to and selects the line typed in the box.
    void JumpToLine();

    QStringList History() const;
    void SetHistory(const QStringList &Items, int Shown);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Close_Ctrl_G = nullptr;
    QAction *Close_Esc = nullptr;

protected:
    void FormShow() override;
    void FormActivate();
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
};

extern TForm_GoToLine *Form_GoToLine;

// Puts the caret's line number into the history of the Go to line window.
void MarkCurrentLine();

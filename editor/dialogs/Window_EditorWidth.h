#pragma once

#include "editor/dialogs/EditorDialog.h"

#include <optional>

class QAction;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;

// Only digits, Backspace, Enter and Esc reach the character count; every
// other typed character becomes the null character.
void FilterEditorWidthKey(QChar &Key);

// The column's width in characters as the dialog estimates it on opening:
// (column width - scroll bar allowance) / letter width - 2, truncated.
int EstimateColumnCharacters(int ColumnWidth, int Allowance, int LetterWidth);
// The column width for COUNT letters of LETTERWIDTH pixels: the text, 12
// pixels, the left margin and the scroll bar allowance. Nothing when the
// count is under 10 or the width is more than a window can hold.
std::optional<int> ColumnWidthForCharacters(
    qint64 Count, double LetterWidth, int LeftMargin, int Allowance);

// The width of the editing area's vertical scroll bar while it shows one,
// otherwise 2.
int ScrollBarAllowance();

// The "Editor width" window: sets the writers-mode column in characters of
// the font at the caret.
class TForm_EditorWidth : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_EditorWidth(QWidget *parent = nullptr);

    void Button1Click(); // OK
    void Button2Click(); // Cancel
    void Action1Execute(); // Esc
    void Action2Execute(); // Ctrl+Shift+0

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QAction *Action1 = nullptr;
    QAction *Action2 = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

extern TForm_EditorWidth *Form_EditorWidth;

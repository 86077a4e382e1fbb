#pragma once

#include "editor/dialogs/EditorDialog.h"

class QAction;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The grid of the characters 32 to 255 of the code page, 15 by 15 cells
// filled row by row: the code of the cell in COLUMN and ROW, or -1 for the
// empty last cell (and outside the grid).
int CharacterGridCode(int Column, int Row);
// The text of that cell: its Windows-1252 character, or nothing.
QString CharacterGridText(int Column, int Row);
// The caption with that cell selected: BASE, and " - " with the code
// unless the cell is empty.
QString CharacterGridCaption(const QString &Base, int Column, int Row);

// The modeless "Insert character" window: a character of the grid goes in
// place of the editing area's selection or to the clipboard.
class TForm_InsertCharacter : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_InsertCharacter(QWidget *parent = nullptr);

    void FormActivate();
    void StringGrid1Click(); // the selected cell changed
    void StringGrid1DblClick();
    void Button1Click(); // Insert, or Enter
    void Button2Click(); // Copy
    void Close_Ctrl_IExecute();
    void Close_EscExecute();
    // Writes the characters into the grid and empties its last cell.
    void FillCharacterGrid();

    // The base caption, taken from the caption at the first showing.
    QString CharacterDialogCaption;

    QTableWidget *StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QAction *Close_Ctrl_I = nullptr;
    QAction *Close_Esc = nullptr;

protected:
    void FormShow() override;
    bool event(QEvent *Event) override;

private:
    // The selected cell's text into the editing area, as one undo level.
    void InsertSelectedCharacter();
    QString SelectedCellText() const;

    bool shownBefore_ = false;
};

extern TForm_InsertCharacter *Form_InsertCharacter;

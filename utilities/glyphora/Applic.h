#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;
class QTableWidget;

// Glyphora's window: a grid of HTML character entities filled from the table
// file beside the program; the selected cell is copied as plain text.
class TApp_Glyphora : public QWidget
{
    Q_OBJECT

public:
    explicit TApp_Glyphora(QWidget *parent = nullptr);

    // Loads the table file into the grid. When it is missing or cannot be
    // read, a message says so and the result is false: the program ends.
    bool FormShow();
    // Remembers the cell last selected with the mouse or the keyboard.
    void StringGrid1SelectCell(int col, int row);
    // Copies the text of the remembered cell to the clipboard.
    void Action1Execute();
    void Action_InfoExecute();

    int SelectedCol = 0;
    int SelectedRow = 0;

    QTableWidget *StringGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QAction *Action1 = nullptr;
    QAction *Action_Close = nullptr;
    QAction *Action_Info = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void setVisible(bool visible) override;

private:
    bool shown_ = false;
};

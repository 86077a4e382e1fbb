#pragma once

#include "editor/dialogs/EditorDialog.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class RichEdit;

// The modeless "Edit auto words" window: the list of the auto-word picker
// as plain text, one entry a line, and whether the picker sorts it.
class TForm_EditAutoWords : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_EditAutoWords(QWidget *parent = nullptr);

    void Button1Click(); // OK
    void Button2Click(); // Cancel
    void Close_EscExecute();
    void Close_CtrlExecute();

    RichEdit *RichEdit1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EditUndo1 = nullptr;
    QAction *EditCut1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditPaste1 = nullptr;
    QAction *EditSelectAll1 = nullptr;
    QAction *Close_Esc = nullptr;
    QAction *Close_Ctrl = nullptr;

protected:
    void FormShow() override;

private:
    void FormCreate();
    // The edit actions follow the editor, its selection and the clipboard.
    void UpdateEditActions();
};

extern TForm_EditAutoWords *Form_EditAutoWords;

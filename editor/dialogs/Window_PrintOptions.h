#pragma once

#include "editor/dialogs/EditorDialog.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The "Print options" window: the four page margins and the header line,
// kept in the settings file. Modeless; every showing and every print load
// the saved options, so changes not confirmed with OK are dropped.
class TForm_PrintOptions : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_PrintOptions(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // left
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox2 = nullptr; // right
    QLabel *Label3 = nullptr;
    QComboBox *ComboBox3 = nullptr; // top
    QLabel *Label4 = nullptr;
    QComboBox *ComboBox4 = nullptr; // bottom
    QGroupBox *GroupBox4 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // print the header line
    QPushButton *Button3 = nullptr; // OK
    QPushButton *Button1 = nullptr; // Cancel
    QAction *Close_Esc = nullptr;
    QAction *Close_Ctrl_Shift_P = nullptr;

    // The five settings into the four lists and the check box; a stored
    // index outside the table leaves its list without a selection.
    void LoadPrintOptions();
    // The four selected indexes and the check box into the settings file.
    void SavePrintOptions();
    // The four margin globals from the lists' texts.
    void ReadPrintMargins();

    void Button3Click();
    void Button1Click();
    void Close_EscExecute();
    void Close_Ctrl_Shift_PExecute();

protected:
    void FormShow() override;
};

extern TForm_PrintOptions *Form_PrintOptions;

// The margin a list stands for: MarginHundredthsInch of its current text.
int MarginHundredthsInch(const QComboBox *List);

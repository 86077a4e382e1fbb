#pragma once

#include "editor/dialogs/EditorDialog.h"

#include <QCheckBox>
#include <QColor>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// Font sizes the dialog applies, in points.
constexpr int MinFontPoints = 1;
constexpr int MaxFontPoints = 1638;
// The size to apply for a whole number of POINTS typed or chosen: false for
// sizes below the smallest (nothing is applied), otherwise SIZE within range.
bool FontSizeToApply(int Points, double &Size);

// A style box: filled with three states, it cycles between ticked and clear
// under the user's clicks only, so a click on a greyed box ticks it.
class FontStyleBox : public QCheckBox
{
    Q_OBJECT

public:
    FontStyleBox(const QString &Name, const QString &Caption, QWidget *Parent);

protected:
    void nextCheckState() override;
};

// The "Font" window: sets the character format of the editing area's
// selection live.
class TForm_TextSpecifications : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_TextSpecifications(QWidget *parent = nullptr);

    // Fills the controls from the selection; the change handlers apply
    // nothing meanwhile.
    void ReadSelectionFont();
    // Applies the value of CONTROL, the control the user changed, to the
    // selection, after storing an undo level.
    void ApplyFocusedFontControl(QWidget *Control);
    void ColorBox1Change();
    void FormActivate();

    // The colour shown in the colour box; invalid for the default entry.
    QColor SelectedColor() const;
    void SelectColor(const QColor &Color);

    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    EditBoxChanges *ComboBox1Changes = nullptr;
    EditBoxChanges *ComboBox2Changes = nullptr;
    QComboBox *ColorBox1 = nullptr;
    FontStyleBox *CheckBox1 = nullptr;
    FontStyleBox *CheckBox2 = nullptr;
    FontStyleBox *CheckBox3 = nullptr;
    FontStyleBox *CheckBox4 = nullptr;
    QPushButton *Button1 = nullptr;
    QAction *Close_Esc = nullptr;
    QAction *Close_Ctrl_H = nullptr;

protected:
    void FormShow() override;
    bool event(QEvent *Event) override;

private:
    void ColorBox1Activated(int Index);
};

extern TForm_TextSpecifications *Form_TextSpecifications;

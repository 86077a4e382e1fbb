#pragma once

#include "editor/dialogs/EditorDialog.h"

#include <QList>

class QAction;
class QChar;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// --- Rules -------------------------------------------------------------------

// The farthest an indent or a tab stop may stand from the margin: 22 inches,
// in points.
constexpr int MaxParagraphPoints = 22 * 72;
// The tab stops the dialog sets: 32 stops standing STEP points apart, the
// first at STEP, each within 0 and the farthest stop. A step of 0 gives 32
// stops at 0.
QList<double> TabStopsForStep(int Step);
// The first indent to apply for a whole number of POINTS, within the
// farthest indent either way.
double IndentToApply(int Points);
// A typed character for the tab-size and indent boxes: Backspace, Enter, Esc
// and the digits are kept, any other becomes the null character (dropped).
void FilterParagraphKey(QChar &Key);
// The alignment box's item for ALIGNMENT (left 0, right 1, center 2); -1 for
// any other (justified).
int AlignmentItem(Qt::Alignment Alignment);
// The line-spacing box's item for a line-spacing AMOUNT (20 single 0, 30 one
// and a half 1, 40 double 2); -1 for any other.
int LineSpacingItem(int Amount);

// --- Window ------------------------------------------------------------------

// The "Paragraph" window: sets the alignment, first indent, tab stops and line
// spacing of the editing area's selected paragraphs live.
class TForm_Paragraph : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_Paragraph(QWidget *parent = nullptr);

    // Fills the boxes from the paragraph at the selection; the change
    // handlers apply nothing meanwhile.
    void ReadParagraphFormat();
    void ApplyAlignment();
    void ApplyIndent();
    void ApplyTabSize();
    // Sets the line spacing chosen in ComboBox4, without an undo level, and
    // reads the paragraph again.
    void ComboBox4Change();
    void FormActivate();

    QGroupBox *GroupBox3 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    EditBoxChanges *ComboBox1Changes = nullptr;
    EditBoxChanges *ComboBox2Changes = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QPushButton *Button1 = nullptr;
    QAction *Action1 = nullptr;
    QAction *Action = nullptr;

protected:
    void FormShow() override;
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

extern TForm_Paragraph *Form_Paragraph;

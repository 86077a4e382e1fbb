/*
 * Holds the Paragraph window's rules (tab stops from a step, indent clamping, key filtering, and
 * the mapping of alignments and spacing amounts to list items) and builds the window on them. Each
 * activation refills the boxes from the editing area's current paragraph with
 * ParagraphDialogLoaded at 0, so the three apply handlers, which need 1, ignore the filling.
 * Afterwards a choice in the alignment list or an edit in the tab-size or indent box saves an undo
 * level and sets that one attribute at once.
 */
#include "editor/dialogs/Window_Paragraph.h"

#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Format.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <iterator>

TForm_Paragraph *Form_Paragraph = nullptr;

// --- Rules -------------------------------------------------------------------

namespace {
constexpr int TabStopCount = 32;
} // namespace

QList<double> TabStopsForStep(int Step)
{
    QList<double> stops;
    stops.reserve(TabStopCount);
    // The product is taken in 64 bits so a huge step cannot overflow before clamping: step 10
    // gives 10, 20 up to 320, while step 100 gives 100 up to 1500 and then 1584 from the 16th stop
    // on, since 1600 passes the limit.
    for (qint64 i = 0; i < TabStopCount; ++i)
        stops << double(std::clamp<qint64>(qint64(Step) * (i + 1), 0, MaxParagraphPoints));
    return stops;
}

double IndentToApply(int Points)
{
    // A typed 2000 gives 1584, and -2000 gives -1584.
    return std::clamp(Points, -MaxParagraphPoints, MaxParagraphPoints);
}

void FilterParagraphKey(QChar &Key)
{
    const char16_t c = Key.unicode();
    if (c == 8 || c == 13 || c == 27 || (c >= u'0' && c <= u'9'))
        return;
    Key = QChar();
}

int AlignmentItem(Qt::Alignment Alignment)
{
    // Only the horizontal bits are compared, so a vertical flag set with the alignment does not
    // change the item; justified or a combination of horizontal flags gives -1.
    switch (Alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignLeft:
        return 0;
    case Qt::AlignRight:
        return 1;
    case Qt::AlignHCenter:
        return 2;
    default:
        return -1;
    }
}

int LineSpacingItem(int Amount)
{
    switch (Amount) {
    case 20:
        return 0;
    case 30:
        return 1;
    case 40:
        return 2;
    default:
        return -1;
    }
}

// --- Window ------------------------------------------------------------------

namespace {
// The alignments of the alignment box's items, in their order.
const Qt::Alignment ItemAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};

QComboBox *NamedListBox(const QString &Name, const QStringList &Items, QWidget *Parent)
{
    // A fixed-choice list that starts on its first item.
    auto *box = new QComboBox(Parent);
    box->setObjectName(Name);
    box->addItems(Items);
    box->setCurrentIndex(0);
    return box;
}

int WholePoints(double Points)
{
    // std::lround rounds halves away from zero, so 12.5 points show as 13 and -12.5 as -13.
    return static_cast<int>(std::lround(Points));
}
} // namespace

TForm_Paragraph::TForm_Paragraph(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_Paragraph"), QStringLiteral("Paragraph"), parent)
{
    // A tool window that stays above the editor at a fixed size, with the editing area usable
    // beneath it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(233, 190);

    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 4, 217, 140);

    Label3 = NamedLabel(QStringLiteral("Label3"), QStringLiteral("Alignment:"), GroupBox3);
    Label3->setGeometry(10, 18, 84, 16);
    ComboBox3 = NamedListBox(QStringLiteral("ComboBox3"),
        {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")}, GroupBox3);
    ComboBox3->setGeometry(100, 14, 107, 22);

    Label1 = NamedLabel(QStringLiteral("Label1"), QStringLiteral("Tab size:"), GroupBox3);
    Label1->setGeometry(10, 48, 84, 16);
    ComboBox1 = NamedEditBox(QStringLiteral("ComboBox1"), GroupBox3);
    ComboBox1->addItems({QStringLiteral("Default"), QStringLiteral("10"), QStringLiteral("20"),
        QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50")});
    ComboBox1->setEditText(QStringLiteral("Default"));
    ComboBox1->setGeometry(100, 44, 107, 22);

    Label2 = NamedLabel(QStringLiteral("Label2"), QStringLiteral("Indent:"), GroupBox3);
    Label2->setGeometry(10, 78, 84, 16);
    ComboBox2 = NamedEditBox(QStringLiteral("ComboBox2"), GroupBox3);
    ComboBox2->addItems({QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("20"),
        QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50")});
    ComboBox2->setEditText(QStringLiteral("0"));
    ComboBox2->setGeometry(100, 74, 107, 22);

    Label4 = NamedLabel(QStringLiteral("Label4"), QStringLiteral("Line spacing:"), GroupBox3);
    Label4->setGeometry(10, 108, 84, 16);
    ComboBox4 = NamedListBox(QStringLiteral("ComboBox4"),
        {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}, GroupBox3);
    ComboBox4->setGeometry(100, 104, 107, 22);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(78, 154, 77, 25);

    setTabOrder(ComboBox3, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, ComboBox4);
    setTabOrder(ComboBox4, Button1);

    // Ctrl+Shift+H and Esc both only close the window; there is no Cancel, because each change was
    // applied as it was made.
    Action1 = WindowKeyAction(
        QStringLiteral("Action1"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), this);
    Action = WindowKeyAction(QStringLiteral("Action"), QKeySequence(Qt::Key_Escape), this);

    // Only the user's choice from a list or typing in an edit field applies;
    // filling the boxes from the paragraph raises neither.
    connect(ComboBox3, &QComboBox::activated, this,
        [this] { RunCommand([this] { ApplyAlignment(); }); });
    // Moving the focus and the end of editing apply nothing.
    ComboBox1Changes
        = new EditBoxChanges(ComboBox1, [this] { RunCommand([this] { ApplyTabSize(); }); });
    ComboBox2Changes
        = new EditBoxChanges(ComboBox2, [this] { RunCommand([this] { ApplyIndent(); }); });
    // The key filter goes on both the box and its line edit, so typed keys are caught whichever of
    // the two receives them.
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    connect(ComboBox4, &QComboBox::activated, this,
        [this] { RunCommand([this] { ComboBox4Change(); }); });
    for (QAction *closer : {Action1, Action})
        connect(closer, &QAction::triggered, this, [this] { close(); });
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });
}

void TForm_Paragraph::FormShow()
{
    ComboBox3->setFocus();
}

bool TForm_Paragraph::event(QEvent *Event)
{
    // Every activation rereads the paragraph, so the boxes follow a selection moved in the editor
    // while this window was inactive.
    if (Event->type() == QEvent::WindowActivate)
        RunCommand([this] { FormActivate(); });
    return EditorDialog::event(Event);
}

bool TForm_Paragraph::eventFilter(QObject *Watched, QEvent *Event)
{
    // Typed characters for the tab-size and indent boxes.
    if (Event->type() == QEvent::KeyPress
        && KeyFilterDrops(static_cast<QKeyEvent *>(Event), FilterParagraphKey))
        return true;
    return EditorDialog::eventFilter(Watched, Event);
}

void TForm_Paragraph::FormActivate()
{
    ReadParagraphFormat();
}

void TForm_Paragraph::ReadParagraphFormat()
{
    // While this is 0 the three apply handlers return at once, so setting the boxes here changes
    // nothing in the text.
    ParagraphDialogLoaded = 0;
    const RichEdit *edit = App.RichEdit1;
    const RichEdit::ParaAttributes para = edit->paraAttributes();
    // An alignment or spacing amount with no item leaves its list on the previous item.
    if (const int item = AlignmentItem(para.alignment); item >= 0)
        ComboBox3->setCurrentIndex(item);
    if (const int item = LineSpacingItem(GetLineSpacing()); item >= 0)
        ComboBox4->setCurrentIndex(item);
    // The blockers keep these boxes' signals quiet until the method ends, and markApplied below
    // records the filled texts as applied, so neither counts as a user edit.
    const QSignalBlocker indentBlock(ComboBox2);
    ComboBox2->setEditText(QString::number(WholePoints(para.startIndent)));
    // Only the first tab stop is read as the step; no stops, or a first stop rounding to 0, shows
    // "Default", which ApplyTabSize turns back into step 0.
    const int tab = para.tabs.isEmpty() ? 0 : WholePoints(para.tabs.first());
    const QSignalBlocker tabBlock(ComboBox1);
    ComboBox1->setEditText(tab == 0 ? QStringLiteral("Default") : QString::number(tab));
    ComboBox1Changes->markApplied();
    ComboBox2Changes->markApplied();
    ParagraphDialogLoaded = 1;
}

void TForm_Paragraph::ApplyAlignment()
{
    RichEdit *edit = App.RichEdit1;
    if (ParagraphDialogLoaded != 1)
        return;
    // The undo level is saved before the change, so one undo restores the previous alignment.
    SaveUndoLevel(edit, MultipleUndoEnabled);
    const int item = ComboBox3->currentIndex();
    if (item < 0 || item >= int(std::size(ItemAlignments)))
        return;
    RichEdit::ParaAttributes para;
    para.alignment = ItemAlignments[item];
    // The mask names the one field to apply, so the other fields of this default-built value are
    // not set.
    edit->setParaAttributes(para, RichEdit::ParaAlignment);
}

void TForm_Paragraph::ApplyIndent()
{
    RichEdit *edit = App.RichEdit1;
    if (ParagraphDialogLoaded != 1)
        return;
    SaveUndoLevel(edit, MultipleUndoEnabled);
    RichEdit::ParaAttributes para;
    // A typed 2000 is clamped to 1584 points before it is set.
    para.startIndent = IndentToApply(ReadWholeNumber(ComboBox2->currentText()));
    edit->setParaAttributes(para, RichEdit::ParaStartIndent);
}

void TForm_Paragraph::ApplyTabSize()
{
    RichEdit *edit = App.RichEdit1;
    if (ParagraphDialogLoaded != 1)
        return;
    SaveUndoLevel(edit, MultipleUndoEnabled);
    const QString text = ComboBox1->currentText();
    // Text "30" sets stops at 30, 60 and on to 960; "Default" gives step 0, that is 32 stops at 0.
    const int step = text == QLatin1String("Default") ? 0 : ReadWholeNumber(text);
    RichEdit::ParaAttributes para;
    para.tabs = TabStopsForStep(step);
    edit->setParaAttributes(para, RichEdit::ParaTabs);
}

void TForm_Paragraph::ComboBox4Change()
{
    RichEdit *edit = App.RichEdit1;
    // The items stand for single, one and a half and double spacing, as the
    // editing area's own line-spacing keys set them.
    const int rule = ComboBox4->currentIndex();
    // The index goes to the editor unchanged as the line-spacing rule, so only 0, 1 and 2 pass.
    if (rule < 0 || rule > 2)
        return;
    RichEdit::ParaAttributes para;
    para.lineSpacingRule = rule;
    edit->setParaAttributes(para, RichEdit::ParaLineSpacing);
    // Reading back sets the list from the spacing amount the editor now reports and refreshes the
    // other boxes too.
    ReadParagraphFormat();
}

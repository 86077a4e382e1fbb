/*
 * Shows the "Font" window, which reads the character format of the main editing area's selection
 * into its controls and writes each change the user makes back to that selection at once.
 * ReadSelectionFont runs at every window activation. It fills the name and size boxes, the colour
 * list and the three-state style boxes under signal blockers, and holds FontDialogLoaded at 0
 * meanwhile, so ApplyFocusedFontControl ignores anything the fill triggers. User edits reach
 * ApplyFocusedFontControl or ColorBox1Activated through RunCommand; each writes only the one
 * attribute field its control governs. FontSizeToApply bounds typed sizes, and FontStyleBox keeps
 * clicks out of the greyed state.
 */
#include "editor/dialogs/Window_TextSpecifications.h"

#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "platform/core/SilentAbort.h"
#include "platform/formats/FontNames.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

TForm_TextSpecifications *Form_TextSpecifications = nullptr;

// --- Rules -------------------------------------------------------------------

bool FontSizeToApply(int Points, double &Size)
{
    // Below 1 nothing is applied and Size is left as it was; above that the value is capped, so
    // 2000 gives 1638.0 and 12 gives 12.0.
    if (Points < MinFontPoints)
        return false;
    Size = std::min(Points, MaxFontPoints);
    return true;
}

FontStyleBox::FontStyleBox(const QString &Name, const QString &Caption, QWidget *Parent)
    : QCheckBox(Caption, Parent)
{
    setObjectName(Name);
    // Three states let ReadSelectionFont show a mixed selection as PartiallyChecked; the override
    // below keeps the user's clicks from ever reaching that state.
    setTristate(true);
}

void FontStyleBox::nextCheckState()
{
    // Checked goes to Unchecked; Unchecked and PartiallyChecked both go to Checked, so a greyed
    // box becomes ticked on its first click.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// --- Window ------------------------------------------------------------------

namespace {
// One entry of the colour box: the name is its caption and the value is stored as the entry's item
// data.
struct NamedColor
{
    const char *name;
    QRgb rgb;
};

// Standard colours, then the extended ones.
const NamedColor BoxColors[] = {
    {"Black", 0x000000},
    {"Maroon", 0x800000},
    {"Green", 0x008000},
    {"Olive", 0x808000},
    {"Navy", 0x000080},
    {"Purple", 0x800080},
    {"Teal", 0x008080},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0xFF0000},
    {"Lime", 0x00FF00},
    {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0x00FFFF},
    {"White", 0xFFFFFF},
    {"Money Green", 0xC0DCC0},
    {"Sky Blue", 0xA6CAF0},
    {"Cream", 0xFFFBF0},
    {"Medium Gray", 0xA4A0A0},
};

// A 12 by 12 swatch; the invalid colour of the "Default" entry is drawn black.
QIcon Swatch(const QColor &Color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Color.isValid() ? Color : QColor(Qt::black));
    return QIcon(pixmap);
}

} // namespace

TForm_TextSpecifications::TForm_TextSpecifications(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_TextSpecifications"), QStringLiteral("Font"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(265, 232);

    GroupBox1 = new QGroupBox(QStringLiteral(" Font "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 249, 108);
    Label1 = NamedLabel(QStringLiteral("Label1"), QStringLiteral("Name:"), GroupBox1);
    Label1->setGeometry(10, 22, 50, 16);
    ComboBox1 = NamedEditBox(QStringLiteral("ComboBox1"), GroupBox1);
    ComboBox1->setGeometry(64, 18, 175, 22);
    // These starting texts are replaced by ReadSelectionFont at each activation.
    ComboBox1->setEditText(QStringLiteral("Verdana"));
    Label2 = NamedLabel(QStringLiteral("Label2"), QStringLiteral("Size: "), GroupBox1);
    Label2->setGeometry(10, 50, 50, 16);
    ComboBox2 = NamedEditBox(QStringLiteral("ComboBox2"), GroupBox1);
    ComboBox2->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
        QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
        QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("24")});
    ComboBox2->setEditText(QStringLiteral("10"));
    ComboBox2->setGeometry(64, 46, 175, 22);
    Label4 = NamedLabel(QStringLiteral("Label4"), QStringLiteral("Color:"), GroupBox1);
    Label4->setGeometry(10, 78, 50, 16);
    ColorBox1 = new QComboBox(GroupBox1);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setMaxVisibleItems(10);
    ColorBox1->setGeometry(64, 74, 175, 22);
    // Entry order matters: SelectColor and ColorBox1Activated treat the last entry as the custom
    // one, so "Custom..." must stay last.
    for (const NamedColor &c : BoxColors)
        ColorBox1->addItem(Swatch(QColor(c.rgb)), QString::fromLatin1(c.name), QColor(c.rgb));
    // The invalid QColor makes this entry the one SelectedColor reports as "default" and the one
    // SelectColor picks for an invalid colour.
    ColorBox1->addItem(Swatch(QColor()), QStringLiteral("Default"), QColor());
    ColorBox1->addItem(Swatch(QColor(Qt::black)), QStringLiteral("Custom..."), QColor(Qt::black));

    GroupBox2 = new QGroupBox(QStringLiteral(" Style "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 116, 249, 72);
    CheckBox1 = new FontStyleBox(QStringLiteral("CheckBox1"), QStringLiteral("&Bold"), GroupBox2);
    CheckBox1->setGeometry(10, 20, 110, 18);
    CheckBox2 = new FontStyleBox(QStringLiteral("CheckBox2"), QStringLiteral("&Italic"), GroupBox2);
    CheckBox2->setGeometry(130, 20, 110, 18);
    CheckBox3
        = new FontStyleBox(QStringLiteral("CheckBox3"), QStringLiteral("&Underline"), GroupBox2);
    CheckBox3->setGeometry(10, 44, 110, 18);
    CheckBox4
        = new FontStyleBox(QStringLiteral("CheckBox4"), QStringLiteral("&Strikeout"), GroupBox2);
    CheckBox4->setGeometry(130, 44, 110, 18);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(94, 198, 77, 25);

    // Escape and Ctrl+H both close the window, as OK does.
    Close_Esc = WindowKeyAction(QStringLiteral("Close_Esc"), QKeySequence(Qt::Key_Escape), this);
    Close_Ctrl_H
        = WindowKeyAction(QStringLiteral("Close_Ctrl_H"), QKeySequence(Qt::CTRL | Qt::Key_H), this);

    // Typing in a box's edit field or choosing another entry from its list
    // applies; filling the boxes from the selection, moving the focus and
    // the end of editing do not.
    ComboBox1Changes = new EditBoxChanges(
        ComboBox1, [this] { RunCommand([this] { ApplyFocusedFontControl(ComboBox1); }); });
    ComboBox2Changes = new EditBoxChanges(
        ComboBox2, [this] { RunCommand([this] { ApplyFocusedFontControl(ComboBox2); }); });
    // clicked is emitted only for user clicks, not for setCheckState, so filling the boxes from
    // the selection applies nothing.
    for (FontStyleBox *check : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        connect(check, &QCheckBox::clicked, this,
            [this, check] { RunCommand([this, check] { ApplyFocusedFontControl(check); }); });
    // activated fires for user choices even of the current entry, so choosing "Custom..." again
    // reopens the colour picker.
    connect(ColorBox1, &QComboBox::activated, this,
        [this](int index) { RunCommand([this, index] { ColorBox1Activated(index); }); });
    for (QAction *closer : {Close_Esc, Close_Ctrl_H})
        connect(closer, &QAction::triggered, this, [this] { close(); });
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });
}

void TForm_TextSpecifications::FormShow()
{
    ComboBox1->setFocus();
}

bool TForm_TextSpecifications::event(QEvent *Event)
{
    // The window is modeless, so the selection may have changed while it was inactive; each
    // activation reads it again.
    if (Event->type() == QEvent::WindowActivate)
        RunCommand([this] { FormActivate(); });
    return EditorDialog::event(Event);
}

void TForm_TextSpecifications::FormActivate()
{
    ReadSelectionFont();
}

QColor TForm_TextSpecifications::SelectedColor() const
{
    return ColorBox1->currentData().value<QColor>();
}

void TForm_TextSpecifications::SelectColor(const QColor &Color)
{
    // Setting the current entry from code must not count as a user change.
    const QSignalBlocker block(ColorBox1);
    // The custom entry is left out of the search so a colour stored there earlier never wins over
    // a fixed entry.
    const int custom = ColorBox1->count() - 1;
    for (int i = 0; i < custom; ++i) {
        const QColor item = ColorBox1->itemData(i).value<QColor>();
        // Two invalid colours match (the "Default" entry); two valid ones match by RGB, so
        // 0x800000 selects "Maroon" at index 1.
        if (item.isValid() == Color.isValid() && (!item.isValid() || item.rgb() == Color.rgb())) {
            ColorBox1->setCurrentIndex(i);
            return;
        }
    }
    // No fixed entry matched: the custom entry takes the colour and its swatch, so 0x123456 shows
    // as "Custom..." with that swatch.
    ColorBox1->setItemData(custom, Color);
    ColorBox1->setItemIcon(custom, Swatch(Color));
    ColorBox1->setCurrentIndex(custom);
}

void TForm_TextSpecifications::ReadSelectionFont()
{
    // Kept at 0 until the fill ends, so change handlers triggered meanwhile apply nothing.
    FontDialogLoaded = 0;
    const RichEdit::CharAttributes attrs = App.RichEdit1->selAttributes();
    // A value that differs across the selection shows as an empty box, and a mixed colour shows as
    // black.
    const QString name = attrs.fontNameConsistent ? attrs.fontName : QString();
    const QString size = attrs.sizeConsistent ? QString::number(attrs.size) : QString();
    const QColor color = attrs.colorConsistent ? attrs.color : QColor(Qt::black);
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        // The font list is filled again at each read, so families that InstalledFontFamilies
        // reports later also appear.
        ComboBox1->addItems(InstalledFontFamilies());
        ComboBox1->setEditText(name);
    }
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setEditText(size);
    }
    ComboBox1Changes->markApplied();
    ComboBox2Changes->markApplied();
    SelectColor(color);
    const struct
    {
        FontStyleBox *box;
        bool on, consistent;
    } styles[] = {
        {CheckBox1, attrs.bold, attrs.boldConsistent},
        {CheckBox2, attrs.italic, attrs.italicConsistent},
        {CheckBox3, attrs.underline, attrs.underlineConsistent},
        {CheckBox4, attrs.strikeOut, attrs.strikeOutConsistent},
    };
    for (const auto &s : styles)
        s.box->setCheckState(!s.consistent ? Qt::PartiallyChecked
                : s.on                     ? Qt::Checked
                                           : Qt::Unchecked);
    FontDialogLoaded = 1;
}

void TForm_TextSpecifications::ApplyFocusedFontControl(QWidget *Control)
{
    // Calls made while the controls are being filled, or before the first fill, apply nothing.
    if (FontDialogLoaded != 1)
        return;
    RichEdit *edit = App.RichEdit1;
    SaveUndoLevel(edit, MultipleUndoEnabled);
    // A fresh attribute set carries the one new value, and the field argument of each call names
    // the only field written.
    RichEdit::CharAttributes attrs;
    if (Control == ComboBox1) {
        attrs.fontName = ComboBox1->currentText();
        edit->setSelAttributes(attrs, RichEdit::FieldFontName);
    } else if (Control == ComboBox2) {
        // "14" applies 14.0 points; a value below 1 applies nothing.
        const int points = ReadWholeNumber(ComboBox2->currentText());
        if (FontSizeToApply(points, attrs.size))
            edit->setSelAttributes(attrs, RichEdit::FieldSize);
    } else {
        const struct
        {
            FontStyleBox *box;
            bool RichEdit::CharAttributes::*member;
            RichEdit::CharField field;
        } styles[] = {
            {CheckBox1, &RichEdit::CharAttributes::bold, RichEdit::FieldBold},
            {CheckBox2, &RichEdit::CharAttributes::italic, RichEdit::FieldItalic},
            {CheckBox3, &RichEdit::CharAttributes::underline, RichEdit::FieldUnderline},
            {CheckBox4, &RichEdit::CharAttributes::strikeOut, RichEdit::FieldStrikeOut},
        };
        // Only the box that changed is written; after a click it is Checked or Unchecked, never
        // partial.
        for (const auto &s : styles) {
            if (Control != s.box)
                continue;
            attrs.*s.member = s.box->checkState() == Qt::Checked;
            edit->setSelAttributes(attrs, s.field);
        }
    }
}

void TForm_TextSpecifications::ColorBox1Activated(int Index)
{
    // The custom entry lets the user pick any colour.
    if (Index == ColorBox1->count() - 1) {
        const QColor picked = QColorDialog::getColor(SelectedColor(), this);
        if (!picked.isValid())
            return;
        // A picked colour equal to a fixed entry selects that entry, so picking 0xFF0000 shows
        // "Red".
        SelectColor(picked);
    }
    ColorBox1Change();
}

void TForm_TextSpecifications::ColorBox1Change()
{
    // Only the colour field is written; for the "Default" entry the colour passed is invalid.
    RichEdit *edit = App.RichEdit1;
    RichEdit::CharAttributes attrs;
    attrs.color = SelectedColor();
    edit->setSelAttributes(attrs, RichEdit::FieldColor);
}

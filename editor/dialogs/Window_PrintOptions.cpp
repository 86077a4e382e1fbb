/*
 * Builds the Print options window: four margin lists filled from MarginTable and a header check
 * box, laid out in a grid above the OK and Cancel buttons. Each showing reads the five values from
 * the SETTINGS section of the settings file; OK turns the lists' texts into the four print margin
 * globals, writes the values back and closes, while Cancel, Esc and Ctrl+Shift+P close without
 * writing. MarginKeys and the local lists arrays must keep the same left, right, top, bottom
 * order, because the shared index pairs each list with its key.
 */
#include "editor/dialogs/Window_PrintOptions.h"

#include "editor/core/Global.h"
#include "editor/core/SettingsFile.h"
#include "editor/core/Tools_Print.h"
#include "platform/core/SilentAbort.h"
#include "platform/ini/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_PrintOptions *Form_PrintOptions = nullptr;

namespace {
const QString Section = QStringLiteral("SETTINGS");

// The settings keys of the four lists, in the order left, right, top, bottom.
const char *const MarginKeys[] = {"Left margin", "Right margin", "Top margin", "Bottom margin"};

// Sets the object name and hands the same widget back, so a widget is made and named in one
// expression.
template<typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox *MarginList(const char *name, QWidget *parent)
{
    // A fixed list showing every table row at once and starting on the table's default row.
    auto *list = Named(new QComboBox(parent), name);
    list->setEditable(false);
    for (const MarginRow &row : MarginTable)
        list->addItem(QString::fromLatin1(row.text));
    list->setMaxVisibleItems(int(MarginTable.size()));
    list->setCurrentIndex(DefaultMarginIndex);
    return list;
}
} // namespace

int MarginHundredthsInch(const QComboBox *List)
{
    // A null list is read as an empty text.
    return MarginHundredthsInch(List ? List->currentText() : QString());
}

TForm_PrintOptions::TForm_PrintOptions(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_PrintOptions"), QStringLiteral("Print options"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(297, 202);

    GroupBox1 = Named(new QGroupBox(QStringLiteral(" Margins "), this), "GroupBox1");
    Label1 = Named(new QLabel(QStringLiteral("Left:"), GroupBox1), "Label1");
    ComboBox1 = MarginList("ComboBox1", GroupBox1);
    Label2 = Named(new QLabel(QStringLiteral("Right:"), GroupBox1), "Label2");
    ComboBox2 = MarginList("ComboBox2", GroupBox1);
    Label3 = Named(new QLabel(QStringLiteral("Top:"), GroupBox1), "Label3");
    ComboBox3 = MarginList("ComboBox3", GroupBox1);
    Label4 = Named(new QLabel(QStringLiteral("Bottom:"), GroupBox1), "Label4");
    ComboBox4 = MarginList("ComboBox4", GroupBox1);
    auto *margins = new QGridLayout(GroupBox1);
    margins->setContentsMargins(10, 6, 10, 8);
    margins->setHorizontalSpacing(6);
    margins->addWidget(Label1, 0, 0);
    margins->addWidget(ComboBox1, 0, 1);
    margins->addWidget(Label2, 0, 2);
    margins->addWidget(ComboBox2, 0, 3);
    margins->addWidget(Label3, 1, 0);
    margins->addWidget(ComboBox3, 1, 1);
    margins->addWidget(Label4, 1, 2);
    margins->addWidget(ComboBox4, 1, 3);
    // Column 2 holds the Right and Bottom labels; its minimum width keeps them clear of the
    // left-hand lists.
    margins->setColumnMinimumWidth(2, 44);
    for (QLabel *label : {Label1, Label2, Label3, Label4})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(ComboBox2);
    Label3->setBuddy(ComboBox3);
    Label4->setBuddy(ComboBox4);

    GroupBox4 = Named(new QGroupBox(QStringLiteral(" Header "), this), "GroupBox4");
    CheckBox1 = Named(
        new QCheckBox(QStringLiteral("&Print filename, date/time and pagenumber"), GroupBox4),
        "CheckBox1");
    auto *header = new QVBoxLayout(GroupBox4);
    header->setContentsMargins(10, 4, 10, 6);
    header->addWidget(CheckBox1);

    Button3 = Named(new QPushButton(QStringLiteral("&OK"), this), "Button3");
    Button1 = Named(new QPushButton(QStringLiteral("C&ancel"), this), "Button1");
    Button3->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(GroupBox1);
    column->addWidget(GroupBox4);
    column->addStretch();
    column->addLayout(buttons);

    Close_Esc = Named(new QAction(this), "Close_Esc");
    Close_Esc->setShortcut(QKeySequence(Qt::Key_Escape));
    Close_Ctrl_Shift_P = Named(new QAction(this), "Close_Ctrl_Shift_P");
    Close_Ctrl_Shift_P->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    // A shortcut works only on an action added to a widget; the window context makes both keys
    // work while this window is active.
    for (QAction *action : {Close_Esc, Close_Ctrl_Shift_P}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    ConnectCommand(Close_Esc, &QAction::triggered, this, [this] { Close_EscExecute(); });
    ConnectCommand(
        Close_Ctrl_Shift_P, &QAction::triggered, this, [this] { Close_Ctrl_Shift_PExecute(); });
    ConnectCommand(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    ConnectCommand(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm_PrintOptions::LoadPrintOptions()
{
    QComboBox *const lists[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    SettingsOperation([&](IniFile &ini) {
        for (int i = 0; i < 4; ++i) {
            // A missing key reads as DefaultMarginIndex.
            const int index
                = ini.ReadInteger(Section, QString::fromLatin1(MarginKeys[i]), DefaultMarginIndex);
            const bool known = index >= 0 && index < int(MarginTable.size());
            // An index outside the table, such as the -1 stored for a list without a selection,
            // leaves the list with none.
            lists[i]->setCurrentIndex(known ? index : -1);
        }
        // The header line is on when the key is missing.
        CheckBox1->setChecked(ini.ReadBool(Section, QStringLiteral("Header"), true));
    });
}

void TForm_PrintOptions::SavePrintOptions()
{
    const QComboBox *const lists[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    // The five values are gathered first and written in a single settings operation.
    IniBatch batch;
    for (int i = 0; i < 4; ++i)
        batch.WriteInteger(Section, QString::fromLatin1(MarginKeys[i]), lists[i]->currentIndex());
    batch.WriteBool(Section, QStringLiteral("Header"), CheckBox1->isChecked());
    SettingsOperation([&](IniFile &ini) { ini.Write(batch); });
}

void TForm_PrintOptions::ReadPrintMargins()
{
    // Each margin comes from the list's text, not its index, and is in hundredths of an inch.
    PrintMarginLeft = MarginHundredthsInch(ComboBox1);
    PrintMarginRight = MarginHundredthsInch(ComboBox2);
    PrintMarginTop = MarginHundredthsInch(ComboBox3);
    PrintMarginBottom = MarginHundredthsInch(ComboBox4);
}

void TForm_PrintOptions::FormShow()
{
    LoadPrintOptions();
}

void TForm_PrintOptions::Button3Click()
{
    // The margin globals are set from the lists before saving and closing, so they match exactly
    // what OK confirmed.
    ReadPrintMargins();
    SavePrintOptions();
    close();
}

void TForm_PrintOptions::Button1Click()
{
    // Closing without saving is enough, since the next showing reloads the stored values.
    close();
}

void TForm_PrintOptions::Close_EscExecute()
{
    close();
}

void TForm_PrintOptions::Close_Ctrl_Shift_PExecute()
{
    close();
}

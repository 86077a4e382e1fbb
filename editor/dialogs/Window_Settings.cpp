/*
 * Builds the five-page Settings window and the free routines that move options between the
 * settings file, the globals, the window's controls and the desktop's file associations. FormShow
 * reads the file into the controls, turns off association boxes the desktop contradicts, and
 * refills the font list. OK checks the font size first, then stores and applies each option, and
 * writes the SETTINGS and font keys as one settings operation. The routines that touch controls
 * reach the window through the Form_Settings global. FirstRunSetup acts only while no settings
 * file exists, and it writes the TWEAKS defaults that LoadSettings uses as fallbacks.
 */
#include "editor/dialogs/Window_Settings.h"

#include "platform/widgets/Named.h"

#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/core/SettingsFile.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/formats/Colors.h"
#include "platform/formats/FontNames.h"
#include "platform/formats/Integers.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/shell/Associations.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TForm_Settings *Form_Settings = nullptr;

namespace {

// These are the two section names. The options the window edits go in SETTINGS, and the values
// with no control go in TWEAKS.
const QString kSettings = QStringLiteral("SETTINGS");
const QString kTweaks = QStringLiteral("TWEAKS");

// What the control-character view shows for a tab unless told otherwise.
const QString kDefaultTabCharacter = QString(QChar(0x00AC));
// A colour name, not a colour. StringToColor turns it into a colour in LoadSettings.
const QString kDefaultHighlightColor = QStringLiteral("clYellow");

// The caption is read as Latin-1, and the object name is set through Named so the widget can be
// found by that name.
QCheckBox *checkBox(QWidget *parent, const char *name, const char *caption, bool checked)
{
    auto *box = Named(new QCheckBox(QString::fromLatin1(caption), parent), name);
    box->setChecked(checked);
    return box;
}

QGroupBox *page(QWidget *parent, const char *name, const char *caption)
{
    return Named(new QGroupBox(QString::fromLatin1(caption), parent), name);
}

QLabel *label(QWidget *parent, const char *name, const char *caption)
{
    return Named(new QLabel(QString::fromLatin1(caption), parent), name);
}

// The box is editable, but NoInsert keeps typed text out of the item list. Callers read what the
// user typed through currentText or set it through setEditText.
QComboBox *comboBox(QWidget *parent, const char *name)
{
    auto *box = Named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(10);
    box->setMinimumWidth(185);
    return box;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, const char *text, int width)
{
    auto *edit = Named(new QLineEdit(QString::fromLatin1(text), parent), name);
    edit->setMinimumWidth(width);
    return edit;
}

} // namespace

// Builds the page list, the five pages, the buttons and the F6 and Esc close keys, then wires each
// signal to its handler.
TForm_Settings::TForm_Settings(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_Settings"), QStringLiteral("Settings"), parent)
{
    // The window stays above the editor and is modal, so the editor waits until it closes.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    ListBox1 = Named(new QListWidget(this), "ListBox1");
    ListBox1->addItems({QStringLiteral("Shell integration"), QStringLiteral("Editor"),
        QStringLiteral("Font"), QStringLiteral("Language"), QStringLiteral("Date and time")});
    ListBox1->setFixedWidth(121);
    ListBox1->setCurrentRow(0);

    GroupBox1 = page(this, "GroupBox1", " Shell integration ");
    CheckBox1
        = checkBox(GroupBox1, "CheckBox1", "Associate Ric&h Text Format Files (*.rtf) ", true);
    CheckBox2 = checkBox(GroupBox1, "CheckBox2", "&Associate Text Files (*.txt)", true);
    CheckBox3 = checkBox(GroupBox1, "CheckBox3", "Open with Talvero in context &menu", false);
    auto *shell = new QVBoxLayout(GroupBox1);
    shell->addWidget(CheckBox1);
    shell->addWidget(CheckBox2);
    shell->addWidget(CheckBox3);
    shell->addStretch(1);

    GroupBox2 = page(this, "GroupBox2", " Editor  ");
    CheckBox4 = checkBox(GroupBox2, "CheckBox4", "Multiple &undo *", true);
    CheckBox5 = checkBox(GroupBox2, "CheckBox5", "Auto &word and character count", true);
    CheckBox6 = checkBox(GroupBox2, "CheckBox6", "Auto indent, bullets and &dashes", true);
    Label7 = label(GroupBox2, "Label7", "* Requires restart");
    auto *editor = new QVBoxLayout(GroupBox2);
    editor->addWidget(CheckBox4);
    editor->addWidget(CheckBox5);
    editor->addWidget(CheckBox6);
    editor->addStretch(1);
    editor->addWidget(Label7);

    GroupBox3 = page(this, "GroupBox3", " Font ");
    Label5 = label(GroupBox3, "Label5", "Name:");
    ComboBox1 = comboBox(GroupBox3, "ComboBox1");
    Label6 = label(GroupBox3, "Label6", "Size: ");
    ComboBox2 = comboBox(GroupBox3, "ComboBox2");
    ComboBox2->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
        QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
        QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("24")});
    // With no item chosen, the size box stays blank until LoadDefaultFont puts the file's size in
    // as edit text.
    ComboBox2->setCurrentIndex(-1);
    auto *font = new QFormLayout(GroupBox3);
    font->addRow(Label5, ComboBox1);
    font->addRow(Label6, ComboBox2);
    Label5->setBuddy(ComboBox1);
    Label6->setBuddy(ComboBox2);

    GroupBox4 = page(this, "GroupBox4", " Language ");
    Label3 = label(GroupBox4, "Label3", "Language file: *");
    Edit1 = lineEdit(GroupBox4, "Edit1", "", 153);
    Button3 = Named(new QPushButton(QStringLiteral(".."), GroupBox4), "Button3");
    // The button is as wide as four dots plus 12 pixels of padding.
    Button3->setFixedWidth(Button3->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    Label4 = label(GroupBox4, "Label4", "* Requires restart");
    Label3->setBuddy(Edit1);
    auto *language = new QGridLayout(GroupBox4);
    language->addWidget(Label3, 0, 0);
    language->addWidget(Edit1, 0, 1);
    language->addWidget(Button3, 0, 2);
    // The empty row 1 takes the spare height, which pushes the restart note in row 2 to the bottom
    // of the page.
    language->setRowStretch(1, 1);
    language->addWidget(Label4, 2, 0, 1, 3);

    GroupBox5 = page(this, "GroupBox5", " Date and time ");
    Label1 = label(GroupBox5, "Label1", "Date format:");
    Edit3 = lineEdit(GroupBox5, "Edit3", "yyyy-mm-dd", 185);
    Label2 = label(GroupBox5, "Label2", "Time format:");
    Edit4 = lineEdit(GroupBox5, "Edit4", "hh:mm", 185);
    auto *formats = new QFormLayout(GroupBox5);
    formats->addRow(Label1, Edit3);
    formats->addRow(Label2, Edit4);
    Label1->setBuddy(Edit3);
    Label2->setBuddy(Edit4);

    // The five pages share one place; one of them shows at a time.
    auto *pages = new QGridLayout;
    for (QGroupBox *box : {GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5}) {
        box->setMinimumSize(297, 145);
        // A hidden page keeps its room, so the window has one size, that of
        // its largest page, whichever page shows.
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        pages->addWidget(box, 0, 0);
        // Only the shell page shows at first, matching row 0 of the list.
        box->setVisible(box == GroupBox1);
    }

    Button1 = Named(new QPushButton(QStringLiteral("&OK"), this), "Button1");
    Button1->setDefault(true);
    Button2 = Named(new QPushButton(QStringLiteral("C&ancel"), this), "Button2");
    for (QPushButton *button : {Button1, Button2})
        button->setMinimumWidth(97);

    auto *top = new QHBoxLayout;
    top->addWidget(ListBox1);
    top->addLayout(pages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);
    // SetFixedSize fixes the window at its layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    Close_F6 = Named(new QAction(this), "Close_F6");
    Close_F6->setShortcut(QKeySequence(Qt::Key_F6));
    Close_Esc = Named(new QAction(this), "Close_Esc");
    Close_Esc->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction *action : {Close_F6, Close_Esc}) {
        // With WindowShortcut, F6 and Esc close the window from whichever control has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // The filter is written as "description|pattern" pairs, two in total.
    OpenDialog1.Filter = QStringLiteral("Ini files (*.ini)|*.ini|All files (*.*)|*.*");

    ConnectCommand(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    ConnectCommand(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectCommand(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectCommand(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    ConnectCommand(Close_F6, &QAction::triggered, this, [this] { Close_F6Execute(); });
    ConnectCommand(Close_Esc, &QAction::triggered, this, [this] { Close_EscExecute(); });
}

void TForm_Settings::FormShow()
{
    LoadSettings();
    // The association checks run after LoadSettings, so they overrule the stored box states. A box
    // the file has checked goes off when the desktop no longer opens the type with this program.
    CheckTxtAssociation();
    CheckRtfAssociation();
    // The typed font name is saved before the list is refilled and put back afterwards.
    const QString typed = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(FontNameList());
    ComboBox1->setEditText(typed);
    ListBox1->setCurrentRow(0);
    // This is called directly because setCurrentRow(0) emits no currentRowChanged when row 0 is
    // already current, and then no page would be switched.
    ListBox1Click();
    ListBox1->setFocus();
}

// Hides all five pages, then shows the one at the current row. With no row selected (-1), no page
// shows.
void TForm_Settings::ListBox1Click()
{
    QGroupBox *const pages[] = {GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5};
    for (QGroupBox *box : pages)
        box->setVisible(false);
    const int row = ListBox1->currentRow();
    if (row >= 0 && row < 5)
        pages[row]->setVisible(true);
}

void TForm_Settings::Button1Click()
{
    // Checked first, so a wrong size leaves everything as it was.
    if (!FontSizeFromText(ComboBox2->currentText())) {
        ShowIncorrectValueNotice();
        // Row 2 is the Font page, and changing the row switches to it through currentRowChanged.
        ListBox1->setCurrentRow(2);
        ComboBox2->setFocus();
        return;
    }
    // StoreDateTimeFormats and StoreAutoIndent must run before the save at the end, because
    // addSettingsKeys writes DateFormat, TimeFormat and AutoIndent from the globals, not from the
    // controls.
    StoreDateTimeFormats();
    ApplyFileAssociations();
    ApplyContextMenuOption();
    StoreAutoIndent();
    ApplyEscExitOption();
    ApplyAutoWordCount();
    // The default file type is applied only while the document has no file name.
    if (DocumentFileName.isEmpty())
        ApplyDefaultFileType();
    ApplyEditorMargins();
    // The desktop is told once, after the associations and the context-menu entry have both
    // changed.
    NotifyAssociationsChanged();
    // The font keys go in the same write. The size check above has already passed, so the font
    // part of this write has a valid integer.
    SaveSettingsAndDefaultFont();
    close();
}

void TForm_Settings::Button2Click()
{
    close();
}

void TForm_Settings::Button3Click()
{
    // The picker opens in the Languages folder under the program, with no file preselected.
    OpenDialog1.InitialDir = ProgramFile(QStringLiteral("Languages"));
    OpenDialog1.FileName.clear();
    if (OpenDialog1.Execute(this))
        Edit1->setText(QFileInfo(OpenDialog1.FileName).fileName());
}

void TForm_Settings::Close_F6Execute()
{
    close();
}

void TForm_Settings::Close_EscExecute()
{
    close();
}

// Copies the formats exactly as typed, with no check of their content.
void StoreDateTimeFormats()
{
    DateFormat = Form_Settings->Edit3->text();
    TimeFormat = Form_Settings->Edit4->text();
}

// Each row pairs an extension with its type name and its box. Every run either associates or
// unassociates both types, whether or not the box changed.
void ApplyFileAssociations()
{
    const struct
    {
        const char *extension;
        const char *typeName;
        const QCheckBox *box;
    } types[] = {{".rtf", "Talvero RTF-File", Form_Settings->CheckBox1},
        {".txt", "Talvero TXT-File", Form_Settings->CheckBox2}};
    for (const auto &t : types) {
        if (t.box->isChecked())
            AssociateExtension(QLatin1String(t.extension), QLatin1String(t.typeName));
        else
            UnassociateExtension(QLatin1String(t.extension), QLatin1String(t.typeName));
    }
}

void ApplyContextMenuOption()
{
    if (Form_Settings->CheckBox3->isChecked())
        AddContextMenuVerb();
    else
        RemoveContextMenuVerb();
}

void StoreAutoIndent()
{
    // Stored as 1 or 0, because LoadSettings checks the box only when the value equals 1.
    AutoIndent = Form_Settings->CheckBox6->isChecked() ? 1 : 0;
}

void ApplyAutoWordCount()
{
    AutoWordCount = Form_Settings->CheckBox5->isChecked();
    // The status bar panels are refreshed at once, so the new setting shows without waiting for
    // the next edit.
    UpdateWordsPanel();
    UpdateCharsPanel();
}

const QStringList &FontNameList()
{
    // The list is built on the first call and reused after that, so fonts installed while the
    // program runs do not appear.
    static const QStringList names = [] {
        QStringList list = InstalledFontFamilies();
        list << QStringLiteral("Default");
        // Duplicates are removed after "Default" is added, so an installed family with that name
        // appears once.
        list.removeDuplicates();
        // The sort ignores case. For example, "arial", "Courier" and "Tahoma" stay in that order,
        // whereas a case-sensitive sort would put "arial" last.
        std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        return list;
    }();
    return names;
}

std::optional<int> FontSizeFromText(const QString &text)
{
    // Spaces around the number are ignored. Anything ParseInteger rejects, or anything outside 1
    // to 1638, gives nullopt.
    const std::optional<qint32> size = ParseInteger(text.trimmed());
    if (!size || *size < 1 || *size > 1638)
        return std::nullopt;
    return *size;
}

QString WelcomeQuestionText()
{
    // The lines are separated by carriage returns.
    return QStringLiteral("Welcome to Talvero version 3.03") + QStringLiteral("\r\r")
        + QStringLiteral("Would you like to associate *.rtf and *.txt files to this program?")
        + QStringLiteral("      \r");
}

void FirstRunSetup()
{
    // Once a settings file exists, the welcome question never appears again.
    if (QFileInfo::exists(SettingsFileName()))
        return;
    if (ShowStandardMessageBox(WelcomeQuestionText(), mtConfirmation, mbYes | mbNo) == mrYes) {
        AssociateExtension(QStringLiteral(".rtf"), QStringLiteral("Talvero RTF-File"));
        AssociateExtension(QStringLiteral(".txt"), QStringLiteral("Talvero TXT-File"));
        NotifyAssociationsChanged();
    }
    // The TWEAKS defaults are written whatever the user answered. Their values match the fallbacks
    // LoadSettings uses when a key is missing.
    SettingsOperation([](IniFile &ini) {
        IniBatch batch;
        batch.WriteString(kTweaks, QStringLiteral("File filter"), FileFilter);
        batch.WriteString(kTweaks, QStringLiteral("File path"), QString());
        batch.WriteInteger(kTweaks, QStringLiteral("Left margin"), 4);
        batch.WriteInteger(kTweaks, QStringLiteral("Lines per page"), 72);
        batch.WriteBool(kTweaks, QStringLiteral("Esc"), false);
        batch.WriteInteger(kTweaks, QStringLiteral("File type"), 0);
        batch.WriteBool(kTweaks, QStringLiteral("Warnings"), true);
        batch.WriteString(kTweaks, QStringLiteral("Tab character"), kDefaultTabCharacter);
        batch.WriteInteger(kTweaks, QStringLiteral("Max file size"), 262144);
        batch.WriteInteger(kTweaks, QStringLiteral("Undo interval"), 100);
        batch.WriteString(kTweaks, QStringLiteral("Highlight color"), kDefaultHighlightColor);
        ini.Write(batch);
    });
}

void LoadSettings()
{
    SettingsOperation([](IniFile &ini) {
        // The window is required inside the operation, because the values read go straight into
        // its controls.
        TForm_Settings *form = RequirePart(Form_Settings, "Form_Settings");
        DateFormat = ini.ReadString(
            kSettings, QStringLiteral("Date format"), QStringLiteral("yyyy-mm-dd"));
        form->Edit3->setText(DateFormat);
        TimeFormat
            = ini.ReadString(kSettings, QStringLiteral("Time format"), QStringLiteral("hh:mm"));
        form->Edit4->setText(TimeFormat);
        DefaultFileType = ini.ReadInteger(kTweaks, QStringLiteral("File type"), 0);
        // The page estimate divides by it.
        LinesPerPage = qMax(1, ini.ReadInteger(kTweaks, QStringLiteral("Lines per page"), 72));
        EditorLeftMargin = ini.ReadInteger(kTweaks, QStringLiteral("Left margin"), 4);
        // Auto indent is stored as an integer in SETTINGS, not in TWEAKS.
        AutoIndent = ini.ReadInteger(kSettings, QStringLiteral("Auto indent"), 0);
        MultipleUndoEnabled = ini.ReadBool(kSettings, QStringLiteral("Multiple undo"), true);
        TabCharacter
            = ini.ReadString(kTweaks, QStringLiteral("Tab character"), kDefaultTabCharacter);
        EscExits = ini.ReadBool(kTweaks, QStringLiteral("Esc"), false);
        const int undoInterval = ini.ReadInteger(kTweaks, QStringLiteral("Undo interval"), 100);
        App.Timer1->setInterval(qMax(0, undoInterval));
        // A value that is no colour must not stop the remaining settings.
        HighlightColor = StringToColor(
            ini.ReadString(kTweaks, QStringLiteral("Highlight color"), kDefaultHighlightColor))
                             .value_or(clYellow);
        LargeFileWarning = ini.ReadBool(kTweaks, QStringLiteral("Warnings"), true);
        // The maximum file size is taken as stored, with no lower limit.
        MaxFileSize = ini.ReadInteger(kTweaks, QStringLiteral("Max file size"), 262144);
        DefaultFolder = ini.ReadString(kTweaks, QStringLiteral("File path"), QString());
        AutoWordCount = ini.ReadBool(kSettings, QStringLiteral("Auto wordcount"), true);
        LanguageFile = ini.ReadString(kSettings, QStringLiteral("Language file"), QString());
        form->Edit1->setText(LanguageFile);
        form->CheckBox5->setChecked(AutoWordCount);
        form->CheckBox4->setChecked(MultipleUndoEnabled);
        // The box is checked only for the value 1. Any other stored number, such as 2, leaves it
        // unchecked.
        form->CheckBox6->setChecked(AutoIndent == 1);
        form->CheckBox1->setChecked(
            ini.ReadBool(kSettings, QStringLiteral("RTF Association"), true));
        form->CheckBox2->setChecked(
            ini.ReadBool(kSettings, QStringLiteral("TXT Association"), true));
        form->CheckBox3->setChecked(
            ini.ReadBool(kSettings, QStringLiteral("Explorer context menu"), false));
    });
}

namespace {
// The date, time and indent values come from the globals. The association, context-menu, undo and
// word-count options come from the boxes.
void addSettingsKeys(IniBatch &batch, const TForm_Settings *form)
{
    batch.WriteString(kSettings, QStringLiteral("Date format"), DateFormat);
    batch.WriteString(kSettings, QStringLiteral("Time format"), TimeFormat);
    batch.WriteInteger(kSettings, QStringLiteral("Auto indent"), AutoIndent);
    batch.WriteBool(kSettings, QStringLiteral("RTF association"), form->CheckBox1->isChecked());
    batch.WriteBool(kSettings, QStringLiteral("TXT association"), form->CheckBox2->isChecked());
    batch.WriteBool(
        kSettings, QStringLiteral("Explorer context menu"), form->CheckBox3->isChecked());
    batch.WriteBool(kSettings, QStringLiteral("Multiple undo"), form->CheckBox4->isChecked());
    batch.WriteBool(kSettings, QStringLiteral("Auto wordcount"), form->CheckBox5->isChecked());
    // The language file is saved from the edit box while LanguageFile keeps the value read at
    // load, which fits the restart note on that page.
    batch.WriteString(kSettings, QStringLiteral("Language file"), form->Edit1->text());
}

// The Font page into the globals and BATCH; false when the size is no integer.
bool addFontKeys(IniBatch &batch, const TForm_Settings *form)
{
    // The check returns before any global is touched, so a size that is not an integer leaves
    // DefaultFontName and DefaultFontSize unchanged. Unlike FontSizeFromText, this check sets no
    // range.
    const std::optional<qint32> size = ParseInteger(form->ComboBox2->currentText().trimmed());
    if (!size)
        return false;
    // The family alone, as other programs name it.
    DefaultFontName = FontFamilyName(form->ComboBox1->currentText());
    DefaultFontSize = *size;
    batch.WriteString(kSettings, QStringLiteral("Font name"), DefaultFontName);
    batch.WriteInteger(kSettings, QStringLiteral("Font size"), DefaultFontSize);
    return true;
}
} // namespace

void SaveSettings()
{
    const TForm_Settings *form = RequirePart(Form_Settings, "Form_Settings");
    SettingsOperation([form](IniFile &ini) {
        IniBatch batch;
        // Only the SETTINGS options are written. The font keys are left as they are.
        addSettingsKeys(batch, form);
        ini.Write(batch);
    });
}

void SaveSettingsAndDefaultFont()
{
    const TForm_Settings *form = RequirePart(Form_Settings, "Form_Settings");
    SettingsOperation([form](IniFile &ini) {
        IniBatch batch;
        addSettingsKeys(batch, form);
        // The result is ignored. If the size is not an integer, the batch still carries the
        // settings keys and only the font keys are missing.
        addFontKeys(batch, form);
        ini.Write(batch);
    });
}

void LoadEditorLeftMargin()
{
    SettingsOperation([](IniFile &ini) {
        EditorLeftMargin = ini.ReadInteger(kTweaks, QStringLiteral("Left margin"), 4);
    });
}

void LoadLanguageFileName()
{
    SettingsOperation([](IniFile &ini) {
        LanguageFile = ini.ReadString(kSettings, QStringLiteral("Language file"), QString());
    });
}

void LoadDefaultFont()
{
    SettingsOperation([](IniFile &ini) {
        // Without these keys, the defaults are "Courier New" at size 9.
        DefaultFontName
            = ini.ReadString(kSettings, QStringLiteral("Font name"), QStringLiteral("Courier New"));
        DefaultFontSize = ini.ReadInteger(kSettings, QStringLiteral("Font size"), 9);
    });
    RichEdit *edit = App.RichEdit1;
    RichEdit::CharAttributes font;
    font.fontName = DefaultFontName;
    font.size = DefaultFontSize;
    // Both the name and the size are applied to the current selection, and then to the default
    // font for new text.
    edit->setSelAttributes(font, RichEdit::FieldFontName);
    edit->setSelAttributes(font, RichEdit::FieldSize);
    edit->setDefaultFont(DefaultFontName, DefaultFontSize);
    TForm_Settings *form = RequirePart(Form_Settings, "Form_Settings");
    // These are set as edit text, since the stored name or size need not be an item in either
    // list.
    form->ComboBox1->setEditText(DefaultFontName);
    form->ComboBox2->setEditText(QString::number(DefaultFontSize));
}

void SaveDefaultFont()
{
    const TForm_Settings *form = RequirePart(Form_Settings, "Form_Settings");
    IniBatch batch;
    // This returns before the settings file is opened, so nothing is written.
    if (!addFontKeys(batch, form))
        return;
    SettingsOperation([&batch](IniFile &ini) { ini.Write(batch); });
}

namespace {
const QString kRtfTypeName = QStringLiteral("Talvero RTF-File");
const QString kTxtTypeName = QStringLiteral("Talvero TXT-File");
const QString kContextMenuVerb = QStringLiteral("Open with Talvero");

// Returns the desktop ids of both file types, which are passed to every association call whatever
// extension it concerns.
QStringList ownDesktopIds()
{
    return {DesktopIdForName(kRtfTypeName), DesktopIdForName(kTxtTypeName)};
}

QString programPath()
{
    // Returns the path of the running program file, which association entries point at and which
    // IsOwnOpenCommand compares against.
    return QCoreApplication::applicationFilePath();
}

// Turns BOX off unless EXTENSION opens with TYPENAME's entry of this program.
void checkAssociation(const QString &extension, const QString &typeName, QCheckBox *box)
{
    if (!IsAssociatedWithThisProgram(extension, typeName))
        box->setChecked(false);
}
} // namespace

void AssociateExtension(const QString &Extension, const QString &TypeName)
{
    AssociateFileType(Extension, TypeName, programPath(), ownDesktopIds());
}

void UnassociateExtension(const QString &Extension, const QString &TypeName)
{
    UnassociateFileType(Extension, TypeName, ownDesktopIds());
}

void RemoveExtensionAssociation(const QString &Extension, const QString &TypeName)
{
    RemoveFileTypeAssociation(Extension, TypeName, ownDesktopIds());
}

void AddContextMenuVerb()
{
    AddAllFilesEntry(kContextMenuVerb, programPath());
}

void RemoveContextMenuVerb()
{
    RemoveAllFilesEntry(kContextMenuVerb);
}

bool IsOwnOpenCommand(const QString &TypeName)
{
    return FileTypeEntryRuns(TypeName, programPath());
}

bool IsAssociatedWithThisProgram(const QString &Extension, const QString &TypeName)
{
    // Both conditions must hold. The desktop's default for the extension's MIME type must be this
    // type's entry, and that entry's open command must run this program file, so a program file at
    // another path fails the second check.
    return CurrentDefaultApplication(MimeTypeForExtension(Extension)) == DesktopIdForName(TypeName)
        && IsOwnOpenCommand(TypeName);
}

void CheckRtfAssociation()
{
    checkAssociation(QStringLiteral(".rtf"), kRtfTypeName,
        RequirePart(Form_Settings, "Form_Settings")->CheckBox1);
}

void CheckTxtAssociation()
{
    checkAssociation(QStringLiteral(".txt"), kTxtTypeName,
        RequirePart(Form_Settings, "Form_Settings")->CheckBox2);
}

void NotifyAssociationsChanged()
{
    NotifyDesktopAssociationsChanged();
}

void ApplyEscExitOption()
{
    QAction *escExit = App.action(ActionId::Action_File_ExitEsc);
    QAction *exit = App.action(ActionId::Action_File_Exit);
    // Exactly one of the two exit actions is enabled and visible at any time.
    escExit->setEnabled(EscExits);
    escExit->setVisible(EscExits);
    exit->setEnabled(!EscExits);
    exit->setVisible(!EscExits);
}

#pragma once

#include "editor/dialogs/EditorDialog.h"
#include "platform/dialogs/FileDialogs.h"

#include <QString>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The "Settings" window: one page per entry of ListBox1 (shell integration,
// editor, font, language, date and time), OK and Cancel below.
class TForm_Settings : public EditorDialog
{
    Q_OBJECT

public:
    explicit TForm_Settings(QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr;
    QGroupBox *GroupBox1 = nullptr; // shell integration
    QGroupBox *GroupBox2 = nullptr; // editor
    QGroupBox *GroupBox3 = nullptr; // font
    QGroupBox *GroupBox4 = nullptr; // language
    QGroupBox *GroupBox5 = nullptr; // date and time
    QCheckBox *CheckBox1 = nullptr; // .rtf association
    QCheckBox *CheckBox2 = nullptr; // .txt association
    QCheckBox *CheckBox3 = nullptr; // context-menu entry
    QCheckBox *CheckBox4 = nullptr; // multiple undo
    QCheckBox *CheckBox5 = nullptr; // auto word count
    QCheckBox *CheckBox6 = nullptr; // auto indent
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QComboBox *ComboBox1 = nullptr; // font name
    QComboBox *ComboBox2 = nullptr; // font size
    QLineEdit *Edit1 = nullptr; // language file
    QLineEdit *Edit3 = nullptr; // date format
    QLineEdit *Edit4 = nullptr; // time format
    QPushButton *Button1 = nullptr; // OK
    QPushButton *Button2 = nullptr; // Cancel
    QPushButton *Button3 = nullptr; // language file picker
    QAction *Close_F6 = nullptr;
    QAction *Close_Esc = nullptr;
    FileDialog OpenDialog1 {FileDialog::Open};

    void ListBox1Click(); // shows the page of the selected entry
    void Button1Click(); // OK
    void Button2Click(); // Cancel
    void Button3Click(); // the language-file picker
    void Close_F6Execute();
    void Close_EscExecute();
    // Re-reads the file, checks the associations, fills the font list and
    // shows the first page.
    void FormShow() override;
};

extern TForm_Settings *Form_Settings;

// --- The settings file as a whole ------------------------------------------
// Each routine is one settings operation (SettingsOperation): it reads the
// file once, and the keys a routine writes are written together as one
// change of the file; a write that fails ends it silently and leaves the
// file as it was.

// On the first start (no settings file): the welcome question, the
// associations when the user agrees, and the eleven TWEAKS keys.
void FirstRunSetup();
QString WelcomeQuestionText();

// The options and most TWEAKS values into the globals, Timer1 and the
// Settings window's controls. A "Highlight color" that is no colour reads
// as clYellow; "Lines per page" under 1 reads as 1; a negative "Undo
// interval" as 0.
void LoadSettings();
// The Settings window's options into the SETTINGS section.
void SaveSettings();
// SaveSettings and SaveDefaultFont as one change of the file (OK).
void SaveSettingsAndDefaultFont();
void LoadEditorLeftMargin(); // EditorLeftMargin from TWEAKS "Left margin"
void LoadLanguageFileName(); // LanguageFile from SETTINGS "Language file"
// DefaultFontName and DefaultFontSize from the file, applied to RichEdit1
// and shown on the Font page.
void LoadDefaultFont();
// The Font page's name and size into the globals and the file; a size that
// is no integer changes nothing.
void SaveDefaultFont();

// The OK steps, in the order OK runs them.
void StoreDateTimeFormats();
void ApplyFileAssociations();
void ApplyContextMenuOption();
void StoreAutoIndent();
void ApplyAutoWordCount();

// "Default" and the installed font families, sorted; built once per run.
const QStringList &FontNameList();
// A font size as typed: a whole number from 1 to 1638, else nullopt.
std::optional<int> FontSizeFromText(const QString &text);

// --- Shell integration -------------------------------------------------------
// File associations and the context-menu entry with the desktop.

void AssociateExtension(const QString &Extension, const QString &TypeName);
void UnassociateExtension(const QString &Extension, const QString &TypeName);
// The removal of "/u": everything of the association that is ours goes,
// whatever program the desktop opens the type with now.
void RemoveExtensionAssociation(const QString &Extension, const QString &TypeName);
void AddContextMenuVerb();
void RemoveContextMenuVerb();
// True when TYPENAME's open command runs this program file.
bool IsOwnOpenCommand(const QString &TypeName);
// True when EXTENSION's default is TYPENAME's entry and it runs this program.
bool IsAssociatedWithThisProgram(const QString &Extension, const QString &TypeName);
// Turn the .rtf box (CheckBox1) or the .txt box (CheckBox2) off unless the
// association is in place with this program.
void CheckRtfAssociation();
void CheckTxtAssociation();
// Tells the desktop that file associations changed.
void NotifyAssociationsChanged();

// Shows and enables the exit action that EscExits chooses (Esc or Ctrl+Q)
// and hides and disables the other.
void ApplyEscExitOption();

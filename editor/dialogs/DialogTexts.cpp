/*
 * Binds keys of the language file to the captions and list entries of the dialog windows and of
 * the writers-mode popup menu, one table per window, grouped under named sections that LoadTexts
 * reads. A target does not hold a control; it holds a function that reads the window's global
 * variable when it is called, so the tables are constant data built before any window exists. A
 * row may list several targets, and each of them takes the row's one text. The windows must exist
 * by the time LoadTexts calls these functions.
 */
#include "editor/dialogs/DialogTexts.h"

#include "editor/dialogs/Window_About.h"
#include "editor/dialogs/Window_EditAutoWords.h"
#include "editor/dialogs/Window_EditorWidth.h"
#include "editor/dialogs/Window_FindAndReplace.h"
#include "editor/dialogs/Window_GoToLine.h"
#include "editor/dialogs/Window_InsertCharacter.h"
#include "editor/dialogs/Window_MyFiles.h"
#include "editor/dialogs/Window_Paragraph.h"
#include "editor/dialogs/Window_PrintOptions.h"
#include "editor/dialogs/Window_RecentFiles.h"
#include "editor/dialogs/Window_Settings.h"
#include "editor/dialogs/Window_Shortcuts.h"
#include "editor/dialogs/Window_TextSpecifications.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// FORM is the address of a window's variable (&Form_Settings), PART a
// member of its class (&TForm_Settings::Label1).
template<auto Form> QObject *windowOf()
{
    // FORM points at the window variable, so the window is read at the moment of the call, not
    // when the table is built.
    return *Form;
}
// Reads a control of the window through the member pointer PART, as in
// (*&Form_Settings)->*&TForm_Settings::Label1.
template<auto Form, auto Part> QObject *partOf()
{
    const auto *form = *Form;
    // While the window variable is still null, the control is not read through it and null is
    // returned instead.
    return form ? form->*Part : nullptr;
}

// Each instantiation is its own function, so its address is a compile-time constant and every
// target can be a constexpr value.
template<auto Form> constexpr TextTarget Title = Caption(&windowOf<Form>);
template<auto Form, auto Part> constexpr TextTarget Control = Caption(&partOf<Form, Part>);
// Names the entry at position INDEX of a list control, whose text is replaced in place rather than
// adding an entry.
template<auto Form, auto Part, int Index>
constexpr TextTarget Entry = ListEntry(&partOf<Form, Part>, Index);

// The variable's address, not its present value, is what the templates take, so the alias stays
// valid before the window is created.
constexpr auto MyFiles = &Form_MyFiles;
using TMyFiles = TForm_MyFiles;
// Each row starts with its key and then one or more targets.
const TextKey MyFilesTexts[] = {
    {"My files", Title<MyFiles>},
    {"Open", Control<MyFiles, &TMyFiles::Button1>},
    {"Delete", Control<MyFiles, &TMyFiles::Button3>},
    {"Add...", Control<MyFiles, &TMyFiles::Button2>},
    {"Show full path", Control<MyFiles, &TMyFiles::FileInfo_Ctrl_I>},
    {"Add current file", Control<MyFiles, &TMyFiles::AddCurrent>},
    {"Move up", Control<MyFiles, &TMyFiles::Action_Up>},
    {"Move down", Control<MyFiles, &TMyFiles::Action_Down>},
};

constexpr auto RecentFiles = &Form_RecentFiles;
using TRecentFiles = TForm_RecentFiles;
const TextKey RecentFilesTexts[] = {
    {"Recent files", Title<RecentFiles>},
    {"Open", Control<RecentFiles, &TRecentFiles::Button1>},
    {"Clear list", Control<RecentFiles, &TRecentFiles::Button2>},
    // The menu entry only: its action keeps its caption.
    {"Show full path", Control<RecentFiles, &TRecentFiles::FileInfoCtrlI1>},
};

constexpr auto PrintOptions = &Form_PrintOptions;
using TPrintOptions = TForm_PrintOptions;
// Rows follow the window's layout, not the button numbers: "OK" is Button3 and "Cancel" is
// Button1.
const TextKey PrintOptionsTexts[] = {
    {"Print options", Title<PrintOptions>},
    {"Margins", Control<PrintOptions, &TPrintOptions::GroupBox1>},
    {"Left:", Control<PrintOptions, &TPrintOptions::Label1>},
    {"Right:", Control<PrintOptions, &TPrintOptions::Label2>},
    {"Top:", Control<PrintOptions, &TPrintOptions::Label3>},
    {"Bottom:", Control<PrintOptions, &TPrintOptions::Label4>},
    {"Header", Control<PrintOptions, &TPrintOptions::GroupBox4>},
    {"Print filename, date/time and pagenumber", Control<PrintOptions, &TPrintOptions::CheckBox1>},
    {"OK", Control<PrintOptions, &TPrintOptions::Button3>},
    {"Cancel", Control<PrintOptions, &TPrintOptions::Button1>},
};

// The title is also the start of the caption that names the selected code.
constexpr auto InsertCharacter = &Form_InsertCharacter;
using TInsertCharacter = TForm_InsertCharacter;
const TextKey InsertCharacterTexts[] = {
    {"Insert character", Title<InsertCharacter>},
    {"Insert", Control<InsertCharacter, &TInsertCharacter::Button1>},
    {"Copy", Control<InsertCharacter, &TInsertCharacter::Button2>},
};

constexpr auto EditAutoWords = &Form_EditAutoWords;
using TEditAutoWords = TForm_EditAutoWords;
// Keys such as "OK", "Cancel" and "Copy" recur in other tables; each table lies under its own
// section, so the same key can carry a different text per window.
const TextKey EditAutoWordsTexts[] = {
    {"Edit auto words", Title<EditAutoWords>},
    {"Options", Control<EditAutoWords, &TEditAutoWords::GroupBox1>},
    {"Sort auto words list alphabetical", Control<EditAutoWords, &TEditAutoWords::CheckBox1>},
    {"OK", Control<EditAutoWords, &TEditAutoWords::Button1>},
    {"Cancel", Control<EditAutoWords, &TEditAutoWords::Button2>},
    {"Undo", Control<EditAutoWords, &TEditAutoWords::EditUndo1>},
    {"Cut", Control<EditAutoWords, &TEditAutoWords::EditCut1>},
    {"Copy", Control<EditAutoWords, &TEditAutoWords::EditCopy1>},
    {"Paste", Control<EditAutoWords, &TEditAutoWords::EditPaste1>},
    {"Select all", Control<EditAutoWords, &TEditAutoWords::EditSelectAll1>},
};

constexpr auto Font = &Form_TextSpecifications;
using TFont = TForm_TextSpecifications;
// The "Font" row sets two targets, the window's title and GroupBox1, which therefore always show
// the same text; the window is Form_TextSpecifications although its section is named for the font.
const TextKey FontTexts[] = {
    {"Font", Title<Font>, Control<Font, &TFont::GroupBox1>},
    {"Name:", Control<Font, &TFont::Label1>},
    {"Size:", Control<Font, &TFont::Label2>},
    {"Color:", Control<Font, &TFont::Label4>},
    {"Style", Control<Font, &TFont::GroupBox2>},
    {"Bold", Control<Font, &TFont::CheckBox1>},
    {"Italic", Control<Font, &TFont::CheckBox2>},
    {"Underline", Control<Font, &TFont::CheckBox3>},
    {"Strikeout", Control<Font, &TFont::CheckBox4>},
    {"OK", Control<Font, &TFont::Button1>},
};

// The alignment list's entries are replaced in place.
constexpr auto Paragraph = &Form_Paragraph;
using TParagraph = TForm_Paragraph;
// Indices 0, 1 and 2 must be the positions of Left, Right and Center in ComboBox3; a reordered box
// would show a text on the wrong entry.
const TextKey ParagraphTexts[] = {
    {"Paragraph", Title<Paragraph>},
    {"Alignment:", Control<Paragraph, &TParagraph::Label3>},
    {"Left", Entry<Paragraph, &TParagraph::ComboBox3, 0>},
    {"Right", Entry<Paragraph, &TParagraph::ComboBox3, 1>},
    {"Center", Entry<Paragraph, &TParagraph::ComboBox3, 2>},
    {"Tab size:", Control<Paragraph, &TParagraph::Label1>},
    {"Indent:", Control<Paragraph, &TParagraph::Label2>},
    {"Line spacing:", Control<Paragraph, &TParagraph::Label4>},
    {"OK", Control<Paragraph, &TParagraph::Button1>},
};

constexpr auto FindAndReplace = &Form_FindAndReplace;
using TFind = TForm_FindAndReplace;
const TextKey FindAndReplaceTexts[] = {
    {"Find and replace", Title<FindAndReplace>},
    {"Find:", Control<FindAndReplace, &TFind::Label1>},
    {"Replace with:", Control<FindAndReplace, &TFind::Label2>},
    // The options group's key is not its English caption.
    {"Opties", Control<FindAndReplace, &TFind::GroupBox1>},
    {"Match case", Control<FindAndReplace, &TFind::CheckBox1>},
    {"Whole word", Control<FindAndReplace, &TFind::CheckBox2>},
    {"Find previous", Control<FindAndReplace, &TFind::Button5>},
    {"Find next", Control<FindAndReplace, &TFind::Button2>},
    {"Replace", Control<FindAndReplace, &TFind::Button3>},
    {"Replace all", Control<FindAndReplace, &TFind::Button4>},
    {"Undo", Control<FindAndReplace, &TFind::EditUndo1>},
    {"Cut", Control<FindAndReplace, &TFind::EditCut1>},
    {"Copy", Control<FindAndReplace, &TFind::EditCopy1>},
    {"Paste", Control<FindAndReplace, &TFind::EditPaste1>},
    {"Select all", Control<FindAndReplace, &TFind::EditSelectAll1>},
    {"Insert paragraph character", Control<FindAndReplace, &TFind::InsertParagraph>},
    {"Insert tab character", Control<FindAndReplace, &TFind::InsertTab>},
    {"Insert space character", Control<FindAndReplace, &TFind::InsertSpace>},
};

constexpr auto GoToLine = &Form_GoToLine;
using TGoToLine = TForm_GoToLine;
// "Current line:" is Label1's caption.
const TextKey GoToLineTexts[] = {
    {"Go to line", Title<GoToLine>},
    {"Go", Control<GoToLine, &TGoToLine::Button1>},
    {"Mark line", Control<GoToLine, &TGoToLine::Button2>},
    {"Current line:", Control<GoToLine, &TGoToLine::Label1>},
};

constexpr auto EditorWidth = &Form_EditorWidth;
using TEditorWidth = TForm_EditorWidth;
const TextKey EditorWidthTexts[] = {
    {"Editor width", Title<EditorWidth>},
    {"Set editor width in characters:", Control<EditorWidth, &TEditorWidth::Label1>},
    {"OK", Control<EditorWidth, &TEditorWidth::Button1>},
    {"Cancel", Control<EditorWidth, &TEditorWidth::Button2>},
};

// The page list's entries come first; each page's group box takes its
// entry's text, so page titles and list entries always agree.
constexpr auto Settings = &Form_Settings;
using TSettings = TForm_Settings;
// Row order matters here: the five page rows precede the others, and each sets both list entry
// INDEX and the group box of that page.
const TextKey SettingsTexts[] = {
    {"Shell integration", Entry<Settings, &TSettings::ListBox1, 0>,
        Control<Settings, &TSettings::GroupBox1>},
    {"Editor", Entry<Settings, &TSettings::ListBox1, 1>, Control<Settings, &TSettings::GroupBox2>},
    {"Font", Entry<Settings, &TSettings::ListBox1, 2>, Control<Settings, &TSettings::GroupBox3>},
    {"Language", Entry<Settings, &TSettings::ListBox1, 3>,
        Control<Settings, &TSettings::GroupBox4>},
    {"Date and time", Entry<Settings, &TSettings::ListBox1, 4>,
        Control<Settings, &TSettings::GroupBox5>},
    {"Settings", Title<Settings>},
    {"Associate Rich Text Format Files (*.rtf)", Control<Settings, &TSettings::CheckBox1>},
    {"Associate Text Files (*.txt)", Control<Settings, &TSettings::CheckBox2>},
    {"Open with Talvero in context menu", Control<Settings, &TSettings::CheckBox3>},
    {"Multiple undo *", Control<Settings, &TSettings::CheckBox4>},
    {"Auto word and character count", Control<Settings, &TSettings::CheckBox5>},
    {"Auto indent, bullets and dashes", Control<Settings, &TSettings::CheckBox6>},
    {"Name:", Control<Settings, &TSettings::Label5>},
    {"Size:", Control<Settings, &TSettings::Label6>},
    {"Language file: *", Control<Settings, &TSettings::Label3>},
    {"Date format:", Control<Settings, &TSettings::Label1>},
    {"Time format:", Control<Settings, &TSettings::Label2>},
    {"* Requires restart", Control<Settings, &TSettings::Label4>,
        Control<Settings, &TSettings::Label7>},
    {"OK", Control<Settings, &TSettings::Button1>},
    {"Cancel", Control<Settings, &TSettings::Button2>},
};

constexpr auto Shortcuts = &Form_Shortcuts;
using TShortcuts = TForm_Shortcuts;
// This window's section is named "WINDOW EXTRA FUNCTIONS", and its title key is "Extra functions".
const TextKey ShortcutsTexts[] = {
    {"Extra functions", Title<Shortcuts>},
    {"OK", Control<Shortcuts, &TShortcuts::Button1>},
    {"Print", Control<Shortcuts, &TShortcuts::Button2>},
};

constexpr auto About = &Form_About;
using TAbout = TForm_About;
const TextKey AboutTexts[] = {
    {"About", Title<About>},
    {"OK", Control<About, &TAbout::Button2>},
    {"Details", Control<About, &TAbout::Button3>},
    {"Credits", Control<About, &TAbout::Button1>},
};

using A = ActionId;
// These rows name actions by their ActionId instead of a window's control, so they need no window
// variable.
const TextKey WritersModePopupTexts[] = {
    {"Increase editor width", ActionCaption<A::Action_View_EditorIncrease>},
    {"Decrease editor width", ActionCaption<A::Action_View_EditorDecrease>},
    {"Move editor left", ActionCaption<A::Action_View_EditorMoveLeft>},
    {"Move editor right", ActionCaption<A::Action_View_EditorMoveRight>},
    {"Editor max width", ActionCaption<A::Action_View_EditorReset>},
    {"Center editor", ActionCaption<A::Action_View_EditorCenter>},
};

// Section pairs each heading with its table; LoadTexts receives the sections in this order.
const TextSection DialogSections[] = {
    Section("WINDOW MY FILES", MyFilesTexts),
    Section("WINDOW RECENT FILES", RecentFilesTexts),
    Section("WINDOW PRINT OPTIONS", PrintOptionsTexts),
    Section("WINDOW INSERT CHARACTER", InsertCharacterTexts),
    Section("WINDOW EDIT AUTO WORDS", EditAutoWordsTexts),
    Section("WINDOW FONT", FontTexts),
    Section("WINDOW PARAGRAPH", ParagraphTexts),
    Section("WINDOW FIND AND REPLACE", FindAndReplaceTexts),
    Section("WINDOW GO TO LINE", GoToLineTexts),
    Section("WINDOW EDITOR WIDTH", EditorWidthTexts),
    Section("WINDOW SETTINGS", SettingsTexts),
    Section("WINDOW EXTRA FUNCTIONS", ShortcutsTexts),
    Section("WINDOW ABOUT", AboutTexts),
    Section("WRITERS MODE POPUP MENU", WritersModePopupTexts),
};

} // namespace

TextSectionList DialogTextSections()
{
    // The span points at the static array, so it stays valid for the whole run; std::size gives
    // its 14 sections.
    return {DialogSections, std::size(DialogSections)};
}

void LoadDialogTexts()
{
    // Every call reads all 14 sections again and sets each target anew.
    LoadTexts(DialogTextSections());
}

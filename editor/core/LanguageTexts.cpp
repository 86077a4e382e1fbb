/*
 * Applies translated captions from a language file to the main window. Each TextTarget names
 * either a UI text variable or a function that fetches an object from App, and SetTargetText
 * writes to whatever kind of widget that object turns out to be. LoadTexts walks a TextSectionList
 * one section at a time, reads each key once, hands the value to the key's first and second
 * targets, and then runs the section's after hook. Targets hold plain function pointers made per
 * id, so the key tables below are built at compile time and look up their objects only when a
 * value is set.
 */
#include "editor/core/LanguageTexts.h"

#include "editor/core/Global.h"
#include "editor/core/UiTexts.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/statusbar/StatusBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>

// These lookups go through MainWindowParts, which stops the program with qFatal when the slot was
// never filled, so an unset slot does not yield null here.
QObject *MainWindowActionObject(ActionId Id)
{
    return App.action(Id);
}

QObject *MainWindowSubmenuObject(MenuId Id)
{
    return App.menuItem(Id);
}

QObject *MainWindowMenuEntryObject(MenuEntryId Id)
{
    return App.menuEntry(Id);
}

QObject *MainMenuItem(int Index)
{
    // QList::value gives nullptr for an index past the menu bar's last entry, and both TargetText
    // and SetTargetText treat that as an absent target.
    return App.MainMenu1->actions().value(Index);
}

namespace {

QListWidgetItem *listItem(QObject *object, int entry)
{
    auto *list = qobject_cast<QListWidget *>(object);
    // A non-list object or an out-of-range entry gives nullptr, so the callers fall through to the
    // combo-box case.
    return list ? list->item(entry) : nullptr;
}

} // namespace

QString TargetText(const TextTarget &Target)
{
    // A UI text variable takes precedence, and then the object and entry fields are not looked at.
    if (Target.text)
        return *Target.text;
    QObject *object = Target.object ? Target.object() : nullptr;
    if (!object)
        return {};
    // When an entry index is given, only list and combo entries count and the object's own caption
    // is never read.
    if (Target.entry >= 0) {
        if (const QListWidgetItem *item = listItem(object, Target.entry))
            return item->text();
        if (auto *box = qobject_cast<QComboBox *>(object))
            return box->itemText(Target.entry);
        return {};
    }
    // The first matching kind wins, and only a top-level widget yields its window title, so an
    // ordinary embedded widget of no listed kind gives empty text.
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *group = qobject_cast<QGroupBox *>(object))
        return group->title();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow())
        return widget->windowTitle();
    return {};
}

void SetTargetText(const TextTarget &Target, const QString &Value)
{
    // The suffix is added here, whatever the file holds, so the Help entry built with "..." gets
    // just "..." from an empty value.
    const QString text = Value + QLatin1String(Target.suffix);
    if (Target.text) {
        *Target.text = text;
        return;
    }
    QObject *object = Target.object ? Target.object() : nullptr;
    if (!object)
        return;
    if (Target.entry >= 0) {
        // In place: the other entries and the list's length stay.
        if (QListWidgetItem *item = listItem(object, Target.entry))
            item->setText(text);
        else if (auto *box = qobject_cast<QComboBox *>(object); box && Target.entry < box->count())
            box->setItemText(Target.entry, text);
        return;
    }
    // Kinds are tried in the same order as in TargetText, so a target reads back the text it was
    // given, suffix included.
    if (auto *action = qobject_cast<QAction *>(object))
        action->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(object))
        group->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(object))
        label->setText(text);
    else if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow())
        widget->setWindowTitle(text);
}

QString LanguageFilePath()
{
    // With the built-in texts no path is formed at all.
    if (UsesBuiltInTexts())
        return {};
    // LanguageFile is taken as a name inside the Languages folder. A name that points to a
    // directory or to nothing yields empty, which LoadTexts treats as nothing to load.
    const QString path = QDir(ProgramFile(QStringLiteral("Languages"))).filePath(LanguageFile);
    return QFileInfo(path).isFile() ? path : QString();
}

void LoadTexts(const TextSectionList &Sections)
{
    const QString path = LanguageFilePath();
    if (path.isEmpty())
        return;
    try {
        // One object: the file is read once, at the first key.
        const IniFile ini(path);
        // Sections, and the keys within each, are applied in table order, so a later key writing
        // the same target wins.
        for (const TextSection &section : Sections) {
            const QString name = QString::fromLatin1(section.name);
            for (const TextKey &key : section) {
                // A key missing from the file reads as an empty string and still overwrites its
                // targets.
                const QString value = ini.ReadString(name, QString::fromLatin1(key.key), QString());
                SetTargetText(key.first, value);
                // For a key with no second target that target is all null, so SetTargetText
                // returns at once.
                SetTargetText(key.second, value);
            }
            // The hook runs only after all of its section's keys are set, and an exception before
            // that point skips it.
            if (section.after)
                section.after();
        }
    } catch (...) {
        // The loader ends quietly; the texts set so far stay.
    }
}

// --- The main window's sections ---------------------------------------------

namespace {

// Each instantiation gives a separate function pointer for one id, which is what lets the key
// tables stay constexpr.
template<MenuId Id> constexpr TextTarget SubmenuCaption = Caption(&MainWindowSubmenu<Id>);
template<MenuEntryId Id> constexpr TextTarget EntryCaption = Caption(&MainWindowMenuEntry<Id>);
template<int Index> constexpr TextTarget TopMenu = Caption(&MainWindowTopMenu<Index>);

using A = ActionId;

// Each menu table starts with the top-level caption, fetched by its position on the menu bar, from
// File at 0 to Help at 7, so these indices must follow the bar's order.
const TextKey MenuFile[] = {
    {"File", TopMenu<0>},
    {"New", ActionCaption<A::Action_File_New>},
    {"New window", ActionCaption<A::Action_File_NewWindow>},
    {"Open...", ActionCaption<A::Action_File_Open>},
    {"Recent files", SubmenuCaption<MenuId::Recent>},
    {"My files", SubmenuCaption<MenuId::Myfiles>},
    {"Dialog...", ActionCaption<A::Action_File_MyFiles>, ActionCaption<A::Action_File_RecentFiles>},
    {"Save", ActionCaption<A::Action_File_Save>},
    {"Save as...", ActionCaption<A::Action_File_SaveAs>},
    {"Revert...", ActionCaption<A::Action_File_Revert>},
    {"Print selection...", UiText(&TextPrintSelection)},
    {"Print...", UiText(&TextPrint), ActionCaption<A::Action_File_Print>},
    {"Print options...", ActionCaption<A::Action_File_PrintOptions>},
    {"Exit", ActionCaption<A::Action_File_Exit>, ActionCaption<A::Action_File_ExitEsc>},
};

const TextKey MenuEdit[] = {
    {"Edit", TopMenu<1>},
    {"Undo", ActionCaption<A::Action_Edit_Undo>},
    {"Redo", ActionCaption<A::Action_Edit_Redo>},
    {"Cut", ActionCaption<A::EditCut1>},
    {"Copy", ActionCaption<A::EditCopy1>},
    {"Paste", ActionCaption<A::EditPaste1>},
    {"Paste plain", ActionCaption<A::Action_Edit_Paste_Plain>},
    {"Select all", ActionCaption<A::EditSelectAll1>},
    {"Change case", ActionCaption<A::Action_Edit_ChangeCase>},
};

const TextKey MenuInsert[] = {
    {"Insert", TopMenu<2>},
    {"Character...", ActionCaption<A::Action_Insert_InsertCharacter>},
    {"Date", ActionCaption<A::Action_Insert_InsertDate>},
    {"Time", ActionCaption<A::Action_Insert_InsertTime>},
    {"Auto word...", ActionCaption<A::Action_Insert_AutoWords>},
    {"Edit auto words...", ActionCaption<A::Action_Insert_EditAutoWords>},
};

// Bold, Italic, Underline, Strikeout and the alignments are menu entries looked up by MenuEntryId,
// not actions.
const TextKey MenuFormat[] = {
    {"Format", TopMenu<3>},
    {"Bold", EntryCaption<MenuEntryId::Bold1>},
    {"Italic", EntryCaption<MenuEntryId::Italic1>},
    {"Underline", EntryCaption<MenuEntryId::Underline1>},
    {"Strikeout", EntryCaption<MenuEntryId::Strikeout1>},
    {"Highlight", ActionCaption<A::Action_Format_Highlight>},
    {"Left", EntryCaption<MenuEntryId::AlignLeft1>},
    {"Right", EntryCaption<MenuEntryId::AlignRight1>},
    {"Center", EntryCaption<MenuEntryId::Center1>},
    {"Copy format", ActionCaption<A::Action_Format_CopyFormat>},
    {"Paste format", ActionCaption<A::Action_Format_PasteFormat>},
    {"Remove format", ActionCaption<A::Action_Format_RemoveFormat>},
    {"Font...", ActionCaption<A::Action_Format_TextSpecifications>},
    {"Paragraph...", ActionCaption<A::Action_Format_Paragraph>},
};

const TextKey MenuSearch[] = {
    {"Search", TopMenu<4>},
    {"Find selection", ActionCaption<A::Action_Search_FindSelection>},
    {"Find next", ActionCaption<A::Action_Search_FindNext>},
    {"Find and replace...", ActionCaption<A::Action_Search_FindAndReplace>},
    {"Mark line", ActionCaption<A::Action_Search_MarkLine>},
    {"Go to line...", ActionCaption<A::Action_Search_GoToLine>},
};

const TextKey MenuTools[] = {
    {"Tools", TopMenu<5>},
    {"Run...", ActionCaption<A::Action_Tools_Run>},
    {"Utilities", SubmenuCaption<MenuId::Utilities>},
    {"Open utilities folder...", ActionCaption<A::Action_Tools_OpenUtilsFolder>},
    {"Settings...", ActionCaption<A::Action_Tools_Settings>},
};

const TextKey MenuView[] = {
    {"View", TopMenu<6>},
    {"Wordwrap", ActionCaption<A::Action_View_WordwrapEnabled>},
    {"Statusbar", ActionCaption<A::Action_View_StatusBarEnabled>},
    {"Stay on top", ActionCaption<A::Action_View_Stayontop>},
    {"Control characters", ActionCaption<A::Action_View_ControlChars>},
    {"Writers mode", ActionCaption<A::Action_View_WritersMode>},
    {"Editor width...", ActionCaption<A::Action_View_SetEditorWidth>},
    {"Full screen", ActionCaption<A::Action_View_FullScreen>},
};

const TextKey MenuHelp[] = {
    // The Help menu's first entry shows the menu's caption with "...".
    {"Help", TopMenu<7>, Caption(&MainWindowAction<A::Action_Help_Documentation>, "...")},
    {"Additional functions...", ActionCaption<A::Action_Help_Shortcuts>},
    {"About...", ActionCaption<A::Action_Help_About>},
};

// These keys only fill UI text variables, and labelStatusPanels then copies some of them into the
// panels.
const TextKey StatusBarTexts[] = {
    {"Words:", UiText(&TextWords)},
    {"Chars:", UiText(&TextChars)},
    {"Lines:", UiText(&TextLines)},
    {"Pages:", UiText(&TextPages)},
    {"New", UiText(&TextNew)},
    {"Modified", UiText(&TextModified)},
    {"Saved", UiText(&TextSaved)},
    {"Insert", UiText(&TextInsert)},
    {"Overwrite", UiText(&TextOverwrite)},
    {"Replacing... press ESC to abort", UiText(&TextReplacing)},
    {"Printing...", UiText(&TextPrinting)},
};

// The keys must match the language file's keys character for character, so they are kept exactly
// as written.
const TextKey DialogsTexts[] = {
    {"Save", UiText(&TextSave)},
    {"Revert", UiText(&TextRevert)},
    {"Remove ALL formatting and set font to default?", UiText(&TextRemoveAllFormatting)},
    {"Overwrite selected file?", UiText(&TextOverwriteSelectedFile)},
    {"Delete selected file?", UiText(&TextDeleteSelectedFile)},
    {"Delete ALL recent files?", UiText(&TextDeleteAllRecentFiles)},
    {"No text to search for.", UiText(&TextNoSearchText)},
    {"No more text found. Retry from begin of text?", UiText(&TextRetryFromBegin)},
    {"No more text found. Retry from end of text?", UiText(&TextRetryFromEnd)},
    {"replacements maked.", UiText(&TextReplacementsMade)},
    {"Binary files can not be saved.", UiText(&TextBinaryNotSaved)},
    {"This file can not be opened. The file is renamed, deleted or moved.",
        UiText(&TextCannotOpen)},
    {"This file is > # kB. Open it anyway?", UiText(&TextFileTooLarge)},
    {"Incorrect value.", UiText(&TextIncorrectValue)},
    {"Information", UiText(&TextInformation)},
    {"Confirmation", UiText(&TextConfirmation)},
};

const TextKey ButtonTexts[] = {
    {"Yes", UiText(&TextYes)},
    {"No", UiText(&TextNo)},
    {"Cancel", UiText(&TextCancel)},
    {"OK", UiText(&TextOK)},
    {"Retry", UiText(&TextRetry)},
};

// The status panels show their bare labels; the counts follow at the next
// refresh.
void labelStatusPanels()
{
    // Runs as the STATUS BAR section's after hook, once TextChars and the others hold their new
    // values.
    StatusBar *bar = App.StatusBar1;
    // Panel 0 gets the chars text, 1 words, 2 lines, 3 pages and 6 the insert-mode text; any other
    // panels keep what they show.
    const std::pair<int, const QString *> labels[]
        = {{0, &TextChars}, {1, &TextWords}, {2, &TextLines}, {3, &TextPages}, {6, &TextInsert}};
    for (const auto &[panel, text] : labels)
        if (panel < bar->panelCount())
            bar->setPanelText(panel, *text);
}

// Each name must match a section name in the language file, and the sections are read in this
// order.
const TextSection MainWindowSections[] = {
    Section("MENU FILE", MenuFile),
    Section("MENU EDIT", MenuEdit),
    Section("MENU INSERT", MenuInsert),
    Section("MENU FORMAT", MenuFormat),
    Section("MENU SEARCH", MenuSearch),
    Section("MENU TOOLS", MenuTools),
    Section("MENU VIEW", MenuView),
    Section("MENU HELP", MenuHelp),
    Section("STATUS BAR", StatusBarTexts, &labelStatusPanels),
    Section("DIALOGS", DialogsTexts),
    Section("BUTTONS", ButtonTexts),
};

} // namespace

TextSectionList MainWindowTextSections()
{
    // The list points into this namespace-scope array, so it stays valid for as long as the
    // program runs.
    return {MainWindowSections, std::size(MainWindowSections)};
}

void LoadMainWindowTexts()
{
    // Applies every main-window section, and does nothing while the built-in texts apply.
    LoadTexts(MainWindowTextSections());
}

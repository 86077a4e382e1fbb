#pragma once

#include "editor/core/ActionId.h"

#include <QString>

#include <cstddef>

class QObject;

// --- Language files -------------------------------------------------------
// A language file ("Languages/<LanguageFile>" in the program folder) is a
// profile file whose keys are the English captions and whose values are the
// translations. Each key's value goes to one or two targets; a key missing
// from the file gives an empty text.

// One place a value goes: the caption of an object (an action, a menu entry,
// a button, label, check box or group box, a window's title), one entry of
// a list, or a UI text.
struct TextTarget
{
    QObject *(*object)() = nullptr;
    QString *text = nullptr;
    int entry = -1; // the entry of the list OBJECT, or -1 for its caption
    const char *suffix = ""; // put after the value
};

constexpr TextTarget Caption(QObject *(*Object)(), const char *Suffix = "")
{
    return {Object, nullptr, -1, Suffix};
}
constexpr TextTarget ListEntry(QObject *(*List)(), int Entry)
{
    return {List, nullptr, Entry, ""};
}
constexpr TextTarget UiText(QString *Text)
{
    return {nullptr, Text, -1, ""};
}

// The main window's parts as targets.
QObject *MainWindowActionObject(ActionId Id);
QObject *MainWindowSubmenuObject(MenuId Id); // the entry that opens the submenu
QObject *MainWindowMenuEntryObject(MenuEntryId Id);
QObject *MainMenuItem(int Index); // the entry of the menu bar at INDEX
template<ActionId Id> QObject *MainWindowAction()
{
    return MainWindowActionObject(Id);
}
template<MenuId Id> QObject *MainWindowSubmenu()
{
    return MainWindowSubmenuObject(Id);
}
template<MenuEntryId Id> QObject *MainWindowMenuEntry()
{
    return MainWindowMenuEntryObject(Id);
}
template<int Index> QObject *MainWindowTopMenu()
{
    return MainMenuItem(Index);
}

template<ActionId Id> constexpr TextTarget ActionCaption = Caption(&MainWindowAction<Id>);

// A key and the one or two targets its value goes to, in this order.
struct TextKey
{
    const char *key;
    TextTarget first;
    TextTarget second = {};
};

// A section of the file: its keys in the order they are read, and what is
// done after the last of them.
struct TextSection
{
    const char *name;
    const TextKey *keys;
    std::size_t count;
    void (*after)() = nullptr;

    const TextKey *begin() const { return keys; }
    const TextKey *end() const { return keys + count; }
};

template<std::size_t N>
constexpr TextSection Section(const char *Name, const TextKey (&Keys)[N], void (*After)() = nullptr)
{
    return {Name, Keys, N, After};
}

// Sections in the order they are read.
struct TextSectionList
{
    const TextSection *sections;
    std::size_t count;

    const TextSection *begin() const { return sections; }
    const TextSection *end() const { return sections + count; }
};

// The text a target shows now; empty when the target does not exist.
QString TargetText(const TextTarget &Target);
void SetTargetText(const TextTarget &Target, const QString &Value);

// The language file named by LanguageFile, or empty when the built-in texts
// apply (UsesBuiltInTexts) or the name names no existing file.
QString LanguageFilePath();

// Reads SECTIONS from the language file, each key in turn, and gives each
// value to its targets at once. Nothing is read with the built-in texts or
// when the file does not exist. An error while reading ends it quietly:
// what was set keeps its new text, the rest its previous one.
void LoadTexts(const TextSectionList &Sections);

// The main window's menus, the status bar labels and the UI text table.
TextSectionList MainWindowTextSections();
void LoadMainWindowTexts();

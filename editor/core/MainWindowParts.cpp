/*
 * Guards the main window's table of parts. Every lookup of an action, submenu or menu entry by id
 * goes through slotOf, which stops the program with qFatal and names the empty slot instead of
 * returning null. requireComplete checks every named part and then every id slot in turn. A window
 * whose set-up left a part unset therefore stops at that check, not at the first command that uses
 * it.
 */
#include "editor/core/MainWindowParts.h"

#include <QAction>
#include <QByteArray>
#include <QtGlobal>

#include <utility>

void MissingPart(const char *part)
{
    // In every build: a release build must not go on with a dead command.
    qFatal("The main window's part %s is missing: it was never set.", part);
}

namespace {
// The action in SLOTS at INDEX, of the ids named ENUM ("action 3 of ActionId").
template<typename Slots>
QAction *slotOf(const Slots &slots, std::size_t index, const char *kind, const char *ids)
{
    QAction *a = slots[index];
    // The message, such as "action 3 of ActionId", is built only when the slot is empty.
    if (!a)
        MissingPart(QByteArray(kind)
                        .append(' ')
                        .append(QByteArray::number(qulonglong(index)))
                        .append(" of ")
                        .append(ids)
                        .constData());
    return a;
}
} // namespace

QAction *MainWindowParts::action(ActionId id) const
{
    return slotOf(actions, index(id), "action", "ActionId");
}

QAction *MainWindowParts::menuItem(MenuId id) const
{
    return slotOf(menuItems, index(id), "menu item", "MenuId");
}

QAction *MainWindowParts::menuEntry(MenuEntryId id) const
{
    return slotOf(menuEntries, index(id), "menu entry", "MenuEntryId");
}

void MainWindowParts::requireComplete() const
{
    // Named parts are checked in this order, and the first missing one is the one reported, since
    // qFatal does not return.
    const std::pair<bool, const char *> parts[]
        = {{window.isSet(), window.name()}, {RichEdit1.isSet(), RichEdit1.name()},
            {RichEdit2.isSet(), RichEdit2.name()}, {RichEdit3.isSet(), RichEdit3.name()},
            {StatusBar1.isSet(), StatusBar1.name()}, {StatusBar3.isSet(), StatusBar3.name()},
            {Panel1.isSet(), Panel1.name()}, {Panel2.isSet(), Panel2.name()},
            {Panel3.isSet(), Panel3.name()}, {Splitter1.isSet(), Splitter1.name()},
            {Splitter2.isSet(), Splitter2.name()}, {Timer1.isSet(), Timer1.name()},
            {ComboBox1.isSet(), ComboBox1.name()}, {MainMenu1.isSet(), MainMenu1.name()},
            {PopupMenu1.isSet(), PopupMenu1.name()}, {PopupMenu2.isSet(), PopupMenu2.name()},
            {Bounds.isSet(), Bounds.name()}, {addRecentFile.isSet(), addRecentFile.name()},
            {printDocument.isSet(), printDocument.name()},
            {closeMainWindow.isSet(), closeMainWindow.name()},
            {updateControlCharacterView.isSet(), updateControlCharacterView.name()},
            {loadDefaultFont.isSet(), loadDefaultFont.name()}};
    for (const auto &[set, name] : parts)
        if (!set)
            MissingPart(name);
    // Then every id slot from 0 up to its count is checked, so an action that was never registered
    // is caught even before any command uses it.
    for (std::size_t i = 0; i < ActionCount; ++i)
        slotOf(actions, i, "action", "ActionId");
    for (std::size_t i = 0; i < MenuCount; ++i)
        slotOf(menuItems, i, "menu item", "MenuId");
    for (std::size_t i = 0; i < MenuEntryCount; ++i)
        slotOf(menuEntries, i, "menu entry", "MenuEntryId");
}

#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QKeyEvent;

// A shortcut as the program states it: a virtual-key code with Ctrl, Shift
// and Alt. Packed into one integer; 0 is "no shortcut".
namespace Shortcut {
constexpr int Ctrl = 1 << 16;
constexpr int Shift = 1 << 17;
constexpr int Alt = 1 << 18;

// Virtual-key codes of the keys the program names.
constexpr int VkBack = 8, VkTab = 9, VkClear = 12, VkReturn = 13, VkEscape = 27, VkSpace = 32,
              VkPrior = 33, VkNext = 34, VkEnd = 35, VkHome = 36, VkLeft = 37, VkUp = 38,
              VkRight = 39, VkDown = 40, VkInsert = 45, VkDelete = 46, VkF1 = 112,
              VkOemSemicolon = 186, VkOemPlus = 187, VkOemComma = 188, VkOemMinus = 189,
              VkOemPeriod = 190, VkOemSlash = 191, VkOemTilde = 192, VkOemOpenBracket = 219,
              VkOemBackslash = 220, VkOemCloseBracket = 221, VkOemQuote = 222;

inline int make(int virtualKey, int modifiers = 0)
{
    return virtualKey | modifiers;
}
inline int virtualKey(int shortcut)
{
    return shortcut & 0xFFFF;
}

// The virtual-key code of a Qt key. Shifted symbols map back to the key
// they lie on in the US layout ("Ctrl+Shift+." arrives as Key_Greater).
// 0 for keys without one.
int virtualKeyFromQt(int qtKey);

// The shortcut a key press stands for (0 when the key has no code).
int fromKeyEvent(const QKeyEvent &event);

// Parses the notation used in the action table ("Ctrl+Shift+S", "Alt+\",
// "Ctrl+.", "Shift+Enter", "F12", "Esc"); 0 for "" or "none".
int parse(const QString &text);

// The key sequence that shows SHORTCUT in a menu.
QKeySequence toKeySequence(int shortcut);

// The shortcut stored on an action (0 for none). Setting it shows it in
// menus, but Qt's own shortcut machinery never triggers it.
int of(const QAction *action);
void assign(QAction *action, int shortcut);
} // namespace Shortcut

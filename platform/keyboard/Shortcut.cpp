/*
 * Converts a shortcut between three forms: a Qt key event, the text notation of the action table,
 * and one packed integer that holds the virtual key in its low 16 bits and the Ctrl, Shift and Alt
 * flags above them. toKeySequence turns the packed form back into a Qt key sequence for display.
 * assign stores the packed value on a QAction as a dynamic property and sets a display-only
 * shortcut, and of reads the value back; the dispatcher compares that value with what fromKeyEvent
 * makes of a key press.
 */
#include "platform/keyboard/Shortcut.h"

#include <QAction>
#include <QHash>
#include <QKeyEvent>

namespace {
// Dynamic property that holds the packed shortcut; an action that never had it set reads back as
// 0, that is, no shortcut.
const char *const kProperty = "talveroShortcut";

// One entry of the notation table: the exact, case-sensitive spelling and its virtual key.
struct KeyName
{
    const char *name;
    int vk;
};

// Names of the action table and the virtual keys they stand for.
constexpr KeyName kNamedKeys[] = {
    {"Enter", Shortcut::VkReturn},
    {"Esc", Shortcut::VkEscape},
    {"Backspace", Shortcut::VkBack},
    {"Tab", Shortcut::VkTab},
    {"Space", Shortcut::VkSpace},
    {"Del", Shortcut::VkDelete},
    {"Delete", Shortcut::VkDelete},
    {"Ins", Shortcut::VkInsert},
    {"Insert", Shortcut::VkInsert},
    {".", Shortcut::VkOemPeriod},
    {",", Shortcut::VkOemComma},
    {";", Shortcut::VkOemSemicolon},
    {"-", Shortcut::VkOemMinus},
    {"[", Shortcut::VkOemOpenBracket},
    {"]", Shortcut::VkOemCloseBracket},
    {"\\", Shortcut::VkOemBackslash},
    {"=", Shortcut::VkOemPlus},
    {"/", Shortcut::VkOemSlash},
};
} // namespace

int Shortcut::virtualKeyFromQt(int qtKey)
{
    // The letter, digit and F-key ranges rely on Qt numbering each of them contiguously;
    // Qt::Key_F5, for instance, gives VkF1 + 4.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    // Only F1 to F24 map, the same 24 keys that parse and toKeySequence accept.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VkF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    // The main Return key and the keypad Enter key give the same code, so both match a single
    // "Enter" shortcut.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VkReturn;
    case Qt::Key_Space:
        return VkSpace;
    case Qt::Key_Backspace:
        return VkBack;
    // Shift+Tab arrives as Key_Backtab; it maps to Tab, and Shift stays among the modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VkTab;
    case Qt::Key_Escape:
        return VkEscape;
    case Qt::Key_Delete:
        return VkDelete;
    case Qt::Key_Insert:
        return VkInsert;
    case Qt::Key_Clear:
        return VkClear;
    case Qt::Key_PageUp:
        return VkPrior;
    case Qt::Key_PageDown:
        return VkNext;
    case Qt::Key_End:
        return VkEnd;
    case Qt::Key_Home:
        return VkHome;
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    // Shifted digits lie on the digit keys.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    // Each shifted symbol maps to its unshifted key, so a press Qt reports as Key_Colon with Shift
    // still matches "Shift+;".
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VkOemSemicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return VkOemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VkOemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return VkOemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return VkOemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return VkOemSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return VkOemTilde;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VkOemOpenBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return VkOemBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VkOemCloseBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VkOemQuote;
    // 0 makes fromKeyEvent drop the key, so no shortcut can match it.
    default:
        return 0;
    }
}

int Shortcut::fromKeyEvent(const QKeyEvent &event)
{
    int vk = virtualKeyFromQt(event.key());
    // Keypad 5 without Num Lock.
    if (vk == 0 && event.key() == Qt::Key_Clear)
        vk = VkClear;
    if (vk == 0)
        return 0;
    // Only Ctrl, Shift and Alt are kept; Meta and the keypad flag are ignored, so keypad digits
    // match the main digit keys.
    int mods = 0;
    if (event.modifiers() & Qt::ControlModifier)
        mods |= Ctrl;
    if (event.modifiers() & Qt::ShiftModifier)
        mods |= Shift;
    if (event.modifiers() & Qt::AltModifier)
        mods |= Alt;
    return make(vk, mods);
}

int Shortcut::parse(const QString &text)
{
    const QString t = text.trimmed();
    // Blank text and "none" in any letter case both mean no shortcut.
    if (t.isEmpty() || t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return 0;
    int mods = 0;
    QString rest = t;
    const struct
    {
        const char *prefix;
        int flag;
    } prefixes[] = {{"Ctrl+", Ctrl}, {"Shift+", Shift}, {"Alt+", Alt}};
    // The prefix scan repeats until a pass strips nothing, so modifiers may come in any order
    // ("Shift+Ctrl+S" equals "Ctrl+Shift+S"); the prefixes themselves are case-sensitive.
    bool again = true;
    while (again) {
        again = false;
        for (const auto &p : prefixes) {
            const QString prefix = QString::fromLatin1(p.prefix);
            // The strict size check keeps a key name after the last prefix, so "Ctrl+" alone is
            // not stripped to nothing and falls through to 0.
            if (rest.size() > prefix.size() && rest.startsWith(prefix)) {
                mods |= p.flag;
                rest = rest.mid(prefix.size());
                again = true;
            }
        }
    }
    for (const KeyName &k : kNamedKeys)
        if (rest == QLatin1String(k.name))
            return make(k.vk, mods);
    // A single letter is uppercased and its code is the virtual key, so "Ctrl+s" gives 'S' with
    // Ctrl; a lone "F" ends up here as the letter F.
    if (rest.size() == 1) {
        const QChar c = rest.at(0).toUpper();
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return make(c.unicode(), mods);
    }
    // "F12" gives VkF1 + 11; "F0", "F25" or "Fx" fall through to 0.
    if (rest.size() >= 2 && rest.at(0) == QLatin1Char('F')) {
        bool ok = false;
        const int n = rest.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24)
            return make(VkF1 + n - 1, mods);
    }
    // Unknown text gives 0, the same value as no shortcut.
    return 0;
}

QKeySequence Shortcut::toKeySequence(int shortcut)
{
    // Modifier bits are masked off here and added back as Qt modifiers below.
    const int vk = virtualKey(shortcut);
    int key = 0;
    if (vk >= 'A' && vk <= 'Z')
        key = Qt::Key_A + (vk - 'A');
    else if (vk >= '0' && vk <= '9')
        key = Qt::Key_0 + (vk - '0');
    else if (vk >= VkF1 && vk < VkF1 + 24)
        key = Qt::Key_F1 + (vk - VkF1);
    else {
        // Built once on first use. Keys missing from it, such as the arrows, Home, VkOemTilde or
        // VkOemQuote, give an empty sequence, so the menu shows no key even though the dispatcher
        // still matches the shortcut.
        static const QHash<int, int> keys = {
            {VkReturn, Qt::Key_Return},
            {VkEscape, Qt::Key_Escape},
            {VkBack, Qt::Key_Backspace},
            {VkTab, Qt::Key_Tab},
            {VkSpace, Qt::Key_Space},
            {VkDelete, Qt::Key_Delete},
            {VkInsert, Qt::Key_Insert},
            {VkOemPeriod, Qt::Key_Period},
            {VkOemComma, Qt::Key_Comma},
            {VkOemSemicolon, Qt::Key_Semicolon},
            {VkOemMinus, Qt::Key_Minus},
            {VkOemPlus, Qt::Key_Equal},
            {VkOemSlash, Qt::Key_Slash},
            {VkOemOpenBracket, Qt::Key_BracketLeft},
            {VkOemCloseBracket, Qt::Key_BracketRight},
            {VkOemBackslash, Qt::Key_Backslash},
        };
        key = keys.value(vk, 0);
    }
    if (key == 0)
        return {};
    int mods = 0;
    if (shortcut & Ctrl)
        mods |= Qt::CTRL;
    if (shortcut & Shift)
        mods |= Qt::SHIFT;
    if (shortcut & Alt)
        mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

int Shortcut::of(const QAction *action)
{
    // A null action counts as having no shortcut.
    return action ? action->property(kProperty).toInt() : 0;
}

void Shortcut::assign(QAction *action, int shortcut)
{
    // The action must not be null.
    action->setProperty(kProperty, shortcut);
    // Shown in menus only; the dispatcher runs it, never Qt's shortcut map.
    action->setShortcutContext(Qt::WidgetShortcut);
    // Shortcut 0 gives an empty sequence, which clears the shown key.
    action->setShortcut(toKeySequence(shortcut));
}

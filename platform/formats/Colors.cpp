/*
 * Converts between TColor values, their cl names or hex text, and QColor. Names are matched
 * without regard to case through one table, and the first entry for a value is the name written
 * back. A value whose top byte is all ones is resolved through the application palette; any other
 * value holds red, green and blue in its low three bytes.
 */
#include "platform/formats/Colors.h"

#include "platform/formats/Integers.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

struct NamedColor
{
    // Matched without regard to case when read; written exactly as spelled here.
    const char *name;
    TColor value;
};

// The first name of a value is the one written back.
constexpr NamedColor kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clLtGray", clSilver},
    {"clDkGray", clGray},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

// The palette role that shows each system colour, by its index.
QPalette::ColorRole systemRole(unsigned index)
{
    // Indices not listed here fall back to Window.
    switch (index) {
    case 2:
    case 13:
    case 27:
    case 29:
        return QPalette::Highlight;
    case 5:
        return QPalette::Base;
    case 6:
    case 21:
        return QPalette::Shadow;
    case 7:
    case 19:
        return QPalette::WindowText;
    case 8:
        return QPalette::Text;
    case 9:
    case 14:
        return QPalette::HighlightedText;
    case 3:
    case 16:
    case 28:
        return QPalette::Mid;
    case 12:
        return QPalette::Dark;
    case 0:
    case 15:
        return QPalette::Button;
    case 17:
        return QPalette::PlaceholderText;
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:
        return QPalette::Link;
    default:
        return QPalette::Window;
    }
}

} // namespace

std::optional<TColor> IdentToColor(const QString &ident)
{
    // Linear and case-insensitive: "CLRED" and "clred" both give clRed; an unknown name gives
    // nullopt.
    for (const NamedColor &c : kColorNames) {
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    return std::nullopt;
}

std::optional<QString> ColorToIdent(TColor color)
{
    // The first match wins, so clSilver is written as "clSilver", never "clLtGray".
    for (const NamedColor &c : kColorNames) {
        if (c.value == color)
            return QString::fromLatin1(c.name);
    }
    return std::nullopt;
}

std::optional<TColor> StringToColor(const QString &text)
{
    if (std::optional<TColor> named = IdentToColor(text))
        return named;
    // A name is tried first, then the integer ParseInteger reads from the text; text that is
    // neither gives nullopt.
    if (std::optional<qint32> value = ParseInteger(text))
        return static_cast<TColor>(*value);
    return std::nullopt;
}

QString ColorToString(TColor color)
{
    if (std::optional<QString> name = ColorToIdent(color))
        return *name;
    // Unnamed values become "$" and eight upper-case hex digits, zero-padded: 0x123456 gives
    // "$00123456".
    return QLatin1Char('$')
        + QString::number(color, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

QColor ToQColor(TColor color)
{
    // A top byte of 0xFF marks a system colour. Its low byte picks a palette role through
    // systemRole, the middle bytes are ignored, and the colour comes from the current application
    // palette.
    if ((color & 0xFF000000u) == 0xFF000000u)
        return QGuiApplication::palette().color(systemRole(color & 0xFFu));
    // Otherwise red is the low byte, green the next and blue the third: 0x00FF8000 gives red 0,
    // green 128, blue 255. Any top byte other than 0xFF is ignored.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
        static_cast<int>((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor &color)
{
    // The inverse packing for plain colours. Alpha is dropped and the top byte is always zero, so
    // a system colour converted to QColor never comes back as itself.
    return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8)
        | (static_cast<TColor>(color.blue()) << 16);
}

/*
 * Checks the text formats used by the settings. Integers are parsed in decimal and in three
 * hexadecimal spellings. Colours convert between names, numbers, Qt colours and the application
 * palette. Date and time patterns are turned into text, and bytes are decoded as UTF-8 or
 * Windows-1252. Each table-driven test passes its cases through one function and wraps each check
 * in SCOPED_TRACE, so a failure names its input.
 */
#include "platform/formats/Colors.h"
#include "platform/formats/DateTimeFormat.h"
#include "platform/formats/Integers.h"
#include "platform/formats/TextEncoding.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// The accepted form is an optional sign, then decimal digits or a hex number after $, 0x or 0X. An
// eight-digit hex value wraps into the signed 32-bit range, so $FFFFFFFF gives -1, while decimal
// 2147483648 is refused. Blanks, a fraction, a bare prefix and trailing letters give no value.
TEST(Integers, DecimalAndTheThreeHexadecimalForms)
{
    const struct
    {
        const char *text;
        // Empty when the text must be refused.
        std::optional<qint32> value;
    } cases[] = {
        {"0", 0},
        {"262144", 262144},
        {"-12", -12},
        {"+7", 7},
        {"$100", 256},
        {"0x100", 256},
        {"0X1f", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"True", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"9.5", std::nullopt},
        {"0x1G", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // EXPECT_EQ on std::optional compares presence as well as value, so returning 0 for
        // refused text would fail.
        EXPECT_EQ(ParseInteger(QString::fromLatin1(c.text)), c.value);
    }
}

// Names need the cl prefix but match in any letter case, and numbers follow the integer rules.
// System colours such as clWindow carry FF in the top byte. clLtGray reads as clSilver, and a name
// without cl, or one with a blank or a # form, is refused.
TEST(Colors, NamesAndNumbersConvertBothWays)
{
    const struct
    {
        const char *text;
        std::optional<TColor> color;
    } cases[] = {
        {"clYellow", clYellow},
        {"CLYELLOW", 0x00FFFF},
        {"clred", 0x0000FF},
        {"clBlue", 0xFF0000},
        {"clLime", 0x00FF00},
        {"clWindow", 0xFF000005},
        {"clWindowText", 0xFF000008},
        {"clHighlight", 0xFF00000D},
        {"clNone", 0x1FFFFFFF},
        {"clLtGray", clSilver},
        {"$00FF00", 0x00FF00},
        {"0x0000FF", 0x0000FF},
        {"65535", 0x00FFFF},
        {"$FF000005", clWindow},
        {"-1", 0xFFFFFFFF},
        {"Yellow", std::nullopt},
        {"", std::nullopt},
        {"cl Yellow", std::nullopt},
        {"#FFFF00", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.text)), c.color);
    }

    // Writing prefers a name. A value without one comes out as $ with eight hex digits, which
    // reads back to the same number.
    EXPECT_EQ(ColorToString(clYellow), QStringLiteral("clYellow"));
    EXPECT_EQ(ColorToString(clSilver), QStringLiteral("clSilver"));
    EXPECT_EQ(ColorToString(clWindow), QStringLiteral("clWindow"));
    EXPECT_EQ(ColorToString(0x00123456), QStringLiteral("$00123456"));
    EXPECT_EQ(StringToColor(ColorToString(0x00123456)), 0x00123456u);
}

// TColor keeps red in the lowest byte, so 0x00563412 is red 0x12, green 0x34 and blue 0x56. System
// colours resolve through the current application palette.
TEST(Colors, ValuesAreBlueGreenRed)
{
    EXPECT_EQ(ToQColor(clYellow), QColor(255, 255, 0));
    EXPECT_EQ(ToQColor(0x00563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    // The palette is read when the test runs, so the expectations follow whatever theme is active.
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(ToQColor(clWindow), palette.color(QPalette::Base));
    EXPECT_EQ(ToQColor(clWindowText), palette.color(QPalette::Text));
    EXPECT_EQ(ToQColor(clHighlight), palette.color(QPalette::Highlight));
    EXPECT_EQ(ToQColor(clBtnFace), palette.color(QPalette::Button));
}

// Pattern letters match in any letter case, and nn is minutes. mm means minutes when the last
// field before it is an hour, even across quoted literals; otherwise it means month. am/pm and a/p
// switch to the 12-hour clock and show midnight as 12. zzz pads milliseconds to three digits.
// Quotes of either kind enclose literal text, and an unclosed quote runs to the end.
TEST(DateTimeFormat, PatternsOfTheSettings)
{
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    const QDateTime midnight(QDate(1999, 12, 31), QTime(0, 0));
    // The C locale fixes the month and day names, so the expected English strings hold on any
    // machine.
    const QLocale c = QLocale::c();
    const struct
    {
        const char *format;
        // Refers to one of the two moments above, which outlive the table.
        const QDateTime &moment;
        const char *expected;
    } cases[] = {
        {"yyyy-mm-dd", afternoon, "2024-03-05"},
        {"hh:mm", afternoon, "14:07"},
        {"dd.mm.yyyy hh:nn:ss", afternoon, "05.03.2024 14:07:09"},
        {"hh mm", afternoon, "14 07"}, // minutes after an hour
        {"hh' h 'mm", afternoon, "14 h 07"}, // literals between keep it
        {"hh:dd mm", afternoon, "14:05 03"}, // a day in between: month
        {"mm hh", afternoon, "03 14"},
        {"YYYY-MM-DD", afternoon, "2024-03-05"},
        {"m/d/yy", afternoon, "3/5/24"},
        {"yy", midnight, "99"},
        {"d mmmm yyyy", afternoon, "5 March 2024"},
        {"ddd, mmm d", afternoon, "Tue, Mar 5"},
        {"dddd", afternoon, "Tuesday"},
        {"h:nn am/pm", afternoon, "2:07 pm"},
        {"h:nn AM/PM", afternoon, "2:07 PM"},
        {"hh:nn a/p", midnight, "12:00 a"},
        {"hh:nn:ss.zzz", afternoon, "14:07:09.045"},
        {"h:n:s z", midnight, "0:0:0 0"},
        {"'Week' dd", afternoon, "Week 05"},
        {"\"mm\" mm", afternoon, "mm 03"},
        {"yyyy 'open", afternoon, "2024 open"},
        {"[yyyy]", afternoon, "[2024]"},
        {"", afternoon, ""},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.format);
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(t.format), t.moment, c),
            QString::fromLatin1(t.expected));
    }
    // ddddd and c are compared with the locale's short date rather than a fixed string. At
    // midnight, c gives only the date.
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddddd"), afternoon, c),
        c.toString(afternoon.date(), QLocale::ShortFormat));
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), midnight, c),
        c.toString(midnight.date(), QLocale::ShortFormat));
}

// Bytes count as UTF-8 when they form valid UTF-8, with a leading BOM skipped; otherwise they
// count as Windows-1252. A byte the code page leaves undefined keeps its own value as a control
// character, so encoding brings it back. A character outside the code page gives no bytes.
TEST(TextEncoding, Utf8WhenValidElseWindows1252)
{
    EXPECT_EQ(DecodeAnsiText("\xEF\xBB\xBFJos\xC3\xA9"), QString::fromUtf8("José"));
    EXPECT_EQ(DecodeAnsiText("Jos\xE9 \x80 \xAC"), QString::fromUtf8("José € ¬"));
    EXPECT_EQ(DecodeWindows1252("\x81\x9F"), QString::fromUtf8("\xC2\x81Ÿ"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("José € ¬\xC2\x81")),
        QByteArray("Jos\xE9 \x80 \xAC\x81"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("☃")), std::nullopt);
}

} // namespace

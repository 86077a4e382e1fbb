/*
 * Tests the utilities' per-program table from FindUtility, and the about text: the lines AboutText
 * builds, how ShowAboutBox shows them, and the Escape action that AddCloseOnEscape adds. Message
 * boxes are caught through SetUtilityMessageAnswerer, which is cleared again before the test ends.
 */
#include "tests/support/PrintQString.h"
#include "utilities/frame/AboutBox.h"
#include "utilities/frame/UtilityInfo.h"
#include "utilities/frame/UtilityMessages.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
QStringList aboutLines(const QString &program)
{
    // The text separates lines with '\r' only, as TextUtilityLines asserts, so splitting here
    // gives its lines, with blank lines as empty strings.
    return AboutText(program).split(QLatin1Char('\r'));
}
} // namespace

// Each window class is "TApp_" followed by the program's name.
TEST(UtilityInfo, VersionsClassesAndSingleStart)
{
    struct Case
    {
        const char *name, *version;
        bool single;
    };
    // Only Pelago and Ordano allow more than one running copy.
    const Case cases[]
        = {{"Glyphora", "1.01", true}, {"Specimo", "1.00", true}, {"Markora", "1.01", true},
            {"Ventrel", "1.02", true}, {"Pelago", "1.02", false}, {"Ordano", "1.00", false}};
    for (const Case &c : cases) {
        const UtilityInfo info = FindUtility(QLatin1String(c.name));
        EXPECT_EQ(info.windowClass, QStringLiteral("TApp_") + QLatin1String(c.name));
        EXPECT_EQ(info.version, QLatin1String(c.version)) << c.name;
        EXPECT_EQ(info.singleStart, c.single) << c.name;
    }
}

TEST(AboutBox, TextUtilityLines)
{
    const QStringList lines = aboutLines(QStringLiteral("Markora"));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("Markora 1.01"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("A Talvero Utility"));
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_EQ(lines[4], QString());
    EXPECT_FALSE(lines[5].isEmpty());
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[7], QStringLiteral("Paste text or drop a file into"));
    EXPECT_EQ(lines[8], QStringLiteral("the program to operate"));
    EXPECT_EQ(lines[9], QString());
    EXPECT_EQ(lines[10], QStringLiteral("Additional shortcuts:"));
    EXPECT_EQ(lines[11], QStringLiteral("Esc\tClose"));
    EXPECT_EQ(lines[12], QStringLiteral("F12\tMaximize/Restore"));
    // A trailing '\r' would make the split yield an empty fourteenth line.
    EXPECT_FALSE(AboutText(QStringLiteral("Markora")).endsWith(QLatin1Char('\r')));
    EXPECT_FALSE(AboutText(QStringLiteral("Markora")).contains(QLatin1Char('\n')));

    // These programs share every line after the title with Markora; the titles are checked next.
    for (const char *name : {"Ventrel", "Pelago", "Ordano"}) {
        const QStringList other = aboutLines(QLatin1String(name));
        EXPECT_EQ(other.mid(1), lines.mid(1)) << name;
    }
    EXPECT_EQ(aboutLines(QStringLiteral("Ventrel"))[0], QStringLiteral("Ventrel 1.02"));
    EXPECT_EQ(aboutLines(QStringLiteral("Pelago"))[0], QStringLiteral("Pelago 1.02"));
    EXPECT_EQ(aboutLines(QStringLiteral("Ordano"))[0], QStringLiteral("Ordano 1.00"));
}

TEST(AboutBox, GlyphoraHasNoUsageAndNoF12)
{
    const QStringList lines = aboutLines(QStringLiteral("Glyphora"));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Glyphora 1.01"));
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[7], QStringLiteral("Additional shortcuts:"));
    EXPECT_EQ(lines.last(), QStringLiteral("Esc\tClose"));
}

TEST(AboutBox, SpecimoHasCreditAndSampleLines)
{
    const QStringList lines = aboutLines(QStringLiteral("Specimo"));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("Specimo 1.00"));
    EXPECT_EQ(lines[2], QStringLiteral("A Talvero Utility"));
    EXPECT_FALSE(lines[4].isEmpty()); // the credit line
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[8], QStringLiteral("To change the sample text,"));
    EXPECT_EQ(lines[9], QStringLiteral("modify the file 'Specimo sample.txt'"));
    EXPECT_EQ(lines[10], QString());
    EXPECT_EQ(lines.last(), QStringLiteral("Esc\tClose"));
}

TEST(AboutBox, ShownAsInformationWithOk)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    QMessageBox::StandardButtons buttons;
    // Records what would be shown and answers Ok.
    SetUtilityMessageAnswerer([&](QMessageBox::Icon i, const QString &t, const QString &x,
                                  QMessageBox::StandardButtons b) {
        icon = i;
        title = t;
        text = x;
        buttons = b;
        return QMessageBox::Ok;
    });
    ShowAboutBox(nullptr, QStringLiteral("Ordano"));
    // Cleared at once, since the answerer refers to locals of this test.
    SetUtilityMessageAnswerer({});
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(title, QStringLiteral("Information"));
    EXPECT_EQ(text, AboutText(QStringLiteral("Ordano")));
    // Exactly Ok, with no other button.
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(AboutBox, EscapeClosesTheWindow)
{
    QWidget window;
    // Returns the action it added to the window.
    QAction *close = AddCloseOnEscape(&window);
    window.show();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(close->objectName(), QStringLiteral("Action_Close"));
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::Key_Escape));
    // Triggers the action itself rather than sending a key press; the window must then be hidden.
    close->trigger();
    EXPECT_FALSE(window.isVisible());
}

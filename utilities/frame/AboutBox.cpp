/*
 * Builds the about-box text of each utility from FindUtility's name and version and fixed lines,
 * choosing the extra lines by program name. Specimo gets a credit line and a hint about its sample
 * file. Glyphora gets no usage hint. Every other program counts as a text utility, with the
 * paste-or-drop hint and the F12 shortcut. ShowAboutBox shows that text in an information box.
 * AddWindowCommand makes a window-wide QAction, and AddCloseOnEscape uses it to bind Esc to
 * closing the window.
 */
#include "utilities/frame/AboutBox.h"

#include "utilities/frame/UtilityInfo.h"
#include "utilities/frame/UtilityMessages.h"

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace {
// The maker's lines of every about box.
const char *const kMakerLine = "Written by the Talvero developers";
const char *const kWebLine = "https://talvero.example.org";
// Specimo thanks the font viewers it follows.
const char *const kSpecimoCredit = "After the font sample viewers of old";
} // namespace

QString AboutText(const QString &program)
{
    const UtilityInfo info = FindUtility(program);
    // Every program except these two counts as a text utility.
    const bool textUtility
        = program != QLatin1String("Glyphora") && program != QLatin1String("Specimo");

    QStringList lines;
    // The first line is "name version", followed by an empty line.
    lines << info.name + QLatin1Char(' ') + info.version << QString()
          << QStringLiteral("A Talvero Utility") << QLatin1String(kMakerLine);
    // The credit comes directly after the maker line.
    if (program == QLatin1String("Specimo"))
        lines << QLatin1String(kSpecimoCredit);
    lines << QString() << QLatin1String(kWebLine) << QString();
    if (program == QLatin1String("Specimo"))
        lines << QStringLiteral("To change the sample text,")
              << QStringLiteral("modify the file 'Specimo sample.txt'") << QString();
    else if (textUtility)
        lines << QStringLiteral("Paste text or drop a file into")
              << QStringLiteral("the program to operate") << QString();
    // Esc is listed for every program; F12 only for text utilities.
    lines << QStringLiteral("Additional shortcuts:") << QStringLiteral("Esc\tClose");
    if (textUtility)
        lines << QStringLiteral("F12\tMaximize/Restore");
    // Lines are joined with a lone CR and get no trailing break.
    return lines.join(QLatin1Char('\r'));
}

void ShowAboutBox(QWidget *parent, const QString &program)
{
    // The box uses the application's window icon and a single OK button.
    UtilityMessageBox(parent, QMessageBox::Information, QStringLiteral("Information"),
        AboutText(program), QMessageBox::Ok, QApplication::windowIcon());
}

QAction *AddWindowCommand(QWidget *window, QObject *actionList, const char *name,
    const QString &caption, const QKeySequence &shortcut)
{
    // The action is owned by ACTIONLIST but added to WINDOW. With a WindowShortcut context, the
    // shortcut fires wherever the focus is inside that window.
    auto *action = new QAction(caption, actionList);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

QAction *AddCloseOnEscape(QWidget *window)
{
    // The window is both owner and target, so the action goes away with it.
    QAction *action
        = AddWindowCommand(window, window, "Action_Close", QString(), QKeySequence(Qt::Key_Escape));
    QObject::connect(action, &QAction::triggered, window, &QWidget::close);
    return action;
}

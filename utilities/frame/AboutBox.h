#pragma once

#include <QString>

class QAction;
class QKeySequence;
class QObject;
class QWidget;

// The about box of every utility: its name and version, the suite line, the
// maker, the usage hint of its kind and its extra shortcuts. Lines are joined
// by a lone CR; the text ends without a line break.
QString AboutText(const QString &program);

// Shows the about box of PROGRAM: an information box titled "Information"
// with one OK button.
void ShowAboutBox(QWidget *parent, const QString &program);

// Adds a command NAME with CAPTION and SHORTCUT to WINDOW, owned by
// ACTIONLIST; the shortcut works anywhere in the window.
QAction *AddWindowCommand(QWidget *window, QObject *actionList, const char *name,
    const QString &caption, const QKeySequence &shortcut);

// Adds the Esc shortcut that closes WINDOW (action "Action_Close"), as every
// utility has it. The action belongs to the window.
QAction *AddCloseOnEscape(QWidget *window);

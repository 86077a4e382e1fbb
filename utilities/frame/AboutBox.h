#pragma once

#include <QString>

class QAction;
class QWidget;

// The about box of every utility: its name and version, the suite line, the
// maker, the usage hint of its kind and its extra shortcuts. Lines are joined
// by a lone CR; the text ends without a line break.
QString AboutText(const QString &program);

// Shows the about box of PROGRAM: an information box titled "Information"
// with one OK button.
void ShowAboutBox(QWidget *parent, const QString &program);

// Adds the Esc shortcut that closes WINDOW (action "Action_Close"), as every
// utility has it. The action belongs to the window.
QAction *AddCloseOnEscape(QWidget *window);

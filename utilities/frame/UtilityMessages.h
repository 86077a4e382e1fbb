#pragma once

#include <QIcon>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The plain message boxes of the utilities (notices, questions, the about
// box). Texts may use a lone CR as line break, as the programs' texts do; the
// box shows it as a line break. A PICTURE, when given, shows in place of the
// kind's icon (the program's icon in the about box). Returns the button
// pressed.
QMessageBox::StandardButton UtilityMessageBox(QWidget *parent, QMessageBox::Icon icon,
    const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok, const QIcon &picture = QIcon());

// Tests answer the boxes instead of a person. The answerer sees every box that
// would be shown; pass an empty function to show real boxes again.
using UtilityMessageAnswerer = std::function<QMessageBox::StandardButton(QMessageBox::Icon icon,
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons)>;
void SetUtilityMessageAnswerer(UtilityMessageAnswerer answerer);

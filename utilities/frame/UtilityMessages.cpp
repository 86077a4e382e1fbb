#include "utilities/frame/UtilityMessages.h"

#include <QApplication>

namespace {
UtilityMessageAnswerer &answerer()
{
    static UtilityMessageAnswerer a;
    return a;
}

// A lone CR ends a line in the programs' texts; Qt's labels need LF.
QString shownText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Padding and a closing break at the end would only widen the box.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}
} // namespace

QMessageBox::StandardButton UtilityMessageBox(QWidget *parent, QMessageBox::Icon icon,
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
    const QIcon &picture)
{
    if (answerer())
        return answerer()(icon, title, text, buttons);
    QMessageBox box(icon, title, shownText(text), buttons, parent);
    box.setObjectName(QStringLiteral("UtilityMessageBox"));
    box.setTextFormat(Qt::PlainText);
    if (!picture.isNull())
        box.setIconPixmap(picture.pixmap(48, 48));
    box.exec();
    const auto pressed
        = static_cast<QMessageBox::StandardButton>(box.standardButton(box.clickedButton()));
    return pressed == QMessageBox::NoButton ? QMessageBox::Cancel : pressed;
}

void SetUtilityMessageAnswerer(UtilityMessageAnswerer a)
{
    answerer() = std::move(a);
}

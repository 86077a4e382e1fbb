#include "utilities/ventrel/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace {
InputBoxAnswerer &answerer()
{
    // Function-local static, built on first use and shared by InputBox and SetInputBoxAnswerer.
    static InputBoxAnswerer a;
    return a;
}
} // namespace

QString InputBox(const QString &Caption, const QString &Prompt, const QString &Proposal)
{
    // A set answerer replaces the dialog for every box, so tests run without a person.
    if (answerer())
        return answerer()(Caption, Prompt, Proposal);
    QInputDialog box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(Caption);
    box.setLabelText(Prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(Proposal);
    // A cancel returns the proposal unchanged.
    return box.exec() == QDialog::Accepted ? box.textValue() : Proposal;
}

void SetInputBoxAnswerer(InputBoxAnswerer a)
{
    answerer() = std::move(a);
}

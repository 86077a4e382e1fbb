#include "editor/core/Tools_Other.h"

#include <QMessageBox>

// Interim message box until the own message dialog lands.

namespace {
MessageDialogAnswerer &answerer()
{
    static MessageDialogAnswerer a;
    return a;
}
} // namespace

void LoadDefaultTexts() {}

int ShowMessageDialog(const QString &Title, const QString &Msg, MsgDlgType DlgType,
                      MsgDlgButtons Buttons, const QStringList &Captions)
{
    if (answerer())
        return answerer()(Title, Msg, DlgType, Buttons, Captions);
    QMessageBox box(QMessageBox::Information, Title, Msg);
    if (Buttons & mbYes)
        box.addButton(QMessageBox::Yes);
    if (Buttons & mbNo)
        box.addButton(QMessageBox::No);
    if (Buttons & mbOK)
        box.addButton(QMessageBox::Ok);
    if (Buttons & mbCancel)
        box.addButton(QMessageBox::Cancel);
    if (Buttons & mbRetry)
        box.addButton(QMessageBox::Retry);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Retry:
        return mrRetry;
    default:
        return mrCancel;
    }
}

void SetMessageDialogAnswerer(MessageDialogAnswerer a)
{
    answerer() = std::move(a);
}

void CenterOnMainWindow(QWidget *) {}
void SetEditMenusLocked(bool) {}
void ShowProgressBar(bool, const QString &, Qt::Alignment) {}
void UpdateSelectionActions() {}
void KeepControlCharsAboveStatusBar() {}

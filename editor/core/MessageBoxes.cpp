#include "editor/core/MessageBoxes.h"

#include "editor/core/Global.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

MessageDialogAnswerer &answerer()
{
    static MessageDialogAnswerer a;
    return a;
}

bool &quitRequested()
{
    static bool requested = false;
    return requested;
}

int showBox(const QString &title, const QString &msg, MsgDlgType type, MsgDlgButtons buttons,
    const QStringList &captions)
{
    // A box would run a loop of its own that takes the pending quit and
    // then waits for an answer nobody is asked for.
    if (quitRequested()) {
        const int result = MessageDialog::escapeResult(buttons);
        return result == mrNone ? mrCancel : result;
    }
    if (answerer())
        return answerer()(title, msg, type, buttons, captions);
    // The box belongs to the window that asks, a dialog on top included. A
    // message may come before the main window is built.
    MessageDialog box(msg, type, buttons,
        MessageDialog::ownerFor(QApplication::activeWindow(), App.window.ifSet()));
    box.setWindowTitle(title);
    box.setButtonCaptions(captions);
    return box.exec();
}

} // namespace

int ShowMessageDialog(const QString &Title, const QString &Msg, MsgDlgType DlgType,
    MsgDlgButtons Buttons, const QStringList &Captions)
{
    return showBox(Title, Msg, DlgType, Buttons, Captions);
}

int ShowStandardMessageBox(const QString &Msg, MsgDlgType DlgType, MsgDlgButtons Buttons)
{
    QStringList captions;
    for (unsigned bit = mbYes; bit <= mbHelp; bit <<= 1) {
        if (Buttons & bit)
            captions.append(MessageDialog::buttonCaption(static_cast<MsgDlgBtn>(bit)));
    }
    return showBox(MessageDialog::kindTitle(DlgType), Msg, DlgType, Buttons, captions);
}

void RequestQuit()
{
    quitRequested() = true;
    // The loop just ends: the main window is not closed, so its close
    // handler stores nothing.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void ClearQuitRequest()
{
    quitRequested() = false;
}

void SetMessageDialogAnswerer(MessageDialogAnswerer a)
{
    answerer() = std::move(a);
}

#pragma once

// The message boxes: the translated one, the untranslated one and how
// tests and the quit request answer them.

#include "platform/dialogs/MessageDialog.h"

#include <QString>
#include <QStringList>

#include <functional>

// Shows a modal message box; buttons stand in the fixed order Yes, No, OK,
// Cancel, Abort, Retry, Ignore, All, No to all, Yes to all, Help, and take
// CAPTIONS in that order (buttons beyond the captions keep their English
// captions). Returns the result of the button that closed it: mrOk 1,
// mrCancel 2, mrRetry 4, mrYes 6, mrNo 7; the close box gives mrCancel in
// every box, so go on after a question only on mrYes.
int ShowMessageDialog(const QString &Title, const QString &Msg, MsgDlgType DlgType,
    MsgDlgButtons Buttons, const QStringList &Captions);

// The untranslated box of fixed English texts (the welcome question of the
// first start, a failed Word import): title "Confirm", "Information", ...
// by kind and the English button captions. Same results.
int ShowStandardMessageBox(const QString &Msg, MsgDlgType DlgType, MsgDlgButtons Buttons);

// Tests answer message boxes through this instead of a person. While set,
// ShowMessageDialog and ShowStandardMessageBox call it and show nothing
// (the standard box passes the kind's title and its English captions).
using MessageDialogAnswerer = std::function<int(const QString &title, const QString &msg,
    MsgDlgType type, MsgDlgButtons buttons, const QStringList &captions)>;
void SetMessageDialogAnswerer(MessageDialogAnswerer answerer);

// The end of the program asked for before its message loop runs (the
// removal of the associations at start-up): from then on every message box
// is answered as Esc answers it, without being shown, and the program ends
// as soon as its message loop runs. Clearing it takes the request back
// (tests, the end of the program).
void RequestQuit();
void ClearQuitRequest();

#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QWidget;

// Message kinds and buttons of the message dialog.
enum MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum MsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using MsgDlgButtons = unsigned;

// Results of the message dialog. The close box gives mrCancel in every box,
// so a caller that goes on only after consent tests for mrYes, never for
// "not mrNo".
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// The 34 UI texts in built-in English.
void LoadDefaultTexts();

// Shows a modal message box; buttons stand in the fixed order Yes, No, OK,
// Cancel, Abort, Retry, Ignore, All, No to all, Yes to all, Help, and take
// CAPTIONS in that order. Returns the result of the button that closed it.
int ShowMessageDialog(const QString &Title, const QString &Msg, MsgDlgType DlgType,
                      MsgDlgButtons Buttons, const QStringList &Captions);

// Tests answer message boxes through this instead of a person. While set,
// ShowMessageDialog calls it and shows nothing.
using MessageDialogAnswerer = std::function<int(const QString &title, const QString &msg,
                                                MsgDlgType type, MsgDlgButtons buttons,
                                                const QStringList &captions)>;
void SetMessageDialogAnswerer(MessageDialogAnswerer answerer);

void CenterOnMainWindow(QWidget *Form);
void SetEditMenusLocked(bool Locked);
void ShowProgressBar(bool Show, const QString &Text, Qt::Alignment Align = Qt::AlignBottom);
void UpdateSelectionActions();
void KeepControlCharsAboveStatusBar();

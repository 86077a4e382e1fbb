#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;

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

// Results of the message dialog. The close box (and Alt+F4) gives mrCancel
// in every box, also in one without a Cancel button, so a caller that goes
// on only after consent tests for mrYes, never for "not mrNo".
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;

// The widest a message's text may be on a screen SCREENWIDTH pixels wide.
int MessageTextRoom(int ScreenWidth);

// A modal message box laid out once when it is built: the kind's icon, the
// message (plain text, each line kept whole; a line wider than the screen
// leaves room for is word-wrapped) and one
// button per requested kind in the fixed order Yes, No, OK, Cancel, Abort,
// Retry, Ignore, All, No to all, Yes to all, Help. All buttons are as wide
// as the widest of their own English captions. It opens centred on the
// screen with its first button focused; Enter presses the focused button,
// Esc presses Cancel when there is one, else No, else OK. exec() returns the
// result of the button that closed it (Help closes nothing).
//
// The box belongs to its parent's window: the window system keeps it above
// that window, and above a window that stays on top it stays on top too.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    MessageDialog(
        const QString &message, MsgDlgType type, MsgDlgButtons buttons, QWidget *parent = nullptr);

    // The buttons in their order on the box.
    const QList<QPushButton *> &buttons() const { return buttons_; }
    // Gives button I the caption CAPTIONS[I]; buttons beyond the captions
    // keep theirs, captions beyond the buttons are ignored. Sizes stay.
    void setButtonCaptions(const QStringList &captions);

    // The title a box of TYPE starts with ("Confirm" for a question).
    static QString kindTitle(MsgDlgType type);
    // The English caption of a single button.
    static QString buttonCaption(MsgDlgBtn button);
    // The result Esc gives in a box with BUTTONS; mrNone when Esc does nothing.
    static int escapeResult(MsgDlgButtons buttons);
    // The window a box raised now belongs to: ACTIVE, the window that has
    // the keyboard, when it is a shown window of the program (a dialog, the
    // main window); else FALLBACK.
    static QWidget *ownerFor(QWidget *active, QWidget *fallback);
    // Top left corner of a window of SIZE centred in AREA.
    static QPoint centredIn(const QRect &area, const QSize &size);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

public Q_SLOTS:
    void reject() override;

private:
    MsgDlgButtons buttonSet_ = 0;
    QList<QPushButton *> buttons_;
};

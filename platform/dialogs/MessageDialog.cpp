/*
 * Builds a fixed-size modal message box in its constructor. It holds an optional icon, a
 * plain-text label sized to its longest line within the screen's room, and a centred row of
 * equal-width buttons taken in kButtons order from the requested bit set. buttons_ keeps that
 * order, and setButtonCaptions, the first-button focus and the mnemonic search in keyPressEvent
 * all rely on it. keyPressEvent and reject turn Esc, letter keys and the close box into results.
 * The static helpers hold the bare rules, so they can be used without a box.
 */
#include "platform/dialogs/MessageDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The letter after the single "&" of a caption, in capitals; none without.
QChar MnemonicOf(const QString &caption)
{
    // Scans for a single "&"; "&&" is a literal ampersand and is stepped over, so "Save && &Quit"
    // gives 'Q'. A trailing "&" has no letter after it and yields none.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i;
    }
    return QChar();
}
} // namespace

namespace {

// One row of the button table: the flag bit, the object name, the English caption with its "&"
// mnemonic, and the result a click gives.
struct ButtonKind
{
    MsgDlgBtn button;
    const char *name;
    const char *caption;
    int result;
};

// The fixed order of the buttons on every box.
constexpr ButtonKind kButtons[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
    {mbHelp, "Help", "&Help", mrNone},
};

// The least width every button gets, in pixels, even when all its captions are short.
constexpr int kMinimumButtonWidth = 75;

QScreen *screenFor(const QWidget *widget)
{
    // A parented box uses the parent's screen, an unparented one the primary screen; callers test
    // the result for null.
    if (const QWidget *parent = widget->parentWidget())
        return parent->screen();
    return QGuiApplication::primaryScreen();
}

QStyle::StandardPixmap iconOf(MsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case mtCustom:
        break;
    }
    // mtCustom, and any other value, gets SP_CustomBase, which the constructor reads as no icon.
    return QStyle::SP_CustomBase;
}

} // namespace

// Subtracts a fixed 120 pixels but never returns less than 200; a 1280-wide screen gives 1160, and
// a 300-wide one gives 200.
int MessageTextRoom(int ScreenWidth)
{
    // The icon, the margins and the window's frame.
    return qMax(200, ScreenWidth - 120);
}

MessageDialog::MessageDialog(
    const QString &message, MsgDlgType type, MsgDlgButtons buttons, QWidget *parent)
    : QDialog(parent)
    , buttonSet_(buttons)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(kindTitle(type));
    // Application modal: every other window of the program is blocked while the box is open.
    setWindowModality(Qt::ApplicationModal);
    // Adds the fixed-size hint for Windows and removes the title bar's help button.
    Qt::WindowFlags flags
        = (windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint;
    // A box below a window that stays on top could not be seen.
    if (parent && (parent->window()->windowFlags() & Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);

    auto *outer = new QVBoxLayout(this);
    // SetFixedSize fixes the dialog to its layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *top = new QHBoxLayout;
    outer->addLayout(top);

    const QStyle::StandardPixmap icon = iconOf(type);
    // The 8-pixel gap between icon and text is added only when there is an icon.
    if (icon != QStyle::SP_CustomBase) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        image->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(extent, extent));
        image->setAlignment(Qt::AlignTop);
        top->addWidget(image, 0, Qt::AlignTop);
        top->addSpacing(8);
    }

    // Texts of the program break lines with CR, CR LF or LF.
    QString text = message;
    // CR LF is replaced first so it becomes one break rather than two; "a\r\nb\rc" gives
    // "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Each line is kept whole, tabs expanded as the label shows them, and
    // the box grows to the longest line; only a line wider than the screen
    // leaves is broken.
    label->setWordWrap(false);
    const QScreen *screen = screenFor(this);
    // Without a screen a width of 1280 is assumed, giving 1160 pixels of room.
    const int room = MessageTextRoom(screen ? screen->availableGeometry().width() : 1280);
    // Measured with word wrap off, so this is the width of the longest line.
    const int natural = label->sizeHint().width();
    if (natural > room)
        label->setWordWrap(true);
    // On a 1280-wide screen, a label of 800 natural pixels stays 800 wide; one of 2000 is wrapped
    // and held to 1160.
    label->setFixedWidth(qMin(room, natural));
    // The text starts beside the icon however wide the row of buttons
    // makes the box; the room left over stays behind it.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    top->addWidget(label);
    top->addStretch(1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Starts at the minimum and grows to the widest caption's size hint; the English captions are
    // measured, so captions set later do not change the widths.
    int width = kMinimumButtonWidth;
    for (const ButtonKind &kind : kButtons) {
        if (!(buttons & kind.button))
            continue;
        auto *button = new QPushButton(QString::fromLatin1(kind.caption), this);
        button->setObjectName(QString::fromLatin1(kind.name));
        button->setAutoDefault(true);
        width = qMax(width, button->sizeHint().width());
        const int result = kind.result;
        // Help (mrNone) gets no click handler and so closes nothing.
        if (result != mrNone)
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(button);
        // buttons_ follows the kButtons order, not the order of the bits asked for.
        buttons_.append(button);
    }
    // Applied only after every button is made, once the widest is known.
    for (QPushButton *button : std::as_const(buttons_))
        button->setFixedWidth(width);
    row->addStretch(1);
    outer->addSpacing(6);
    outer->addLayout(row);

    if (!buttons_.isEmpty())
        buttons_.first()->setFocus(Qt::OtherFocusReason);
}

void MessageDialog::setButtonCaptions(const QStringList &captions)
{
    // Pairs captions with buttons by position and stops at the shorter of the two lists.
    for (int i = 0; i < buttons_.size() && i < captions.size(); ++i)
        buttons_[i]->setText(captions[i]);
}

QString MessageDialog::kindTitle(MsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    case mtCustom:
        break;
    }
    // A custom box is titled with the application's display name.
    return QGuiApplication::applicationDisplayName();
}

QString MessageDialog::buttonCaption(MsgDlgBtn button)
{
    for (const ButtonKind &kind : kButtons) {
        if (kind.button == button)
            return QString::fromLatin1(kind.caption);
    }
    return QString();
}

int MessageDialog::escapeResult(MsgDlgButtons buttons)
{
    // Tested in this order, so in a box with both No and Cancel, Esc gives mrCancel; a box of Yes,
    // Retry or Help alone gives mrNone.
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbOK)
        return mrOk;
    return mrNone;
}

QWidget *MessageDialog::ownerFor(QWidget *active, QWidget *fallback)
{
    if (!active)
        return fallback;
    QWidget *window = active->window();
    const Qt::WindowType type = window->windowType();
    // A hidden window, a popup or a tooltip cannot own the box, so FALLBACK is used; otherwise
    // ACTIVE's top-level window.
    if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip)
        return fallback;
    return window;
}

QPoint MessageDialog::centredIn(const QRect &area, const QSize &size)
{
    // Uses integer halves: a 100-wide window in a 1920-wide area starting at 0 starts at x 910. A
    // window larger than the area starts before the area's edge.
    return QPoint(area.left() + (area.width() - size.width()) / 2,
        area.top() + (area.height() - size.height()) / 2);
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Esc is handled here; with a modifier it goes on to the base handler below.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        const int result = escapeResult(buttonSet_);
        if (result != mrNone)
            done(result);
        // Accepted even when Esc gives nothing, so QDialog never sees it and reject, with its
        // mrCancel, is not reached.
        event->accept();
        return;
    }
    // A button's underlined letter alone presses it, as Alt with it does.
    const QString typed = event->text();
    // No Ctrl, Alt or Meta may be held (Shift may), and the key must yield a single letter or
    // digit; both sides are upper-cased, so 'y' and 'Y' both press "&Yes".
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
        for (QPushButton *button : std::as_const(buttons_)) {
            // The first button in box order wins when two share a letter, so 'A' presses "&All"
            // before "Yes to &All".
            if (MnemonicOf(button->text()) == typed.at(0).toUpper()) {
                button->click();
                event->accept();
                return;
            }
        }
    }
    // Enter, arrows and other keys go to QDialog, which presses the focused auto-default button on
    // Enter.
    QDialog::keyPressEvent(event);
}

void MessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the whole screen geometry rather than its available area, using the size of the
    // frame geometry.
    if (const QScreen *screen = screenFor(this))
        move(centredIn(screen->geometry(), frameGeometry().size()));
    // Focus goes to the first button on every showing, not only the first one.
    if (!buttons_.isEmpty())
        buttons_.first()->setFocus(Qt::OtherFocusReason);
}

void MessageDialog::reject()
{
    // Only the close box and Alt+F4 get here; Esc is handled above.
    done(mrCancel);
}

/*
 * Tests MessageDialog: what Enter, Esc, the close box and a button's mnemonic letter return, the
 * fixed order and naming of buttons, captions replaced in order, and layout (plain text, centring,
 * text beside the icon). press delivers a key press and release straight to a widget with
 * sendEvent, so no window focus is needed. Each ResultCase pairs a button set with the results of
 * Enter and Esc.
 */
#include "platform/dialogs/MessageDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

void press(QWidget *target, int key)
{
    // sendEvent is synchronous, so the dialog's result is set before press returns.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

QStringList namesOf(const MessageDialog &dialog)
{
    // Object names give each button's kind whatever its caption says.
    QStringList names;
    for (const QPushButton *b : dialog.buttons())
        names << b->objectName();
    return names;
}

struct ResultCase
{
    const char *name;
    MsgDlgButtons buttons;
    int enter; // Enter as soon as the box opens
    int escape; // mrNone: Esc leaves the box open
};

// From the table: Enter gives the first button's result; Esc gives Cancel if present, else No,
// else OK, and with Retry alone it leaves the box open.
const ResultCase kResultCases[] = {
    {"save question", mbYes | mbNo | mbCancel, mrYes, mrCancel},
    {"yes/no question", mbYes | mbNo, mrYes, mrNo},
    {"notice", mbOK, mrOk, mrOk},
    {"search wrap", mbNo | mbRetry, mrNo, mrNo},
    {"ok/cancel", mbOK | mbCancel, mrOk, mrCancel},
    {"retry alone", mbRetry, mrRetry, mrNone},
};

TEST(MessageDialog, EnterEscAndTheCloseBoxGiveTheFixedResults)
{
    for (const ResultCase &c : kResultCases) {
        SCOPED_TRACE(c.name);
        for (const char *how : {"Enter", "Esc", "close box"}) {
            SCOPED_TRACE(how);
            MessageDialog dialog(QStringLiteral("Text"), mtConfirmation, c.buttons);
            dialog.show();
            // Lets the shown dialog settle so its focus lands on a button.
            QApplication::processEvents();
            QWidget *focused = dialog.focusWidget();
            // The first button in the fixed order has focus, which is why Enter gives its result.
            ASSERT_EQ(focused, dialog.buttons().first());
            // The close box gives mrCancel for every set, even one without a Cancel button.
            int expected = mrCancel;
            if (how == std::string("Enter")) {
                press(focused, Qt::Key_Return);
                expected = c.enter;
            } else if (how == std::string("Esc")) {
                press(focused, Qt::Key_Escape);
                expected = c.escape;
            } else {
                dialog.close();
            }
            if (expected == mrNone) {
                EXPECT_TRUE(dialog.isVisible());
            } else {
                EXPECT_FALSE(dialog.isVisible());
                EXPECT_EQ(dialog.result(), expected);
            }
        }
    }
}

// The underlined letter of a button alone presses it, whatever the
// captions are; a letter no button has leaves the box open.
TEST(MessageDialog, AButtonsLetterAlonePressesIt)
{
    const struct
    {
        const char *name;
        QStringList captions;
        int key;
        QString text;
        int result; // mrNone: the box stays open
    } cases[] = {
        {"n is No", {}, Qt::Key_N, QStringLiteral("n"), mrNo},
        {"Y is Yes", {}, Qt::Key_Y, QStringLiteral("Y"), mrYes},
        {"x is none", {}, Qt::Key_X, QStringLiteral("x"), mrNone},
        {"translated",
            {QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("Abbrechen")},
            Qt::Key_J, QStringLiteral("j"), mrYes},
        {"old letter after translation",
            {QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("Abbrechen")},
            Qt::Key_Y, QStringLiteral("y"), mrNone},
        {"a doubled & is no mnemonic",
            {QStringLiteral("Q&&A"), QStringLiteral("&No"), QStringLiteral("Cancel")}, Qt::Key_A,
            QStringLiteral("a"), mrNone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialog dialog(QStringLiteral("Save?"), mtConfirmation, mbYes | mbNo | mbCancel);
        if (!c.captions.isEmpty())
            dialog.setButtonCaptions(c.captions);
        dialog.show();
        QApplication::processEvents();
        // Only a press is sent, and its text carries the letter; "n" and "Y" both match, so letter
        // case does not matter.
        QKeyEvent down(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(dialog.focusWidget(), &down);
        if (c.result == mrNone) {
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), c.result);
        }
    }
}

TEST(MessageDialog, ButtonsStandInTheFixedOrder)
{
    // 0x7FF sets the eleven lowest bits, and eleven buttons appear in a fixed order.
    const MessageDialog all(QString(), mtInformation, 0x7FF);
    EXPECT_EQ(namesOf(all),
        (QStringList {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll",
            "YesToAll", "Help"}));
    // The order of the flags in the call does not change the order of the buttons.
    const MessageDialog some(QString(), mtInformation, mbRetry | mbCancel | mbNo | mbYes);
    EXPECT_EQ(namesOf(some), (QStringList {"Yes", "No", "Cancel", "Retry"}));
}

TEST(MessageDialog, CaptionsGoToTheButtonsInOrderWithoutResizingThem)
{
    MessageDialog dialog(QString(), mtConfirmation, mbYes | mbNo | mbCancel);
    // Before any caption change, every button has the same width.
    const int width = dialog.buttons().first()->width();
    for (const QPushButton *b : dialog.buttons())
        EXPECT_EQ(b->width(), width);

    // Fewer captions than buttons change only the first ones; extra captions are ignored, and a
    // longer caption does not widen its button.
    dialog.setButtonCaptions({QStringLiteral("&Ja")});
    EXPECT_EQ(dialog.buttons()[0]->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(dialog.buttons()[1]->text(), QStringLiteral("&No"));
    EXPECT_EQ(dialog.buttons()[2]->text(), QStringLiteral("Cancel"));

    dialog.setButtonCaptions({QStringLiteral("A"), QStringLiteral("B"),
        QStringLiteral("A much longer translated caption"), QStringLiteral("ignored")});
    EXPECT_EQ(dialog.buttons()[2]->text(), QStringLiteral("A much longer translated caption"));
    EXPECT_EQ(dialog.buttons()[2]->width(), width);
    EXPECT_EQ(dialog.buttons().size(), 3);
}

TEST(MessageDialog, ShowsPlainTextWithItsLineBreaksCentredOnTheScreen)
{
    // Each \r becomes a line break, markup is shown as text, and trailing spaces stay;
    // mtConfirmation gives the title Confirm.
    MessageDialog dialog(
        QStringLiteral("Welcome <b>x</b>\r\rSecond line      \r"), mtConfirmation, mbYes | mbNo);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm"));
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("Message"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("Welcome <b>x</b>\n\nSecond line      \n"));
    EXPECT_NE(dialog.findChild<QLabel *>(QStringLiteral("Image")), nullptr);

    dialog.show();
    QApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
        MessageDialog::centredIn(screen, dialog.frameGeometry().size()));
    // The message label takes at most half the screen's width.
    EXPECT_LE(label->width(), screen.width() / 2);
    dialog.close();
}

// A short text in a box made wide by its buttons starts right beside the
// icon, not in the middle of the room left over.
TEST(MessageDialog, TextStartsBesideTheIcon)
{
    MessageDialog dialog(QStringLiteral("Not found."), mtInformation,
        mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore);
    dialog.show();
    QApplication::processEvents();
    const auto *image = dialog.findChild<QLabel *>(QStringLiteral("Image"));
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("Message"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(label, nullptr);
    // Seven buttons make the box more than twice as wide as icon and text together, so text
    // centred in the leftover room would sit far from the icon.
    ASSERT_GT(dialog.width(), 2 * (image->width() + label->width()));
    EXPECT_TRUE(label->alignment() & Qt::AlignLeading);
    EXPECT_GT(label->x(), image->geometry().right());
    // The text starts at most 24 pixels right of the icon.
    EXPECT_LE(label->x(), image->geometry().right() + 24);
    dialog.close();
}

TEST(MessageDialog, KindTitlesAndCentring)
{
    EXPECT_EQ(MessageDialog::kindTitle(mtInformation), QStringLiteral("Information"));
    EXPECT_EQ(MessageDialog::kindTitle(mtWarning), QStringLiteral("Warning"));
    EXPECT_EQ(MessageDialog::kindTitle(mtError), QStringLiteral("Error"));
    // Worked: (1024-301)/2 = 361 and (768-101)/2 = 333 with integer division; on the second
    // screen, 1920 + (1280-200)/2 = 2460 and (1024-100)/2 = 462.
    EXPECT_EQ(MessageDialog::centredIn(QRect(0, 0, 1024, 768), QSize(301, 101)), QPoint(361, 333));
    EXPECT_EQ(
        MessageDialog::centredIn(QRect(1920, 0, 1280, 1024), QSize(200, 100)), QPoint(2460, 462));
}

} // namespace

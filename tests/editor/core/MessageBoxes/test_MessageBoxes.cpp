/*
 * These tests cover the editor's message boxes. They check the standard box's title and captions
 * through an installed answerer that replaces the dialog. They also run the real modal box and
 * answer it with Escape from a zero-delay timer, and check which window owns a box raised while
 * different windows are active. The timer fires inside the box's own modal loop, because the
 * asking call blocks until the box closes.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/core/UiTexts.h"
#include "tests/support/EditorParts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class MessageBoxesTest : public ::testing::Test
{
protected:
    // Texts are loaded before each test, so titles and captions come from the default texts.
    void SetUp() override { LoadDefaultTexts(); }
    void TearDown() override
    {
        // Clearing the answerer lets later tests run the real box, and resetting App keeps parts
        // from leaking between tests.
        SetMessageDialogAnswerer(nullptr);
        App = MainWindowParts();
    }
};

TEST_F(MessageBoxesTest, TheStandardBoxUsesTheKindTitleAndEnglishCaptions)
{
    std::vector<std::pair<QString, QStringList>> asked;
    SetMessageDialogAnswerer([&asked](const QString &title, const QString &, MsgDlgType,
                                 MsgDlgButtons, const QStringList &captions) {
        // Only the title and captions are recorded. Answering mrOk ends the call without a dialog.
        asked.emplace_back(title, captions);
        return mrOk;
    });
    ShowStandardMessageBox(QStringLiteral("Welcome"), mtConfirmation, mbNo | mbYes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, QStringLiteral("Confirm"));
    // Bitwise OR does not keep operand order, so Yes before No comes from the button set, not from
    // how the flags were written.
    EXPECT_EQ(asked[0].second, (QStringList {"&Yes", "&No"}));
}

// The real box, answered by a key press while it runs modally.
TEST_F(MessageBoxesTest, ShowMessageDialogRunsTheOwnBoxWithTitleAndCaptions)
{
    QString title;
    QStringList captions;
    // A zero-delay timer runs once an event loop turns, which here is the modal loop of the box
    // that AskSaveQuestion opens.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (const QPushButton *b : box->findChildren<QPushButton *>())
            captions << b->text();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape goes to the focused child if there is one, else to the box. Escape answers
        // Cancel, hence mrCancel below.
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &esc);
    });
    EXPECT_EQ(AskSaveQuestion(QStringLiteral("/n.rtf")), mrCancel);
    EXPECT_EQ(title, QStringLiteral("Confirmation"));
    EXPECT_EQ(captions, (QStringList {"&Yes", "&No", "&Cancel"}));
}

// A box raised while a dialog that stays on top has the keyboard is that
// dialog's: modal, kept above it by the window system (its transient parent)
// and in its layer, so it is never hidden behind the window that asks.
TEST_F(MessageBoxesTest, AMessageBoxBelongsToTheActiveWindowAndStandsAboveIt)
{
    EditorParts parts;
    parts.show();
    // The dialog kept on top is shown only in its own case. The other dialog is never shown, so
    // its case expects the main window as owner.
    QDialog onTop(&parts.window());
    onTop.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    QDialog hidden(&parts.window());
    const struct
    {
        const char *name;
        QWidget *active; // the window with the keyboard when the box is raised
        QWidget *owner;
        bool onTop;
    } cases[] = {
        {"main window", &parts.window(), &parts.window(), false},
        {"dialog on top", &onTop, &onTop, true},
        {"closed dialog", &hidden, &parts.window(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.active == &onTop)
            onTop.show();
        QApplication::setActiveWindow(c.active);
        QWidget *box = nullptr;
        QWidget *parent = nullptr;
        QWindow *transient = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        bool boxOnTop = false;
        QTimer::singleShot(0, [&] {
            box = QApplication::activeModalWidget();
            if (!box)
                return;
            parent = box->parentWidget();
            transient = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            modality = box->windowModality();
            // The flag test is converted to bool so it can be compared with the case's
            // expectation.
            boxOnTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &esc);
        });
        // The Escape answer counts as no, so the confirmation returns false.
        EXPECT_FALSE(ConfirmDeleteAllRecentFiles());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(parent, c.owner);
        // The window system keeps the box above its owner through the transient parent, which must
        // be the owner's native window.
        EXPECT_EQ(transient, c.owner->windowHandle());
        EXPECT_EQ(modality, Qt::ApplicationModal);
        EXPECT_EQ(boxOnTop, c.onTop);
        // Hiding the dialog after each case means the next case starts without a window on top.
        onTop.hide();
    }
}

} // namespace

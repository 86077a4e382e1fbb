#include "editor/core/Global.h"
#include "editor/dialogs/Window_About.h"
#include "editor/dialogs/Window_EditorWidth.h"
#include "editor/dialogs/Window_GoToLine.h"
#include "editor/dialogs/Window_InsertCharacter.h"
#include "editor/dialogs/Window_Paragraph.h"
#include "editor/dialogs/Window_PrintOptions.h"
#include "editor/dialogs/Window_Settings.h"
#include "editor/dialogs/Window_TextSpecifications.h"
#include "editor/main/Applic.h"
#include "platform/richedit/RichEdit.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

using MenuKeyboard = EditorFixture;
using StartFocus = EditorFixture;

// The editing area has the keyboard as soon as the main window is first
// shown: the window names it as its focused control before the window
// system has said a word, and the window asks to be the active one.
TEST_F(StartFocus, TheEditingAreaHasTheKeyboardFromTheStart)
{
    start();
    EXPECT_EQ(app()->focusWidget(), edit());
    QApplication::processEvents();
    EXPECT_TRUE(app()->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), edit());
}

// Gives the main window the keyboard, with the caret in the editing area.
void activate(TApp *app, RichEdit *edit)
{
    while (QWidget *open = QApplication::activePopupWidget())
        open->close();
    app->show();
    // The window system's word on the closed menu comes first.
    QApplication::processEvents();
    QApplication::setActiveWindow(app);
    edit->setFocus();
    QApplication::processEvents();
}

// Alt+F (or a click on File), Esc, Esc: the first Esc closes the menu, the
// second leaves the menu bar; the keys typed next reach the document. The
// window's own Esc commands (leave full screen, Exit on Esc) never run.
TEST_F(MenuKeyboard, EscClosesTheMenuThenLeavesTheMenuBarForTheEditingArea)
{
    start();
    QMenuBar *bar = app()->menuBar();
    QAction *file = bar->actions().first();
    for (const bool escExits : {false, true}) {
        for (const char *how : {"Alt+F", "click"}) {
            SCOPED_TRACE(std::string(how) + (escExits ? ", Esc exits" : ""));
            EscExits = escExits;
            ApplyEscExitOption();
            edit()->setText(QString());
            activate(app(), edit());
            ASSERT_EQ(QApplication::focusWidget(), edit());

            if (how == std::string("click"))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
            else
                QTest::keyClick(edit(), Qt::Key_F, Qt::AltModifier);
            QWidget *menu = QApplication::activePopupWidget();
            ASSERT_EQ(menu, file->menu());

            QTest::keyClick(menu, Qt::Key_Escape);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, Qt::Key_Escape);
            EXPECT_TRUE(app()->isVisible());
            EXPECT_FALSE(FullScreen);
            EXPECT_EQ(QApplication::focusWidget(), edit());
            EXPECT_EQ(bar->activeAction(), nullptr);

            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hello"));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(edit()->text(), QStringLiteral("hello"));
        }
    }
    EscExits = false;
    ApplyEscExitOption();
}

} // namespace

namespace {

using DropDownKeyboard = EditorFixture;

// Esc in an open drop-down list closes the list only; the next Esc closes
// the dialog.
TEST_F(DropDownKeyboard, EscClosesTheOpenListThenTheDialog)
{
    start();
    Form_GoToLine->SetHistory({QStringLiteral("5"), QStringLiteral("10")}, 0);
    const struct
    {
        QWidget *dialog;
        const char *box;
    } cases[] = {
        {Form_GoToLine, "ComboBox1"},
        {Form_TextSpecifications, "ComboBox2"},
        {Form_TextSpecifications, "ColorBox1"},
        {Form_Paragraph, "ComboBox2"},
        {Form_Paragraph, "ComboBox3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString() + " " + c.box);
        auto *box = c.dialog->findChild<QComboBox *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        c.dialog->show();
        QApplication::processEvents();
        QApplication::setActiveWindow(c.dialog);
        box->setFocus();
        box->showPopup();
        QAbstractItemView *list = box->view();
        ASSERT_TRUE(list->isVisible());

        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(c.dialog->isVisible());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(c.dialog->isVisible());
        c.dialog->hide();
        QApplication::processEvents();
    }
}

} // namespace

namespace {

using ButtonKeyboard = EditorFixture;

// A button with the focus answers Enter and Space; the default button
// answers Enter only while no other button has the focus.
TEST_F(ButtonKeyboard, TheFocusedButtonAnswersEnterAndSpaceTheDefaultOnlyWithoutOne)
{
    start();
    const struct
    {
        QWidget *dialog;
        const char *focus; // the control with the focus
        const char *typed; // into it before the key
        int key;
        const char *pressed; // the button the key presses
    } cases[] = {
        {Form_About, "Button1", "", Qt::Key_Return, "Button1"},
        {Form_About, "Button3", "", Qt::Key_Enter, "Button3"},
        {Form_About, "Button3", "", Qt::Key_Space, "Button3"},
        {Form_About, "Button2", "", Qt::Key_Return, "Button2"},
        {Form_GoToLine, "ComboBox1", "2", Qt::Key_Return, "Button1"},
        {Form_GoToLine, "Button2", "", Qt::Key_Return, "Button2"},
        {Form_GoToLine, "Button2", "", Qt::Key_Space, "Button2"},
        {Form_InsertCharacter, "Button2", "", Qt::Key_Return, "Button2"},
        {Form_EditorWidth, "Button2", "", Qt::Key_Return, "Button2"},
        {Form_EditorWidth, "Edit1", "", Qt::Key_Return, "Button1"},
        {Form_PrintOptions, "Button1", "", Qt::Key_Return, "Button1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString() + " " + c.focus + " "
            + QKeySequence(c.key).toString().toStdString());
        Form_GoToLine->SetHistory({QStringLiteral("1")}, 0);
        c.dialog->show();
        QApplication::processEvents();
        QApplication::setActiveWindow(c.dialog);
        auto *focus = c.dialog->findChild<QWidget *>(QString::fromLatin1(c.focus));
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus->focusProxy() ? focus->focusProxy() : focus);
        QStringList pressed;
        for (QPushButton *button : c.dialog->findChildren<QPushButton *>()) {
            QObject::connect(button, &QPushButton::clicked, c.dialog,
                [&pressed, button] { pressed << button->objectName(); });
        }
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key));
        EXPECT_EQ(pressed, QStringList {QString::fromLatin1(c.pressed)});
        for (QPushButton *button : c.dialog->findChildren<QPushButton *>())
            QObject::disconnect(button, &QPushButton::clicked, c.dialog, nullptr);
        c.dialog->hide();
        QApplication::processEvents();
    }
}

} // namespace

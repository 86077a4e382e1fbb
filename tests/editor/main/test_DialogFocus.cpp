#include "editor/core/Global.h"
#include "editor/dialogs/Window_About.h"
#include "editor/dialogs/Window_EditAutoWords.h"
#include "editor/dialogs/Window_EditorWidth.h"
#include "editor/dialogs/Window_FindAndReplace.h"
#include "editor/dialogs/Window_GoToLine.h"
#include "editor/dialogs/Window_InsertCharacter.h"
#include "editor/dialogs/Window_MyFiles.h"
#include "editor/dialogs/Window_Paragraph.h"
#include "editor/dialogs/Window_PrintOptions.h"
#include "editor/dialogs/Window_RecentFiles.h"
#include "editor/dialogs/Window_Settings.h"
#include "editor/dialogs/Window_Shortcuts.h"
#include "editor/dialogs/Window_TextSpecifications.h"
#include "editor/main/Applic.h"
#include "platform/richedit/RichEdit.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

struct Dialog
{
    const char *name;
    QWidget *window;
};

std::vector<Dialog> EditorDialogs()
{
    return {
        {"Recent files", Form_RecentFiles},
        {"Find and replace", Form_FindAndReplace},
        {"Go to line", Form_GoToLine},
        {"Insert character", Form_InsertCharacter},
        {"My files", Form_MyFiles},
        {"Print options", Form_PrintOptions},
        {"Editor width", Form_EditorWidth},
        {"Settings", Form_Settings},
        {"Shortcuts", Form_Shortcuts},
        {"Edit auto words", Form_EditAutoWords},
        {"Font", Form_TextSpecifications},
        {"Paragraph", Form_Paragraph},
        {"About", Form_About},
    };
}

// The controls of WINDOW that Tab stops at: visible, enabled, taking the
// focus by Tab, and not handing it on to another control.
std::vector<QWidget *> TabStops(QWidget *window)
{
    std::vector<QWidget *> stops;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            stops.push_back(w);
    }
    return stops;
}

QString NameOf(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("(none)");
}

class DialogFocus : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        folder->write(QStringLiteral("Functions.rtf"), "{\\rtf1 Ctrl+K\\tInsert\\par}");
        start();
        Form_GoToLine->SetHistory({QStringLiteral("12"), QStringLiteral("5")}, 0);
        // Text selected, so that the Font and Paragraph windows show its
        // format in their boxes.
        edit()->setText(QStringLiteral("abc def"));
        edit()->selectAll();
    }

    // Shows WINDOW as its command does and gives it the keyboard.
    void open(QWidget *window)
    {
        window->show();
        QApplication::processEvents();
        QApplication::setActiveWindow(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        if (!window->isAncestorOf(QApplication::focusWidget()) && !TabStops(window).empty())
            TabStops(window).front()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
    }
    void closeAll()
    {
        for (const Dialog &d : EditorDialogs())
            d.window->hide();
        QApplication::processEvents();
    }
    // Presses KEY in the control that has the focus; the control it moved to.
    QWidget *tab(Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
        return QApplication::focusWidget();
    }
};

} // namespace

// Tab moves to the next control of the window and Shift+Tab back, through
// every control once and round to the first: no control keeps Tab.
TEST_F(DialogFocus, TabAndShiftTabWalkEveryControlOfEveryDialog)
{
    for (const Dialog &d : EditorDialogs()) {
        SCOPED_TRACE(d.name);
        open(d.window);
        std::vector<QWidget *> stops = TabStops(d.window);
        ASSERT_FALSE(stops.empty());
        QWidget *first = QApplication::focusWidget();
        std::vector<QWidget *> forward;
        for (size_t i = 0; i < stops.size(); ++i)
            forward.push_back(tab());
        EXPECT_EQ(NameOf(forward.back()), NameOf(first)) << "Tab did not come round";
        std::vector<QWidget *> seen = forward;
        std::sort(seen.begin(), seen.end());
        std::sort(stops.begin(), stops.end());
        EXPECT_TRUE(seen == stops) << "Tab did not reach every control once";

        std::vector<QWidget *> backward;
        for (size_t i = 0; i < forward.size(); ++i)
            backward.push_back(tab(Qt::ShiftModifier));
        // Shift+Tab visits the same controls the other way round.
        std::vector<QWidget *> expected(forward.rbegin() + 1, forward.rend());
        expected.push_back(forward.back());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(NameOf(backward[i]), NameOf(expected[i])) << "Shift+Tab step " << i;
        closeAll();
    }
}

// Every control that has the keyboard focus shows it: it looks otherwise
// than while another control has the focus (the default button too, which
// is drawn as the default either way).
TEST_F(DialogFocus, EveryControlShowsThatItHasTheFocus)
{
    for (const Dialog &d : EditorDialogs()) {
        SCOPED_TRACE(d.name);
        open(d.window);
        const size_t count = TabStops(d.window).size();
        // Once round, so that the window shows the focus as after keys.
        for (size_t i = 0; i < count; ++i)
            tab();
        // Each control as it looks while the first one has the focus, and
        // the first while the second has it.
        std::vector<QWidget *> stops {QApplication::focusWidget()};
        std::vector<QImage> focused {stops[0]->grab().toImage()};
        for (size_t i = 1; i < count; ++i)
            stops.push_back(tab());
        std::vector<QImage> unfocused;
        tab(); // back at the first
        for (QWidget *w : stops)
            unfocused.push_back(w->grab().toImage());
        if (count == 1) {
            stops[0]->clearFocus();
            unfocused[0] = stops[0]->grab().toImage();
        }
        for (size_t i = 1; i < count; ++i) {
            QWidget *w = tab();
            ASSERT_EQ(w, stops[i]);
            focused.push_back(w->grab().toImage());
            if (i == 1)
                unfocused[0] = stops[0]->grab().toImage();
        }
        for (size_t i = 0; i < count; ++i)
            EXPECT_FALSE(focused[i] == unfocused[i])
                << NameOf(stops[i]).toStdString() << " looks the same with the focus";
        closeAll();
    }
}

// Enter in a field (an edit box, a drop-down box, a check box) presses the
// window's default button, however the field was reached.
TEST_F(DialogFocus, EnterInEveryFieldPressesTheDefaultButton)
{
    for (const Dialog &d : EditorDialogs()) {
        SCOPED_TRACE(d.name);
        open(d.window);
        QPushButton *defaultButton = nullptr;
        for (QPushButton *b : d.window->findChildren<QPushButton *>()) {
            if (b->isDefault())
                defaultButton = b;
        }
        if (!defaultButton) {
            closeAll();
            continue;
        }
        int pressed = 0;
        QObject::connect(defaultButton, &QPushButton::clicked, d.window, [&pressed] { ++pressed; });
        std::vector<QWidget *> fields;
        for (QWidget *w : TabStops(d.window)) {
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                || qobject_cast<QCheckBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
                fields.push_back(w);
        }
        for (QWidget *field : fields) {
            SCOPED_TRACE(NameOf(field).toStdString());
            if (!d.window->isVisible())
                open(d.window);
            // Reached by Tab, as the keyboard reaches it.
            for (int i = 0; i < 40 && QApplication::focusWidget() != field; ++i)
                tab();
            ASSERT_EQ(QApplication::focusWidget(), field);
            const int before = pressed;
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(pressed, before + 1);
        }
        QObject::disconnect(defaultButton, &QPushButton::clicked, d.window, nullptr);
        closeAll();
    }
}

/*
 * Tests that the main window's bounds, its maximized, full-screen and stay-on-top states go into
 * Settings.ini and come back on the next start, and that dialogs open centred over the main
 * window. WindowPlacementTest writes a [SETTINGS] section, starts the editor with run() and reads
 * keys back with key() and stored(); restart() closes the editor and starts it again from what was
 * saved. Every action goes through press() or a direct call followed by settle(), which waits for
 * FrameWatchRunning() to end, so each check sees settled bounds. FramedWindowPlacementTest adds a
 * WindowManagerStandIn member and compares OuterBounds() against the stored values.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Other.h"
#include "editor/dialogs/Window_About.h"
#include "editor/dialogs/Window_FindAndReplace.h"
#include "editor/dialogs/Window_GoToLine.h"
#include "editor/dialogs/Window_RecentFiles.h"
#include "editor/dialogs/Window_Settings.h"
#include "editor/dialogs/Window_TextSpecifications.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/WindowFrame.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <ostream>

// Lets gtest print a QRect in failure messages as x,y wxh, for example 100,120 500x400.
inline void PrintTo(const QRect &r, std::ostream *out)
{
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// The offscreen platform frames a window with 2 pixels on every side, so
// outer bounds and contents differ as under a window manager.
class WindowPlacementTest : public EditorFixture
{
protected:
    TApp *app() const { return AppForm; }

    void settings(const QByteArray &lines)
    {
        // The whole file is replaced, so keys from an earlier write are gone.
        folder->write(QStringLiteral("Settings.ini"), "[SETTINGS]\n" + lines);
    }
    // The file is read fresh on every call, so it sees the editor's latest save. The fallback of
    // -1 tells a missing key apart from a stored 0.
    int key(const char *name, int fallback = -1) const
    {
        return IniFile(folder->file(QStringLiteral("Settings.ini")))
            .ReadInteger(QStringLiteral("SETTINGS"), QString::fromLatin1(name), fallback);
    }
    // The suffix is appended to each of the four names, so " before maximize" reads the Left
    // before maximize key and its three siblings. A missing key leaves -1 in that field.
    QRect stored(const char *suffix = "") const
    {
        const auto k
            = [&](const char *name) { return key((QByteArray(name) + suffix).constData()); };
        return QRect(k("Left"), k("Top"), k("Width"), k("Height"));
    }

    // Starts the editor on the settings file as it is.
    void run()
    {
        CreateEditorWindows({});
        settle();
    }
    // Closes the editor as the user would and starts it again.
    void restart()
    {
        // Marks the document saved, so the close proceeds as it would for an unmodified document.
        DocumentState = StateSaved;
        app()->close();
        DestroyEditorWindows();
        run();
    }
    // Lets the window system's reports come in, and the window take the
    // bounds it asked for once they have.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // A frame watch still running after 5 s fails the test here.
        EXPECT_TRUE(QTest::qWaitFor([] { return !FrameWatchRunning(); }, 5000));
    }

    void press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes straight to the focused edit, so shortcuts are handled as if typed there.
        // The settle after it lets the resulting state change finish before any check.
        app()->RichEdit1->setFocus();
        QKeyEvent event(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(app()->RichEdit1, &event);
        settle();
    }

    QRect frame() const { return app()->frameGeometry(); }
    Qt::WindowStates state() const { return app()->windowState(); }
};

TEST_F(WindowPlacementTest, FirstStartIsA640By480WindowCentredOnTheScreen)
{
    start({}, true);
    settle();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Centred on the whole screen geometry: on 1920 by 1080 this gives 640,300 640x480.
    EXPECT_EQ(frame(), QRect(screen.width() / 2 - 320, screen.height() / 2 - 240, 640, 480));
    EXPECT_FALSE(state() & Qt::WindowMaximized);
    EXPECT_FALSE(app()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(WindowPlacementTest, PlacementComesBackWithoutCreep)
{
    settings("Left=100\nTop=120\nWidth=500\nHeight=400\n");
    run();
    // Three rounds, so a few pixels lost or gained per restart, such as frame margins added once
    // more each time, would show.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(frame(), QRect(100, 120, 500, 400));
        restart();
        EXPECT_EQ(stored(), QRect(100, 120, 500, 400));
        EXPECT_EQ(key("Window state"), 0);
    }
}

TEST_F(WindowPlacementTest, APlacementOnNoScreenIsCentredWithItsSize)
{
    settings("Left=5000\nTop=-3000\nWidth=300\nHeight=200\n");
    run();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frame().size(), QSize(300, 200));
    // The stored size is kept, and the window is centred on the screen's available area.
    EXPECT_EQ(frame().center(), screen.center());
}

TEST_F(WindowPlacementTest, MaximizedStartRestoresToTheBoundsBeforeMaximize)
{
    settings("Left=10\nTop=10\nWidth=700\nHeight=700\nWindow state=1\n"
             "Left before maximize=100\nTop before maximize=120\n"
             "Width before maximize=500\nHeight before maximize=400\n");
    run();
    EXPECT_TRUE(state() & Qt::WindowMaximized);
    press(Qt::Key_F12);
    EXPECT_FALSE(state() & Qt::WindowMaximized);
    // Restoring uses the before-maximize keys, not the 10,10 700x700 of Left/Top/Width/Height.
    EXPECT_EQ(frame(), QRect(100, 120, 500, 400));

    // Maximizing stores the bounds it leaves; restoring stores nothing.
    app()->move(150, 130);
    settle();
    press(Qt::Key_F12);
    EXPECT_TRUE(state() & Qt::WindowMaximized);
    // Maximizing after the move stores the moved bounds, 150,130 500x400.
    EXPECT_EQ(stored(" before maximize"), QRect(150, 130, 500, 400));
    press(Qt::Key_F12);
    EXPECT_EQ(frame(), QRect(150, 130, 500, 400));
    EXPECT_EQ(stored(" before maximize"), QRect(150, 130, 500, 400));

    // Closed while maximized, it starts maximized again.
    press(Qt::Key_F12);
    restart();
    EXPECT_EQ(key("Window state"), 1);
    EXPECT_TRUE(state() & Qt::WindowMaximized);
    press(Qt::Key_F12);
    EXPECT_EQ(frame(), QRect(150, 130, 500, 400));
}

TEST_F(WindowPlacementTest, AMaximizeByTheWindowSystemStoresTheBoundsBeforeIt)
{
    settings("Left=100\nTop=120\nWidth=500\nHeight=400\n");
    run();
    // Set directly rather than through F12, as a window system would do it.
    app()->setWindowState(Qt::WindowMaximized);
    settle();
    EXPECT_EQ(stored(" before maximize"), QRect(100, 120, 500, 400));
}

TEST_F(WindowPlacementTest, FullScreenComesBackToTheWindowAsItWas)
{
    settings("Left=100\nTop=120\nWidth=600\nHeight=400\nWriters mode=1\n"
             "Editor width=300\nEditor left=60\n");
    run();
    ASSERT_TRUE(app()->Panel1->isVisible());
    RichEdit *edit = app()->RichEdit1;
    edit->setText(QStringLiteral("one two three"));
    edit->setSelection(4, 3);

    press(Qt::Key_F11);
    EXPECT_TRUE(FullScreen);
    EXPECT_TRUE(state() & Qt::WindowFullScreen);
    EXPECT_FALSE(app()->menuBar()->isVisible());
    EXPECT_FALSE(App.action(ActionId::Action_View_MaximizeRestore)->isEnabled());
    EXPECT_EQ(frame(), QGuiApplication::primaryScreen()->geometry());
    // Entering full screen leaves the stored normal bounds untouched.
    EXPECT_EQ(stored(), QRect(100, 120, 600, 400));

    // F12 does nothing here; the menu's commands keep their keys; the
    // column may change meanwhile.
    press(Qt::Key_F12);
    EXPECT_TRUE(state() & Qt::WindowFullScreen);
    QAction *wordWrap = App.action(ActionId::Action_View_WordwrapEnabled);
    const bool wrapping = wordWrap->isChecked();
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_NE(wordWrap->isChecked(), wrapping);
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(wordWrap->isChecked(), wrapping);
    // Changes the column while in full screen. After Escape the column is back at width 300 and
    // left 60.
    MaximizeEditorWidth();
    // A new window started now is placed from the bounds before full
    // screen, and writes no full-screen bounds.
    SaveWindowPlacement(22);
    EXPECT_EQ(stored(), QRect(122, 142, 600, 400));

    // Escape brings back the menu, the maximize command, the bounds, the column, the selection of
    // "two" (start 4, length 3) and the focus.
    press(Qt::Key_Escape);
    EXPECT_FALSE(FullScreen);
    EXPECT_FALSE(state() & (Qt::WindowFullScreen | Qt::WindowMaximized));
    EXPECT_TRUE(app()->menuBar()->isVisible());
    EXPECT_TRUE(App.action(ActionId::Action_View_MaximizeRestore)->isEnabled());
    EXPECT_EQ(frame(), QRect(100, 120, 600, 400));
    EXPECT_EQ(app()->Panel1->width(), 60);
    EXPECT_EQ(edit->width(), 300);
    EXPECT_EQ(edit->selStart(), 4);
    EXPECT_EQ(edit->selLength(), 3);
    EXPECT_EQ(app()->focusWidget(), edit);
}

TEST_F(WindowPlacementTest, FullScreenFromAMaximizedWindowEndsMaximized)
{
    settings("Window state=1\n");
    run();
    press(Qt::Key_F11);
    EXPECT_TRUE(state() & Qt::WindowFullScreen);
    // Full screen leaves Window state at 1, and leaving full screen returns to maximized.
    EXPECT_EQ(key("Window state"), 1);
    press(Qt::Key_F11);
    EXPECT_TRUE(state() & Qt::WindowMaximized);
    EXPECT_FALSE(state() & Qt::WindowFullScreen);
}

TEST_F(WindowPlacementTest, ClosingInFullScreenKeepsThePlacementFromBeforeIt)
{
    settings("Left=100\nTop=120\nWidth=600\nHeight=400\n");
    run();
    press(Qt::Key_F11);
    press(Qt::Key_M, Qt::ControlModifier); // stay on top writes no full-screen bounds
    EXPECT_EQ(stored(), QRect(100, 120, 600, 400));
    restart();
    EXPECT_FALSE(FullScreen);
    EXPECT_EQ(frame(), QRect(100, 120, 600, 400));
}

TEST_F(WindowPlacementTest, StayOnTopIsStoredAndComesBack)
{
    settings("Left=100\nTop=120\nWidth=600\nHeight=400\n");
    run();
    QAction *stayOnTop = App.action(ActionId::Action_View_Stayontop);
    const struct
    {
        bool on;
        int stored;
    } presses[] = {{true, 1}, {false, 0}, {true, 1}};
    // Each Ctrl+M toggles the flag. Changing window flags can hide a widget, so visibility and
    // bounds are checked after each press.
    for (const auto &p : presses) {
        press(Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(stayOnTop->isChecked(), p.on);
        EXPECT_EQ(app()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), p.on);
        EXPECT_TRUE(app()->isVisible());
        EXPECT_EQ(frame(), QRect(100, 120, 600, 400));
        EXPECT_EQ(key("Stay on top"), p.stored);
    }
    // The last press left stay-on-top on, so the new start must have it on too.
    restart();
    EXPECT_TRUE(App.action(ActionId::Action_View_Stayontop)->isChecked());
    EXPECT_TRUE(app()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Under a window manager that frames windows late and tells of it without
// a move, as X window managers do.
class FramedWindowPlacementTest : public WindowPlacementTest
{
protected:
    QRect outer() const { return OuterBounds(app()); }
    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    void stop()
    {
        DocumentState = StateSaved;
        app()->close();
        DestroyEditorWindows();
    }

    // As a member it is built before the fixture's SetUp runs, so it is in place before any editor
    // window appears.
    WindowManagerStandIn windowManager;
};

TEST_F(FramedWindowPlacementTest, TheWindowStandsWhereItWasStartAfterStart)
{
    // The first start's question keeps the window from the screen for a
    // while: the user reads it before answering.
    SetMessageDialogAnswerer(
        [](const QString &, const QString &, MsgDlgType, MsgDlgButtons, const QStringList &) {
            // Holds the answer for 2.5 s, then answers No, so the window appears only after this
            // delay.
            QTest::qWait(2500);
            return mrNo;
        });
    start({}, true);
    settle();
    // Each round must show these bounds and store them again unchanged.
    const QRect centred = DefaultWindowBounds(QGuiApplication::primaryScreen()->size());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(FrameMargins(app()), WindowManagerStandIn::MainFrame);
        EXPECT_EQ(outer(), centred);
        restart();
        EXPECT_EQ(stored(), centred);
    }
}

TEST_F(FramedWindowPlacementTest, RestoringAfterAMaximizedStartGivesTheStoredFrame)
{
    const QRect normal(100, 60, 700, 500);
    settings("Left=100\nTop=60\nWidth=700\nHeight=500\n");
    run();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(outer(), normal);
        press(Qt::Key_F12);
        EXPECT_TRUE(state() & Qt::WindowMaximized);
        EXPECT_EQ(stored(" before maximize"), normal);
        restart();
        // Closing while maximized stores Window state 1. Restoring after the maximized start must
        // give the stored normal frame.
        EXPECT_EQ(key("Window state"), 1);
        EXPECT_TRUE(state() & Qt::WindowMaximized);
        press(Qt::Key_F12);
        EXPECT_FALSE(state() & Qt::WindowMaximized);
        EXPECT_EQ(outer(), normal);
        restart();
        EXPECT_EQ(key("Window state"), 0);
        EXPECT_EQ(stored(), normal);
    }
}

// The bottom-right case trims nothing from the size but moves the window in: Left becomes
// area.right()+1-300, so its right edge is area.right(). Oversized or extreme int values give the
// whole available area.
TEST_F(FramedWindowPlacementTest, AStoredPlaceIsFittedIntoTheScreen)
{
    const QRect area = screen();
    const struct
    {
        const char *name;
        QByteArray stored;
        QRect shown;
    } cases[] = {
        {"larger than the screen", "Left=0\nTop=0\nWidth=5000\nHeight=4000\n", area},
        {"larger than the screen, far off its left",
            "Left=-3000\nTop=-50\nWidth=5000\nHeight=4000\n", area},
        {"out over the bottom right corner",
            QByteArray("Left=") + QByteArray::number(area.right() - 100)
                + "\nTop=" + QByteArray::number(area.bottom() - 100) + "\nWidth=300\nHeight=200\n",
            {area.right() + 1 - 300, area.bottom() + 1 - 200, 300, 200}},
        {"damaged values",
            "Left=2147483647\nTop=-2147483648\nWidth=2147483647\nHeight=2147483647\n", area},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.stored);
        run();
        EXPECT_EQ(outer(), c.shown);
        // Start after start, the same place.
        const QRect first = outer();
        restart();
        EXPECT_EQ(outer(), first);
        EXPECT_EQ(stored(), first);
        // Ends the case so the next settings write starts a fresh editor.
        stop();
    }
}

TEST_F(FramedWindowPlacementTest, DialogsAreCentredOverTheMainWindowAtEveryShow)
{
    settings("Left=100\nTop=60\nWidth=640\nHeight=480\n");
    run();
    QDialog *dialogs[] = {Form_RecentFiles, Form_FindAndReplace, Form_GoToLine,
        Form_TextSpecifications, Form_Settings, Form_About};
    // Shows 0, 1 and 2 use places 0, 1 and 0, so a dialog that kept its first position fails on
    // the second show.
    const QRect places[] = {{100, 60, 640, 480}, {150, 90, 500, 400}};
    for (QDialog *dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        for (int show = 0; show < 3; ++show) {
            SetWindowBounds(app(), places[show % 2]);
            settle();
            dialog->show();
            settle();
            SCOPED_TRACE(show);
            EXPECT_EQ(FrameMargins(dialog), WindowManagerStandIn::DialogFrame);
            // The dialog's outer top-left must match CenteredOnMainWindow for the main window's
            // place and the dialog's outer size.
            EXPECT_EQ(OuterBounds(dialog).topLeft(),
                CenteredOnMainWindow(places[show % 2], OuterBounds(dialog).size()));
            dialog->hide();
            settle();
        }
    }
}

} // namespace

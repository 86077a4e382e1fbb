#include "editor/core/Global.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <ostream>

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
        folder->write(QStringLiteral("Settings.ini"), "[SETTINGS]\n" + lines);
    }
    int key(const char *name, int fallback = -1) const
    {
        return IniFile(folder->file(QStringLiteral("Settings.ini")))
            .ReadInteger(QStringLiteral("SETTINGS"), QString::fromLatin1(name), fallback);
    }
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
        DocumentState = StateSaved;
        app()->close();
        DestroyEditorWindows();
        run();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    void press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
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
    EXPECT_EQ(frame(), QRect(screen.width() / 2 - 320, screen.height() / 2 - 240, 640, 480));
    EXPECT_FALSE(state() & Qt::WindowMaximized);
    EXPECT_FALSE(app()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(WindowPlacementTest, PlacementComesBackWithoutCreep)
{
    settings("Left=100\nTop=120\nWidth=500\nHeight=400\n");
    run();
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
    EXPECT_EQ(frame(), QRect(100, 120, 500, 400));

    // Maximizing stores the bounds it leaves; restoring stores nothing.
    app()->move(150, 130);
    settle();
    press(Qt::Key_F12);
    EXPECT_TRUE(state() & Qt::WindowMaximized);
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
    MaximizeEditorWidth();
    // A new window started now is placed from the bounds before full
    // screen, and writes no full-screen bounds.
    SaveWindowPlacement(22);
    EXPECT_EQ(stored(), QRect(122, 142, 600, 400));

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
    for (const auto &p : presses) {
        press(Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(stayOnTop->isChecked(), p.on);
        EXPECT_EQ(app()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), p.on);
        EXPECT_TRUE(app()->isVisible());
        EXPECT_EQ(frame(), QRect(100, 120, 600, 400));
        EXPECT_EQ(key("Stay on top"), p.stored);
    }
    restart();
    EXPECT_TRUE(App.action(ActionId::Action_View_Stayontop)->isChecked());
    EXPECT_TRUE(app()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

} // namespace

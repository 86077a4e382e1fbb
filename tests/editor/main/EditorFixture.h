#pragma once

#include "platform/dialogs/MessageDialog.h"
#include "tests/support/TempProgramFolder.h"

#include <QMargins>
#include <QStringList>
#include <Qt>

class RichEdit;
class TApp;

#include <gtest/gtest.h>
#include <memory>

// The whole editor built as at start-up, in a temporary program folder,
// with every message box answered by the test.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the windows with ARGUMENTS; Settings.ini exists unless FIRSTRUN.
    void start(const QStringList &arguments = {}, bool firstRun = false);

    TApp *app() const;
    RichEdit *edit() const;
    // Presses a key in the editing area as the user would.
    void press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {});

    std::unique_ptr<TempProgramFolder> folder;
    QStringList messages; // texts of the message boxes shown
    int answer = mrOk; // what every message box answers
};

// A window manager of the tests' own, in place of the offscreen platform's
// frames: it frames a window only once the window is on the screen (never
// while a question of the start-up keeps it from it), a main window with a
// caption and narrow borders, a dialog with a thinner frame, a maximized
// window with its caption only and a full-screen one not at all; and it
// tells of its frames without moving a window, as window managers of X do.
class WindowManagerStandIn
{
public:
    static constexpr QMargins MainFrame {2, 20, 2, 5};
    static constexpr QMargins DialogFrame {3, 18, 3, 3};
    static constexpr QMargins MaximizedFrame {0, 19, 0, 0};

    WindowManagerStandIn();
    ~WindowManagerStandIn();
    WindowManagerStandIn(const WindowManagerStandIn &) = delete;
    WindowManagerStandIn &operator=(const WindowManagerStandIn &) = delete;
};

// True while a window waits for its frame (its frame watch runs).
bool FrameWatchRunning();

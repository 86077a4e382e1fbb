/*
 * Each case reaches a part of the main window that was never set (an action, menu item, menu
 * entry, component, hook or dialog) or clears one before the window's completeness check, and
 * expects the process to end with a message naming that part. EXPECT_DEATH runs every case in a
 * child process, so one case ending does not stop the others.
 */
#include "editor/core/Global.h"
#include "editor/core/MainWindowParts.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QWidget>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A part that was never set ends the program at once with its name, in
// every build, instead of leaving a command that does nothing.
TEST(MissingPartDeathTest, EndsTheProgramNamingThePart)
{
    // The threadsafe style re-runs the test binary for each death check instead of forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char *name;
        std::function<void()> use;
        const char *message;
    } cases[] = {
        {"an action", [] { App.action(ActionId::Action_File_Open); }, "action 3 of ActionId"},
        {"a menu item", [] { App.menuItem(MenuId::Help1); }, "menu item 7 of MenuId"},
        {"a menu entry", [] { App.menuEntry(MenuEntryId::Center1); },
            "menu entry 6 of MenuEntryId"},
        {"a component", [] { App.RichEdit1->setFocus(); }, "part RichEdit1 is missing"},
        {"a component taken as a pointer", [] { static_cast<QWidget *>(App.Panel2)->hide(); },
            "Panel2"},
        {"a hook", [] { App.printDocument(); }, "part printDocument is missing"},
        {"a dialog not created",
            [] {
                QWidget *form = nullptr;
                RequirePart(form, "Form_About");
            },
            "part Form_About is missing"},
        {"the window's check: a component",
            [] {
                // EditorParts is built first, so the part cleared next is the one the check is
                // expected to name.
                const EditorParts parts;
                App.Timer1 = nullptr;
                App.requireComplete();
            },
            "part Timer1 is missing"},
        {"the window's check: an action",
            [] {
                const EditorParts parts;
                App.setAction(ActionId::Action_Other_FileInfo, nullptr);
                App.requireComplete();
            },
            "action 82 of ActionId"},
        {"the window's check: a hook",
            [] {
                const EditorParts parts;
                App.loadDefaultFont = nullptr;
                App.requireComplete();
            },
            "part loadDefaultFont is missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The message is matched as a regular expression against what the child writes to its
        // error output.
        EXPECT_DEATH(c.use(), c.message);
    }
}

} // namespace

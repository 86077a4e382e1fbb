#include "editor/main/Startup.h"

#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/SettingsFile.h"
#include "editor/core/StartupTrace.h"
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
#include "platform/converters/ConverterWorkFolder.h"
#include "platform/core/CommandLine.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/FocusStyle.h"

#include "platform/appicon/AppIcon.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

namespace {
std::unique_ptr<TApp> &mainWindow()
{
    static std::unique_ptr<TApp> window;
    return window;
}

template<typename Form> void create(Form *&variable, const char *name)
{
    TraceStep(name);
    variable = new Form(AppForm); // owned by the main window
}

// Calls VISIT with the variable and name of each dialog window, in the
// order they are created.
template<typename Visit> void forEachDialog(Visit visit)
{
    visit(Form_RecentFiles, "Form_RecentFiles");
    visit(Form_FindAndReplace, "Form_FindAndReplace");
    visit(Form_GoToLine, "Form_GoToLine");
    visit(Form_InsertCharacter, "Form_InsertCharacter");
    visit(Form_MyFiles, "Form_MyFiles");
    visit(Form_PrintOptions, "Form_PrintOptions");
    visit(Form_EditorWidth, "Form_EditorWidth");
    visit(Form_Settings, "Form_Settings");
    visit(Form_Shortcuts, "Form_Shortcuts");
    visit(Form_EditAutoWords, "Form_EditAutoWords");
    visit(Form_TextSpecifications, "Form_TextSpecifications");
    visit(Form_Paragraph, "Form_Paragraph");
    visit(Form_About, "Form_About");
}
} // namespace

void CreateEditorWindows(const QStringList &arguments)
{
    CommandLineArguments = arguments;
    // Every window of the editor carries the program's icon.
    SetApplicationIcon();
    // The many settings routines of the start-up read the file once, and a
    // lock held by another copy costs the start-up at most a second.
    const IniReadScope settingsRead(SettingsFileName());
    TraceStep("App");
    mainWindow() = std::make_unique<TApp>();
    mainWindow()->show();
    forEachDialog([](auto *&form, const char *name) { create(form, name); });
}

void DestroyEditorWindows()
{
    // The dialogs go first, the last created first, while the main window's
    // parts and the dialogs created before them are all still there.
    std::vector<std::function<void()>> deletions;
    forEachDialog([&deletions](auto *&form, const char *) {
        deletions.push_back([&form] {
            delete form;
            form = nullptr;
        });
    });
    for (auto deletion = deletions.rbegin(); deletion != deletions.rend(); ++deletion)
        (*deletion)();
    mainWindow().reset();
    ClearQuitRequest();
}

int RunEditor(int argc, char **argv)
{
    // The start file is taken from the arguments as given: the toolkit sees
    // none of them, so a file named like one of its options still opens.
    const QStringList arguments = ArgumentsAsGiven(argc, argv);
    ToolkitArguments toolkit(argc, argv);
    QApplication app(toolkit.argc(), toolkit.argv());
    UseFocusStyle();
    QApplication::setApplicationName(QStringLiteral("Talvero"));
    QApplication::setQuitOnLastWindowClosed(false);
    // What a copy of the editor killed during a Word import left behind.
    RemoveAbandonedConverterFolders();
    CreateEditorWindows(arguments);
    const int result = QApplication::exec();
    DestroyEditorWindows();
    return result;
}

#include "editor/main/Startup.h"

#include "editor/core/Global.h"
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

#include <QApplication>

#include <memory>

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
} // namespace

void CreateEditorWindows(const QStringList &arguments)
{
    CommandLineArguments = arguments;
    TraceStep("App");
    mainWindow() = std::make_unique<TApp>();
    mainWindow()->show();
    create(Form_RecentFiles, "Form_RecentFiles");
    create(Form_FindAndReplace, "Form_FindAndReplace");
    create(Form_GoToLine, "Form_GoToLine");
    create(Form_InsertCharacter, "Form_InsertCharacter");
    create(Form_MyFiles, "Form_MyFiles");
    create(Form_PrintOptions, "Form_PrintOptions");
    create(Form_EditorWidth, "Form_EditorWidth");
    create(Form_Settings, "Form_Settings");
    create(Form_Shortcuts, "Form_Shortcuts");
    create(Form_EditAutoWords, "Form_EditAutoWords");
    create(Form_TextSpecifications, "Form_TextSpecifications");
    create(Form_Paragraph, "Form_Paragraph");
    create(Form_About, "Form_About");
}

void DestroyEditorWindows()
{
    mainWindow().reset();
    Form_RecentFiles = nullptr;
    Form_FindAndReplace = nullptr;
    Form_GoToLine = nullptr;
    Form_InsertCharacter = nullptr;
    Form_MyFiles = nullptr;
    Form_PrintOptions = nullptr;
    Form_EditorWidth = nullptr;
    Form_Settings = nullptr;
    Form_Shortcuts = nullptr;
    Form_EditAutoWords = nullptr;
    Form_TextSpecifications = nullptr;
    Form_Paragraph = nullptr;
    Form_About = nullptr;
}

int RunEditor(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvero"));
    QApplication::setApplicationDisplayName(QStringLiteral("Talvero"));
    QApplication::setQuitOnLastWindowClosed(false);
    CreateEditorWindows(QApplication::arguments().mid(1));
    const int result = QApplication::exec();
    DestroyEditorWindows();
    return result;
}

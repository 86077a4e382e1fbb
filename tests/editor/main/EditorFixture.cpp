/*
 * Gives each editor test a fresh temporary program folder and answers every message box with
 * ANSWER, recording its text; start builds the windows and TearDown destroys them before dropping
 * the answerer and folder. WindowManagerStandIn reports frame margins by window state while it
 * lives, and FrameWatchRunning finds windows still waiting for a frame.
 */
#include "tests/editor/main/EditorFixture.h"

#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

void EditorFixture::SetUp()
{
    folder = std::make_unique<TempProgramFolder>();
    SetMessageDialogAnswerer([this](const QString &, const QString &msg, MsgDlgType, MsgDlgButtons,
                                 const QStringList &) {
        messages << msg;
        // ANSWER is read as each box appears, so a test may change it after SetUp.
        return answer;
    });
}

void EditorFixture::start(const QStringList &arguments, bool firstRun)
{
    // An empty Settings.ini is enough for the start not to be a first run.
    if (!firstRun)
        folder->write(QStringLiteral("Settings.ini"), QByteArray());
    CreateEditorWindows(arguments);
}

TApp *EditorFixture::app() const
{
    return AppForm;
}

RichEdit *EditorFixture::edit() const
{
    return AppForm->RichEdit1;
}

void EditorFixture::press(int qtKey, Qt::KeyboardModifiers mods, const QString &text)
{
    edit()->setFocus();
    QKeyEvent event(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(edit(), &event);
}

void EditorFixture::TearDown()
{
    DocumentState = StateSaved; // no save question while tearing down
    DestroyEditorWindows();
    DocumentFileName.clear(); // the next test starts without a document
    // Removed only after the windows are gone, so boxes during teardown are still answered.
    SetMessageDialogAnswerer(nullptr);
    folder.reset();
}

WindowManagerStandIn::WindowManagerStandIn()
{
    SetFrameMarginsReport([](const QWidget *window) {
        const QWindow *handle = window->windowHandle();
        if (!handle || !handle->isExposed() || window->isFullScreen())
            return QMargins();
        if (window->isMaximized())
            return MaximizedFrame;
        return qobject_cast<const QDialog *>(window) ? DialogFrame : MainFrame;
    });
}

WindowManagerStandIn::~WindowManagerStandIn()
{
    SetFrameMarginsReport(nullptr);
}

bool FrameWatchRunning()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        const auto *watch
            = window->findChild<QTimer *>(QStringLiteral("FrameWatch"), Qt::FindDirectChildrenOnly);
        return watch && watch->isActive();
    });
}

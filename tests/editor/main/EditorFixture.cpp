#include "tests/editor/main/EditorFixture.h"

#include "editor/core/Global.h"
#include "editor/main/Startup.h"

void EditorFixture::SetUp()
{
    folder = std::make_unique<TempProgramFolder>();
    SetMessageDialogAnswerer([this](const QString &, const QString &msg, MsgDlgType, MsgDlgButtons,
                                 const QStringList &) {
        messages << msg;
        return answer;
    });
}

void EditorFixture::start(const QStringList &arguments, bool firstRun)
{
    if (!firstRun)
        folder->write(QStringLiteral("Settings.ini"), QByteArray());
    CreateEditorWindows(arguments);
}

void EditorFixture::TearDown()
{
    DocumentState = StateSaved; // no save question while tearing down
    DestroyEditorWindows();
    SetMessageDialogAnswerer(nullptr);
    folder.reset();
}

#include "editor/dialogs/Window_About.h"

#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/StartupTrace.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/dialogs/Window_Settings.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

TForm_About *Form_About = nullptr;

TForm_About::TForm_About(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_About"), QStringLiteral("About"), parent)
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 33, 33);
    FormCreate();
}

void TForm_About::FormCreate()
{
    TraceStep("TForm_About.FormCreate");
    Image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    TraceStep("LoadSettings");
    LoadSettings();
    TraceStep("LoadStayOnTopSetting");
    LoadStayOnTopSetting();
    TraceStep("ApplyDefaultFileType");
    ApplyDefaultFileType();
    TraceStep("LoadDefaultFont");
    LoadDefaultFont();
    TraceStep("ApplyEscExitOption");
    ApplyEscExitOption();

    QAction *undo = App.action(ActionId::Action_Edit_Undo);
    QAction *redo = App.action(ActionId::Action_Edit_Redo);
    if (MultipleUndoEnabled) {
        TraceStep("InitUndo");
        InitUndo(36);
        if (App.RichEdit1)
            App.RichEdit1->setOwnUndoEnabled(false);
        undo->setEnabled(false);
        redo->setEnabled(false);
    } else {
        redo->setEnabled(false);
        redo->setVisible(false);
    }

    if (QFileInfo::exists(ProgramFile(QStringLiteral("Autowords.txt"))))
        App.action(ActionId::Action_Insert_AutoWords)->setEnabled(true);
    for (const auto &[file, id] :
        {std::pair {"Talvero Help.chm", ActionId::Action_Help_Documentation},
            std::pair {"Functions.rtf", ActionId::Action_Help_Shortcuts}}) {
        if (QFileInfo::exists(ProgramFile(QString::fromLatin1(file)))) {
            QAction *a = App.action(id);
            a->setVisible(true);
            a->setEnabled(true);
        }
    }

    DocumentState = StateNew;
    if (OpenStartFile == 1) {
        TraceStep("LoadDocument");
        // A declined large file or a failed import ends only the open; the
        // start-up goes on.
        RunCommand([] { LoadDocument(StartFileName); });
        DocumentState = StateSaved;
    }

    App.action(ActionId::Action_File_Revert)->setEnabled(false);
    TraceStep("UpdateStatePanel");
    UpdateStatePanel();
    TraceStep("LoadDialogTexts");
    LoadDialogTexts();
    undo->setEnabled(false);
    redo->setEnabled(false);
}

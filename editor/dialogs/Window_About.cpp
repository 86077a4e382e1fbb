/*
 * Shows the About box and the helpers behind its buttons. Details and Credits show information
 * messages built by AboutDetailsText and CreditsText. A double click on the icon shows a notice,
 * and a left click on the page label opens the page through ShellOpen. The constructor builds the
 * widgets and layouts, wires the buttons and Esc, and ends with FormCreate, which runs the late
 * start-up steps in a fixed order. FormShow only sets the version text and the focus.
 */
#include "editor/dialogs/Window_About.h"

#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/StartupTrace.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/dialogs/DialogTexts.h"
#include "editor/dialogs/Window_Settings.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "platform/shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TForm_About *Form_About = nullptr;

const char *const AboutVersion = "Version 3.03";
const char *const AboutWebPage = "https://talvero.example.org";

namespace {
QPushButton *AboutButton(const char *Name, const QString &Caption, QWidget *Parent)
{
    QPushButton *button = NamedButton(QString::fromLatin1(Name), Caption, Parent);
    // 75 by 25 as designed, wider for a longer caption.
    button->setMinimumWidth(75);
    button->setFixedHeight(25);
    return button;
}

// Every message of this box goes through one information dialog with a single OK button.
void ShowInformation(const QString &Msg)
{
    ShowMessageDialog(TextInformation, Msg, mtInformation, mbOK, {TextOK});
}
} // namespace

QString AboutDetailsText(
    const QString &ProgramFolder, const QDateTime &Built, const QString &ControlVersion)
{
    // Lines are split by a bare carriage return, character 13, and the tabs line the three values
    // up in one column.
    const QChar cr(13);
    return QStringLiteral("Program location: \t") + ProgramFolder + QString(6, QLatin1Char(' '))
        + cr + QStringLiteral("Build:\t\t\t")
        + QLocale::system().toString(Built, QLocale::ShortFormat) + cr
        + QStringLiteral("RichEdit DLL version:\t") + ControlVersion;
}

QString CreditsText()
{
    const QChar cr(13);
    // A double carriage return separates groups of credits, and a single one breaks a line inside
    // a group.
    const QString group(QStringLiteral("\r\r"));
    return QStringLiteral("Without these people Talvero wouldn't be what it is...")
        + QString(7, QLatin1Char(' ')) + group
        + QStringLiteral("Support and code portions: the Talvero developers,") + cr
        + QStringLiteral("and everyone who sent a correction") + group
        + QStringLiteral("Installer: the Talvero packaging team") + group
        + QStringLiteral("Program compression: the Talvero build team") + group
        + QStringLiteral("Beta testing and translations: the writers who tried every version,") + cr
        + QStringLiteral("and the translators of the language files") + group
        + QStringLiteral("Special thanks: everyone who reported a fault") + group
        + QStringLiteral("Web based support: the helpers of the Talvero forum");
}

void ShowAboutDetails()
{
    QString folder = ProgramFolder();
    // The separator is added only when missing, so "/opt/app" and "/opt/app/" both show as
    // "/opt/app/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The build time shown is the program file's last-modified time, not a time stored in the
    // program.
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // qVersion() gives the version of the Qt library the program runs with, which is shown as the
    // control version.
    ShowInformation(AboutDetailsText(folder, built, QString::fromLatin1(qVersion())));
}

void ShowCredits()
{
    ShowInformation(CreditsText());
}

TForm_About::TForm_About(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_About"), QStringLiteral("About"), parent)
{
    // The create handler (the late start-up) reaches this window too.
    Form_About = this;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Starts at the designed size; FitContents can later widen it to the layout's hint.
    setFixedSize(321, 210);

    Image1 = NamedLabel(QStringLiteral("Image1"), QString(), this);
    Image1->setFixedSize(33, 33);
    // The event filter turns double clicks on the icon into Image1DblClick.
    Image1->installEventFilter(this);
    Label1 = NamedLabel(QStringLiteral("Label1"), QStringLiteral("Talvero "), this);
    QFont name = Label1->font();
    name.setBold(true);
    Label1->setFont(name);
    Label2 = NamedLabel(QStringLiteral("Label2"), QStringLiteral("Version"), this);
    Label3 = NamedLabel(QStringLiteral("Label3"), QStringLiteral("General purpose editor"), this);
    Label6 = NamedLabel(QStringLiteral("Label6"), QStringLiteral("Copyright \u00a9 the Talvero developers"), this);
    Label8 = NamedLabel(QStringLiteral("Label8"), QStringLiteral("Free to use and to pass on unchanged."), this);
    Label7 = NamedLabel(QStringLiteral("Label7"), QStringLiteral("Updates, utilities and language files:"), this);
    Label9 = NamedLabel(QStringLiteral("Label9"), QString::fromLatin1(AboutWebPage), this);
    QFont link = Label9->font();
    link.setUnderline(true);
    Label9->setFont(link);
    Label9->setCursor(Qt::PointingHandCursor);
    // The event filter turns left clicks on the label into Label9Click, which opens the page.
    Label9->installEventFilter(this);
    Label4 = NamedLabel(QStringLiteral("Label4"), QStringLiteral("And remember... Kill your darlings!"), this);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Button2 = AboutButton("Button2", QStringLiteral("&OK"), this);
    Button2->setDefault(true);
    Button3 = AboutButton("Button3", QStringLiteral("&Details..."), this);
    Button1 = AboutButton("Button1", QStringLiteral("Credi&ts..."), this);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QHBoxLayout;
    title->setSpacing(0);
    title->addWidget(Label1);
    title->addWidget(Label2);
    title->addStretch();
    texts->addLayout(title);
    for (QLabel *label : {Label3, Label6, Label8})
        texts->addWidget(label);
    texts->addSpacing(6);
    texts->addWidget(Label7);
    texts->addWidget(Label9);
    texts->addSpacing(6);
    texts->addWidget(Label4);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    buttons->addStretch();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addLayout(top);
    column->addStretch();
    column->addWidget(Bevel1);
    column->addLayout(buttons);
    // Tab goes OK, then Credits, then Details, while the row shows OK, Details, Credits from left
    // to right.
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, Button3);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::Key_Escape));
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    // Esc and OK close directly; Details and Credits run inside RunCommand.
    connect(Action1, &QAction::triggered, this, [this] { Action1Execute(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(
        Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });
    connect(
        Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });

    // Called last, so every widget and action that FormCreate touches already exists.
    FormCreate();
}

void TForm_About::FitContents()
{
    // The size it was designed with, larger where a translated caption
    // needs the room.
    setFixedSize(QSize(321, 210).expandedTo(layout()->totalSizeHint()));
}

void TForm_About::FormShow()
{
    // Set on every show; until then Label2 reads only "Version".
    Label2->setText(QString::fromLatin1(AboutVersion));
    Button2->setFocus();
}

bool TForm_About::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        RunCommand([this] { Image1DblClick(); });
        // Returning true consumes the double click, so the label gets no further handling of it.
        return true;
    }
    // Only a left-button release counts; a press, or any other button, is passed on.
    if (watched == Label9 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        RunCommand([this] { Label9Click(); });
        return true;
    }
    return EditorDialog::eventFilter(watched, event);
}

void TForm_About::Button2Click()
{
    close();
}

void TForm_About::Action1Execute()
{
    close();
}

void TForm_About::Button3Click()
{
    ShowAboutDetails();
}

void TForm_About::Button1Click()
{
    ShowCredits();
}

void TForm_About::Image1DblClick()
{
    ShowInformation(QStringLiteral("No easter eggs here!"));
}

void TForm_About::Label9Click()
{
    ShellOpen(QString::fromLatin1(AboutWebPage));
}

void TForm_About::FormCreate()
{
    TraceStep("TForm_About.FormCreate");
    // The application's window icon is drawn at 32 by 32 inside the 33-pixel label.
    Image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    // Each start-up step is named to TraceStep just before it runs, in this fixed order.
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
    // With multiple undo, a 36-step undo replaces the editor's own undo, and both actions start
    // disabled. Otherwise redo is disabled and hidden.
    if (MultipleUndoEnabled) {
        TraceStep("InitUndo");
        InitUndo(36);
        App.RichEdit1->setOwnUndoEnabled(false);
        undo->setEnabled(false);
        redo->setEnabled(false);
    } else {
        redo->setEnabled(false);
        redo->setVisible(false);
    }

    // Menu entries tied to files in the program folder are enabled only when those files exist;
    // otherwise they keep their earlier state.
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
    // The document counts as saved only when a start file was requested. The state is set after
    // RunCommand returns, whatever the load did.
    if (OpenStartFile == 1) {
        TraceStep("LoadDocument");
        // A declined large file or a failed import ends only the open; the
        // start-up goes on.
        RunCommand([] { LoadDocument(StartFileName); });
        DocumentState = StateSaved;
    }

    // A fresh start has nothing to revert to.
    App.action(ActionId::Action_File_Revert)->setEnabled(false);
    TraceStep("UpdateStatePanel");
    UpdateStatePanel();
    TraceStep("LoadDialogTexts");
    LoadDialogTexts();
    // Undo and redo are disabled again after the start document's load, so start-up leaves nothing
    // to undo.
    undo->setEnabled(false);
    redo->setEnabled(false);
}

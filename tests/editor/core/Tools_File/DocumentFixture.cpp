#include "DocumentFixture.h"

#include <sys/fsuid.h>
#include <unistd.h>

Unprivileged::Unprivileged()
{
    if (geteuid() == 0) {
        setfsgid(65534);
        setfsuid(65534);
    }
}

Unprivileged::~Unprivileged()
{
    if (geteuid() == 0) {
        setfsuid(0);
        setfsgid(0);
    }
}

void DocumentTest::SetUp()
{
    savedApp_ = App;
    App = MainWindowParts {};
    LoadDefaultTexts();
    window_ = std::make_unique<QWidget>();
    window_->resize(500, 400);
    auto *layout = new QVBoxLayout(window_.get());
    edit_ = new RichEdit(window_.get());
    bar_ = new StatusBar(window_.get());
    layout->addWidget(edit_);
    layout->addWidget(bar_);
    CreateStatusBarPanels(bar_);
    App.window = window_.get();
    App.RichEdit1 = edit_;
    App.StatusBar1 = bar_;
    for (ActionId id :
        {ActionId::Action_File_Revert, ActionId::Action_Edit_Undo, ActionId::Action_Edit_Redo})
        App.setAction(id, new QAction(window_.get()));
    for (MenuId id :
        {MenuId::Edit1, MenuId::Insert1, MenuId::Format1, MenuId::Search1, MenuId::Tools1}) {
        auto *a = new QAction(window_.get());
        App.setMenuItem(id, a);
        menus_.push_back(a);
    }
    App.addRecentFile = [this](const QString &name) { recent_.append(name); };
    App.printDocument = [this] { ++printed_; };
    App.closeMainWindow = [this] { ++closed_; };
    // The main window's change handler.
    QObject::connect(edit_, &RichEdit::change, edit_, [] {
        DocumentState = StateModified;
        if (!DocumentFileName.isEmpty())
            App.action(ActionId::Action_File_Revert)->setEnabled(true);
    });

    DocumentState = StateNew;
    DocumentFileName.clear();
    FileType = QStringLiteral("RTF");
    DefaultFileType = 0;
    DefaultFontName = QStringLiteral("Courier New");
    DefaultFontSize = 10;
    DateFormat = QStringLiteral("yyyy-mm-dd");
    MaxFileSize = 262144;
    LargeFileWarning = true;
    MultipleUndoEnabled = true;
    AutoWordCount = true;
    LinesPerPage = 72;
    DefaultFolder = docs_.path();
    CommandLineArguments.clear();
    SaveDialog1.FilterIndex = SaveFormatRtf;
    SaveDialog1.DefaultExt = QStringLiteral("*.rtf");
    SaveDialog1.FileName.clear();
    OpenDialog1.FileName.clear();
    NewDocument();
    DocumentState = StateNew;

    SetMessageDialogAnswerer([this](const QString &title, const QString &msg, MsgDlgType type,
                                 MsgDlgButtons buttons, const QStringList &) {
        asked_.push_back({title, msg, type, buttons});
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        }
        return (buttons & mbYes) ? mrYes : mrOk;
    });
    SetFileDialogAnswerer([this](FileDialog &dialog) {
        shownDialogs_.push_back(dialog);
        if (choices_.empty())
            return false;
        const Choice c = choices_.front();
        choices_.erase(choices_.begin());
        if (c.path.isEmpty())
            return false;
        dialog.FileName = c.path;
        if (c.filterIndex > 0)
            dialog.FilterIndex = c.filterIndex;
        return true;
    });
}

void DocumentTest::TearDown()
{
    SetMessageDialogAnswerer(nullptr);
    SetFileDialogAnswerer(nullptr);
    SetErrorReporter(nullptr);
    FreeUndo();
    CommandLineArguments.clear();
    DocumentFileName.clear();
    DocumentState = StateNew;
    App = savedApp_;
    window_.reset();
}

QString DocumentTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = docs_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray DocumentTest::readFile(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

/*
 * Implements the shared fixture of the document routine tests. Unprivileged moves the filesystem
 * ids away from root for its lifetime. DocumentTest::SetUp builds the editor parts, points the App
 * callbacks at counters, resets the global settings to first-start values, opens a new document,
 * and installs answerers. The answerers record every message box and file dialog and replay
 * answers that tests queued beforehand. TearDown removes those hooks and resets the globals before
 * the parts are destroyed, so no test inherits another's state.
 */
#include "DocumentFixture.h"

#include "editor/core/MessageBoxes.h"

#include <sys/fsuid.h>
#include <unistd.h>

Unprivileged::Unprivileged()
{
    // Only root is switched; for any other user, permission bits already apply. Only the
    // filesystem ids change, so geteuid still gives 0 and the destructor takes the same branch.
    if (geteuid() == 0) {
        setfsgid(65534);
        setfsuid(65534);
    }
}

Unprivileged::~Unprivileged()
{
    // Restores in the reverse order of the constructor: the user first, then the group.
    if (geteuid() == 0) {
        setfsuid(0);
        setfsgid(0);
    }
}

void DocumentTest::SetUp()
{
    parts_ = std::make_unique<EditorParts>(QSize(500, 400));
    edit_ = parts_->edit();
    bar_ = parts_->bar();
    // These replace the main window's actions with recorders, so tests can count recent-file
    // additions, prints and close requests without a real window.
    App.addRecentFile = [this](const QString &name) { recent_.append(name); };
    App.printDocument = [this] { ++printed_; };
    App.closeMainWindow = [this] { ++closed_; };
    // The main window's change handler.
    QObject::connect(edit_, &RichEdit::change, edit_, [] {
        // Each change marks the document modified, and Revert is enabled only when there is a file
        // name to reload from.
        DocumentState = StateModified;
        if (!DocumentFileName.isEmpty())
            App.action(ActionId::Action_File_Revert)->setEnabled(true);
    });

    // The settings are globals that outlive a test, so each one is set back to a known value.
    // MaxFileSize 262144 is the limit that the large-file test probes.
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
    // NewDocument's edits may pass through the change handler above, which would mark the document
    // modified, so the state is set back to new.
    DocumentState = StateNew;

    // Queued answers are used first in, first out. With none queued, a box offering Yes gets Yes
    // and any other box gets OK.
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
    // The dialog is copied before it is changed, so shownDialogs_ keeps it as the routine set it
    // up. An empty queue or an empty path counts as a cancel, and a filter index of 0 leaves the
    // dialog's own index.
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
    parts_.reset();
}

QString DocumentTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = docs_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed open or a short write fails the test, but the path is still returned so the test
    // can go on.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray DocumentTest::readFile(const QString &path) const
{
    QFile f(path);
    // A missing file reads as a marker rather than as empty bytes, so a comparison with expected
    // content fails with a readable value.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

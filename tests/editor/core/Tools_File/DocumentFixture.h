#pragma once

#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/core/SilentAbort.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/MessageDialog.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

// Runs file access of this thread as an unprivileged user and group while it
// lives, so permission bits count even when the tests run as root.
class Unprivileged
{
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;
};

// One message box as the routines asked it.
struct AskedMessage
{
    QString title;
    QString text;
    MsgDlgType type;
    MsgDlgButtons buttons;
};

// A main window's worth of parts around the editing area, the settings of a
// first start, and answerers for the message boxes and the file dialogs.
class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes BYTES to NAME in the documents folder and gives its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &path) const;
    QString documentPath(const QString &name) const { return docs_.filePath(name); }
    QString documentFolder() const { return docs_.path(); }

    // The next message box is answered with ANSWER (default: OK or Yes).
    void answerNext(int answer) { answers_.push_back(answer); }
    // The next file dialog returns PATH with FILTERINDEX (0 keeps the index),
    // or is cancelled when PATH is empty.
    void chooseNext(const QString &path, int filterIndex = 0)
    {
        choices_.push_back({path, filterIndex});
    }

    QString panel(int index) const { return bar_->panelText(index); }
    QAction *action(ActionId id) { return App.action(id); }
    bool editMenusLocked() const { return parts_->editMenusLocked(); }

    std::vector<AskedMessage> asked_;
    std::vector<FileDialog> shownDialogs_; // as they were when shown
    QStringList recent_;
    int printed_ = 0;
    int closed_ = 0;

private:
    struct Choice
    {
        QString path;
        int filterIndex;
    };
    TempProgramFolder programFolder_;
    QTemporaryDir docs_;
    std::unique_ptr<EditorParts> parts_;
    std::vector<int> answers_;
    std::vector<Choice> choices_;

protected:
    RichEdit *edit_ = nullptr;
    StatusBar *bar_ = nullptr;
};

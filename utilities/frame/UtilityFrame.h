#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QMimeData;
class RichEdit;

// Full path of the last file dropped on the window of a text utility; empty
// until a drop. Save As proposes it without its extension.
extern QString DroppedFileName;

// How one text utility's copy of the frame differs from the others.
struct FrameOptions
{
    QString program; // caption, about box: "Ventrel"
    bool hideSelection = false; // selection hidden while the area lacks the focus
    bool wantTabs = false; // the Tab key types a tab
    bool pasteAtCaret = false; // a paste goes in at the caret instead of replacing the text
    bool keepFirstVisibleLine = false; // the job's result keeps the scroll position
    QString saveSuffix = QStringLiteral("txt");
    QStringList saveFilters {
        QStringLiteral("Text File (*.txt)"), QStringLiteral("All Files (*.*)")};
};

// The job of a text utility: the editing area's whole text (CR LF breaks) in,
// the processed text out. It may ask its questions; throwing SilentAbort ends
// it quietly and any other exception shows its message; either way the text
// stays as it was taken in.
using FrameJob = std::function<QString(const QString &text)>;

// The one window of a text utility: a plain-text editing area filling the
// window, the standard edit commands, a context menu, Save As, F12, Esc and
// the about box. A text comes in by a dropped file, by the file named on the
// command line (when the window is first shown) or by a paste (Ctrl+V, the
// context menu, a middle click, a text dragged in), and the job runs on it at
// once.
//
//     class TApp_Ordano : public UtilityFrame
//     {
//     public:
//         TApp_Ordano() : UtilityFrame(ordanoOptions(), &SortLines) { setObjectName("App_Ordano");
//         }
//     };
class UtilityFrame : public QWidget
{
    Q_OBJECT

public:
    UtilityFrame(const FrameOptions &options, FrameJob job, QWidget *parent = nullptr);
    ~UtilityFrame() override;

    RichEdit *editor() const { return RichEdit1; }
    QMenu *popupMenu() const { return PopupMenu1; }
    const FrameOptions &options() const { return options_; }

    // The command line the window looks at when first shown (default: the
    // program's arguments as given, ProgramArguments).
    void setArguments(const QStringList &arguments) { arguments_ = arguments; }
    const QStringList &arguments() const { return arguments_; }

    // The name the save dialog proposes next (the last one chosen).
    QString saveDialogFileName() const { return saveFileName_; }
    void setSaveDialogFileName(const QString &name) { saveFileName_ = name; }

    // Replaces the editing area's selection by TEXT (undoable); with nothing
    // selected, inserts it at the caret.
    void ReplaceSelection(const QString &Text);

    // Command entry points; each reports its own errors and returns false
    // when it ended early (an error or a cancelled question).
    bool FormShow(); // the command-line file, once
    bool AcceptFiles(const QStringList &paths); // files dropped: the last one counts
    bool EditPaste1Execute(); // paste the clipboard and process it
    bool Paste(const QMimeData &source); // paste SOURCE and process it
    bool Action_SaveAsExecute();
    void Action_MaxRestoreExecute();
    void Action_InfoExecute();
    void Action_CloseExecute();

    // Whether the paste command may run now: the area has the focus and the
    // clipboard holds text.
    bool pasteAllowed() const;

    // The save dialog. Tests answer it: RUNNER gets the proposed name and
    // returns the chosen one, empty for Cancel; an empty function shows the
    // real dialog again.
    using SaveDialogRunner = std::function<QString(QWidget *parent, const QString &proposed,
        const QStringList &filters, const QString &suffix)>;
    static void SetSaveDialogRunner(SaveDialogRunner runner);

protected:
    // The ways in; a program with its own sequence overrides them. They may
    // throw; the entry points above catch.
    virtual void openDroppedFile(const QString &fileName); // DroppedFileName is set
    virtual void openCommandLineFile(const QString &fileName);
    virtual void pasteAndProcess(const QMimeData &source);

    // Clears the editing area and reads FILENAME as plain text, returned as
    // the area would hold it (AreaText); its line ending becomes the one Save
    // As writes. Throws when the file cannot be read (the area stays empty).
    QString readPlainTextFile(const QString &fileName);
    // TEXT put into the editing area as a file of that text is loaded.
    void loadPlainText(QString text);
    // Runs the job over TEXT (as the area would hold it) and puts the result
    // into the area; when the job ends early, TEXT itself. TEXT is let go
    // before the area takes the result, so that the two are not held at once
    // beside the area's own copy.
    void processText(QString text);
    // Runs the job over the area's whole text and puts its result in place.
    void runJob();
    // Remembers the line ending of a text loaded, which Save As keeps.
    void noteLineEnding(const QString &text);

    // Runs COMMAND as one command: no exception leaves it.
    bool command(const std::function<void()> &body);

    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    RichEdit *RichEdit1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EditCut1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditPaste1 = nullptr;
    QAction *EditSelectAll1 = nullptr;
    QAction *EditUndo1 = nullptr;
    QAction *Action_Close = nullptr;
    QAction *Action_MaxRestore = nullptr;
    QAction *Action_Info = nullptr;
    QAction *Action_SaveAs = nullptr;

private:
    void createActions();
    void createPopupMenu();
    void updatePasteAction();
    bool dropFromOutside(const QMimeData *mime, QObject *source);
    void takeCommandLineFile(); // FormShow once, after the first paint

    FrameOptions options_;
    FrameJob job_;
    QStringList arguments_;
    QString saveFileName_;
    bool shown_ = false;
    bool formShowPending_ = false;
    bool crLfEndings_ = false;
};

// Suspends the repainting of a widget for one scope, on every exit path.
class UpdatesSuspended
{
public:
    explicit UpdatesSuspended(QWidget *widget);
    ~UpdatesSuspended();
    UpdatesSuspended(const UpdatesSuspended &) = delete;
    UpdatesSuspended &operator=(const UpdatesSuspended &) = delete;

private:
    QWidget *widget_;
    bool wasEnabled_;
};

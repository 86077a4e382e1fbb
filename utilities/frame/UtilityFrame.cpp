/*
 * Runs one plain-text editing area whose text comes from the command-line file, a dropped file or
 * a paste, and can be saved again. Every such text goes through processText, which runs job_ over
 * it and puts the result into the area; the user-facing commands run inside command(), so a thrown
 * failure or Abort ends just that command. The line ending of the last loaded text is kept in
 * crLfEndings_ and decides how Save As writes. The command-line file is taken only after the first
 * paint or a fallback timer, whichever comes first, guarded by formShowPending_.
 */
#include "utilities/frame/UtilityFrame.h"

#include "platform/core/CommandLine.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/EditActions.h"
#include "utilities/frame/AboutBox.h"
#include "utilities/frame/TextFiles.h"
#include "utilities/frame/UtilityMessages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

// Absolute path of the last dropped file, set by AcceptFiles; Save As proposes it without its
// extension when no save name is known yet, and the destructor empties it.
QString DroppedFileName;

namespace {
// A function-local static, so the runner exists on first use; it stays empty until
// SetSaveDialogRunner fills it.
UtilityFrame::SaveDialogRunner &saveDialogRunner()
{
    static UtilityFrame::SaveDialogRunner runner;
    return runner;
}

// Returns the chosen path, or an empty string on cancel; a set runner is asked instead of showing
// the dialog. With proposed "/a/b", the dialog opens in "/a" with "b" selected.
QString runSaveDialog(
    QWidget *parent, const QString &proposed, const QStringList &filters, const QString &suffix)
{
    if (saveDialogRunner())
        return saveDialogRunner()(parent, proposed, filters, suffix);
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
    // Replacing a file is asked by the frame itself, after the suffix is known.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        // A relative proposed name only selects the file name; the folder stays the dialog's own
        // choice.
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Only URLs that name local files count, so a drop of web links alone gives an empty list, as does
// a null mime or one without URLs.
QStringList localFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// How long the command-line file waits for the window's first paint.
constexpr int kFormShowFallbackMs = 1000;

// Throwing ends the running command body at once; the message goes over in the local 8-bit
// encoding.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toLocal8Bit().toStdString());
}
} // namespace

// Remembers whether updates were on and turns them back on only then, so a suspend nested inside
// another one does not enable painting early; a null widget is left alone.
UpdatesSuspended::UpdatesSuspended(QWidget *widget)
    : widget_(widget)
    , wasEnabled_(widget && widget->updatesEnabled())
{
    if (widget_)
        widget_->setUpdatesEnabled(false);
}

UpdatesSuspended::~UpdatesSuspended()
{
    if (widget_ && wasEnabled_)
        widget_->setUpdatesEnabled(true);
}

// Builds the area, the actions and the popup menu, then wires them; the program arguments are read
// once, here.
UtilityFrame::UtilityFrame(const FrameOptions &options, FrameJob job, QWidget *parent)
    : QWidget(parent)
    , options_(options)
    , job_(std::move(job))
    , arguments_(ProgramArguments())
{
    setObjectName(QStringLiteral("App_") + options_.program);
    setWindowTitle(options_.program);
    setAcceptDrops(true);

    RichEdit1 = new RichEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setPlainTextMode(true);
    RichEdit1->setWordWrap(false);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without wantTabs, Tab moves the focus instead of typing a tab.
    RichEdit1->setTabChangesFocus(!options_.wantTabs);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    RichEdit1->setFont(font);
    RichEdit1->setDefaultFont(font.family(), 10);
    // The inactive highlight takes the background and text colours, so the selection is invisible
    // while the window lacks focus.
    if (options_.hideSelection) {
        QPalette palette = RichEdit1->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
            palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
            palette.color(QPalette::Inactive, QPalette::Text));
        RichEdit1->setPalette(palette);
    }
    // The filters on the area and its viewport catch paste keys, middle clicks, drags, drops and
    // the first paint.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    RichEdit1->installEventFilter(this);
    RichEdit1->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);

    createActions();
    createPopupMenu();

    // The paste action is refreshed first, since the clipboard may have changed since the last
    // focus change.
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        updatePasteAction();
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(pos));
    });
    connect(RichEdit1, &RichEdit::filesDropped, this,
        [this](const QStringList &paths) { AcceptFiles(paths); });
    // Cut, Copy and Undo follow the area's own signals, which come only on a change, hence the
    // explicit disabling below.
    connect(RichEdit1, &QTextEdit::copyAvailable, EditCut1, &QAction::setEnabled);
    connect(RichEdit1, &QTextEdit::copyAvailable, EditCopy1, &QAction::setEnabled);
    connect(RichEdit1, &QTextEdit::undoAvailable, EditUndo1, &QAction::setEnabled);
    connect(qApp, &QApplication::focusChanged, this, &UtilityFrame::updatePasteAction);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &UtilityFrame::updatePasteAction);
    EditCut1->setEnabled(false);
    EditCopy1->setEnabled(false);
    EditUndo1->setEnabled(false);
    updatePasteAction();

    // Centred on the primary screen's free area: with 1920x1040 available the centre is (960,520),
    // and a 640x480 rect has centre (319,239), so the window moves to (641,281).
    resize(640, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    RichEdit1->setFocus();
}

UtilityFrame::~UtilityFrame()
{
    // Focus changes and clipboard news while the window's parts are
    // destroyed must not reach the half-destroyed frame.
    disconnect(qApp, nullptr, this, nullptr);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        disconnect(clipboard, nullptr, this, nullptr);
    DroppedFileName.clear();
}

// Each action gets a window-wide shortcut and is added to the frame, so its key works without
// opening the menu.
void UtilityFrame::createActions()
{
    const auto make = [this](QAction *&action, const char *name, const QString &caption,
                          const QKeySequence &shortcut) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The edit pointers are filled here; the connects below use them, so this call must come
    // first.
    CreateEditActions(this, PopupMenu1, this, Qt::WindowShortcut,
        {&EditUndo1, &EditCut1, &EditCopy1, &EditPaste1, &EditSelectAll1});
    // Escape and F12 have no caption because they are never shown in a menu.
    make(Action_Close, "Action_Close", QString(), QKeySequence(Qt::Key_Escape));
    make(Action_MaxRestore, "Action_MaxRestore", QString(), QKeySequence(Qt::Key_F12));
    make(Action_Info, "Action_Info", QStringLiteral("&Info..."), QKeySequence());
    make(Action_SaveAs, "Action_SaveAs", QStringLiteral("&Save As..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    connect(EditCut1, &QAction::triggered, RichEdit1, &QTextEdit::cut);
    connect(EditCopy1, &QAction::triggered, RichEdit1, &QTextEdit::copy);
    connect(EditPaste1, &QAction::triggered, this, [this] { EditPaste1Execute(); });
    connect(EditSelectAll1, &QAction::triggered, RichEdit1, [this] { RichEdit1->selectAll(); });
    connect(EditUndo1, &QAction::triggered, RichEdit1, &QTextEdit::undo);
    connect(Action_Close, &QAction::triggered, this, [this] { Action_CloseExecute(); });
    connect(Action_MaxRestore, &QAction::triggered, this, [this] { Action_MaxRestoreExecute(); });
    connect(Action_Info, &QAction::triggered, this, [this] { Action_InfoExecute(); });
    connect(Action_SaveAs, &QAction::triggered, this, [this] { Action_SaveAsExecute(); });
}

void UtilityFrame::createPopupMenu()
{
    // The edit commands stand in it since createActions.
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Action_SaveAs);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Action_Info);
}

bool UtilityFrame::command(const std::function<void()> &body)
{
    return RunCommand(body);
}

// Paste is allowed only for non-empty clipboard text while the area has focus or the popup menu is
// open, since the open menu takes the focus.
bool UtilityFrame::pasteAllowed() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    const bool hasText = mime && mime->hasText() && !mime->text().isEmpty();
    const bool focused = RichEdit1->hasFocus() || PopupMenu1->isVisible();
    return hasText && focused;
}

void UtilityFrame::updatePasteAction()
{
    EditPaste1->setEnabled(pasteAllowed());
}

void UtilityFrame::ReplaceSelection(const QString &Text)
{
    RichEdit1->replaceSelection(Text);
}

// Only the first argument is used; a missing path or a folder does nothing. Returns what command
// returns.
bool UtilityFrame::FormShow()
{
    return command([this] {
        // A FIFO or a device is handed on and refused with a message.
        if (arguments_.isEmpty() || !QFileInfo::exists(arguments_.constFirst())
            || QFileInfo(arguments_.constFirst()).isDir())
            return;
        openCommandLineFile(arguments_.constFirst());
    });
}

// Only the last of several paths is opened. The window is raised first, so the job's messages open
// over it; an empty list returns false without running anything.
bool UtilityFrame::AcceptFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    return command([this, paths] {
        if (QWidget *window = this->window()) {
            window->raise();
            window->activateWindow();
        }
        DroppedFileName = QFileInfo(paths.constLast()).absoluteFilePath();
        openDroppedFile(DroppedFileName);
    });
}

// Re-checks the conditions, since a shortcut or a menu may fire after focus or clipboard changed.
bool UtilityFrame::EditPaste1Execute()
{
    if (!pasteAllowed())
        return false;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime && Paste(*mime);
}

bool UtilityFrame::Paste(const QMimeData &source)
{
    if (!source.hasText())
        return false;
    return command([this, &source] { pasteAndProcess(source); });
}

void UtilityFrame::openDroppedFile(const QString &fileName)
{
    processText(readPlainTextFile(fileName));
}

void UtilityFrame::openCommandLineFile(const QString &fileName)
{
    processText(readPlainTextFile(fileName));
}

// Without pasteAtCaret the pasted text replaces the whole area and goes through the job; with it,
// the text goes in at the selection and the job then runs over the whole area.
void UtilityFrame::pasteAndProcess(const QMimeData &source)
{
    // A paste takes on the line ending of the text it goes into.
    const QString text = source.text();
    if (!options_.pasteAtCaret) {
        processText(AreaText(text));
        return;
    }
    ReplaceSelection(text);
    runJob();
}

// The area is emptied before reading, and the line ending is noted from the raw text before
// AreaText turns every break into CR LF; a read failure throws.
QString UtilityFrame::readPlainTextFile(const QString &fileName)
{
    RichEdit1->clear();
    QString text;
    QString error;
    if (!ReadTextFile(fileName, text, error))
        fail(error);
    noteLineEnding(text);
    return AreaText(text);
}

void UtilityFrame::loadPlainText(QString text)
{
    noteLineEnding(text);
    text = AreaText(text); // the one copy of the text, to be taken over by the area
    RichEdit1->setText(std::move(text));
}

void UtilityFrame::noteLineEnding(const QString &text)
{
    crLfEndings_ = text.contains(QLatin1String("\r\n"));
}

// With no job the text is shown as it is. Should the job throw, the original text is shown and the
// exception passed on.
void UtilityFrame::processText(QString text)
{
    // The text goes into the area once: as the job's result, or as it came
    // when the job ends early.
    RichEdit1->clear();
    if (!job_) {
        RichEdit1->setText(std::move(text));
        return;
    }
    UpdatesSuspended suspended(RichEdit1);
    QString result;
    try {
        result = job_(text);
    } catch (...) {
        RichEdit1->setText(std::move(text));
        throw;
    }
    // Dropping the input before setText leaves only the result in memory.
    text = QString();
    RichEdit1->setText(std::move(result));
}

// The job gets the whole area text. With keepFirstVisibleLine, a top line of 120 that becomes 0
// after setText is scrolled back by 120 lines.
void UtilityFrame::runJob()
{
    if (!job_)
        return;
    UpdatesSuspended suspended(RichEdit1);
    // The place of the top line is looked up only when the view is scrolled:
    // it takes the layout of the text above it.
    const bool scrolled = RichEdit1->verticalScrollBar()->value() > 0;
    const int firstVisible = scrolled ? RichEdit1->firstVisibleLine() : 0;
    QString result = job_(RichEdit1->text());
    RichEdit1->setText(std::move(result));
    if (options_.keepFirstVisibleLine && firstVisible > 0)
        RichEdit1->lineScroll(firstVisible - RichEdit1->firstVisibleLine());
}

// Cancelling the dialog or declining the replacement aborts the command. The default suffix is
// added before the existence check, so "/tmp/out" with suffix "txt" is checked and named as
// "/tmp/out.txt". The text is written with LF unless the loaded text had CR LF.
bool UtilityFrame::Action_SaveAsExecute()
{
    return command([this] {
        if (saveFileName_.isEmpty())
            saveFileName_ = WithoutExtension(DroppedFileName);
        QString chosen
            = runSaveDialog(this, saveFileName_, options_.saveFilters, options_.saveSuffix);
        if (chosen.isEmpty())
            Abort();
        chosen = WithDefaultSuffix(chosen, options_.saveSuffix);
        saveFileName_ = chosen;
        if (QFileInfo::exists(chosen)) {
            const QString question = QStringLiteral("The file '%1' already exists.\r"
                                                    "Do you want to replace it?")
                                         .arg(QDir::toNativeSeparators(chosen));
            if (UtilityMessageBox(this, QMessageBox::Question, QStringLiteral("Confirm"), question,
                    QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes)
                Abort();
        }
        QString text = RichEdit1->text();
        if (!crLfEndings_)
            text = WithLf(text);
        QString error;
        if (!WriteTextFile(chosen, text, error))
            fail(error);
    });
}

// Minimized and normal windows become maximized; a maximized one returns to normal size.
void UtilityFrame::Action_MaxRestoreExecute()
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        showMaximized();
    else if (state & Qt::WindowMaximized)
        showNormal();
    else
        showMaximized();
}

void UtilityFrame::Action_InfoExecute()
{
    ShowAboutBox(this, options_.program);
}

void UtilityFrame::Action_CloseExecute()
{
    close();
}

// Runs its setup only on the first show; later shows after a minimize or hide do nothing more.
void UtilityFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The command-line file is taken once the window stands painted on the
    // screen, so that the job's questions and notices open over it; should no
    // paint come, it is taken after a moment all the same.
    formShowPending_ = true;
    QTimer::singleShot(kFormShowFallbackMs, this, [this] { takeCommandLineFile(); });
}

// Whichever of the viewport paint or the fallback timer comes first takes the file; the other
// finds the flag cleared and returns.
void UtilityFrame::takeCommandLineFile()
{
    if (!formShowPending_)
        return;
    formShowPending_ = false;
    FormShow();
}

void UtilityFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The drop is accepted at once and handled later, so the drag source can finish first.
void UtilityFrame::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Let the drag source finish before the job asks its questions.
    QTimer::singleShot(0, this, [this, files] { AcceptFiles(files); });
}

// Files win over text. Returns true when the drop is handled, either by opening files or by a
// paste of foreign text.
bool UtilityFrame::dropFromOutside(const QMimeData *mime, QObject *source)
{
    const QStringList files = localFiles(mime);
    if (!files.isEmpty()) {
        QTimer::singleShot(0, this, [this, files] { AcceptFiles(files); });
        return true;
    }
    // Moving text inside the area is editing, not a paste.
    if (!mime || !mime->hasText() || source == RichEdit1 || source == RichEdit1->viewport())
        return false;
    // The drop's data is copied into a shared object that the deferred paste keeps alive until it
    // runs after the event returns.
    auto copy = std::make_shared<QMimeData>();
    for (const QString &format : mime->formats())
        copy->setData(format, mime->data(format));
    QTimer::singleShot(0, this, [this, copy] { Paste(*copy); });
    return true;
}

// Paste keys are taken over so that a paste goes through EditPaste1Execute and the job instead of
// the area's own paste.
bool UtilityFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            if (EditPaste1->isEnabled() || pasteAllowed())
                EditPaste1Execute();
            return true;
        }
    }
    if (watched != RichEdit1 && watched != RichEdit1->viewport())
        return QWidget::eventFilter(watched, event);
    // The viewport paint starts the command-line file one event later.
    if (formShowPending_ && watched == RichEdit1->viewport() && event->type() == QEvent::Paint) {
        // The paint of the area is part of the window's first paint, which
        // reaches the screen before the event loop takes the next event.
        QTimer::singleShot(0, this, [this] { takeCommandLineFile(); });
    }
    switch (event->type()) {
    // Middle presses are swallowed so the area does not paste on its own; the release below does
    // the paste.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        // A middle click pastes the selection of another program: a paste too.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            const QClipboard *clipboard = QGuiApplication::clipboard();
            if (clipboard && clipboard->supportsSelection()) {
                const QMimeData *mime = clipboard->mimeData(QClipboard::Selection);
                if (mime && mime->hasText())
                    Paste(*mime);
            }
            return true;
        }
        break;
    // Only drags of local files are accepted here; other drags go on to the area.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!localFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (dropFromOutside(drop->mimeData(), drop->source())) {
            drop->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// An empty runner brings back the real dialog.
void UtilityFrame::SetSaveDialogRunner(SaveDialogRunner runner)
{
    saveDialogRunner() = std::move(runner);
}

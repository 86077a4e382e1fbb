/*
 * Runs the editor's main window: it builds the components, one QAction per ActionList1 row and the
 * menus from the static tables, then routes every user event through RunCommand or ConnectCommand
 * to a handler. The constructor's order matters. The components come first, the actions next and
 * the menus that place those actions after them; then App.requireComplete checks the parts and
 * FormCreate runs. FormShow runs on the first show event only. closeEvent asks FormClose, which
 * may refuse through SilentAbort, and then quits the application. The recent-files, my-files and
 * utilities submenus are rebuilt each time their menu opens, and the edit actions follow focus,
 * selection and clipboard.
 */
#include "editor/main/Applic.h"

#include "editor/core/Global.h"
#include "editor/core/LanguageTexts.h"
#include "editor/core/MainWindowComponents.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/core/StartArguments.h"
#include "editor/core/StartupTrace.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Format.h"
#include "editor/core/Tools_Mainform.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/Tools_Print.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/core/UiTexts.h"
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
#include "editor/main/ActionList.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/keyboard/MenuEntry.h"
#include "platform/keyboard/Shortcut.h"
#include "platform/keyboard/ShortcutDispatcher.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "platform/shell/Associations.h"
#include "platform/shell/Shell.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/Splitter.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>

// Points to the live main window; set by the constructor and cleared by the destructor only if it
// still points to that window.
TApp *AppForm = nullptr;

namespace {
// A FIFO or a device counts: the load refuses it with its message. A
// folder does not.
bool isExistingFile(const QString &name)
{
    const QFileInfo info(name);
    return info.exists() && !info.isDir();
}
} // namespace

namespace {
// Only local files count: other URLs are skipped, and null or URL-less data gives an empty list.
QStringList droppedFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}
} // namespace

TApp::TApp(QWidget *parent)
    : QMainWindow(parent)
{
    AppForm = this;
    setObjectName(QStringLiteral("App"));
    setWindowTitle(QStringLiteral("Talvero"));
    resize(640, 536);
    // buildActions needs the components and buildMenus needs both the actions and the dispatcher
    // that buildActions creates, so this order must stay.
    buildComponents();
    buildActions();
    buildMenus();
    // A part left out above fails here, by its name.
    App.requireComplete();
    FormCreate();
}

TApp::~TApp()
{
    // While the components are destroyed below, focus changes, clipboard
    // news and the components' own signals must no longer reach this
    // half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    // These callbacks capture this and would otherwise call into the destroyed window.
    RichEdit1->onKeyDown = nullptr;
    RichEdit1->onKeyPress = nullptr;
    ComboBox1->onKeyDown = nullptr;
    ComboBox1->onKeyUp = nullptr;
    ComboBox1->onClick = nullptr;
    ComboBox1->onDblClick = nullptr;
    if (AppForm == this)
        AppForm = nullptr;
    // Resets the shared parts so nothing keeps pointers to the widgets being destroyed.
    App = MainWindowParts();
}

void TApp::buildComponents()
{
    // TApp is itself a MainWindowComponents, so assigning through this reference fills the
    // inherited members such as RichEdit1, ComboBox1 and Timer1.
    MainWindowComponents &components = *this;
    components = BuildMainWindowComponents(this);
    setCentralWidget(ClientArea);
    // The editing area's font until the settings' default font is loaded.
    RichEdit1->setDefaultFont(QStringLiteral("Courier New"), 10);

    // The key is passed by reference so a handler can change or swallow it; the inner lambda
    // captures by reference for the same reason.
    ComboBox1->onKeyDown = [this](int &key) { RunCommand([&] { ComboBox1KeyDown(key); }); };
    ComboBox1->onKeyUp = [this](int &key) { RunCommand([&] { ComboBox1KeyUp(key); }); };
    ComboBox1->onClick = [this] { RunCommand([this] { ComboBox1Click(); }); };
    ComboBox1->onDblClick = [this] { RunCommand([this] { ComboBox1DblClick(); }); };
    ConnectCommand(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    App.window = this;
    App.Bounds = &bounds_;
    putInto(App);
    App.closeMainWindow = [this] { close(); };
    App.addRecentFile = [](const QString &fileName) { AddToRecentFiles(fileName); };
    // The loader goes on (and "-p" closes the editor) however printing ends.
    App.printDocument = [this] { RunCommand([this] { Action_File_PrintExecute(); }); };
    App.updateControlCharacterView = [] { UpdateControlCharacterView(); };
    App.loadDefaultFont = [] { LoadDefaultFont(); };

    ConnectCommand(RichEdit1, &RichEdit::change, this, [this] { RichEdit1Change(); });
    ConnectCommand(
        RichEdit1, &RichEdit::selectionChange, this, [this] { RichEdit1SelectionChange(); });
    // A new line count moves the position, pages and lines panels, which are updated only while
    // the status bar shows.
    ConnectCommand(RichEdit1, &RichEdit::lineCountChanged, this, [this] {
        if (StatusBar1->isVisible()) {
            UpdatePositionPanel();
            UpdatePagesPanel();
            UpdateLinesPanel();
        }
    });
    ConnectCommand(RichEdit1, &RichEdit::typingModeChange, this, [] { UpdateInsertModePanel(); });
    ConnectCommand(RichEdit1, &RichEdit::filesDropped, this,
        [this](const QStringList &files) { AcceptFiles(files); });
    ConnectCommand(RichEdit1, &RichEdit::insertLeftOut, this,
        [](unsigned parts) { ShowNotice(DroppedPartsNotice(parts)); });
    RichEdit1->onKeyDown = [this](int &key, Qt::KeyboardModifiers mods) {
        RunCommand([&] { RichEdit1KeyDown(key, mods); });
    };
    RichEdit1->onKeyPress = [this](QChar &key) { RunCommand([&] { RichEdit1KeyPress(key); }); };
    ConnectCommand(Splitter1, &Splitter::moved, this, [this] { FormPaint(); });
    ConnectCommand(Splitter2, &Splitter::moved, this, [this] { FormPaint(); });
}

void TApp::buildActions()
{
    QList<QAction *> list;
    for (const ActionSpec &spec : ActionList1) {
        auto *action = new QAction(QString::fromUtf8(spec.caption), this);
        action->setObjectName(QString::fromLatin1(spec.name));
        // Each action takes its row's caption, name, shortcut and starting flags; its handler is a
        // member-function pointer called on this.
        Shortcut::assign(action, Shortcut::parse(QString::fromLatin1(spec.shortcut)));
        action->setCheckable(spec.flags & Checkable);
        action->setChecked(spec.flags & Checked);
        action->setEnabled(!(spec.flags & Disabled));
        action->setVisible(!(spec.flags & Hidden));
        const auto handler = spec.handler;
        ConnectCommand(action, &QAction::triggered, this, [this, handler, action] {
            // A command sets its own check mark from what it changed: while it
            // runs, the mark still shows the state before the click.
            if (action->isCheckable()) {
                // The blocker keeps this flip back from emitting toggled, so only the handler's
                // own setChecked changes what listeners see.
                const QSignalBlocker quiet(action);
                action->setChecked(!action->isChecked());
            }
            (this->*handler)();
        });
        App.setAction(spec.id, action);
        list << action;
    }

    // The dispatcher gets every action in table order, along with the main menu and the popups
    // later in buildMenus.
    dispatcher_ = new ShortcutDispatcher(this);
    dispatcher_->setActionList(list);
    // Main-menu shortcuts are inactive in full screen.
    dispatcher_->setMainMenuActive([] { return !FullScreen; });
}

namespace {
// Adds a separator before the next item unless it would open the menu
// (hidden items count: they may be shown later).
void addBreak(QMenu *menu)
{
    if (!menu->actions().isEmpty())
        menu->addSeparator();
}
} // namespace

QMenu *TApp::menuFor(MenuId id, bool breakBefore)
{
    // Menus are made on first request and cached in App.menuItems; a cached one gets the separator
    // here when asked for.
    QAction *item = App.menuItems[MainWindowParts::index(id)];
    if (item) {
        if (breakBefore)
            addBreak(item->menu());
        return item->menu();
    }
    const MenuSpec &spec = MainMenu1Items[MainWindowParts::index(id)];
    const QString caption = QString::fromUtf8(spec.caption);
    QMenu *menu = nullptr;
    // Top-level menus go on the bar; a submenu first makes its parent, recursively, so requesting
    // Recent also builds File1 if it is missing.
    if (spec.parent == MenuId::None) {
        menu = menuBar()->addMenu(caption);
    } else {
        QMenu *parent = menuFor(spec.parent, false);
        // The separator of the submenu's first item goes before the submenu in its parent, not
        // inside it.
        if (breakBefore)
            addBreak(parent);
        menu = parent->addMenu(caption);
    }
    const QString name = QString::fromLatin1(spec.name);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setVisible(!(spec.flags & Hidden));
    App.setMenuItem(id, menu->menuAction());
    return menu;
}

QMenu *TApp::menu(MenuId id) const
{
    // Expects the menu to have been made by menuFor during buildMenus.
    return App.menuItem(id)->menu();
}

void TApp::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    App.MainMenu1 = bar;
    // Top-level menus are made first, in table order, so the bar order follows MainMenu1Items
    // whatever order the actions reach them in.
    for (const MenuSpec &spec : MainMenu1Items)
        if (spec.parent == MenuId::None)
            menuFor(spec.id, false);
    for (const ActionSpec &spec : ActionList1) {
        QAction *action = App.action(spec.id);
        const bool breakBefore = spec.flags & BreakBefore;
        if (spec.menu != MenuId::None) {
            QMenu *menu = menuFor(spec.menu, breakBefore);
            // An action with its own entry row is placed through AddMenuEntry, and that entry is
            // kept in App; other actions are added as they are.
            if (const MenuEntrySpec *own = OwnMenuEntry(spec.id))
                App.setMenuEntry(
                    own->id, AddMenuEntry(menu, action, QString::fromLatin1(own->name)));
            else
                menu->addAction(action);
        }
        // The same action can stand in the main menu and in both popups; BreakBefore adds a
        // separator in each place it stands.
        for (const auto &[flag, popup] :
            {std::pair {InPopupMenu2, PopupMenu2}, std::pair {InPopupMenu1, PopupMenu1}}) {
            if (!(spec.flags & flag))
                continue;
            if (breakBefore)
                addBreak(popup);
            popup->addAction(action);
        }
    }

    // These refresh each menu's items just before it opens.
    ConnectCommand(menu(MenuId::File1), &QMenu::aboutToShow, this, [this] { File1Click(); });
    ConnectCommand(menu(MenuId::Edit1), &QMenu::aboutToShow, this, [this] { Edit1Click(); });
    ConnectCommand(menu(MenuId::Format1), &QMenu::aboutToShow, this, [this] { Format1Click(); });
    ConnectCommand(menu(MenuId::Tools1), &QMenu::aboutToShow, this, [this] { Tools1Click(); });
    ConnectCommand(PopupMenu2, &QMenu::aboutToShow, this, [this] { PopupMenu2Popup(); });

    dispatcher_->setMainMenu(bar);
    dispatcher_->setMenuExitFocus(RichEdit1);
    dispatcher_->setPopupMenu(RichEdit1, PopupMenu2);
    dispatcher_->setPopupMenu(Panel1, PopupMenu1);
    dispatcher_->setPopupMenu(Panel3, PopupMenu1);

    // The editing area shows PopupMenu2 in place of its built-in menu; the request position is in
    // viewport coordinates, hence the mapping from the viewport.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    ConnectCommand(RichEdit1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu2->popup(RichEdit1->viewport()->mapToGlobal(at)); });
    for (QWidget *panel : {Panel1, Panel3}) {
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        ConnectCommand(panel, &QWidget::customContextMenuRequested, this,
            [this, panel](const QPoint &at) { PopupMenu1->popup(panel->mapToGlobal(at)); });
    }

    // A zero-interval single shot runs UpdateStyleChecks once, after pending events, however many
    // updates ask for it meanwhile.
    standardActionsTimer_ = new QTimer(this);
    standardActionsTimer_->setSingleShot(true);
    standardActionsTimer_->setInterval(0);
    ConnectCommand(standardActionsTimer_, &QTimer::timeout, this, [this] { UpdateStyleChecks(); });
    ConnectCommand(qApp, &QApplication::focusChanged, this, [this] { UpdateStandardActions(); });
    // Copy follows a selection made in the control-character strip as well.
    ConnectCommand(RichEdit3, &QTextEdit::copyAvailable, this, [this] { UpdateStandardActions(); });
    ConnectCommand(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        [this] { UpdateStandardActions(); });
    // Sets the starting enabled state before any focus or clipboard change arrives.
    UpdateStandardActions();
}

// --- Start-up ---------------------------------------------------------------

void TApp::FormCreate()
{
    TraceStep("TApp.FormCreate");
    RichEdit1->setBackgroundRole(QPalette::Base);
    // An error while the associations are removed ends this handler there:
    // no quit is posted and start-up goes on with the show handler.
    if (ParseStartArguments(CommandLineArguments, isExistingFile).uninstall) {
        const bool removed = RunCommand([] {
            TraceStep("UnassociateExtension");
            // Unlike the Settings window's unassociation, this leaves nothing
            // of ours behind when another program took a type over since.
            RemoveExtensionAssociation(QStringLiteral(".rtf"), QStringLiteral("Talvero RTF-File"));
            RemoveExtensionAssociation(QStringLiteral(".txt"), QStringLiteral("Talvero TXT-File"));
            TraceStep("RemoveContextMenuVerb");
            RemoveContextMenuVerb();
            RemoveDesktopIcon();
            NotifyAssociationsChanged();
            TraceStep("PostQuit");
            RequestQuit();
        });
        if (!removed)
            return;
    }
    FullScreen = false;
    TraceStep("LoadEditorLeftMargin");
    LoadEditorLeftMargin();
    TraceStep("LoadRestoredBounds");
    LoadRestoredBounds();
}

void TApp::FormShow()
{
    TraceStep("TApp.FormShow");
    TraceStep("LoadWritersModeSetting");
    LoadWritersModeSetting();
    TraceStep("LoadWindowPlacement");
    LoadWindowPlacement();
    TraceStep("LoadEditorLayout");
    LoadEditorLayout();
    TraceStep("LoadControlCharactersSetting");
    LoadControlCharactersSetting();
    TraceStep("LoadStatusBarSetting");
    LoadStatusBarSetting();
    TraceStep("LoadWordWrapSetting");
    LoadWordWrapSetting();
    TraceStep("LoadFileFilter");
    LoadFileFilter();
    TraceStep("DragAcceptFiles");
    setAcceptDrops(true);

    // The arguments are parsed again here; OpenStartFile is 1 only when a start file was named.
    StartFileName = ParseStartArguments(CommandLineArguments, isExistingFile).startFile;
    OpenStartFile = StartFileName.isEmpty() ? 0 : 1;
    TraceStep("StartDocument");

    TraceStep("LoadLanguageFileName");
    LoadLanguageFileName();
    TraceStep("LoadDefaultTexts");
    LoadDefaultTexts();
    TraceStep("LoadMainWindowTexts");
    LoadMainWindowTexts();
    // A missing Settings.ini in the program folder marks the first run.
    if (!QFileInfo::exists(ProgramFile(QStringLiteral("Settings.ini")))) {
        TraceStep("FirstRunSetup");
        FirstRunSetup();
    }
}

void TApp::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as after a restore, do not run FormShow again.
    if (shown_)
        return;
    shown_ = true;
    RunCommand([this] { FormShow(); });
    // The keyboard goes to the editing area from the start, also where no
    // window manager hands it to the window.
    RichEdit1->setFocus(Qt::ActiveWindowFocusReason);
    activateWindow();
}

// --- Window events ----------------------------------------------------------

void TApp::FormPaint()
{
    // The queued call runs after the layout has given the editing area its new width, so the line
    // and page counts reflect the re-wrap.
    ApplyEditorMargins();
    RichEdit1->setBackgroundRole(QPalette::Base);
    // A new width re-wraps the text: the display lines and pages change once
    // the editing area has taken its new width.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (StatusBar1->isVisible()) {
                UpdateLinesPanel();
                UpdatePagesPanel();
            }
        },
        Qt::QueuedConnection);
}

void TApp::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    NoteWindowBounds();
    FormPaint();
}

void TApp::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    NoteWindowBounds();
}

void TApp::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The state before the change goes along, so NoteWindowStateChange can tell where the window
    // came from.
    NoteWindowStateChange(static_cast<QWindowStateChangeEvent *>(event)->oldState());
}

void TApp::RichEdit1Change()
{
    // Any edit marks the document modified; Revert is enabled only when the document has a file
    // name.
    DocumentState = StateModified;
    UpdateStatePanel();
    if (!DocumentFileName.isEmpty())
        App.action(ActionId::Action_File_Revert)->setEnabled(true);
    App.action(ActionId::Action_Edit_Undo)->setEnabled(true);
}

void TApp::RichEdit1SelectionChange()
{
    if (StatusBar1->isVisible())
        UpdateSelectionPanels();
    if (Panel2->isVisible())
        UpdateControlCharacterView();
    UpdateSelectionActions();
    UpdateStandardActions();
}

void TApp::RichEdit1KeyDown(int &Key, Qt::KeyboardModifiers)
{
    ToggleInsertModePanel(Key);
    // A running Timer1 marks the quiet period after the last stored level and is passed to
    // KeyDownStoresLevel along with whether a selection exists.
    if (!KeyDownStoresLevel(Key, Timer1->isActive(), RichEdit1->selLength() != 0))
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    // An interval of 0 or less means no quiet period.
    if (Timer1->interval() > 0)
        Timer1->start();
}

void TApp::Timer1Timer()
{
    // Stopping makes the timer one-shot, so isActive reads false until the next stored level.
    Timer1->stop();
}

void TApp::RichEdit1KeyPress(QChar &Key)
{
    if (TypedCharacterStoresLevel(Key, RichEdit1->selLength() != 0))
        SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    // Auto-indent applies only when it is on, the key is Enter (character 13) and the area is
    // editable.
    if (AutoIndent != 1 || Key != QChar(13) || RichEdit1->isReadOnly())
        return;
    // Character 0 swallows the Enter, since the line break is inserted below.
    Key = QChar(0);
    const int start = RichEdit1->selStart();
    const int line = RichEdit1->lineFromChar(start);
    // The column is the caret's offset from its line's start: a selection start of 25 on a line
    // starting at 20 gives column 5, and those 5 characters are passed to LeadingIndent.
    const int column = start - RichEdit1->lineIndex(line);
    const QString indent = LeadingIndent(RichEdit1->line(line).left(column));
    RichEdit1->replaceSelection(QStringLiteral("\r\n") + indent);
}

// --- Dropped files ----------------------------------------------------------

void TApp::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is accepted only when it carries at least one local file.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TApp::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    AcceptFiles(files);
}

void TApp::AcceptFiles(const QStringList &files)
{
    // Only the name LastDroppedFile picks is loaded; an empty name does nothing.
    const QString name = LastDroppedFile(files);
    if (name.isEmpty())
        return;
    // Brings the window forward so the save question appears in front of it.
    raise();
    activateWindow();
    // A cancel in AskSaveChanges ends the command before LoadDocument, leaving the current
    // document loaded.
    RunCommand([&] {
        AskSaveChanges();
        LoadDocument(name);
    });
}

// --- The auto-word picker ---------------------------------------------------

void TApp::ComboBox1KeyDown(int &Key)
{
    AutoWordPickerKey(Key);
}

void TApp::ComboBox1KeyUp(int &Key)
{
    // Escape hides the picker and hands the keyboard back to the editing area.
    if (Key == Shortcut::VkEscape) {
        ComboBox1->hide();
        RichEdit1->setFocus();
    }
}

// While the list is dropped down a choice only moves to an entry; Enter
// there, or a click in the list (which closes it first), inserts.
void TApp::ComboBox1Click()
{
    if (!ComboBox1->droppedDown()) {
        int key = Shortcut::VkReturn;
        AutoWordPickerKey(key);
    }
}

void TApp::ComboBox1DblClick()
{
    ComboBox1Click();
}

// --- Shut-down --------------------------------------------------------------

bool TApp::FormClose()
{
    TraceStep("TApp.FormClose");
    // A SilentAbort from the save question means the user cancelled, so the window stays open.
    try {
        TraceStep("AskSaveChanges");
        AskSaveChanges();
    } catch (const SilentAbort &) {
        return false;
    }
    // Placement is saved only outside full screen, and the editor layout only while Panel1 shows.
    if (!FullScreen) {
        TraceStep("SaveWindowPlacement");
        SaveWindowPlacement(0);
        if (Panel1->isVisible()) {
            TraceStep("SaveEditorLayout");
            SaveEditorLayout();
        }
    }
    TraceStep("FreeUndo");
    FreeUndo();
    return true;
}

void TApp::closeEvent(QCloseEvent *event)
{
    // Once a close has been accepted, later close events pass without asking again.
    if (closing_) {
        event->accept();
        return;
    }
    bool closed = false;
    // If FormClose fails or refuses, closed stays false and the close is ignored.
    RunCommand([&] { closed = FormClose(); });
    if (!closed) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
    // Closing the main window ends the program, modeless dialogs included.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// --- Menu events ------------------------------------------------------------

namespace {
// Rebuilds SUBMENU: one item per entry, a separator, then the closing action.
template<typename Click>
void rebuild(
    QMenu *submenu, const QList<QPair<QString, QString>> &entries, QAction *last, Click click)
{
    // clear drops the previous items; the closing action belongs to the window, so it is only
    // removed here and added back below.
    submenu->clear();
    for (const auto &entry : entries) {
        const QString path = entry.second;
        QAction *item = submenu->addAction(entry.first);
        item->setStatusTip(path);
        item->setData(path);
        ConnectCommand(item, &QAction::triggered, submenu, [click, path] { click(path); });
    }
    submenu->addSeparator();
    submenu->addAction(last);
}

QList<QPair<QString, QString>> usedRows(const QListWidget *names, const QListWidget *paths)
{
    QList<QPair<QString, QString>> rows;
    // Rows with an empty name are skipped; a path comes from the same row of the other list, or is
    // empty when that list is shorter. Names "a", "", "c" with paths "p", "q" give (a, p) and (c,
    // "").
    for (int i = 0; i < names->count(); ++i) {
        const QString name = names->item(i)->text();
        if (!name.isEmpty())
            rows.append({name, i < paths->count() ? paths->item(i)->text() : QString()});
    }
    return rows;
}

bool clipboardHasText()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText();
}

// Paste takes text and RTF, also RTF offered alone.
bool clipboardCanBePasted()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime
        && (mime->hasText() || mime->hasFormat(QStringLiteral("text/rtf"))
            || mime->hasFormat(QStringLiteral("application/rtf")));
}
} // namespace

void TApp::File1Click()
{
    // Both lists are reloaded from their stores each time the File menu opens; ListBox2 holds the
    // names and ListBox1 the paths.
    LoadRecentFiles();
    RefreshRecentFilesNames();
    rebuild(menu(MenuId::Recent), usedRows(Form_RecentFiles->ListBox2, Form_RecentFiles->ListBox1),
        App.action(ActionId::Action_File_RecentFiles),
        [this](const QString &path) { Recent1Click(path); });
    LoadMyFiles();
    RefreshMyFilesNames();
    rebuild(menu(MenuId::Myfiles), usedRows(Form_MyFiles->ListBox2, Form_MyFiles->ListBox1),
        App.action(ActionId::Action_File_MyFiles),
        [this](const QString &path) { MyFiles1Click(path); });
}

void TApp::Edit1Click()
{
    // Plain paste needs text on the clipboard; PopupMenu2 uses the same check.
    App.action(ActionId::Action_Edit_Paste_Plain)->setEnabled(clipboardHasText());
}

void TApp::PopupMenu2Popup()
{
    Edit1Click();
}

void TApp::Format1Click()
{
    // The check mark reflects the current selection at the moment the Format menu opens.
    App.action(ActionId::Action_Format_Highlight)->setChecked(SelectionIsHighlighted(RichEdit1));
}

void TApp::Tools1Click()
{
    Tools_Other_ListPlugins_2();
}

void TApp::Tools_Other_ListPlugins_2()
{
    QList<QPair<QString, QString>> entries;
    // Utilities are listed from the program folder's Utilities subfolder each time the Tools menu
    // opens.
    for (const UtilityEntry &e : ListUtilities(ProgramFile(QStringLiteral("Utilities"))))
        entries.append({e.caption, e.path});
    rebuild(menu(MenuId::Utilities), entries, App.action(ActionId::Action_Tools_OpenUtilsFolder),
        [this](const QString &path) { Utilities1Click(path); });
}

void TApp::Recent1Click(const QString &path)
{
    OpenRecentFilesEntry(path, true);
}

void TApp::MyFiles1Click(const QString &path)
{
    OpenMyFilesEntry(path, true);
}

void TApp::Utilities1Click(const QString &path)
{
    ShellRunEntry(path);
}

QWidget *TApp::focusedEditControl() const
{
    QWidget *focus = QApplication::focusWidget();
    // Only a text or line edit in this window counts; focus anywhere else, such as in a dialog,
    // falls back to RichEdit1.
    if (focus && focus->window() == this
        && (qobject_cast<QTextEdit *>(focus) || qobject_cast<QLineEdit *>(focus)))
        return focus;
    return RichEdit1;
}

void TApp::UpdateStandardActions()
{
    QWidget *focus = focusedEditControl();
    bool hasSelection = false;
    bool hasText = false;
    if (auto *text = qobject_cast<QTextEdit *>(focus)) {
        hasSelection = text->textCursor().hasSelection();
        hasText = !text->document()->isEmpty();
    } else if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        hasSelection = line->hasSelectedText();
        hasText = !line->text().isEmpty();
    } else {
        hasSelection = RichEdit1->textCursor().hasSelection();
        hasText = !RichEdit1->document()->isEmpty();
    }
    App.action(ActionId::EditCut1)->setEnabled(hasSelection);
    App.action(ActionId::EditCopy1)->setEnabled(hasSelection);
    App.action(ActionId::EditPaste1)->setEnabled(clipboardCanBePasted());
    App.action(ActionId::EditSelectAll1)->setEnabled(hasText);

    // The check marks read the format of the whole selection: they follow
    // it once the application is idle, not at every keystroke.
    if (standardActionsTimer_ && !standardActionsTimer_->isActive())
        standardActionsTimer_->start();
}

void TApp::UpdateStyleChecks()
{
    const RichEdit::CharAttributes attrs = RichEdit1->selAttributes();
    App.action(ActionId::RichEditBold1)->setChecked(attrs.bold);
    App.action(ActionId::RichEditItalic1)->setChecked(attrs.italic);
    App.action(ActionId::RichEditUnderline1)->setChecked(attrs.underline);
    App.action(ActionId::RichEditStrikeOut1)->setChecked(attrs.strikeOut);
    // Each alignment checks its own action; a justified paragraph ticks none of the three.
    const Qt::Alignment align = RichEdit1->paraAttributes().alignment;
    App.action(ActionId::RichEditAlignLeft1)->setChecked(align & Qt::AlignLeft);
    App.action(ActionId::RichEditAlignRight1)->setChecked(align & Qt::AlignRight);
    App.action(ActionId::RichEditAlignCenter1)->setChecked(align & Qt::AlignHCenter);
}

// --- Action handlers --------------------------------------------------------

bool TApp::editable() const
{
    return !RichEdit1->isReadOnly();
}

namespace {
void showModeless(QWidget *form, const char *name)
{
    // RequirePart fails by the given name when the dialog was not built; raise and activation
    // bring an open one to the front.
    RequirePart(form, name);
    form->show();
    form->raise();
    form->activateWindow();
}
} // namespace

void TApp::Action_File_NewExecute()
{
    // The edit menus are unlocked before the save question, whatever its answer.
    SetEditMenusLocked(false);
    AskSaveChanges();
    NewDocument();
}

void TApp::Action_File_NewWindowExecute()
{
    OpenNewWindow();
}

void TApp::Action_File_OpenExecute()
{
    AskSaveChanges();
    OpenDocumentDialog();
}

void TApp::Action_File_MyFilesExecute()
{
    showModeless(Form_MyFiles, "Form_MyFiles");
}

void TApp::Action_File_RecentFilesExecute()
{
    showModeless(Form_RecentFiles, "Form_RecentFiles");
}

void TApp::Action_File_SaveExecute()
{
    SaveDocument();
}

void TApp::Action_File_SaveAsExecute()
{
    SaveDocumentAs();
}

void TApp::Action_File_RevertExecute()
{
    AskRevert();
}

void TApp::Action_File_PrintOptionsExecute()
{
    showModeless(Form_PrintOptions, "Form_PrintOptions");
}

void TApp::Action_File_PrintExecute()
{
    // Pages are laid out from a copy, so the editing area and the document
    // state stay as they are; the state is put back all the same.
    struct StateKept
    {
        // The destructor puts the state back on every exit, including a cancelled print dialog and
        // a thrown exception.
        int saved = DocumentState;
        ~StateKept()
        {
            DocumentState = saved;
            UpdateStatePanel();
        }
    } kept;
    if (!ExecutePrintDialog(this, PrintJobTitle()))
        return;
    const ProgressStrip strip(TextPrinting);
    Form_PrintOptions->LoadPrintOptions();
    Form_PrintOptions->ReadPrintMargins();
    // The header option is read after LoadPrintOptions has refreshed the print options window.
    const bool header = Form_PrintOptions->CheckBox1->isChecked();
    // A selection is printed alone: streamed out as RTF, rewound and read into RichEdit2, which is
    // cleared first.
    if (RichEdit1->selLength() != 0) {
        QBuffer stream;
        StreamOutSelectionRtf(RichEdit1, &stream);
        stream.seek(0);
        RichEdit2->clear();
        StreamInSelectionRtf(RichEdit2, &stream);
        PrintRichEdit(RichEdit2, header);
    } else {
        PrintRichEdit(RichEdit1, header);
    }
}

void TApp::Action_File_ExitExecute()
{
    close();
}

void TApp::Action_File_ExitEscExecute()
{
    close();
}

void TApp::Action_Edit_UndoExecute()
{
    if (!editable())
        return;
    // Without multiple undo the editing area's own undo runs; otherwise a stored level is restored
    // and Redo becomes available.
    if (!MultipleUndoEnabled) {
        RichEdit1->undo();
        return;
    }
    RestoreUndoLevel(RichEdit1, true);
    App.action(ActionId::Action_Edit_Redo)->setEnabled(true);
}

void TApp::Action_Edit_RedoExecute()
{
    if (editable())
        RestoreUndoLevel(RichEdit1, false);
}

void TApp::EditCut1Execute()
{
    if (!editable())
        return;
    // The undo level is stored before the text changes, so restoring it brings the cut text back.
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    RichEdit1->cut();
}

void TApp::EditCopy1Execute()
{
    // Copying needs no editable check because it leaves the text unchanged; it acts on whichever
    // edit has focus.
    QWidget *focus = focusedEditControl();
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        text->copy();
    else if (auto *line = qobject_cast<QLineEdit *>(focus))
        line->copy();
}

void TApp::EditSelectAll1Execute()
{
    QWidget *focus = focusedEditControl();
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        text->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(focus))
        line->selectAll();
}

void TApp::EditPaste1Execute()
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    RichEdit1->paste();
}

void TApp::Action_Edit_Paste_PlainExecute()
{
    if (!editable() || !clipboardHasText())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    // Only the clipboard's plain text is inserted, so any formatting it carries is dropped.
    ReplaceSelection(QGuiApplication::clipboard()->text());
}

void TApp::Action_Edit_ChangeCaseExecute()
{
    if (editable())
        CycleSelectionCase();
}

void TApp::Action_Insert_InsertCharacterExecute()
{
    showModeless(Form_InsertCharacter, "Form_InsertCharacter");
}

void TApp::Action_Insert_InsertDateExecute()
{
    if (editable())
        InsertDate();
}

void TApp::Action_Insert_InsertTimeExecute()
{
    if (editable())
        InsertTime();
}

void TApp::Action_Insert_AutoWordsExecute()
{
    if (editable())
        ShowAutoWordPicker();
}

void TApp::Action_Insert_EditAutoWordsExecute()
{
    showModeless(Form_EditAutoWords, "Form_EditAutoWords");
}

void TApp::Action_Edit_HTML_BoldExecute()
{
    InsertTextAtCaret(QStringLiteral("<b></b>"), 3);
}

void TApp::Action_Edit_HTML_ItalicExecute()
{
    InsertTextAtCaret(QStringLiteral("<i></i>"), 3);
}

void TApp::Action_Edit_HTML_UnderlineExecute()
{
    InsertTextAtCaret(QStringLiteral("<u></u>"), 3);
}

void TApp::Action_Edit_HTML_EnterExecute()
{
    InsertTextAtCaret(QStringLiteral("<br>"), 4);
}

void TApp::toggleStyle(QAction *action, int field)
{
    if (!editable())
        return;
    // The check mark follows the selection, then flips.
    RichEdit::CharAttributes attrs = RichEdit1->selAttributes();
    bool on = false;
    switch (field) {
    case RichEdit::FieldBold:
        on = attrs.bold = !attrs.bold;
        break;
    case RichEdit::FieldItalic:
        on = attrs.italic = !attrs.italic;
        break;
    case RichEdit::FieldUnderline:
        on = attrs.underline = !attrs.underline;
        break;
    default:
        on = attrs.strikeOut = !attrs.strikeOut;
        break;
    }
    // The mark is set before the change so it matches the new state at once.
    action->setChecked(on);
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    RichEdit1->setSelAttributes(attrs, static_cast<unsigned>(field));
}

void TApp::RichEditBold1Execute()
{
    toggleStyle(App.action(ActionId::RichEditBold1), RichEdit::FieldBold);
}

void TApp::RichEditItalic1Execute()
{
    toggleStyle(App.action(ActionId::RichEditItalic1), RichEdit::FieldItalic);
}

void TApp::RichEditUnderline1Execute()
{
    toggleStyle(App.action(ActionId::RichEditUnderline1), RichEdit::FieldUnderline);
}

void TApp::RichEditStrikeOut1Execute()
{
    toggleStyle(App.action(ActionId::RichEditStrikeOut1), RichEdit::FieldStrikeOut);
}

void TApp::Action_Format_HighlightExecute()
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    // Highlighting toggles: a highlighted selection goes back to the window colour.
    if (SelectionIsHighlighted(RichEdit1))
        ApplyHighlight(RichEdit1, clWindow);
    else
        ApplyHighlight(RichEdit1, HighlightColor);
}

void TApp::setAlignment(Qt::Alignment alignment)
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    RichEdit::ParaAttributes para = RichEdit1->paraAttributes();
    para.alignment = alignment;
    RichEdit1->setParaAttributes(para);
    // Queues a refresh of the alignment check marks through the idle timer.
    UpdateStandardActions();
}

void TApp::RichEditAlignLeft1Execute()
{
    setAlignment(Qt::AlignLeft);
}

void TApp::RichEditAlignRight1Execute()
{
    setAlignment(Qt::AlignRight);
}

void TApp::RichEditAlignCenter1Execute()
{
    setAlignment(Qt::AlignHCenter);
}

void TApp::Action_Format_CopyFormatExecute()
{
    CopyFormat();
}

void TApp::Action_Format_PasteFormatExecute()
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    PasteFormat();
}

void TApp::Action_Format_RemoveFormatExecute()
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    ConfirmRemoveFormat();
    RemoveFormat();
}

void TApp::Action_Format_TextSpecificationsExecute()
{
    showModeless(Form_TextSpecifications, "Form_TextSpecifications");
}

void TApp::Action_Format_ParagraphExecute()
{
    showModeless(Form_Paragraph, "Form_Paragraph");
}

void TApp::Action_Search_FindSelectionExecute()
{
    FindSelection();
}

void TApp::Action_Search_FindNextExecute()
{
    // Find Next reuses the search dialog's own button handler, so it searches with that dialog's
    // current settings.
    RequirePart(Form_FindAndReplace, "Form_FindAndReplace")->Button2Click();
}

void TApp::Action_Search_FindAndReplaceExecute()
{
    ShowFindAndReplace();
}

void TApp::Action_Search_MarkLineExecute()
{
    MarkCurrentLine();
}

void TApp::Action_Search_GoToLineExecute()
{
    showModeless(Form_GoToLine, "Form_GoToLine");
}

void TApp::Action_Tools_RunExecute()
{
    // The document is saved first, so the shell opens the file as it stands, then it is added to
    // the recent files.
    SaveDocument();
    ShellOpen(DocumentFileName);
    AddToRecentFiles();
}

void TApp::Action_Tools_OpenUtilsFolderExecute()
{
    ShellOpen(ProgramFile(QStringLiteral("Utilities")));
}

void TApp::Action_Tools_SettingsExecute()
{
    RequirePart(Form_Settings, "Form_Settings")->exec();
}

void TApp::Action_View_WordwrapEnabledExecute()
{
    ToggleWordWrap();
}

void TApp::Action_View_StatusBarEnabledExecute()
{
    // The new state is saved right after it changes.
    ToggleStatusBar();
    SaveStatusBarSetting();
}

void TApp::Action_View_ControlCharsExecute()
{
    ToggleControlCharacters();
    SaveControlCharactersSetting();
}

void TApp::Action_View_StayontopExecute()
{
    ToggleStayOnTop();
}

void TApp::Action_View_EditorModeExecute()
{
    ToggleWritersMode();
}

void TApp::Action_View_SetEditorWidthExecute()
{
    showModeless(Form_EditorWidth, "Form_EditorWidth");
}

void TApp::Action_View_FullScreenExecute()
{
    ToggleFullScreen();
}

void TApp::Action_Help_DocumentationExecute()
{
    ShellOpen(ProgramFile(QStringLiteral("Talvero Help.chm")));
}

void TApp::Action_Help_ShortcutsExecute()
{
    RequirePart(Form_Shortcuts, "Form_Shortcuts")->exec();
}

void TApp::Action_Help_AboutExecute()
{
    RequirePart(Form_About, "Form_About")->exec();
}

void TApp::Action_View_EditorIncreaseExecute()
{
    IncreaseEditorWidth();
}

void TApp::Action_View_EditorDecreaseExecute()
{
    DecreaseEditorWidth();
}

void TApp::Action_View_EditorMoveRightExecute()
{
    MoveEditorRight();
}

void TApp::Action_View_EditorMoveLeftExecute()
{
    MoveEditorLeft();
}

void TApp::Action_View_EditorResetExecute()
{
    MaximizeEditorWidth();
}

void TApp::Action_View_EditorCenterExecute()
{
    CenterEditor();
}

void TApp::Action_View_FullScreen_EscExecute()
{
    // Escape only leaves full screen; outside it, it does nothing.
    if (FullScreen)
        ToggleFullScreen();
}

void TApp::Action_Edit_DeleteLineExecute()
{
    if (editable())
        DeleteCurrentLine();
}

void TApp::Action_Edit_SwitchCharactersExecute()
{
    if (editable())
        SwapCharactersBeforeCaret();
}

void TApp::Action_Edit_UpperCaseExecute()
{
    if (editable())
        SelectionToUpperCase();
}

void TApp::Action_Edit_LowerCaseExecute()
{
    if (editable())
        SelectionToLowerCase();
}

void TApp::Action_Edit_AddSpacesExecute()
{
    if (editable())
        ShiftLinesBySpace(true);
}

void TApp::Action_Edit_RemoveSpacesExecute()
{
    if (editable())
        ShiftLinesBySpace(false);
}

void TApp::indent(double points)
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    RichEdit::ParaAttributes para = RichEdit1->paraAttributes();
    // Indents change by 10 each step, so an indent of 20 becomes 30 or 10.
    para.startIndent += points;
    RichEdit1->setParaAttributes(para);
}

void TApp::Action_Format_IncreaseIndentExecute()
{
    indent(10);
}

void TApp::Action_Format_DecreaseIndentExecute()
{
    indent(-10);
}

void TApp::Action_Format_IncreaseFontsizeExecute()
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    IncreaseFontSize();
}

void TApp::Action_Format_DecreaseFontsizeExecute()
{
    if (!editable())
        return;
    SaveUndoLevel(RichEdit1, MultipleUndoEnabled);
    DecreaseFontSize();
}

void TApp::Action_View_MaximizeRestoreExecute()
{
    ToggleMaximized();
}

void TApp::Action_Other_InsertDoubleReturnExecute()
{
    if (editable())
        RichEdit1->replaceSelection(QStringLiteral("\r\n"));
}

void TApp::Action_Other_ExploreExecute()
{
    ShellOpen(ProgramFolder());
}

void TApp::Action_Other_SetFocusToRichEditExecute()
{
    RichEdit1->setFocus();
}

void TApp::Action_Other_WordcountExecute()
{
    const QString message
        = WordCountMessage(RichEdit1->selText(), RichEdit1->text(), GetLineCount(), GetPageCount());
    ShowMessageDialog(TextInformation, message, mtInformation, mbOK, {TextOK});
}

void TApp::Action_Other_FileInfoExecute()
{
    // Notices from the properties call are shown in an information box with an OK button.
    ShellShowProperties(DocumentFileName, [](const QString &notice) {
        ShowMessageDialog(TextInformation, notice, mtInformation, mbOK, {TextOK});
    });
}

/*
 * Builds every main-window part into the global App for tests, and puts back what App held before
 * when the object is destroyed. The constructor's order matters. buildComponents creates the
 * window, its top layout and the client area. buildActions fills every action slot. buildMenus
 * needs both of those, because it puts the bar on column_ and links Format entries to existing
 * actions. wireHooks then installs recorders, and only after all of that is App checked for
 * completeness and the texts loaded. The tables below drive the actions' start states and the menu
 * tree.
 */
#include "tests/support/EditorParts.h"

#include "editor/core/Global.h"
#include "editor/core/MainWindowComponents.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/core/UiTexts.h"
#include "platform/keyboard/MenuEntry.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/Splitter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace {

// The start state of the main window's actions where it is not the plain
// enabled, visible, uncheckable one (the window's test compares these with
// its action table).
const ActionId kCheckable[] = {ActionId::RichEditBold1, ActionId::RichEditItalic1,
    ActionId::RichEditUnderline1, ActionId::RichEditStrikeOut1, ActionId::Action_Format_Highlight,
    ActionId::RichEditAlignLeft1, ActionId::RichEditAlignRight1, ActionId::RichEditAlignCenter1,
    ActionId::Action_View_WordwrapEnabled, ActionId::Action_View_StatusBarEnabled,
    ActionId::Action_View_ControlChars, ActionId::Action_View_Stayontop,
    ActionId::Action_View_WritersMode};
// Every entry here is also in kCheckable; buildActions makes actions checkable before checking
// them.
const ActionId kChecked[]
    = {ActionId::Action_View_WordwrapEnabled, ActionId::Action_View_StatusBarEnabled};
// Actions that start greyed out; an action left out of both this table and kHidden starts enabled
// and visible.
const ActionId kDisabled[] = {ActionId::Action_File_Revert, ActionId::Action_File_ExitEsc,
    ActionId::Action_Edit_Undo, ActionId::Action_Edit_Redo, ActionId::Action_Edit_ChangeCase,
    ActionId::Action_Insert_AutoWords, ActionId::Action_Format_RemoveFormat,
    ActionId::Action_Search_FindSelection, ActionId::Action_Search_FindNext,
    ActionId::Action_Help_Documentation, ActionId::Action_Help_Shortcuts};
// Each hidden action is also in kDisabled, so these three start both hidden and disabled.
const ActionId kHidden[] = {ActionId::Action_File_ExitEsc, ActionId::Action_Help_Documentation,
    ActionId::Action_Help_Shortcuts};

// The menus of the main menu in their order on the bar, then the submenus
// with the menu each opens from.
const std::pair<MenuId, const char *> kMenus[]
    = {{MenuId::File1, "File1"}, {MenuId::Edit1, "Edit1"}, {MenuId::Insert1, "Insert1"},
        {MenuId::Format1, "Format1"}, {MenuId::Search1, "Search1"}, {MenuId::Tools1, "Tools1"},
        {MenuId::View1, "View1"}, {MenuId::Help1, "Help1"}};
// A submenu's parent must be registered before it, because buildMenus finds the parent's QMenu
// through App.menuItem; every parent here is a top-level menu from kMenus.
const struct
{
    MenuId id;
    const char *name;
    MenuId parent;
    // When true, the submenu's menuAction is made invisible, so its entry does not show in the
    // parent menu; only HTML starts that way.
    bool hidden;
} kSubmenus[] = {{MenuId::Myfiles, "Myfiles", MenuId::File1, false},
    {MenuId::Recent, "Recent", MenuId::File1, false}, {MenuId::HTML, "HTML", MenuId::Insert1, true},
    {MenuId::Utilities, "Utilities", MenuId::Tools1, false}};

// The entries of the Format menu that stand for an action.
const struct
{
    MenuEntryId id;
    const char *name;
    // Looked up in App when the entry is added, so buildActions must have run first.
    ActionId action;
} kEntries[] = {{MenuEntryId::Bold1, "Bold1", ActionId::RichEditBold1},
    {MenuEntryId::Italic1, "Italic1", ActionId::RichEditItalic1},
    {MenuEntryId::Underline1, "Underline1", ActionId::RichEditUnderline1},
    {MenuEntryId::Strikeout1, "Strikeout1", ActionId::RichEditStrikeOut1},
    {MenuEntryId::AlignLeft1, "AlignLeft1", ActionId::RichEditAlignLeft1},
    {MenuEntryId::AlignRight1, "AlignRight1", ActionId::RichEditAlignRight1},
    {MenuEntryId::Center1, "Center1", ActionId::RichEditAlignCenter1}};

} // namespace

// saved_ is declared before window_, so it copies App before anything here changes it.
EditorParts::EditorParts(QSize size)
    : saved_(App)
    , window_(std::make_unique<QWidget>())
{
    // Clears App so no part left by an earlier user can satisfy requireComplete in place of one
    // built here.
    App = MainWindowParts {};
    buildComponents(size);
    buildActions();
    buildMenus();
    wireHooks();
    // Runs only after all build steps and hooks have written into App.
    App.requireComplete();
    LoadDefaultTexts();
}

// App is restored in the body, before the members are destroyed, so App no longer points at this
// window, its actions or bounds_ when they go.
EditorParts::~EditorParts()
{
    App = saved_;
}

void EditorParts::buildComponents(QSize size)
{
    // The window is window_ itself, named "App"; every widget, action and menu built below is
    // parented to it.
    QWidget *window = Named(window_.get(), "App");
    window->resize(size);
    // The window's top layout; buildMenus later puts the menu bar on it, so it must exist first.
    column_ = new QVBoxLayout(window);
    // With no margins or spacing, the client area meets the window's edges.
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Of the built parts, only ClientArea goes into the window's column; the rest sit inside it.
    const MainWindowComponents built = BuildMainWindowComponents(window);
    column_->addWidget(built.ClientArea);
    // Writers mode is off at the start: the editing area fills the row.
    for (QWidget *margin : {built.Panel1, static_cast<QWidget *>(built.Splitter1),
             static_cast<QWidget *>(built.Splitter2), built.Panel3})
        margin->hide();

    // Kept for the accessors, so tests need not go through App.
    clientColumn_ = built.Column;
    edit_ = built.RichEdit1;
    bar_ = built.StatusBar1;
    App.window = window;
    // App.Bounds points into this object, which is why the destructor restores App.
    App.Bounds = &bounds_;
    built.putInto(App);
}

void EditorParts::buildActions()
{
    // One new action per id value from 0 up to ActionCount - 1, each owned by the window.
    for (std::size_t i = 0; i < ActionCount; ++i)
        App.setAction(static_cast<ActionId>(i), new QAction(window_.get()));
    // Checkable first: Qt ignores setChecked on an action that is not checkable, so swapping these
    // loops would leave the checked actions unchecked.
    for (ActionId id : kCheckable)
        App.action(id)->setCheckable(true);
    for (ActionId id : kChecked)
        App.action(id)->setChecked(true);
    for (ActionId id : kDisabled)
        App.action(id)->setEnabled(false);
    for (ActionId id : kHidden)
        App.action(id)->setVisible(false);
}

void EditorParts::buildMenus()
{
    // The bar is parented to the window, so it is deleted with it.
    auto *bar = Named(new QMenuBar(window_.get()), "MainMenu1");
    column_->setMenuBar(bar);
    App.MainMenu1 = bar;
    // Names both the menu and its menuAction, then registers the action under the id;
    // App.menuItem(id)->menu() later gives the QMenu back.
    const auto add = [](QMenu *menu, MenuId id, const char *name) {
        Named(menu, name);
        Named(menu->menuAction(), name);
        App.setMenuItem(id, menu->menuAction());
    };
    // Added in table order, so the bar shows the menus in the order of kMenus.
    for (const auto &[id, name] : kMenus)
        add(bar->addMenu(QString::fromLatin1(name)), id, name);
    for (const auto &sub : kSubmenus) {
        // The submenu is added to its parent's QMenu, found through the parent's registered
        // action.
        add(App.menuItem(sub.parent)->menu()->addMenu(QString::fromLatin1(sub.name)), sub.id,
            sub.name);
        App.menuItem(sub.id)->setVisible(!sub.hidden);
    }
    QMenu *format = App.menuItem(MenuId::Format1)->menu();
    // Each entry is added to the Format menu for an existing action, and what AddMenuEntry returns
    // is stored under the entry's id.
    for (const auto &entry : kEntries)
        App.setMenuEntry(entry.id,
            AddMenuEntry(format, App.action(entry.action), QString::fromLatin1(entry.name)));
}

void EditorParts::wireHooks()
{
    // These lambdas capture this; they stay in App only until the destructor restores saved_.
    App.addRecentFile = [this](const QString &fileName) { recentFiles_.append(fileName); };
    App.printDocument = [this] { ++printed_; };
    App.closeMainWindow = [this] { ++closed_; };
    App.updateControlCharacterView = [] { UpdateControlCharacterView(); };
    App.loadDefaultFont = [this] { ++defaultFontLoads_; };
}

QAction *EditorParts::action(ActionId id) const
{
    return App.action(id);
}

// INDEX is passed straight to the status bar's panelText.
QString EditorParts::panel(int index) const
{
    return bar()->panelText(index);
}

// Reads the Edit1 menu's action, so it reflects whatever the code under test last set on it.
bool EditorParts::editMenusLocked() const
{
    return !App.menuItem(MenuId::Edit1)->isEnabled();
}

void EditorParts::show()
{
    window_->show();
    // Handles the pending show and layout events, so sizes read right after this are the laid-out
    // ones.
    QCoreApplication::processEvents();
}

void EditorParts::showWithEditSize(QSize size)
{
    show();
    // Keeps the space around the editing area and changes only the editing area. For example, with
    // a 400x300 window, a 380x220 editing area and a target of 500x400, the window becomes
    // 520x480.
    window_->resize(window_->size() + size - edit()->size());
    // Lets the new size be laid out before the test measures.
    QCoreApplication::processEvents();
}

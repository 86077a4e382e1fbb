#include "tests/support/EditorParts.h"

#include "editor/core/Global.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/core/UiTexts.h"
#include "platform/keyboard/MenuEntry.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/Splitter.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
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
const ActionId kChecked[]
    = {ActionId::Action_View_WordwrapEnabled, ActionId::Action_View_StatusBarEnabled};
const ActionId kDisabled[] = {ActionId::Action_File_Revert, ActionId::Action_File_ExitEsc,
    ActionId::Action_Edit_Undo, ActionId::Action_Edit_Redo, ActionId::Action_Edit_ChangeCase,
    ActionId::Action_Insert_AutoWords, ActionId::Action_Format_RemoveFormat,
    ActionId::Action_Search_FindSelection, ActionId::Action_Search_FindNext,
    ActionId::Action_Help_Documentation, ActionId::Action_Help_Shortcuts};
const ActionId kHidden[] = {ActionId::Action_File_ExitEsc, ActionId::Action_Help_Documentation,
    ActionId::Action_Help_Shortcuts};

// The menus of the main menu in their order on the bar, then the submenus
// with the menu each opens from.
const std::pair<MenuId, const char *> kMenus[]
    = {{MenuId::File1, "File1"}, {MenuId::Edit1, "Edit1"}, {MenuId::Insert1, "Insert1"},
        {MenuId::Format1, "Format1"}, {MenuId::Search1, "Search1"}, {MenuId::Tools1, "Tools1"},
        {MenuId::View1, "View1"}, {MenuId::Help1, "Help1"}};
const struct
{
    MenuId id;
    const char *name;
    MenuId parent;
    bool hidden;
} kSubmenus[] = {{MenuId::Myfiles, "Myfiles", MenuId::File1, false},
    {MenuId::Recent, "Recent", MenuId::File1, false}, {MenuId::HTML, "HTML", MenuId::Insert1, true},
    {MenuId::Utilities, "Utilities", MenuId::Tools1, false}};

// The entries of the Format menu that stand for an action.
const struct
{
    MenuEntryId id;
    const char *name;
    ActionId action;
} kEntries[] = {{MenuEntryId::Bold1, "Bold1", ActionId::RichEditBold1},
    {MenuEntryId::Italic1, "Italic1", ActionId::RichEditItalic1},
    {MenuEntryId::Underline1, "Underline1", ActionId::RichEditUnderline1},
    {MenuEntryId::Strikeout1, "Strikeout1", ActionId::RichEditStrikeOut1},
    {MenuEntryId::AlignLeft1, "AlignLeft1", ActionId::RichEditAlignLeft1},
    {MenuEntryId::AlignRight1, "AlignRight1", ActionId::RichEditAlignRight1},
    {MenuEntryId::Center1, "Center1", ActionId::RichEditAlignCenter1}};

template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

EditorParts::EditorParts(QSize size)
    : saved_(App)
    , window_(std::make_unique<QWidget>())
{
    App = MainWindowParts {};
    buildComponents(size);
    buildActions();
    buildMenus();
    wireHooks();
    App.requireComplete();
    LoadDefaultTexts();
}

EditorParts::~EditorParts()
{
    App = saved_;
}

void EditorParts::buildComponents(QSize size)
{
    QWidget *window = named(window_.get(), "App");
    window->resize(size);
    column_ = new QVBoxLayout(window);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto *area = new QWidget(window);
    row_ = new QHBoxLayout(area);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    auto *panel1 = named(new QWidget(area), "Panel1");
    panel1->setFixedWidth(30);
    auto *edit = named(new RichEdit(area), "RichEdit1");
    auto *splitter1 = named(new Splitter(panel1, area), "Splitter1");
    splitter1->setMinimumResizedWidth(30);
    auto *splitter2 = named(new Splitter(edit, area), "Splitter2");
    auto *panel3 = named(new QWidget(area), "Panel3");
    row_->addWidget(panel1);
    row_->addWidget(splitter1);
    row_->addWidget(edit, 1);
    row_->addWidget(splitter2);
    row_->addWidget(panel3, 1);
    // Writers mode is off at the start: the editing area fills the row.
    for (QWidget *margin : {static_cast<QWidget *>(panel1), static_cast<QWidget *>(splitter1),
             static_cast<QWidget *>(splitter2), panel3})
        margin->hide();

    auto *panel2 = named(new QWidget(window), "Panel2");
    auto *strip = new QVBoxLayout(panel2);
    strip->setContentsMargins(0, 1, 0, 1);
    auto *view = named(new RichEdit(panel2), "RichEdit3");
    view->setReadOnly(true);
    view->setWordWrap(false);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->addWidget(view);
    panel2->hide();

    auto *bar = named(new StatusBar(window), "StatusBar1");
    auto *progress = named(new StatusBar(window), "StatusBar3");
    progress->addPanel(50, QStringLiteral("Replacing..."));
    progress->hide();

    column_->addWidget(area, 1);
    column_->addWidget(panel2);
    column_->addWidget(bar);
    column_->addWidget(progress);

    auto *picker = named(new ComboBox(window), "ComboBox1");
    picker->setFixedWidth(185);
    picker->hide();
    auto *buffer = named(new RichEdit(window), "RichEdit2");
    buffer->setFixedSize(25, 25);
    buffer->setWordWrap(false);
    buffer->hide();
    auto *timer = named(new QTimer(window), "Timer1");
    timer->setSingleShot(true);
    timer->setInterval(100);

    edit_ = edit;
    bar_ = bar;
    App.window = window;
    App.Bounds = &bounds_;
    App.RichEdit1 = edit;
    App.RichEdit2 = buffer;
    App.RichEdit3 = view;
    App.StatusBar1 = bar;
    App.StatusBar3 = progress;
    App.Panel1 = panel1;
    App.Panel2 = panel2;
    App.Panel3 = panel3;
    App.Splitter1 = splitter1;
    App.Splitter2 = splitter2;
    App.Timer1 = timer;
    App.ComboBox1 = picker;
    App.PopupMenu1 = named(new QMenu(window), "PopupMenu1");
    App.PopupMenu2 = named(new QMenu(window), "PopupMenu2");
    CreateStatusBarPanels(bar);
}

void EditorParts::buildActions()
{
    for (std::size_t i = 0; i < ActionCount; ++i)
        App.setAction(static_cast<ActionId>(i), new QAction(window_.get()));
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
    auto *bar = named(new QMenuBar(window_.get()), "MainMenu1");
    column_->setMenuBar(bar);
    App.MainMenu1 = bar;
    const auto add = [](QMenu *menu, MenuId id, const char *name) {
        named(menu, name);
        named(menu->menuAction(), name);
        App.setMenuItem(id, menu->menuAction());
    };
    for (const auto &[id, name] : kMenus)
        add(bar->addMenu(QString::fromLatin1(name)), id, name);
    for (const auto &sub : kSubmenus) {
        add(App.menuItem(sub.parent)->menu()->addMenu(QString::fromLatin1(sub.name)), sub.id,
            sub.name);
        App.menuItem(sub.id)->setVisible(!sub.hidden);
    }
    QMenu *format = App.menuItem(MenuId::Format1)->menu();
    for (const auto &entry : kEntries)
        App.setMenuEntry(entry.id,
            AddMenuEntry(format, App.action(entry.action), QString::fromLatin1(entry.name)));
}

void EditorParts::wireHooks()
{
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

QString EditorParts::panel(int index) const
{
    return bar()->panelText(index);
}

bool EditorParts::editMenusLocked() const
{
    return !App.menuItem(MenuId::Edit1)->isEnabled();
}

void EditorParts::show()
{
    window_->show();
    QCoreApplication::processEvents();
}

void EditorParts::showWithEditSize(QSize size)
{
    show();
    window_->resize(window_->size() + size - edit()->size());
    QCoreApplication::processEvents();
}

#include "tests/support/EditorParts.h"

#include "editor/core/Global.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/core/UiTexts.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

EditorParts::EditorParts(QSize size)
    : saved_(App)
    , window_(std::make_unique<QWidget>())
{
    App = MainWindowParts {};
    window_->resize(size);
    column_ = new QVBoxLayout(window_.get());
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto *area = new QWidget(window_.get());
    row_ = new QHBoxLayout(area);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    edit_ = new RichEdit(area);
    row_->addWidget(edit_, 1);
    bar_ = new StatusBar(window_.get());
    column_->addWidget(area, 1);
    column_->addWidget(bar_);
    CreateStatusBarPanels(bar_);
    App.window = window_.get();
    App.RichEdit1 = edit_;
    App.StatusBar1 = bar_;
    LoadDefaultTexts();
}

EditorParts::~EditorParts()
{
    App = saved_;
}

QString EditorParts::panel(int index) const
{
    return bar_->panelText(index);
}

QAction *EditorParts::addAction(ActionId id)
{
    auto *action = new QAction(window_.get());
    App.setAction(id, action);
    return action;
}

void EditorParts::addDocumentActions()
{
    for (ActionId id :
        {ActionId::Action_File_Revert, ActionId::Action_Edit_Undo, ActionId::Action_Edit_Redo})
        addAction(id);
    for (MenuId id :
        {MenuId::Edit1, MenuId::Insert1, MenuId::Format1, MenuId::Search1, MenuId::Tools1}) {
        auto *item = new QAction(window_.get());
        App.setMenuItem(id, item);
        lockedMenus_.push_back(item);
    }
}

bool EditorParts::editMenusLocked() const
{
    return !lockedMenus_.empty() && !lockedMenus_.front()->isEnabled();
}

void EditorParts::show()
{
    window_->show();
    QCoreApplication::processEvents();
}

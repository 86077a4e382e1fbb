/*
 * Helpers shared by the main window's code: they centre a dialog over the main window by outer
 * frames, lock the edit menus, swap the status bar for the progress strip, enable the selection
 * commands and keep the control-character strip above the status bar. The progress strip is shown
 * either directly or for the life of a ProgressStrip object. Changes to the layout go through
 * boxHolding, which finds the box layout that directly holds a widget. The auto-word picker is
 * filled from the sort option in the settings file and the entries of the auto-words file.
 */
#include "editor/core/Tools_Other.h"

#include "editor/core/AutoWordsFile.h"
#include "editor/core/Global.h"
#include "editor/core/SettingsFile.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/WindowFrame.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QWidget>

namespace {

// The box layout, at any depth below WIDGET's parent, that holds WIDGET.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    if (box && box->indexOf(widget) >= 0)
        return box;
    // Search is depth first: the first nested layout, in item order, that holds WIDGET directly
    // wins. Items that are widgets give a null layout, which the check above ends at once.
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *inner = boxHolding(layout->itemAt(i)->layout(), widget))
            return inner;
    }
    return nullptr;
}

QBoxLayout *boxHolding(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    return parent ? boxHolding(parent->layout(), widget) : nullptr;
}

} // namespace

QPoint CenteredOnMainWindow(const QRect &MainFrame, const QSize &FormSize)
{
    // The two halves are truncated separately. A frame at (100,50) of 800x600 and a form of
    // 301x200 give (100+400-150, 50+300-100) = (350, 250).
    return QPoint(MainFrame.left() + MainFrame.width() / 2 - FormSize.width() / 2,
        MainFrame.top() + MainFrame.height() / 2 - FormSize.height() / 2);
}

QPoint CenteredContents(
    const QRect &MainFrame, const QSize &FormContents, const QMargins &FormFrame)
{
    // The outer size is centred, then the frame's left and top are added back. Contents of 300x200
    // in a frame of 8,31,8,8 are centred as 316x239 and start 8 right of that corner and 31 below
    // it.
    return CenteredOnMainWindow(MainFrame, FormContents.grownBy(FormFrame))
        + QPoint(FormFrame.left(), FormFrame.top());
}

void CenterOnMainWindow(QWidget *Form)
{
    const QMargins own = FrameMargins(Form);
    // Null margins mean the form has no frame yet, so the main window's frame is used as the
    // guess.
    const QMargins frame = own.isNull() ? FrameMargins(App.window) : own;
    MoveContentsTo(Form, CenteredContents(OuterBounds(App.window), Form->size(), frame));
    if (!own.isNull())
        return;
    WatchFrame(Form, [Form, frame] {
        // A form that was closed before it got a frame needs nothing more, so the watch ends.
        if (!Form->isVisible())
            return true;
        const QMargins shown = FrameMargins(Form);
        if (shown.isNull())
            return false;
        // The second call finds non-null margins of the form's own, so it moves the form once and
        // sets no new watch.
        if (shown != frame)
            CenterOnMainWindow(Form);
        return true;
    });
}

void SetEditMenusLocked(bool Locked)
{
    for (MenuId menu :
        {MenuId::Edit1, MenuId::Insert1, MenuId::Format1, MenuId::Search1, MenuId::Tools1})
        App.menuItem(menu)->setEnabled(!Locked);
}

void ShowProgressBar(bool Show, const QString &Text, Qt::Alignment Align)
{
    StatusBar *progress = App.StatusBar3;
    progress->setPanelText(0, Text);
    if (Show) {
        App.StatusBar1->hide();
        // The strip is aligned only when a box layout holds it; otherwise it keeps its place.
        if (QBoxLayout *box = boxHolding(progress))
            box->setAlignment(progress, Align);
        progress->show();
    } else {
        progress->hide();
        App.StatusBar1->show();
    }
}

ProgressStrip::ProgressStrip(const QString &Text)
    : shown_(!App.StatusBar1->isHidden())
{
    // shown_ records whether the status bar was visible. If it was hidden, no strip appears and
    // Close puts nothing back.
    if (!shown_)
        return;
    ShowProgressBar(true, Text, Qt::AlignBottom);
    App.StatusBar3->repaint();
}

void ProgressStrip::Close()
{
    if (shown_)
        ShowProgressBar(false, QString());
    // Clearing shown_ makes a second Close do nothing, such as the destructor's call after an
    // explicit Close.
    shown_ = false;
}

void UpdateSelectionActions()
{
    const bool selected = App.RichEdit1->selLength() != 0;
    App.action(ActionId::Action_Search_FindSelection)->setEnabled(selected);
    App.action(ActionId::Action_Edit_ChangeCase)->setEnabled(selected);
    App.action(ActionId::Action_Format_RemoveFormat)->setEnabled(selected);
    App.action(ActionId::Action_File_Print)->setText(selected ? TextPrintSelection : TextPrint);
}

void KeepControlCharsAboveStatusBar()
{
    QWidget *panel = App.Panel2;
    QWidget *bar = App.StatusBar1;
    if (QBoxLayout *box = boxHolding(panel); box && box->indexOf(bar) >= 0) {
        // In a column the earlier item stands higher (later, bottom to top).
        const bool topDown = box->direction() == QBoxLayout::TopToBottom;
        const int panelIndex = box->indexOf(panel);
        const int barIndex = box->indexOf(bar);
        // Any direction other than TopToBottom is treated as bottom to top. Only a bar that stands
        // before the panel causes a move; a panel already before it stays where it is, adjacent or
        // not.
        if (topDown ? barIndex < panelIndex : barIndex > panelIndex) {
            box->removeWidget(panel);
            // The bar's index is read again because removing the panel ahead of it shifts the bar
            // down by one.
            const int at = box->indexOf(bar);
            box->insertWidget(topDown ? at : at + 1, panel);
        }
        return;
    }
    // Without a shared layout, the panel is moved up to the bar's top edge when the bar stands
    // higher.
    if (bar->y() < panel->y())
        panel->move(panel->x(), bar->y());
}

// --- Auto words ------------------------------------------------------------

namespace {
const QString kAutoWordsAlphabetical = QStringLiteral("Auto words alphabetical");

// The picker's list := the entries of the file's TEXT, entry 0 chosen.
void FillAutoWordPicker(const QString &text)
{
    ComboBox *picker = App.ComboBox1;
    picker->setItems(SplitAutoWordLines(text));
    picker->setCurrentIndex(0);
}
} // namespace

void LoadAutoWords(QAbstractButton *SortOption)
{
    bool sorted = true;
    SettingsOperation([&sorted](IniFile &ini) {
        sorted = ini.ReadBool(QStringLiteral("SETTINGS"), kAutoWordsAlphabetical, true);
    });
    if (SortOption)
        SortOption->setChecked(sorted);
    // The picker's sorted flag is set before its entries are filled.
    App.ComboBox1->setSorted(sorted);
    if (const std::optional<QString> text = ReadAutoWordsFile())
        FillAutoWordPicker(*text);
}

void SaveAutoWordsSorting(bool Sorted)
{
    SettingsOperation([Sorted](IniFile &ini) {
        ini.WriteBool(QStringLiteral("SETTINGS"), kAutoWordsAlphabetical, Sorted);
    });
}

void ReloadAutoWords(bool Sorted)
{
    const std::optional<QString> text = ReadAutoWordsFile();
    // A missing file leaves everything as it was, including the sorted flag and the command's
    // enabled state.
    if (!text)
        return;
    App.ComboBox1->setSorted(Sorted);
    App.action(ActionId::Action_Insert_AutoWords)->setEnabled(true);
    FillAutoWordPicker(*text);
}

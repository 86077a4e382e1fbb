/*
 * Builds the modeless find-and-replace window and runs its searches and replacements on
 * App.RichEdit1. Buttons, menu actions and keys are wired through ConnectCommand to handler
 * methods. The handlers expand the escapes typed in the two boxes, take the match-case and
 * whole-word boxes from GetSearchOptions, and pass them to FindForward, FindBackward,
 * ReplaceAndFindNext or ReplaceAll. When a search runs out, AskRetryFromBegin or AskRetryFromEnd
 * asks whether to wrap, and on No calls Abort, which ends the command. LastSearchText keeps the
 * raw find text after each find or replace, and it fills the find box on showing when the editing
 * area has no selection.
 */
#include "editor/dialogs/Window_FindAndReplace.h"

#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/core/LongLoop.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/EditActions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TForm_FindAndReplace *Form_FindAndReplace = nullptr;

namespace {

// Every command button in the bottom row gets the same fixed 97 by 25 size, so the row's width
// comes from these sizes and not from the layout.
QPushButton *CommandButton(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    button->setFixedSize(97, 25);
    return button;
}

QPushButton *ArrowButton(const QString &Name, QWidget *Parent)
{
    // The caption is the single character U+25B8, a small right-pointing triangle; the button
    // opens the escape menu for the box beside it.
    auto *button = new QPushButton(QString(QChar(0x25B8)), Parent);
    button->setObjectName(Name);
    button->setFixedSize(22, 22);
    return button;
}

QAction *NamedAction(const QString &Name, const QString &Caption, QObject *Parent)
{
    auto *action = new QAction(Caption, Parent);
    action->setObjectName(Name);
    return action;
}

} // namespace

TForm_FindAndReplace::TForm_FindAndReplace(QWidget *parent)
    : EditorDialog(
        QStringLiteral("Form_FindAndReplace"), QStringLiteral("Find and replace"), parent)
{
    // The window is non-modal and stays on top, so the editing area stays usable while the window
    // is open.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(426, 163);
    CreateControls();
    CreateMenus();
    CreateActions();
}

void TForm_FindAndReplace::CreateControls()
{
    Label1 = new QLabel(QStringLiteral("Find:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button6 = ArrowButton(QStringLiteral("Button6"), this);
    Label2 = new QLabel(QStringLiteral("Replace with:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Button1 = ArrowButton(QStringLiteral("Button1"), this);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);

    GroupBox1 = new QGroupBox(QStringLiteral(" Options "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("&Match case"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("W&hole word"), GroupBox1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *options = new QHBoxLayout(GroupBox1);
    options->setContentsMargins(10, 4, 10, 6);
    options->addWidget(CheckBox1);
    options->addSpacing(24);
    options->addWidget(CheckBox2);
    options->addStretch();

    Button2 = CommandButton(QStringLiteral("Button2"), QStringLiteral("Find &next"), this);
    Button5 = CommandButton(QStringLiteral("Button5"), QStringLiteral("Find &previous"), this);
    Button3 = CommandButton(QStringLiteral("Button3"), QStringLiteral("&Replace"), this);
    Button4 = CommandButton(QStringLiteral("Button4"), QStringLiteral("Replace &all"), this);
    // As the default button, Find next runs when Enter is pressed in either box.
    Button2->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Button6, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Button1, 1, 2);
    // The options group spans all three columns; the stretch on the empty row 3 takes the spare
    // height, so the buttons stay at the bottom.
    grid->addWidget(GroupBox1, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    for (QPushButton *button : {Button2, Button5, Button3, Button4})
        buttons->addWidget(button);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // Tab goes through the boxes, the options and the command buttons, and reaches the two arrow
    // buttons last.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, Button2);
    setTabOrder(Button2, Button5);
    setTabOrder(Button5, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button1);
    setTabOrder(Button1, Button6);

    ConnectCommand(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectCommand(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    ConnectCommand(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    ConnectCommand(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Button6 is the find box's arrow and Button1 the replacement box's arrow; both only open the
    // escape menu.
    ConnectCommand(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    ConnectCommand(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm_FindAndReplace::CreateMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The edit boxes take the keys themselves; the menu only shows them.
    CreateEditActions(this, PopupMenu1, nullptr, Qt::WidgetShortcut,
        {&EditUndo1, &EditCut1, &EditCopy1, &EditPaste1, &EditSelectAll1});
    EditSelectAll1->setText(QStringLiteral("Select &all"));

    // The standard edit commands act on the box whose menu is open.
    const auto onBox = [this](auto command) {
        // Each edit command reads editMenuBox_ when it fires, so one set of actions serves both
        // boxes; before any menu has been opened the box is null and the command does nothing.
        return [this, command] {
            if (editMenuBox_)
                command(editMenuBox_);
        };
    };
    ConnectCommand(
        EditUndo1, &QAction::triggered, this, onBox([](QLineEdit *box) { box->undo(); }));
    ConnectCommand(EditCut1, &QAction::triggered, this, onBox([](QLineEdit *box) { box->cut(); }));
    ConnectCommand(
        EditCopy1, &QAction::triggered, this, onBox([](QLineEdit *box) { box->copy(); }));
    ConnectCommand(
        EditPaste1, &QAction::triggered, this, onBox([](QLineEdit *box) { box->paste(); }));
    ConnectCommand(
        EditSelectAll1, &QAction::triggered, this, onBox([](QLineEdit *box) { box->selectAll(); }));

    // Both boxes give up their standard context menus and open the shared PopupMenu1 instead.
    for (QLineEdit *box : {Edit1, Edit2}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        ConnectCommand(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint &pos) { PopupEditMenu(box, pos); });
    }

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    InsertParagraph = NamedAction(
        QStringLiteral("InsertParagraph"), QStringLiteral("Insert &paragraph character"), this);
    InsertTab
        = NamedAction(QStringLiteral("InsertTab"), QStringLiteral("Insert &tab character"), this);
    InsertSpace = NamedAction(
        QStringLiteral("InsertSpace"), QStringLiteral("Insert &space character"), this);
    PopupMenu2->addAction(InsertParagraph);
    PopupMenu2->addAction(InsertTab);
    PopupMenu2->addAction(InsertSpace);
    ConnectCommand(
        InsertParagraph, &QAction::triggered, this, [this] { InsertParagraphExecute(); });
    ConnectCommand(InsertTab, &QAction::triggered, this, [this] { InsertTabExecute(); });
    ConnectCommand(InsertSpace, &QAction::triggered, this, [this] { InsertSpaceExecute(); });
}

void TForm_FindAndReplace::CreateActions()
{
    // Ctrl+F and Esc close the window; F3 inside it runs Find next.
    Close_Ctrl_F
        = WindowKeyAction(QStringLiteral("Close_Ctrl_F"), QKeySequence(Qt::CTRL | Qt::Key_F), this);
    Close_Esc = WindowKeyAction(QStringLiteral("Close_Esc"), QKeySequence(Qt::Key_Escape), this);
    Action2 = WindowKeyAction(QStringLiteral("Action2"), QKeySequence(Qt::Key_F3), this);
    ConnectCommand(Close_Ctrl_F, &QAction::triggered, this, [this] { Close_Ctrl_FExecute(); });
    ConnectCommand(Close_Esc, &QAction::triggered, this, [this] { Close_EscExecute(); });
    ConnectCommand(Action2, &QAction::triggered, this, [this] { Action2Execute(); });
}

void TForm_FindAndReplace::PopupEditMenu(QLineEdit *Box, const QPoint &Pos)
{
    // The box is recorded before the menu opens so that the actions act on it. Each entry is
    // enabled from this box's own state, and Paste is enabled only when the clipboard holds text.
    editMenuBox_ = Box;
    const bool selected = Box->hasSelectedText();
    EditUndo1->setEnabled(Box->isUndoAvailable());
    EditCut1->setEnabled(selected);
    EditCopy1->setEnabled(selected);
    EditPaste1->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    EditSelectAll1->setEnabled(!Box->text().isEmpty());
    PopupMenu1->popup(Box->mapToGlobal(Pos));
}

// --- Handlers ----------------------------------------------------------------

void TForm_FindAndReplace::FormShow()
{
    FillFindTextFromSelection();
}

void TForm_FindAndReplace::Button2Click()
{
    // Only the expanded text is searched for, but LastSearchText keeps the typed text, so a later
    // showing puts the escapes back into the box as they were typed.
    const QString findText = ExpandSearchEscapes(Edit1->text());
    FindForward(findText, GetSearchOptions());
    // When the user declines the wrap question, Abort ends the command before this line, and
    // LastSearchText keeps its old value.
    LastSearchText = Edit1->text();
}

void TForm_FindAndReplace::Button5Click()
{
    RichEdit *edit = App.RichEdit1;
    const QString findText = ExpandSearchEscapes(Edit1->text());
    // The emptiness test uses the typed text, not the expanded one.
    if (Edit1->text().isEmpty()) {
        ReportNoSearchText();
        return;
    }
    const int index = FindBackward(
        findText, edit->text(), edit->selStart(), CheckBox1->isChecked(), CheckBox2->isChecked());
    // FindBackward counts from 1, so 0 or less means no match before the selection start. A hit at
    // 5 selects from offset 4.
    if (index < 1) {
        AskRetryFromEnd();
        return;
    }
    // The selection is as long as the expanded text, which can differ from the typed length.
    edit->setSelection(index - 1, static_cast<int>(findText.size()));
}

void TForm_FindAndReplace::Button3Click()
{
    RichEdit *edit = App.RichEdit1;
    const QString findText = ExpandSearchEscapes(Edit1->text());
    const QString replacement = ExpandReplaceEscapes(Edit2->text());
    // An undo level is saved before the selection is changed.
    SaveUndoLevel(edit, MultipleUndoEnabled);
    ReplaceAndFindNext(findText, replacement, GetSearchOptions());
    LastSearchText = Edit1->text();
    Button2->setFocus();
}

void TForm_FindAndReplace::Button4Click()
{
    RichEdit *edit = App.RichEdit1;
    // The strip is closed explicitly after the replacements and the status bar refresh.
    ProgressStrip strip(TextReplacing);
    const QString findText = ExpandSearchEscapes(Edit1->text());
    const QString replacement = ExpandReplaceEscapes(Edit2->text());
    SaveUndoLevel(edit, MultipleUndoEnabled);
    ReplaceAll(findText, replacement, GetSearchOptions());
    // The status bar panels are refreshed only while the status bar is switched on in the View
    // menu.
    if (App.action(ActionId::Action_View_StatusBarEnabled)->isChecked())
        UpdateAllPanels();
    strip.Close();
    LastSearchText = Edit1->text();
}

void TForm_FindAndReplace::Button6Click()
{
    PopupEscapeMenu(Button6);
}

void TForm_FindAndReplace::Button1Click()
{
    PopupEscapeMenu(Button1);
}

void TForm_FindAndReplace::PopupEscapeMenu(QPushButton *Button)
{
    // The escape goes into the box beside the arrow that opened the menu.
    Button->setFocus();
    const QRect frame = frameGeometry();
    // The menu opens below and to the right of the arrow. Its position is the window frame's
    // top-left corner, plus the button's position inside the window, plus an offset of 24 and 21.
    PopupMenu2->popup(QPoint(frame.left() + Button->x() + 24, frame.top() + Button->y() + 21));
}

void TForm_FindAndReplace::Action2Execute()
{
    // F3 inside the window does the same as the Find next button.
    Button2Click();
}

void TForm_FindAndReplace::InsertParagraphExecute()
{
    InsertSearchEscape(QStringLiteral("^p"));
}

void TForm_FindAndReplace::InsertTabExecute()
{
    InsertSearchEscape(QStringLiteral("^t"));
}

void TForm_FindAndReplace::InsertSpaceExecute()
{
    InsertSearchEscape(QStringLiteral("^s"));
}

void TForm_FindAndReplace::Close_Ctrl_FExecute()
{
    close();
}

void TForm_FindAndReplace::Close_EscExecute()
{
    close();
}

// --- Routines ----------------------------------------------------------------

SearchOptions TForm_FindAndReplace::GetSearchOptions() const
{
    SearchOptions options;
    options.MatchCase = CheckBox1->isChecked();
    options.WholeWord = CheckBox2->isChecked();
    return options;
}

// Searches from the end of the current selection, so a repeated Find next moves past the last hit.
// For example, with a selection at 10 and a length of 3, the search starts at 13.
void TForm_FindAndReplace::FindForward(const QString &FindText, SearchOptions Options)
{
    RichEdit *edit = App.RichEdit1;
    if (Edit1->text().isEmpty()) {
        ReportNoSearchText();
        return;
    }
    const int start = edit->selStart() + edit->selLength();
    const int hit = FindTextForward(edit->text(), FindText, start, Options);
    if (hit < 0) {
        AskRetryFromBegin(FindText, Options);
        return;
    }
    edit->setSelection(hit, static_cast<int>(FindText.size()));
    // The hit's line stands ten lines under the first visible one.
    const int line = edit->lineFromChar(hit);
    const int first = edit->firstVisibleLine();
    edit->lineScroll(line - first - 10);
    // After a hit, the main window's Find next command is enabled.
    App.action(ActionId::Action_Search_FindNext)->setEnabled(true);
}

void TForm_FindAndReplace::AskRetryFromBegin(const QString &FindText, SearchOptions Options)
{
    if (ShowMessageDialog(
            TextInformation, TextRetryFromBegin, mtInformation, mbNo | mbRetry, {TextNo, TextRetry})
        != mrRetry)
        Abort();
    // On Retry the caret moves to the start of the text and the search runs again. If the text is
    // nowhere in the document, the question comes again on each round until the answer is No.
    App.RichEdit1->setSelStart(0);
    FindForward(FindText, Options);
}

void TForm_FindAndReplace::AskRetryFromEnd()
{
    if (ShowMessageDialog(
            TextInformation, TextRetryFromEnd, mtInformation, mbNo | mbRetry, {TextNo, TextRetry})
        != mrRetry)
        Abort();
    // On Retry the caret moves past the last character and Find previous runs again. A text that
    // is absent everywhere repeats the question until the answer is No.
    App.RichEdit1->setSelStart(App.RichEdit1->textLength());
    Button5Click();
}

void TForm_FindAndReplace::ReplaceAndFindNext(
    const QString &FindText, const QString &Replacement, SearchOptions Options)
{
    RichEdit *edit = App.RichEdit1;
    // Any non-empty selection is replaced, whether or not it matches FindText. With no selection,
    // this is a plain Find next.
    if (edit->selLength() > 0)
        edit->replaceSelection(Replacement);
    FindForward(FindText, Options);
}

void TForm_FindAndReplace::ReplaceAll(
    const QString &FindText, const QString &Replacement, SearchOptions Options)
{
    RichEdit *edit = App.RichEdit1;
    int count = 0;
    {
        // Wait cursor, Esc and held-back input until the loop ends, however
        // it ends.
        LongLoop loop;
        // The editing area takes the focus for the loop. Afterwards the window activates itself
        // and takes the focus back, so that the count message and further commands belong to it.
        edit->setFocus();
        // The callback lets ReplaceAllInEdit stop early when Esc is pressed; count is the number
        // of replacements made up to that point.
        count = ReplaceAllInEdit(
            edit, FindText, Replacement, Options, [&loop] { return loop.escapePressed(); });
    }
    // Panel 0 of the status bar is cleared once the loop is over.
    App.StatusBar3->setPanelText(0, QString());
    ShowReplacementCount(count);
    activateWindow();
    setFocus();
}

void TForm_FindAndReplace::ShowReplacementCount(int Count)
{
    // For example, a count of 3 shows "3" followed by a space and TextReplacementsMade.
    ShowMessageDialog(TextInformation,
        QString::number(Count) + QLatin1Char(' ') + TextReplacementsMade, mtInformation, mbOK,
        {TextOK});
}

void TForm_FindAndReplace::ReportNoSearchText()
{
    ShowMessageDialog(TextInformation, TextNoSearchText, mtInformation, mbOK, {TextOK});
    // The focus moves only when the window is visible, because F3 and Find selection can reach
    // this point from the main window while the window is hidden.
    if (isVisible())
        Edit1->setFocus();
}

void TForm_FindAndReplace::InsertSearchEscape(const QString &Escape)
{
    QWidget *focused = focusWidget();
    // When the find box or its arrow has the focus, the escape goes into the find box; from any
    // other widget it goes into the replacement box.
    QLineEdit *box = (focused == Edit1 || focused == Button6) ? Edit1 : Edit2;
    box->insert(Escape);
}

void TForm_FindAndReplace::FillFindTextFromSelection()
{
    const RichEdit *edit = App.RichEdit1;
    // A selection in the editing area takes precedence over the last search text. Selecting all of
    // the box's text lets new typing replace it.
    if (edit->selLength() > 0)
        Edit1->setText(edit->selText());
    else
        Edit1->setText(LastSearchText);
    Edit1->selectAll();
    Edit1->setFocus();
}

// --- Entry points of the main window ------------------------------------------

void ShowFindAndReplace()
{
    // Shows the window if it is hidden, then raises it and activates it, so Ctrl+F also brings an
    // open window to the front.
    TForm_FindAndReplace *form = RequirePart(Form_FindAndReplace, "Form_FindAndReplace");
    form->show();
    form->raise();
    form->activateWindow();
}

void FindSelection()
{
    TForm_FindAndReplace *form = RequirePart(Form_FindAndReplace, "Form_FindAndReplace");
    // The selection becomes the find text even while the window is hidden. If the selection is
    // empty, Button2Click reports that there is no search text.
    form->Edit1->setText(App.RichEdit1->selText());
    form->Button2Click();
    LastSearchText = form->Edit1->text();
    // This sets LastSearchText again and enables Find next, as a successful Button2Click already
    // does.
    App.action(ActionId::Action_Search_FindNext)->setEnabled(true);
}

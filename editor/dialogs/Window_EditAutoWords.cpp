/*
 * Provides a modeless window for editing the auto-word list as plain text and for choosing whether
 * the picker sorts it. The check box is handed to LoadAutoWords once, when the window is built.
 * Each FormShow reloads the text from the file, so edits from a visit that was not confirmed are
 * dropped. OK writes the lines and the setting, reloads the picker and closes. Cancel, Esc and
 * Ctrl+Shift+Backslash close without writing.
 */
#include "editor/dialogs/Window_EditAutoWords.h"

#include "editor/core/AutoWordsFile.h"
#include "editor/core/Tools_Other.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/EditActions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

TForm_EditAutoWords *Form_EditAutoWords = nullptr;

TForm_EditAutoWords::TForm_EditAutoWords(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_EditAutoWords"), QStringLiteral("Edit auto words"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(281, 345);

    RichEdit1 = new RichEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(8, 8, 265, 225);
    RichEdit1->setPlainTextMode(true);
    // With wrapping off, each line on screen is one entry.
    RichEdit1->setWordWrap(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One word or phrase a line: Tab moves on to the next control.
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);

    GroupBox1 = new QGroupBox(QStringLiteral(" Options "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 240, 265, 49);
    CheckBox1 = new QCheckBox(QStringLiteral("Sort auto words list &alphabetical"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(12, 20, 245, 17);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(112, 297, 77, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(196, 297, 77, 25);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Shown in the menu; the editor itself answers the keys.
    CreateEditActions(this, PopupMenu1, nullptr, Qt::WidgetShortcut,
        {&EditUndo1, &EditCut1, &EditCopy1, &EditPaste1, &EditSelectAll1});
    // Ties an action to one operation on RichEdit1, run inside RunCommand; the command is copied
    // into the connection.
    const auto run = [this](QAction *action, auto command) {
        connect(action, &QAction::triggered, this,
            [this, command] { RunCommand([this, command] { command(*RichEdit1); }); });
    };
    run(EditUndo1, [](RichEdit &edit) { edit.undo(); });
    run(EditCut1, [](RichEdit &edit) { edit.cut(); });
    run(EditCopy1, [](RichEdit &edit) { edit.copy(); });
    run(EditPaste1, [](RichEdit &edit) { edit.paste(); });
    run(EditSelectAll1, [](RichEdit &edit) { edit.selectAll(); });
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        RunCommand([&] {
            // Runs before the popup, so the entries match the selection, undo state and clipboard
            // at the moment the menu opens.
            UpdateEditActions();
            PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at));
        });
    });

    Close_Esc = WindowKeyAction(QStringLiteral("Close_Esc"), QKeySequence(Qt::Key_Escape), this);
    Close_Ctrl = WindowKeyAction(
        QStringLiteral("Close_Ctrl"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), this);

    connect(
        Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
    connect(
        Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
    connect(Close_Esc, &QAction::triggered, this,
        [this] { RunCommand([this] { Close_EscExecute(); }); });
    connect(Close_Ctrl, &QAction::triggered, this,
        [this] { RunCommand([this] { Close_CtrlExecute(); }); });

    // Runs after CheckBox1 exists, which LoadAutoWords needs.
    RunCommand([this] { FormCreate(); });
}

void TForm_EditAutoWords::FormCreate()
{
    LoadAutoWords(CheckBox1);
}

void TForm_EditAutoWords::FormShow()
{
    // The check box keeps its last state, saved or not.
    RunCommand([this] {
        // When no text comes back, the editor keeps the text it already had.
        if (const std::optional<QString> text = ReadAutoWordsFile()) {
            RichEdit1->setPlainTextMode(true);
            RichEdit1->setText(*text);
        }
    });
}

void TForm_EditAutoWords::UpdateEditActions()
{
    const bool selected = RichEdit1->textCursor().hasSelection();
    EditUndo1->setEnabled(RichEdit1->document()->isUndoAvailable());
    // Cut needs a selection and a writable editor; copy needs only a selection.
    EditCut1->setEnabled(selected && !RichEdit1->isReadOnly());
    EditCopy1->setEnabled(selected);
    // Paste is offered only when the clipboard holds text.
    EditPaste1->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    // Select all is offered only when there is text.
    EditSelectAll1->setEnabled(!RichEdit1->document()->isEmpty());
}

void TForm_EditAutoWords::Button1Click()
{
    // A file that cannot be written ends here with its message: the file,
    // the setting and the picker stay as they were, and so does the window.
    RichEdit1->setPlainTextMode(true);
    // The file is written before the setting is saved and the picker reloaded, so the reload reads
    // the new file with the chosen sorting.
    WriteAutoWordsFile(RichEdit1->lines());
    SaveAutoWordsSorting(CheckBox1->isChecked());
    ReloadAutoWords(CheckBox1->isChecked());
    close();
}

void TForm_EditAutoWords::Button2Click()
{
    close();
}

void TForm_EditAutoWords::Close_EscExecute()
{
    close();
}

void TForm_EditAutoWords::Close_CtrlExecute()
{
    close();
}

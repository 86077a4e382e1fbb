/*
 * Shows a fixed-size, read-only viewer for the Functions.rtf page in the program folder, with Copy
 * and Select All in a popup menu, plus OK and Print buttons. The page is read again each time the
 * window shows. F1, Esc and OK close the window, and Enter inside the viewer presses OK through
 * the event filter. Printing sends the whole loaded document to the printer under a fixed title.
 */
#include "editor/dialogs/Window_Shortcuts.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/EditActions.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TForm_Shortcuts *Form_Shortcuts = nullptr;

namespace {
// Returns the whole file as bytes. If the file cannot be opened, it throws with the file name and
// Qt's error text instead of returning an empty page.
QByteArray ReadPage(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(FileName, file.errorString())
                                     .toStdString());
    return file.readAll();
}
} // namespace

TForm_Shortcuts::TForm_Shortcuts(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_Shortcuts"), QStringLiteral("Additional functions"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(356, 378);

    RichEdit1 = new RichEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setWordWrap(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewer is already read-only before the first show.
    SetViewerReadOnly();
    RichEdit1->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Only Copy and Select All are created for this menu. The null entries ask for no other
    // actions.
    CreateEditActions(this, PopupMenu1, RichEdit1, Qt::WidgetShortcut,
        {nullptr, nullptr, &EditCopy1, nullptr, &EditSelectAll1});
    connect(EditCopy1, &QAction::triggered, RichEdit1, &QTextEdit::copy);
    connect(EditSelectAll1, &QAction::triggered, RichEdit1, [this] { RichEdit1->selectAll(); });
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Copy is enabled or disabled each time the menu opens, only while something is selected.
        EditCopy1->setEnabled(RichEdit1->selLength() != 0);
        // The position arrives in viewport coordinates, so it is mapped from the viewport, not
        // from the editor frame.
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at));
    });

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Print..."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(RichEdit1, 1);
    column->addLayout(buttons);

    Close_F1 = WindowKeyAction(QStringLiteral("Close_F1"), QKeySequence(Qt::Key_F1), this);
    Close_Esc = WindowKeyAction(QStringLiteral("Close_Esc"), QKeySequence(Qt::Key_Escape), this);
    connect(Close_F1, &QAction::triggered, this, [this] { Close_F1Execute(); });
    connect(Close_Esc, &QAction::triggered, this, [this] { Close_EscExecute(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Printing runs as a command, so a failure there ends only that command. OK closes directly.
    connect(
        Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
}

bool TForm_Shortcuts::eventFilter(QObject *Watched, QEvent *Event)
{
    // Enter presses OK also while the page has the focus.
    if (Watched == RichEdit1 && Event->type() == QEvent::KeyPress) {
        if (IsEnterKey(static_cast<QKeyEvent *>(Event))) {
            Button1->click();
            // Returning true keeps the key from reaching the viewer. Every other event goes to the
            // base filter.
            return true;
        }
    }
    return EditorDialog::eventFilter(Watched, Event);
}

void TForm_Shortcuts::FormShow()
{
    // Read at every opening, so a changed page shows without a restart. A
    // page that cannot be read leaves the viewer empty, with the reason.
    RichEdit1->setReadOnly(false);
    // The viewer is writable only while it is cleared and loaded, and SetViewerReadOnly makes it
    // read-only again afterwards.
    RichEdit1->clear();
    RunCommand(
        [this] { RichEdit1->setRtf(ReadPage(ProgramFile(QStringLiteral("Functions.rtf")))); });
    SetViewerReadOnly();
    // The caret goes to the start, so the page opens at its top.
    RichEdit1->setSelStart(0);
    RichEdit1->setFocus();
}

void TForm_Shortcuts::SetViewerReadOnly()
{
    // Read-only keeps only the mouse's selection; the caret, which shows the
    // focus, and the keyboard's selection come back.
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TForm_Shortcuts::Button1Click()
{
    close();
}

void TForm_Shortcuts::Button2Click()
{
    const QString title = QStringLiteral("Talvero Shortcuts");
    // If the print dialog is cancelled, nothing is printed. The same title is used for the dialog
    // and the print job.
    if (!ExecutePrintDialog(this, title))
        return;
    PrintWholeDocument(Printer(), *RichEdit1->document(), title);
}

void TForm_Shortcuts::Close_F1Execute()
{
    close();
}

void TForm_Shortcuts::Close_EscExecute()
{
    close();
}

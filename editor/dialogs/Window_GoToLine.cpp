/*
 * Runs the "Go to line" window: a box for a line number, with a history of earlier entries, and
 * the Go and Mark line buttons. The history rules live in free functions that work on a
 * QStringList. The window copies the combo box items out with History, applies a rule, and writes
 * them back with SetHistory. Typed keys are filtered to digits and control keys. Leaving the box,
 * closing the window and Go all record the typed text through ComboBox1Exit. Label2 shows the
 * caret's line each time the window is shown or activated.
 */
#include "editor/dialogs/Window_GoToLine.h"

#include "editor/core/Global.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

TForm_GoToLine *Form_GoToLine = nullptr;

// --- Rules -------------------------------------------------------------------

void UpdateLineHistory(QStringList &History, const QString &Text)
{
    if (Text.isEmpty())
        return;
    const int found = static_cast<int>(History.indexOf(Text));
    // For example, with a history of 5, 12 and 30, the text 30 is found at index 2 and swaps with
    // the top item, giving 30, 12 and 5. The new text 7 would instead go on top of all four items.
    if (found < 0)
        History.prepend(Text);
    else if (found > 0)
        History.swapItemsAt(0, found);
}

int MarkLineInHistory(QStringList &History, const QString &Line)
{
    const int found = static_cast<int>(History.indexOf(Line));
    if (found >= 0)
        return found;
    History.prepend(Line);
    return 0;
}

void FilterGoToLineKey(QChar &Key)
{
    const char16_t c = Key.unicode();
    // The codes 8, 13 and 27 are Backspace, Enter and Esc.
    if (c == 8 || c == 13 || c == 27 || (c >= u'0' && c <= u'9'))
        return;
    Key = QChar();
}

// --- Window ------------------------------------------------------------------

TForm_GoToLine::TForm_GoToLine(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_GoToLine"), QStringLiteral("Go to line"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(217, 95);

    Label1 = new QLabel(QStringLiteral("Current line:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 80, 16);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(90, 8, 119, 16);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // NoInsert stops the box from adding entries on Enter itself; only ComboBox1Exit and
    // MarkCurrentLine change the history.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(12);
    ComboBox1->setGeometry(8, 30, 201, 22);
    // An empty context menu stands in for the box's standard one.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ComboBox1->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    ComboBox1->lineEdit()->installEventFilter(this);
    ComboBox1->installEventFilter(this);

    Button1 = NamedButton(QStringLiteral("Button1"), QStringLiteral("&Go "), this);
    // As the default button, Go runs when Enter is pressed in the box.
    Button1->setDefault(true);
    Button1->setGeometry(8, 62, 97, 25);
    Button2 = NamedButton(QStringLiteral("Button2"), QStringLiteral("&Mark line"), this);
    Button2->setGeometry(112, 62, 97, 25);

    setTabOrder(ComboBox1, Button1);
    setTabOrder(Button1, Button2);

    Close_Ctrl_G
        = WindowKeyAction(QStringLiteral("Close_Ctrl_G"), QKeySequence(Qt::CTRL | Qt::Key_G), this);
    Close_Esc = WindowKeyAction(QStringLiteral("Close_Esc"), QKeySequence(Qt::Key_Escape), this);

    connect(
        Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
    connect(
        Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
    connect(Close_Ctrl_G, &QAction::triggered, this,
        [this] { RunCommand([this] { Close_Ctrl_GExecute(); }); });
    connect(Close_Esc, &QAction::triggered, this,
        [this] { RunCommand([this] { Close_EscExecute(); }); });
}

QStringList TForm_GoToLine::History() const
{
    QStringList items;
    for (int i = 0; i < ComboBox1->count(); ++i)
        items << ComboBox1->itemText(i);
    return items;
}

void TForm_GoToLine::SetHistory(const QStringList &Items, int Shown)
{
    // Signals are blocked while the items are cleared and refilled. Setting the current index puts
    // item Shown into the edit field.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(Items);
    ComboBox1->setCurrentIndex(Shown);
}

void TForm_GoToLine::FormShow()
{
    Label2->setText(QString::number(CurrentLineNumber()));
    ComboBox1->setFocus();
}

void TForm_GoToLine::FormActivate()
{
    Label2->setText(QString::number(CurrentLineNumber()));
}

bool TForm_GoToLine::event(QEvent *Event)
{
    // The line label is refreshed each time the window becomes active, because the caret may have
    // moved in the main window in the meantime.
    if (Event->type() == QEvent::WindowActivate)
        RunCommand([this] { FormActivate(); });
    return EditorDialog::event(Event);
}

bool TForm_GoToLine::eventFilter(QObject *Watched, QEvent *Event)
{
    // The box hands its keys to its edit field directly, so both are watched.
    const bool box = Watched == ComboBox1 || Watched == ComboBox1->lineEdit();
    if (box && Event->type() == QEvent::KeyPress
        && KeyFilterDrops(static_cast<QKeyEvent *>(Event), FilterGoToLineKey))
        return true;
    if (Watched == ComboBox1 && Event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(Event);
        // Opening the drop-down list is no leaving of the box.
        if (focus->reason() != Qt::PopupFocusReason)
            RunCommand([this] { ComboBox1Exit(); });
    }
    return EditorDialog::eventFilter(Watched, Event);
}

void TForm_GoToLine::closeEvent(QCloseEvent *Event)
{
    // The typed text is recorded even when the window is closed by a key or by its close button.
    RunCommand([this] { ComboBox1Exit(); });
    EditorDialog::closeEvent(Event);
}

void TForm_GoToLine::ComboBox1Exit()
{
    const QString text = ComboBox1->currentText();
    if (text.isEmpty())
        return;
    QStringList items = History();
    UpdateLineHistory(items, text);
    SetHistory(items, 0);
}

void TForm_GoToLine::Button1Click()
{
    JumpToLine();
    close();
    // Closing already recorded the text, so it is now the top item, and this second pass finds it
    // at index 0 and changes nothing.
    ComboBox1Exit();
}

void TForm_GoToLine::Button2Click()
{
    MarkCurrentLine();
}

void TForm_GoToLine::Close_Ctrl_GExecute()
{
    close();
}

void TForm_GoToLine::Close_EscExecute()
{
    close();
}

void TForm_GoToLine::JumpToLine()
{
    const int number = ReadWholeNumber(ComboBox1->currentText());
    RichEdit *edit = App.RichEdit1;
    try {
        // Numbers outside the document go to its first or last line.
        const int count = std::max(1, edit->lineCount());
        const int index = static_cast<int>(std::clamp<qint64>(number - 1, 0, count - 1));
        // The line stands ten lines under the first visible one.
        edit->lineScroll(index - edit->firstVisibleLine() - 10);
        const int start = std::max(0, edit->lineIndex(index));
        const int next = edit->lineIndex(index + 1);
        // When the next line has no start below this one, as on the last line, the selection runs
        // to the end of the text.
        const int length = next >= start ? next - start : edit->textLength() - start;
        edit->setSelection(start, length);
    } catch (...) {
        // Scrolling and selecting never report an error.
    }
}

void MarkCurrentLine()
{
    // The marked line is shown in the box, but no jump is made.
    TForm_GoToLine *form = RequirePart(Form_GoToLine, "Form_GoToLine");
    QStringList items = form->History();
    const int shown = MarkLineInHistory(items, QString::number(CurrentLineNumber()));
    form->SetHistory(items, shown);
}

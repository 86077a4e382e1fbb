/*
 * Provides a modeless window for setting the editing area's width as a count of characters.
 * FormShow estimates the current count from the editor's width and the width of "a" in the caret
 * font. OK turns the typed count back into pixels with ColumnWidthForCharacters and passes it to
 * SetEditorColumnWidth, or shows the incorrect-value notice. Keys in Edit1 pass through
 * FilterEditorWidthKey.
 */
#include "editor/dialogs/Window_EditorWidth.h"

#include "editor/core/Global.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/core/Tools_Mainform.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

TForm_EditorWidth *Form_EditorWidth = nullptr;

// Backspace (8), Enter (13), Esc (27) and digits pass. Any other key is cleared to a null QChar.
void FilterEditorWidthKey(QChar &Key)
{
    const char16_t c = Key.unicode();
    if (c == 8 || c == 13 || c == 27 || (c >= u'0' && c <= u'9'))
        return;
    Key = QChar();
}

// For example, a 600-pixel editor, a 17-pixel allowance and a 7-pixel letter give (600-17)/7-2 =
// 83-2 = 81, since the division truncates. A zero or negative letter width gives 0.
int EstimateColumnCharacters(int ColumnWidth, int Allowance, int LetterWidth)
{
    if (LetterWidth <= 0)
        return 0;
    return (ColumnWidth - Allowance) / LetterWidth - 2;
}

// Counts under 10 are refused. For example, 80 letters of 7.5 pixels, a left margin of 4 and an
// allowance of 17 give round(600)+12+4+17 = 633. A result over QWIDGETSIZE_MAX is refused, and a
// negative letter width counts as 0.
std::optional<int> ColumnWidthForCharacters(
    qint64 Count, double LetterWidth, int LeftMargin, int Allowance)
{
    if (Count < 10)
        return std::nullopt;
    const double width
        = std::round(double(Count) * std::max(0.0, LetterWidth)) + 12.0 + LeftMargin + Allowance;
    if (width > QWIDGETSIZE_MAX)
        return std::nullopt;
    return static_cast<int>(std::max(0.0, width));
}

int ScrollBarAllowance()
{
    RichEdit *edit = App.RichEdit1;
    // The style's scroll-bar extent is used only while the vertical bar is visible; otherwise the
    // allowance is 2 pixels.
    if (edit->verticalScrollBar() && edit->verticalScrollBar()->isVisible())
        return edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit);
    return 2;
}

namespace {
// The font at the caret, as the editing area shows it.
QFont CaretFont()
{
    QFont font;
    // Without an editor the default QFont is returned. Otherwise the editor's font is used, with
    // family and point size overridden only where the selection reports them.
    if (RichEdit *edit = App.RichEdit1) {
        const RichEdit::CharAttributes attrs = edit->selAttributes();
        font = edit->font();
        if (!attrs.fontName.isEmpty())
            font.setFamily(attrs.fontName);
        if (attrs.size > 0)
            font.setPointSizeF(attrs.size);
    }
    return font;
}

} // namespace

TForm_EditorWidth::TForm_EditorWidth(QWidget *parent)
    : EditorDialog(QStringLiteral("Form_EditorWidth"), QStringLiteral("Editor width"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(233, 97);

    Label1 = new QLabel(QStringLiteral("Set editor width in characters:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 217, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 30, 217, 22);
    Edit1->installEventFilter(this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->hide();
    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(48, 62, 85, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(140, 62, 85, 25);

    Action1 = WindowKeyAction(QStringLiteral("Action1"), QKeySequence(Qt::Key_Escape), this);
    Action2 = WindowKeyAction(
        QStringLiteral("Action2"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0), this);

    connect(
        Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
    connect(
        Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
    connect(
        Action1, &QAction::triggered, this, [this] { RunCommand([this] { Action1Execute(); }); });
    connect(
        Action2, &QAction::triggered, this, [this] { RunCommand([this] { Action2Execute(); }); });
}

void TForm_EditorWidth::FormShow()
{
    // The width of "a" in the caret font stands for one character.
    const int letter = QFontMetrics(CaretFont(), App.RichEdit1).horizontalAdvance(QLatin1Char('a'));
    Edit1->setText(QString::number(
        EstimateColumnCharacters(App.RichEdit1->width(), ScrollBarAllowance(), letter)));
}

bool TForm_EditorWidth::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only key presses in Edit1 are filtered, and a dropped key is swallowed by returning true.
    if (Watched == Edit1 && Event->type() == QEvent::KeyPress
        && KeyFilterDrops(static_cast<QKeyEvent *>(Event), FilterEditorWidthKey))
        return true;
    return EditorDialog::eventFilter(Watched, Event);
}

void TForm_EditorWidth::Button1Click()
{
    // The count goes straight to the width check, which refuses anything under 10.
    const int count = ReadWholeNumber(Edit1->text());
    const double letter
        = QFontMetricsF(CaretFont(), App.RichEdit1).horizontalAdvance(QLatin1Char('a'));
    const std::optional<int> width
        = ColumnWidthForCharacters(count, letter, EditorLeftMargin, ScrollBarAllowance());
    if (!width) {
        ShowIncorrectValueNotice();
        return;
    }
    // The window closes only on an accepted width; a refused one leaves it open for another try.
    SetEditorColumnWidth(*width);
    close();
}

void TForm_EditorWidth::Button2Click()
{
    close();
}

void TForm_EditorWidth::Action1Execute()
{
    close();
}

void TForm_EditorWidth::Action2Execute()
{
    // Ctrl+Shift+0 closes like Esc, without applying any width.
    close();
}

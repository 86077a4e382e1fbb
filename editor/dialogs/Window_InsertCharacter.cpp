/*
 * Runs the "Insert character" window: a 15 by 15 grid of the character codes 32 to 255, decoded as
 * Windows-1252 and shown in the font at the caret. The free functions map a cell to its code, its
 * text and the window title. The window fills the grid on each showing and follows the caret's
 * font on each activation. Moving to a cell puts its code in the title. Insert and a double-click
 * replace the editing area's selection with the cell's character, and Copy puts that character on
 * the clipboard through a hidden line edit.
 */
#include "editor/dialogs/Window_InsertCharacter.h"

#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Editor.h"
#include "platform/core/SilentAbort.h"
#include "platform/formats/TextEncoding.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TForm_InsertCharacter *Form_InsertCharacter = nullptr;

namespace {
// There are 225 cells for 224 codes, so the last cell, in row 14 and column 14, stays empty.
constexpr int kGridSize = 15;
// A cell of 22 pixels and its grid line.
constexpr int kCellSize = 23;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
} // namespace

// --- Rules -------------------------------------------------------------------

int CharacterGridCode(int Column, int Row)
{
    if (Column < 0 || Column >= kGridSize || Row < 0 || Row >= kGridSize)
        return -1;
    // Cells run row by row. For example, column 3 in row 2 gives 32 + 30 + 3 = 65, and column 14
    // in row 14 gives 256, which is past the last code and so returns -1.
    const int code = kFirstCode + kGridSize * Row + Column;
    return code <= kLastCode ? code : -1;
}

QString CharacterGridText(int Column, int Row)
{
    const int code = CharacterGridCode(Column, Row);
    if (code < 0)
        return QString();
    // Each code is decoded as one Windows-1252 byte; a cell outside the codes gets an empty text.
    return DecodeWindows1252(QByteArray(1, static_cast<char>(code)));
}

QString CharacterGridCaption(const QString &Base, int Column, int Row)
{
    const int code = CharacterGridCode(Column, Row);
    if (code < 0)
        return Base;
    // For example, the base "Insert character" at column 3 and row 2 gives "Insert character -
    // 65"; an empty cell leaves the base unchanged.
    return Base + QStringLiteral(" - ") + QString::number(code);
}

// --- Window ------------------------------------------------------------------

TForm_InsertCharacter::TForm_InsertCharacter(QWidget *parent)
    : EditorDialog(
        QStringLiteral("Form_InsertCharacter"), QStringLiteral("Insert character"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(364, 396);

    StringGrid1 = new QTableWidget(kGridSize, kGridSize, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The 15 columns of 23 pixels take 345 of the 348 pixels, so with the headers hidden and the
    // scroll bars off the whole grid fits without scrolling.
    StringGrid1->setGeometry(8, 8, 348, 348);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setMinimumSectionSize(kCellSize);
    StringGrid1->verticalHeader()->setMinimumSectionSize(kCellSize);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kCellSize);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kCellSize);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setTabKeyNavigation(false);
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPixelSize(16);
    StringGrid1->setFont(gridFont);
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            auto *cell = new QTableWidgetItem();
            // Cells can be selected but not edited.
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cell->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(row, column, cell);
        }
    }
    // A cell is current from the start, so Insert and Copy always have a cell to read.
    StringGrid1->setCurrentCell(0, 0);

    Button1 = new QPushButton(QStringLiteral("&Insert"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(156, 364, 97, 25);
    Button2 = new QPushButton(QStringLiteral("&Copy"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(260, 364, 97, 25);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(96, 368, 33, 21);
    // The hidden box is used only as a way to put plain text on the clipboard.
    Edit1->hide();

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, StringGrid1);

    Close_Ctrl_I
        = WindowKeyAction(QStringLiteral("Close_Ctrl_I"), QKeySequence(Qt::CTRL | Qt::Key_K), this);
    Close_Esc = WindowKeyAction(QStringLiteral("Close_Esc"), QKeySequence(Qt::Key_Escape), this);

    // Moving with the keys also changes the current cell, so the title follows the keyboard as
    // well as the mouse.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
        [this] { RunCommand([this] { StringGrid1Click(); }); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
        [this] { RunCommand([this] { StringGrid1DblClick(); }); });
    connect(
        Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
    connect(
        Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
    connect(Close_Ctrl_I, &QAction::triggered, this,
        [this] { RunCommand([this] { Close_Ctrl_IExecute(); }); });
    connect(Close_Esc, &QAction::triggered, this,
        [this] { RunCommand([this] { Close_EscExecute(); }); });
}

void TForm_InsertCharacter::FormShow()
{
    if (!shownBefore_) {
        shownBefore_ = true;
        // The base title is taken only at the first showing, before any code has been added to it;
        // every later showing resets the title to this base.
        CharacterDialogCaption = windowTitle();
    }
    FillCharacterGrid();
    setWindowTitle(CharacterDialogCaption);
}

bool TForm_InsertCharacter::event(QEvent *Event)
{
    if (Event->type() == QEvent::WindowActivate)
        RunCommand([this] { FormActivate(); });
    return EditorDialog::event(Event);
}

void TForm_InsertCharacter::FormActivate()
{
    // The grid shows the font at the caret; its size stays.
    const QString name = App.RichEdit1->selAttributes().fontName;
    // When the caret's font has no name, the grid keeps the font it has.
    if (name.isEmpty())
        return;
    QFont font = StringGrid1->font();
    font.setFamily(name);
    StringGrid1->setFont(font);
}

void TForm_InsertCharacter::FillCharacterGrid()
{
    for (int row = 0; row < kGridSize; ++row)
        for (int column = 0; column < kGridSize; ++column)
            StringGrid1->item(row, column)->setText(CharacterGridText(column, row));
}

void TForm_InsertCharacter::StringGrid1Click()
{
    setWindowTitle(CharacterGridCaption(
        CharacterDialogCaption, StringGrid1->currentColumn(), StringGrid1->currentRow()));
}

QString TForm_InsertCharacter::SelectedCellText() const
{
    const QTableWidgetItem *cell = StringGrid1->currentItem();
    return cell ? cell->text() : QString();
}

void TForm_InsertCharacter::InsertSelectedCharacter()
{
    RichEdit *edit = App.RichEdit1;
    // Nothing is inserted into a read-only document, and no undo level is saved.
    if (edit->isReadOnly())
        return;
    SaveUndoLevel(edit, MultipleUndoEnabled);
    ReplaceSelection(SelectedCellText());
}

void TForm_InsertCharacter::Button1Click()
{
    InsertSelectedCharacter();
    // Insert closes the window, while a double-click inserts and leaves it open for more
    // characters.
    close();
}

void TForm_InsertCharacter::StringGrid1DblClick()
{
    InsertSelectedCharacter();
}

void TForm_InsertCharacter::Button2Click()
{
    // The clipboard gets the character as plain text.
    Edit1->setText(SelectedCellText());
    Edit1->selectAll();
    Edit1->copy();
}

void TForm_InsertCharacter::Close_Ctrl_IExecute()
{
    close();
}

void TForm_InsertCharacter::Close_EscExecute()
{
    close();
}

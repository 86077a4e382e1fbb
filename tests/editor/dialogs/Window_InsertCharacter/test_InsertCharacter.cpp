/*
 * Tests cover the insert-character window: first the free functions that map a grid cell to a
 * code, its text and the window caption, then the window acting on an editing area with multiple
 * undo turned on. The grid is 15 by 15 cells filled row by row from code 32. The caption adds the
 * selected cell's code to a base caption taken at the first showing. Inserting goes through the
 * undo store, so tests compare UndoLevelsStored before and after, and restoring a level must bring
 * back the old text.
 */
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/dialogs/Window_InsertCharacter.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(CharacterGrid, CellsHoldTheCodePageRowByRow)
{
    const struct
    {
        int column, row;
        int code;
        char16_t character; // 0: the cell is empty
    } cases[] = {
        {0, 0, 32, u' '},
        {2, 2, 64, u'@'},
        {3, 2, 65, u'A'},
        {6, 6, 128, 0x20AC},
        {13, 14, 255, 0x00FF},
        {14, 14, -1, 0},
        // The five codes the code page leaves unassigned stand for the
        // control characters of the same value.
        {7, 6, 129, 0x0081},
        {4, 7, 141, 0x008D},
        {6, 7, 143, 0x008F},
        {7, 7, 144, 0x0090},
        {5, 8, 157, 0x009D},
        {15, 0, -1, 0},
    };
    // A cell's code is 32 + 15 * row + column, so (3, 2) gives 32 + 30 + 3 = 65 and (13, 14) gives
    // 255. The last cell, (14, 14), would be 256, so it stays empty with code -1. Any column past
    // 14 is also empty with code -1.
    for (const auto &c : cases) {
        EXPECT_EQ(CharacterGridCode(c.column, c.row), c.code) << c.column << "," << c.row;
        EXPECT_EQ(CharacterGridText(c.column, c.row),
            c.character ? QString(QChar(c.character)) : QString())
            << c.column << "," << c.row;
    }
    // The caption appends " - " and the code. For an empty cell it is the base caption alone.
    EXPECT_EQ(CharacterGridCaption(QStringLiteral("Insert character"), 3, 2),
        QStringLiteral("Insert character - 65"));
    EXPECT_EQ(CharacterGridCaption(QStringLiteral("Insert character"), 14, 14),
        QStringLiteral("Insert character"));
}

class InsertCharacter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit_->setWordWrap(false);
        MultipleUndoEnabled = true;
        ASSERT_TRUE(InitUndo(36));
        parts_.show();
        form_ = std::make_unique<TForm_InsertCharacter>(&parts_.window());
    }
    void TearDown() override
    {
        form_.reset();
        FreeUndo();
    }

    // Grid items are addressed as (row, column), so these helpers swap their column-first
    // arguments to match the free functions.
    QString cell(int column, int row) const
    {
        return form_->StringGrid1->item(row, column)->text();
    }
    void select(int column, int row) { form_->StringGrid1->setCurrentCell(row, column); }
    void doubleClick(int column, int row)
    {
        select(column, row);
        Q_EMIT form_->StringGrid1->cellDoubleClicked(row, column);
    }

    EditorParts parts_;
    // edit_ is initialized from parts_, which works only because parts_ is declared above it and
    // members are built in declaration order.
    RichEdit *edit_ = parts_.edit();
    std::unique_ptr<TForm_InsertCharacter> form_;
};

TEST_F(InsertCharacter, ShowFillsTheGridAndTheCaptionFollowsTheSelectedCell)
{
    form_->show();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Insert character"));
    EXPECT_EQ(cell(0, 0), QStringLiteral(" "));
    EXPECT_EQ(cell(2, 2), QStringLiteral("@"));
    EXPECT_EQ(cell(13, 14), QStringLiteral("ÿ"));
    EXPECT_EQ(cell(14, 14), QString());
    EXPECT_EQ(cell(6, 6), QStringLiteral("€"));
    EXPECT_EQ(form_->StringGrid1->rowCount(), 15);
    EXPECT_EQ(form_->StringGrid1->columnCount(), 15);

    select(3, 2);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Insert character - 65"));
    select(14, 14);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Insert character"));
    select(6, 6);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Insert character - 128"));

    // Showing again puts the base caption back; the selected cell stays.
    form_->hide();
    form_->show();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Insert character"));
    EXPECT_EQ(form_->StringGrid1->currentColumn(), 6);
    EXPECT_EQ(form_->StringGrid1->currentRow(), 6);
}

TEST_F(InsertCharacter, TheCaptionOfTheFirstShowingIsTheBase)
{
    // As a language file sets it after the window was made.
    form_->setWindowTitle(QStringLiteral("Zeichen einfügen"));
    form_->show();
    select(3, 2);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Zeichen einfügen - 65"));
}

TEST_F(InsertCharacter, InsertReplacesTheSelectionClosesAndUndoes)
{
    edit_->setText(QStringLiteral("price: EUR"));
    edit_->setSelection(7, 3);
    form_->show();
    select(6, 6);
    form_->Button1->click();
    EXPECT_EQ(edit_->text(), QStringLiteral("price: \u20AC"));
    // The euro sign replaces the three characters selected from 7, which leaves the caret after it
    // at 8. One restored level returns the old text.
    EXPECT_EQ(edit_->selStart(), 8);
    EXPECT_FALSE(form_->isVisible());
    RestoreUndoLevel(edit_, true);
    EXPECT_EQ(edit_->text(), QStringLiteral("price: EUR"));
}

TEST_F(InsertCharacter, EnterInsertsTheFirstCellWhenNothingWasClicked)
{
    edit_->setText(QStringLiteral("ab"));
    edit_->setSelStart(1);
    form_->show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // With no cell clicked, Enter inserts the first cell, a space, at the caret at 1.
    QApplication::sendEvent(form_->StringGrid1, &enter);
    EXPECT_EQ(edit_->text(), QStringLiteral("a b"));
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(InsertCharacter, TheEmptyCellRemovesTheSelection)
{
    edit_->setText(QStringLiteral("keep this"));
    edit_->setSelection(4, 5);
    form_->show();
    // The empty cell inserts nothing, so the selected " this" is simply deleted.
    select(14, 14);
    form_->Button1->click();
    EXPECT_EQ(edit_->text(), QStringLiteral("keep"));
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(InsertCharacter, DoubleClicksInsertOneLevelEachAndKeepTheWindow)
{
    edit_->setText(QString());
    form_->show();
    // Each double-click stores its own level and leaves the window open, so one restore removes
    // only the last letter.
    const int levels = UndoLevelsStored();
    doubleClick(3, 2);
    doubleClick(4, 2);
    doubleClick(5, 2);
    EXPECT_EQ(edit_->text(), QStringLiteral("ABC"));
    EXPECT_EQ(UndoLevelsStored(), levels + 3);
    EXPECT_TRUE(form_->isVisible());
    RestoreUndoLevel(edit_, true);
    EXPECT_EQ(edit_->text(), QStringLiteral("AB"));
}

TEST_F(InsertCharacter, CopyPutsTheCharacterOnTheClipboardOnly)
{
    edit_->setText(QStringLiteral("text"));
    edit_->setSelection(0, 4);
    form_->show();
    const int levels = UndoLevelsStored();
    select(13, 14);
    form_->Button2->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ÿ"));
    EXPECT_EQ(edit_->text(), QStringLiteral("text"));
    EXPECT_EQ(edit_->selLength(), 4);
    EXPECT_EQ(UndoLevelsStored(), levels);
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(InsertCharacter, ActivatingTakesTheFontNameAtTheCaretAndKeepsTheSize)
{
    edit_->setText(QStringLiteral("x"));
    edit_->selectAll();
    RichEdit::CharAttributes attrs;
    attrs.fontName = QStringLiteral("DejaVu Serif");
    edit_->setSelAttributes(attrs, RichEdit::FieldFontName);
    // Only the font family follows the caret's font. The grid keeps the pixel size it had before
    // activation.
    const int size = form_->StringGrid1->font().pixelSize();
    form_->FormActivate();
    EXPECT_EQ(form_->StringGrid1->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(form_->StringGrid1->font().pixelSize(), size);
}

TEST_F(InsertCharacter, EscAndCtrlKClose)
{
    for (QAction *close : {form_->Close_Esc, form_->Close_Ctrl_I}) {
        form_->show();
        close->trigger();
        EXPECT_FALSE(form_->isVisible()) << close->objectName().toStdString();
    }
}

} // namespace

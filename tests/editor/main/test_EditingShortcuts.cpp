/*
 * Drives editing and format commands through their keyboard shortcuts in a started editor with the
 * main window shown, and checks the text, the selection, the undo levels each command stores and
 * the highlight check mark. Each table case first sets the text and the selection anew, so no case
 * depends on the one before it. Settings a test changes for itself, the clock and the highlight
 * colour, are set back at its end.
 */
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Other.h"
#include "editor/main/Applic.h"
#include "platform/richedit/RichEdit.h"
#include "tests/editor/main/EditorFixture.h"
#include "tests/support/PrintQString.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

class EditingShortcuts : public EditorFixture
{
protected:
    // Levels stored by the key, from a freshly built ring.
    int levelsStoredBy(int qtKey, Qt::KeyboardModifiers mods)
    {
        // Freeing and rebuilding the ring drops the levels that earlier cases left, so the count
        // read after the key is this key's alone.
        FreeUndo();
        InitUndo(36);
        press(qtKey, mods);
        return UndoLevelsStored();
    }
};

} // namespace

TEST_F(EditingShortcuts, KeysRunTheEditingCommands)
{
    start();
    AppForm->show();
    // A fixed clock and date format make the text of the insert date case known in advance.
    SetEditorClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); });
    DateFormat = QStringLiteral("yyyy-mm-dd");
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
        const char *before;
        // The selection set before the key; a length of 0 leaves only the caret. In "tihs" the
        // caret at 3 has "i" and "h" before it, and switch characters turns them round to give
        // "this".
        int start, length;
        // In the delete line case, position 6 lies inside "two", so that line goes with its line
        // break.
        const char *after;
    } cases[] = {
        {"change case", Qt::Key_F3, Qt::ShiftModifier, "say hello", 4, 5, "say Hello"},
        {"upper case", Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier, "say hello",
            4, 5, "say HELLO"},
        {"delete line", Qt::Key_Y, Qt::ControlModifier, "one\r\ntwo\r\nthree", 6, 0,
            "one\r\nthree"},
        {"switch characters", Qt::Key_Semicolon, Qt::AltModifier, "tihs", 3, 0, "this"},
        {"insert date", Qt::Key_D, Qt::ControlModifier, "on ", 3, 0, "on 2024-03-05"},
        {"html bold", Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, "x", 1, 0, "x<b></b>"},
    };
    for (const auto &c : cases) {
        edit()->setText(QString::fromLatin1(c.before));
        edit()->setSelection(c.start, c.length);
        // The selection was set by code, so the actions that follow it are updated before the key
        // is pressed.
        UpdateSelectionActions();
        press(c.key, c.mods);
        EXPECT_EQ(edit()->text(), QString::fromLatin1(c.after)) << c.name;
    }
    // Clears the fixed clock so that it does not reach later tests.
    SetEditorClock({});
}

TEST_F(EditingShortcuts, FormatCommandsStoreTheirLevels)
{
    start();
    AppForm->show();
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
        // answer is the reply given to the question a command asks; levels is what the key must
        // store in the fresh ring, 0 for copy format and 1 for the rest.
        int answer;
        int levels;
    } cases[] = {
        {"highlight", Qt::Key_Semicolon, Qt::ControlModifier, mrOk, 1},
        {"increase font size", Qt::Key_Period, Qt::ControlModifier | Qt::ShiftModifier, mrOk, 1},
        {"decrease font size", Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier, mrOk, 1},
        {"copy format", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, mrOk, 0},
        {"paste format", Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, mrOk, 1},
        {"remove format, No", Qt::Key_Backspace, Qt::AltModifier, mrNo, 1},
        {"remove format, close box", Qt::Key_Backspace, Qt::AltModifier, mrCancel, 1},
        {"remove format, Yes", Qt::Key_Backspace, Qt::AltModifier, mrYes, 1},
    };
    for (const auto &c : cases) {
        edit()->setText(QStringLiteral("some words"));
        edit()->setSelection(0, 4);
        UpdateSelectionActions();
        // messages is cleared for each case, so after the loop it holds only what the last remove
        // format showed.
        answer = c.answer;
        messages.clear();
        EXPECT_EQ(levelsStoredBy(c.key, c.mods), c.levels) << c.name;
    }
    // Only the last remove format went on: the caret behind the text.
    EXPECT_EQ(edit()->selStart(), 4);
    EXPECT_EQ(edit()->selLength(), 0);
    // Set after the Yes case, the only case that carried the command through.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(EditingShortcuts, HighlightCheckMarkFollowsTheSelection)
{
    start();
    AppForm->show();
    // Black is chosen on purpose; the colour goes back to yellow at the end.
    HighlightColor = clBlack;
    edit()->setText(QStringLiteral("dark text"));
    edit()->setSelection(0, 4);
    press(Qt::Key_Semicolon, Qt::ControlModifier);
    AppForm->Format1Click();
    EXPECT_TRUE(App.action(ActionId::Action_Format_Highlight)->isChecked());
    press(Qt::Key_Semicolon, Qt::ControlModifier); // a black highlight goes again
    AppForm->Format1Click();
    EXPECT_FALSE(App.action(ActionId::Action_Format_Highlight)->isChecked());
    // The second key removed the highlight, so the selection has no valid background.
    EXPECT_FALSE(edit()->selAttributes().background.isValid());
    HighlightColor = clYellow;
}

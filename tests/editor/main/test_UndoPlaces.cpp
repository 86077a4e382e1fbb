#include "editor/core/Global.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Other.h"
#include "editor/dialogs/Window_FindAndReplace.h"
#include "editor/main/Applic.h"
#include "platform/richedit/RichEdit.h"
#include "tests/editor/main/EditorFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The editor with a document opened from a file, as the user has it: the
// opening stored the first level, with the caret at the start.
class UndoPlaces : public EditorFixture
{
protected:
    void open(const QString &text)
    {
        folder->write(QStringLiteral("doc.txt"), text.toUtf8());
        LoadDocument(folder->path() + QStringLiteral("/doc.txt"));
        ASSERT_EQ(edit()->text(), QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    }
    void type(const QString &text)
    {
        // Letters and the space: their keys are their upper-case codes.
        for (const QChar c : text)
            press(c.toUpper().unicode(), Qt::NoModifier, c);
        quietPeriodOver();
    }
    // The next boundary key stores its level, as it does after a pause.
    void quietPeriodOver() { app()->Timer1->stop(); }
    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    QString selection() const
    {
        return QStringLiteral("%1+%2").arg(edit()->selStart()).arg(edit()->selLength());
    }
};

} // namespace

// After every kind of change, undo and redo leave the caret, or the
// selection the change started from, where the document changed: never
// where some older level had it (the start of the document, for a level
// stored when the file was opened).
TEST_F(UndoPlaces, UndoAndRedoLeaveTheCaretAtTheChange)
{
    start();
    app()->show();
    const struct
    {
        const char *name;
        int start, length; // the selection the change starts from
        std::function<void()> change;
        const char *changed;
        const char *afterUndo; // selection as start+length
        const char *afterRedo;
    } cases[] = {
        {"typed text", 8, 0, [this] { type("xy"); }, "abc def xyghi", "8+0", "10+0"},
        {"typed replacement of a selection", 4, 4, [this] { type("X"); }, "abc Xghi", "4+4", "5+0"},
        {"typed word after a space", 11, 0, [this] { type(" jkl"); }, "abc def ghi jkl", "11+0",
            "15+0"},
        {"Delete of a selection", 4, 4, [this] { press(Qt::Key_Delete); }, "abc ghi", "4+4", "4+0"},
        {"Backspace", 7, 0, [this] { press(Qt::Key_Backspace); }, "abc de ghi", "7+0", "6+0"},
        {"paste", 4, 0,
            [this] {
                QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
                press(Qt::Key_V, Qt::ControlModifier);
            },
            "abc XYdef ghi", "4+0", "6+0"},
        {"cut", 4, 4, [this] { press(Qt::Key_X, Qt::ControlModifier); }, "abc ghi", "4+4", "4+0"},
        {"replace all", 0, 0,
            [] {
                Form_FindAndReplace->Edit1->setText(QStringLiteral("def"));
                Form_FindAndReplace->Edit2->setText(QStringLiteral("XYZW"));
                Form_FindAndReplace->Button4->click();
            },
            "abc XYZW ghi", "7+0", "8+0"},
        {"bold", 4, 3, [this] { press(Qt::Key_B, Qt::ControlModifier); }, "abc def ghi", "4+3",
            "4+3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("abc def ghi"));
        edit()->setSelection(c.start, c.length);
        UpdateSelectionActions();
        quietPeriodOver();
        c.change();
        EXPECT_EQ(edit()->text(), QString::fromLatin1(c.changed));
        undo();
        EXPECT_EQ(edit()->text(), QStringLiteral("abc def ghi"));
        EXPECT_EQ(selection(), QString::fromLatin1(c.afterUndo));
        redo();
        EXPECT_EQ(edit()->text(), QString::fromLatin1(c.changed));
        EXPECT_EQ(selection(), QString::fromLatin1(c.afterRedo));
    }
}

// The case as a user meets it: a typed replacement undone, and typing goes
// on where the replacement was.
TEST_F(UndoPlaces, TypingAfterUndoOfAReplacementGoesWhereItWas)
{
    start();
    app()->show();
    open(QStringLiteral("abc def ghi"));
    press(Qt::Key_Home);
    press(Qt::Key_Right, Qt::ControlModifier);
    press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(edit()->selText(), QStringLiteral("def "));
    type("X");
    undo();
    type("q");
    EXPECT_EQ(edit()->text(), QStringLiteral("abc qghi"));
}

// A redo goes to the change it redoes, not to where the next change began.
TEST_F(UndoPlaces, RedoGoesToTheChangeItRedoes)
{
    start();
    app()->show();
    open(QStringLiteral("abc def ghi"));
    edit()->setSelection(4, 4);
    press(Qt::Key_Delete); // "abc ghi"
    quietPeriodOver();
    edit()->setSelStart(7);
    type(" jkl"); // "abc ghi jkl", its level stored with the caret at 7
    undo();
    undo();
    EXPECT_EQ(edit()->text(), QStringLiteral("abc def ghi"));
    EXPECT_EQ(selection(), QStringLiteral("4+4"));
    redo();
    EXPECT_EQ(edit()->text(), QStringLiteral("abc ghi"));
    EXPECT_EQ(selection(), QStringLiteral("4+0"));
    redo();
    EXPECT_EQ(edit()->text(), QStringLiteral("abc ghi jkl"));
    EXPECT_EQ(selection(), QStringLiteral("11+0"));
}

// In a long document the view follows the caret to the change, however far
// from it the level was stored.
TEST_F(UndoPlaces, TheViewGoesToTheChange)
{
    start();
    app()->resize(600, 400);
    app()->show();
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("line %1").arg(i);
    open(lines.join(QStringLiteral("\n")));
    ASSERT_EQ(edit()->firstVisibleLine(), 0);
    edit()->setSelStart(edit()->lineIndex(300));
    type("x"); // no boundary key: no level of its own
    undo();
    EXPECT_EQ(edit()->line(300), QStringLiteral("line 300"));
    EXPECT_EQ(edit()->selStart(), edit()->lineIndex(300));
    const int line = edit()->lineFromChar(edit()->selStart());
    EXPECT_LE(edit()->firstVisibleLine(), line);
    EXPECT_GT(edit()->firstVisibleLine(), 250);
}

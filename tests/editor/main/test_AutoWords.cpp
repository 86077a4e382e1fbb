/*
 * Tests the auto-word feature: the word file is loaded into the picker combo box at start-up, the
 * edit window saves the file and the sort option, and the chosen entry is put into the main
 * editing area. The AutoWords fixture writes Settings.ini and Autowords.txt into the test folder
 * before starting the editor, and it collects every reported error in errors. Its TearDown clears
 * the write hook and the reporter, so a test can restart the editor within one case by calling
 * TearDown and then SetUp. The key and openPicker helpers reach the picker the way the user and
 * the Auto word command do, and the tests then check the text, the caret and the undo levels.
 */
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/SettingsFile.h"
#include "editor/core/Tools_Editor.h"
#include "editor/core/Tools_Other.h"
#include "editor/dialogs/Window_EditAutoWords.h"
#include "editor/main/Applic.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/SilentAbort.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/ComboBox.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cerrno>

namespace {

// Three CRLF lines kept out of alphabetical order, so that the sorted order (apple, mango, zebra)
// and the file order differ.
const QByteArray kZebraAppleMango = "zebra\r\napple\r\nmango\r\n";

class AutoWords : public EditorFixture
{
protected:
    // Both hooks are cleared before the base teardown, so neither outlives the editor it was set
    // for; tests that restart mid-case call this and then SetUp.
    void TearDown() override
    {
        SetFileWriteFunction(nullptr);
        SetErrorReporter(nullptr);
        EditorFixture::TearDown();
    }

    // Starts the editor with FILE as Autowords.txt (none when null) and
    // the sort option SORTED ("1", "0", or not written when null).
    void startWith(const QByteArray *file, const char *sorted = nullptr)
    {
        // With no option given, an empty Settings.ini is still written, so the default applies;
        // the first test shows that this default is sorted, with the box checked.
        QByteArray settings;
        if (sorted)
            settings = QByteArray("[SETTINGS]\nAuto words alphabetical=") + sorted + "\n";
        folder->write(QStringLiteral("Settings.ini"), settings);
        if (file)
            folder->write(QStringLiteral("Autowords.txt"), *file);
        // Installed before start, so errors raised while start-up loads the word file are caught
        // too.
        SetErrorReporter([this](const QString &message) { errors << message; });
        start({}, true); // with the settings file written above
        AppForm->show();
    }

    ComboBox *picker() const { return AppForm->ComboBox1; }
    RichEdit *edit() const { return AppForm->RichEdit1; }
    QAction *autoWord() const { return App.action(ActionId::Action_Insert_AutoWords); }
    // The "none" fallback tells a missing key apart from a stored "0" or "1".
    QString storedOption() const
    {
        return IniFile(SettingsFileName())
            .ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Auto words alphabetical"),
                QStringLiteral("none"));
    }

    // A key pressed and released on TARGET, as the user types it.
    void key(QWidget *target, int qtKey)
    {
        // sendEvent delivers each event synchronously, so the press and the release are both
        // handled before the caller's next check.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, qtKey, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    }
    // Opens the picker as the Auto word command does.
    void openPicker()
    {
        // Focus goes to the editing area first, as it would be when the command runs; the tests
        // later check that focus comes back there.
        edit()->setFocus();
        AppForm->Action_Insert_AutoWordsExecute();
        ASSERT_TRUE(picker()->isVisible());
    }
    void closeList()
    {
        // hidePopup runs only when the list is open, leaving the box shown with its list closed,
        // the state in which Enter and a choice insert.
        if (picker()->droppedDown())
            picker()->hidePopup();
    }

    QStringList errors;
};

// The null option acts like "1": both sort and check the box, while "0" keeps the file order; in
// every case the first entry is current and the picker stays hidden.
TEST_F(AutoWords, StartUpFillsThePickerSortedOrInFileOrder)
{
    const struct
    {
        const char *option;
        bool checked;
        QStringList entries;
    } cases[] = {
        {nullptr, true, {"apple", "mango", "zebra"}},
        {"1", true, {"apple", "mango", "zebra"}},
        {"0", false, {"zebra", "apple", "mango"}},
    };
    for (const auto &c : cases) {
        startWith(&kZebraAppleMango, c.option);
        EXPECT_EQ(picker()->items(), c.entries) << c.option;
        EXPECT_EQ(picker()->currentIndex(), 0);
        EXPECT_FALSE(picker()->isVisible());
        EXPECT_EQ(Form_EditAutoWords->CheckBox1->isChecked(), c.checked);
        EXPECT_TRUE(autoWord()->isEnabled());
        // Restarts the editor, so the next case starts from its own settings and file.
        TearDown();
        SetUp();
    }
}

TEST_F(AutoWords, FileInTheOldCodePageAndOneThatCannotBeRead)
{
    // The high byte is not UTF-8 and is read in the old code page, as the expected entry shows;
    // the blank line becomes an empty entry, and option "0" keeps it last.
    const QByteArray legacy = "caf\xe9\r\n\r\n";
    startWith(&legacy, "0");
    EXPECT_EQ(picker()->items(), QStringList({QStringLiteral("café"), QString()}));
    TearDown();
    SetUp();

    // A folder of that name: the start-up says so and goes on.
    folder->write(QStringLiteral("Autowords.txt/inside"), QByteArray());
    // A folder named Autowords.txt cannot be read as the file, so exactly one error names it,
    // start-up goes on, and the picker is empty.
    startWith(nullptr);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Autowords.txt")))
        << errors.first().toStdString();
    EXPECT_EQ(picker()->count(), 0);
}

TEST_F(AutoWords, WithoutTheFileTheCommandIsOffUntilOkCreatesIt)
{
    // Without the file the command is off and the edit window starts empty; OK writes "b\na" as
    // CRLF lines with a trailing CRLF, turns the command on and fills the picker sorted by the
    // default option.
    startWith(nullptr);
    EXPECT_FALSE(autoWord()->isEnabled());
    EXPECT_EQ(picker()->count(), 0);
    Form_EditAutoWords->show();
    EXPECT_EQ(Form_EditAutoWords->RichEdit1->text(), QString());
    Form_EditAutoWords->RichEdit1->setText(QStringLiteral("b\na"));
    Form_EditAutoWords->Button1->click();
    EXPECT_EQ(folder->read(QStringLiteral("Autowords.txt")), QByteArray("b\r\na\r\n"));
    EXPECT_TRUE(autoWord()->isEnabled());
    EXPECT_EQ(picker()->items(), QStringList({"a", "b"}));
    EXPECT_FALSE(Form_EditAutoWords->isVisible());
}

TEST_F(AutoWords, OkWritesTheLinesStoresTheOptionAndReordersThePicker)
{
    startWith(&kZebraAppleMango);
    TForm_EditAutoWords *form = Form_EditAutoWords;
    form->show();
    EXPECT_EQ(form->RichEdit1->lines(), QStringList({"zebra", "apple", "mango"}));
    // The blank line is kept in the file and in the picker, and the trailing newline adds no sixth
    // entry: the text gives five lines and five entries.
    form->RichEdit1->setText(QStringLiteral("zebra\napple\n\nmango\nkiwi\n"));
    form->CheckBox1->setChecked(false);
    form->Button1->click();
    EXPECT_EQ(folder->read(QStringLiteral("Autowords.txt")),
        QByteArray("zebra\r\napple\r\n\r\nmango\r\nkiwi\r\n"));
    EXPECT_EQ(storedOption(), QStringLiteral("0"));
    EXPECT_EQ(picker()->items(), QStringList({"zebra", "apple", "", "mango", "kiwi"}));
    EXPECT_EQ(picker()->currentIndex(), 0);
    EXPECT_FALSE(form->isVisible());

    form->show();
    form->CheckBox1->setChecked(true);
    form->Button1->click();
    EXPECT_EQ(storedOption(), QStringLiteral("1"));
    // Sorting puts the empty entry first.
    EXPECT_EQ(picker()->items(), QStringList({"", "apple", "kiwi", "mango", "zebra"}));
}

TEST_F(AutoWords, CancelEscAndTheShortcutCloseWithoutSaving)
{
    startWith(&kZebraAppleMango, "1");
    TForm_EditAutoWords *form = Form_EditAutoWords;
    // Cancel, Esc and the Ctrl shortcut are each run on the same edits, and none of them may write
    // the file or the option.
    const std::function<void()> closers[] = {
        [form] { form->Button2->click(); },
        [form] { form->Close_Esc->trigger(); },
        [form] { form->Close_Ctrl->trigger(); },
    };
    for (const auto &close : closers) {
        form->show();
        form->RichEdit1->setText(QStringLiteral("other"));
        form->CheckBox1->setChecked(false);
        close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(folder->read(QStringLiteral("Autowords.txt")), kZebraAppleMango);
        EXPECT_EQ(storedOption(), QStringLiteral("1"));
        EXPECT_EQ(picker()->items(), QStringList({"apple", "mango", "zebra"}));
        // The check box keeps its state; the editor gets the file again.
        form->show();
        EXPECT_FALSE(form->CheckBox1->isChecked());
        EXPECT_EQ(form->RichEdit1->lines(), QStringList({"zebra", "apple", "mango"}));
        // Puts the box back to checked, so the next closer starts from the same state.
        form->CheckBox1->setChecked(true);
        form->hide();
    }
}

TEST_F(AutoWords, FailedWriteIsReportedAndKeepsFileSettingPickerAndWindow)
{
    startWith(&kZebraAppleMango, "1");
    TForm_EditAutoWords *form = Form_EditAutoWords;
    form->show();
    form->RichEdit1->setText(QStringLiteral("lost"));
    form->CheckBox1->setChecked(false);
    // Every write fails with ENOSPC, so the reported message must carry both the file name and the
    // system error text.
    SetFileWriteFunction([](int, const void *, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    form->Button1->click();
    // Cleared right after the click, so the file reads and settings reads below are not affected.
    SetFileWriteFunction(nullptr);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Autowords.txt")))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("No space left")))
        << errors.first().toStdString();
    // After the failure the file, the stored option and the picker are all unchanged, and the
    // window stays open with the unsaved text.
    EXPECT_EQ(folder->read(QStringLiteral("Autowords.txt")), kZebraAppleMango);
    EXPECT_EQ(storedOption(), QStringLiteral("1"));
    EXPECT_EQ(picker()->items(), QStringList({"apple", "mango", "zebra"}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->RichEdit1->text(), QStringLiteral("lost"));
}

TEST_F(AutoWords, PickerCoversTheCaretLineInBothModes)
{
    startWith(&kZebraAppleMango);
    edit()->setText(QStringLiteral("first line\r\nsecond"));
    // The caret is placed on the second line, so the picker's position depends on the line height
    // and not only on the left edge.
    edit()->setSelStart(15);
    QPoint offsets[2];
    for (int writers = 0; writers < 2; ++writers) {
        if (writers)
            ToggleWritersMode();
        // Lets the layout settle after writers mode is toggled, so the caret position that is
        // mapped below is current.
        QApplication::processEvents();
        openPicker();
        // The caret is mapped from the viewport into the picker's parent, so the offset compares
        // the two modes even though the margin panel moves the editing area.
        const QPoint caret
            = edit()->viewport()->mapTo(picker()->parentWidget(), edit()->caretPoint());
        offsets[writers] = picker()->pos() - caret;
        EXPECT_TRUE(picker()->droppedDown());
        EXPECT_EQ(AppForm->focusWidget(), picker());
        closeList();
        picker()->hide();
    }
    EXPECT_EQ(App.Panel1->isVisible(), true);
    // The same few pixels right of the caret, on its line, with the margin
    // and its splitter counted in.
    EXPECT_EQ(offsets[0], offsets[1]);
    EXPECT_GT(offsets[0].x(), 0);
    EXPECT_LE(offsets[0].x(), 3);
    EXPECT_LE(offsets[0].y(), 0);
    // Turns writers mode off again, leaving the state as it was at the start.
    ToggleWritersMode();
}

TEST_F(AutoWords, EnterPutsTheChosenEntryInPlaceOfTheSelectionAndUndoTakesItBack)
{
    startWith(&kZebraAppleMango);
    edit()->setText(QStringLiteral("Hello world"));
    // Selects "world" (start 6, length 5); it is replaced by "apple", the first sorted entry, and
    // the caret lands at 6 + 5 = 11.
    edit()->setSelection(6, 5);
    openPicker();
    // Right after opening, Enter in the list takes the first entry.
    key(picker()->view(), Qt::Key_Return);
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_EQ(edit()->text(), QStringLiteral("Hello apple"));
    EXPECT_EQ(edit()->selStart(), 11);
    EXPECT_EQ(edit()->selLength(), 0);
    EXPECT_EQ(AppForm->focusWidget(), edit());
    // One undo step restores the replaced selection.
    App.action(ActionId::Action_Edit_Undo)->trigger();
    EXPECT_EQ(edit()->text(), QStringLiteral("Hello world"));

    // The entry chosen with the arrows, not the text typed in the box.
    edit()->setSelection(0, 0);
    openPicker();
    // Two Downs from index 0 reach "zebra", index 2; moving in the list inserts nothing until
    // Return.
    key(picker()->view(), Qt::Key_Down);
    key(picker()->view(), Qt::Key_Down);
    EXPECT_EQ(edit()->text(), QStringLiteral("Hello world"));
    key(picker()->view(), Qt::Key_Return);
    EXPECT_EQ(edit()->text(), QStringLiteral("zebraHello world"));
    openPicker();
    closeList();
    // The current entry is "mango" while the box holds other typed text; Return inserts the entry,
    // not the typed text.
    picker()->setCurrentIndex(1);
    picker()->lineEdit()->setText(QStringLiteral("typed"));
    key(picker(), Qt::Key_Return);
    EXPECT_EQ(edit()->text(), QStringLiteral("zebramangoHello world"));
    // Enter in the closed box with the entry's own text inserts it once.
    openPicker();
    closeList();
    // Setting index 0 puts "apple" in the box; Return must insert it once, not once for the text
    // and once for the entry.
    picker()->setCurrentIndex(0);
    key(picker(), Qt::Key_Return);
    EXPECT_EQ(edit()->text(), QStringLiteral("zebramangoappleHello world"));
}

TEST_F(AutoWords, EscHidesThePickerFromTheListAndFromTheBox)
{
    startWith(&kZebraAppleMango);
    edit()->setText(QStringLiteral("text"));
    // The stored undo count proves that Esc leaves no undo step.
    const int levels = UndoLevelsStored();
    openPicker();
    key(picker()->view(), Qt::Key_Escape);
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_FALSE(picker()->droppedDown());
    EXPECT_EQ(AppForm->focusWidget(), edit());
    openPicker();
    closeList();
    key(picker(), Qt::Key_Escape);
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_EQ(AppForm->focusWidget(), edit());
    EXPECT_EQ(edit()->text(), QStringLiteral("text"));
    EXPECT_EQ(UndoLevelsStored(), levels);
}

TEST_F(AutoWords, AChoiceInsertsOnlyWhileTheListIsClosed)
{
    startWith(&kZebraAppleMango);
    edit()->setText(QStringLiteral("x"));
    edit()->setSelStart(1);
    openPicker();
    picker()->setCurrentIndex(2);
    // An activation that arrives while the list is dropped down inserts nothing and leaves the
    // picker shown.
    Q_EMIT picker()->activated(2); // while dropped down
    EXPECT_EQ(edit()->text(), QStringLiteral("x"));
    EXPECT_TRUE(picker()->isVisible());
    closeList();
    Q_EMIT picker()->activated(2);
    EXPECT_EQ(edit()->text(), QStringLiteral("xzebra"));
    EXPECT_FALSE(picker()->isVisible());
    openPicker();
    closeList();
    picker()->setCurrentIndex(1);
    // A double click on the box's line edit inserts the current entry, "mango" at index 1.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picker()->lineEdit(), &dbl);
    EXPECT_EQ(edit()->text(), QStringLiteral("xzebramango"));
}

TEST_F(AutoWords, EmptyEntryRemovesTheSelectionAndNoEntryDoesNothing)
{
    // A file holding one blank line gives one empty entry; inserting it deletes the selected "
    // this".
    const QByteArray emptyLine = "\r\n";
    startWith(&emptyLine);
    edit()->setText(QStringLiteral("keep this"));
    edit()->setSelection(4, 5);
    openPicker();
    key(picker()->view(), Qt::Key_Return);
    EXPECT_EQ(edit()->text(), QStringLiteral("keep"));
    TearDown();
    SetUp();

    const QByteArray empty;
    // An empty file still turns the command on, but with no entry Return just hides the picker,
    // leaving the text and the undo levels unchanged.
    startWith(&empty);
    EXPECT_TRUE(autoWord()->isEnabled());
    edit()->setText(QStringLiteral("keep this"));
    edit()->setSelection(4, 5);
    const int levels = UndoLevelsStored();
    openPicker();
    closeList();
    key(picker(), Qt::Key_Return);
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_EQ(edit()->text(), QStringLiteral("keep this"));
    EXPECT_EQ(UndoLevelsStored(), levels);
}

TEST_F(AutoWords, DeletingTheFileLeavesListAndCommand)
{
    startWith(&kZebraAppleMango);
    // The file is removed while the editor runs; Cancel and the reload that follows keep the
    // loaded list and the command on.
    QFile::remove(folder->file(QStringLiteral("Autowords.txt")));
    Form_EditAutoWords->show();
    Form_EditAutoWords->Button2->click();
    ReloadAutoWords(false);
    EXPECT_TRUE(autoWord()->isEnabled());
    EXPECT_EQ(picker()->items(), QStringList({"apple", "mango", "zebra"}));
}

} // namespace

// The window shown again by the window system (restored with the main
// window) keeps the edits it holds; showing it again reads the file.
TEST_F(AutoWords, ARestoredWindowKeepsItsEditsAndAShownOneReadsTheFile)
{
    startWith(&kZebraAppleMango, "0");
    TForm_EditAutoWords *form = Form_EditAutoWords;
    form->show();
    form->RichEdit1->setText(QStringLiteral("not yet saved"));
    QShowEvent restored;
    // Marked spontaneous so the window treats it as a restore from the window system and not as a
    // show from code.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    // Delivered as the window system delivers it (sendEvent would clear
    // the mark).
    QCoreApplication::instance()->notify(form, &restored);
    EXPECT_EQ(form->RichEdit1->text(), QStringLiteral("not yet saved"));
    // A hide and show from code reloads the file, dropping the unsaved text.
    form->hide();
    form->show();
    EXPECT_EQ(form->RichEdit1->lines(), QStringList({"zebra", "apple", "mango"}));
}

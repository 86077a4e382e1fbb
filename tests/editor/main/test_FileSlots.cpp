/*
 * Tests the Recent files and My files lists: what their commands and dialogs do to the slots and
 * what each command writes to Settings.ini. Each test writes files or a Settings.ini into the
 * fixture's folder, starts the editor, calls dialog buttons and actions directly, and reads the
 * stored keys back. answer sets the reply to the next question, and messages gathers what was
 * shown. Where a command must end early, as after No, RunCommand is expected to give false. The
 * file dialog answerer a test sets is cleared in TearDown.
 */
#include "editor/core/FileSlotList.h"
#include "editor/core/Global.h"
#include "editor/core/Tools_File.h"
#include "editor/dialogs/Window_MyFiles.h"
#include "editor/dialogs/Window_RecentFiles.h"
#include "editor/main/Applic.h"
#include "platform/core/SilentAbort.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/richedit/RichEdit.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

class FileSlots : public EditorFixture
{
protected:
    // Cleared before the fixture's own TearDown, so an answerer lambda that holds a test's locals
    // by reference does not stay set after they are gone.
    void TearDown() override
    {
        SetFileDialogAnswerer(nullptr);
        EditorFixture::TearDown();
    }
    QString file(const char *name) const { return folder->file(QString::fromUtf8(name)); }
    QString make(const char *name) const
    {
        folder->write(QString::fromUtf8(name), "text");
        return file(name);
    }
    // The stored keys of a list, in order; every one of the twelve present.
    QStringList stored(const char *prefix) const
    {
        const QByteArray bytes = folder->read(QStringLiteral("Settings.ini"));
        QStringList values;
        for (int n = 1; n <= 12; ++n) {
            // Each key is the prefix, a two-digit number and "=", as "Recent file 03=", found at
            // the start of a line. The value runs from just past the "=" to the next newline.
            const QByteArray key
                = QByteArray(prefix) + (n < 10 ? "0" : "") + QByteArray::number(n) + "=";
            const int at = bytes.indexOf("\n" + key);
            if (at < 0)
                return {QStringLiteral("<missing %1>").arg(n)};
            const int end = bytes.indexOf('\n', at + 1);
            values << QString::fromUtf8(bytes.mid(at + 1 + key.size(), end - at - 1 - key.size()));
        }
        return values;
    }
    // Pads USED with empty strings up to FileSlotList::SlotCount, so slots({a}) is a followed by
    // empties. stored reads twelve keys, so the two agree only while SlotCount is twelve.
    static QStringList slots(const QStringList &used)
    {
        QStringList list = used;
        while (list.size() < FileSlotList::SlotCount)
            list << QString();
        return list;
    }
    void select(FileSlotDialog *form, int row)
    {
        // The click handler is called after the row is set, as a click would call it.
        form->ListBox2->setCurrentRow(row);
        form->ListBox2Click();
    }
};

TEST_F(FileSlots, RecentListIsWrittenWholeNewestFirstAndClearedOnYes)
{
    start();
    const QString a = make("a.txt"), b = make("b.txt");
    LoadDocument(a);
    LoadDocument(b);
    // Loading a again moves it to the front and adds no second entry, so the list reads a, b.
    LoadDocument(a);
    EXPECT_EQ(stored("Recent file "), slots({a, b}));
    // An unnamed document enters nothing.
    DocumentFileName.clear();
    AddToRecentFiles();
    EXPECT_EQ(stored("Recent file "), slots({a, b}));

    Form_RecentFiles->show();
    EXPECT_TRUE(Form_RecentFiles->Button1->isEnabled());
    answer = mrNo;
    // With No, the clear command ends early and the list stays.
    EXPECT_FALSE(RunCommand([] { Form_RecentFiles->Button2Click(); }));
    EXPECT_EQ(stored("Recent file "), slots({a, b}));
    answer = mrYes;
    messages.clear();
    Form_RecentFiles->Button2Click();
    EXPECT_EQ(messages, QStringList {TextDeleteAllRecentFiles});
    EXPECT_EQ(stored("Recent file "), slots({}));
    EXPECT_FALSE(Form_RecentFiles->Button1->isEnabled());
    // The question comes also for an empty list.
    messages.clear();
    Form_RecentFiles->Button2Click();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(FileSlots, OpeningAnEntryClosesTheDialogAndAMissingFileKeepsItsSlot)
{
    const QString kept = make("kept.txt");
    const QString gone = file("gone.txt");
    // gone.txt is never made, so the first slot names a missing file.
    folder->write(QStringLiteral("Settings.ini"),
        ("[SETTINGS]\nRecent file 01=" + gone + "\nRecent file 02=" + kept + "\n").toUtf8());
    start({}, true);
    // Loading kept puts it first, so gone moves to the second row.
    LoadDocument(kept);
    edit()->setText(QStringLiteral("changed"));
    // A modified document makes opening an entry ask about saving first.
    DocumentState = StateModified;
    Form_RecentFiles->show();
    select(Form_RecentFiles, 1); // gone.txt, now second
    answer = mrNo; // do not save
    messages.clear();
    Form_RecentFiles->OpenEntry(QString(), false);
    // The save question comes first, then TextCannotOpen for the missing file.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(1), TextCannotOpen);
    EXPECT_EQ(DocumentFileName, kept); // the name stays
    EXPECT_TRUE(Form_RecentFiles->isVisible());
    // The missing file keeps its slot behind kept, and the dialog stays open.
    EXPECT_EQ(Form_RecentFiles->slotPaths(), slots({kept, gone}));

    select(Form_RecentFiles, 0);
    Form_RecentFiles->OpenEntry(QString(), false);
    EXPECT_FALSE(Form_RecentFiles->isVisible());
    // The file opened, so the dialog closed and the text is what make wrote.
    EXPECT_EQ(edit()->text(), QStringLiteral("text"));

    // From the menu, with the dialog closed.
    OpenMyFilesEntry(kept, true);
    EXPECT_EQ(DocumentFileName, kept);
}

TEST_F(FileSlots, MyFilesAddAskOnlyForAUsedSlotAndDeleteEmptiesIt)
{
    start();
    const QString a = make("a.txt"), b = make("b.txt");
    QString chosen = a;
    int dialogs = 0;
    // The answerer counts each file dialog, checks its title and gives chosen as the file. An
    // empty chosen makes it return false, as Cancel would.
    SetFileDialogAnswerer([&](FileDialog &dialog) {
        ++dialogs;
        EXPECT_EQ(dialog.Title, QStringLiteral("Add File"));
        dialog.FileName = chosen;
        return !chosen.isEmpty();
    });
    TForm_MyFiles *form = Form_MyFiles;
    form->show();
    EXPECT_FALSE(form->Button1->isEnabled());
    // With the list empty, Add is the default and Open and Delete are off. Once the slot holds a
    // file, Open becomes the default.
    EXPECT_TRUE(form->Button2->isDefault());
    EXPECT_FALSE(form->Button3->isEnabled());

    // A free slot: no question.
    form->Button2Click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(stored("My file "), slots({a}));
    EXPECT_TRUE(form->Button1->isEnabled() && form->Button1->isDefault());
    EXPECT_TRUE(form->Button3->isEnabled());

    // A used slot: No ends it; the close box keeps the slot; Yes replaces it.
    chosen = b;
    answer = mrNo;
    EXPECT_FALSE(RunCommand([&] { form->Button2Click(); }));
    answer = mrCancel;
    form->Button2Click();
    // The question comes before the file dialog, and neither No nor the close box got past it, so
    // only the first Add opened the file dialog.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(stored("My file "), slots({a}));
    answer = mrYes;
    form->Button2Click();
    EXPECT_EQ(stored("My file "), slots({b}));
    // Cancel in the file dialog changes nothing.
    chosen.clear();
    EXPECT_FALSE(RunCommand([&] { form->Button2Click(); }));
    EXPECT_EQ(stored("My file "), slots({b}));

    // Add current file with an unnamed document empties the slot.
    DocumentFileName.clear();
    form->AddCurrentExecute();
    EXPECT_EQ(stored("My file "), slots({}));
    DocumentFileName = a;
    form->AddCurrentExecute();
    EXPECT_EQ(stored("My file "), slots({a}));

    // Delete: a free slot does nothing; No keeps; Yes empties.
    select(form, 1);
    messages.clear();
    // Row 1 is free, so Delete asks nothing.
    form->Button3Click();
    EXPECT_TRUE(messages.isEmpty());
    select(form, 0);
    answer = mrNo;
    EXPECT_FALSE(RunCommand([&] { form->Button3Click(); }));
    EXPECT_EQ(stored("My file "), slots({a}));
    answer = mrYes;
    form->Button3Click();
    EXPECT_EQ(stored("My file "), slots({}));
    // Delete is off again once the current slot is empty.
    EXPECT_FALSE(form->Button3->isEnabled());
}

TEST_F(FileSlots, MyFilesMoveAtTheEndsAndInTheMiddle)
{
    // Slots 1, 2 and 12 hold files, so the first and the last rows both have something to move.
    folder->write(QStringLiteral("Settings.ini"),
        "[SETTINGS]\nMy file 01=/one\nMy file 02=/two\nMy file 12=/twelve\n");
    start({}, true);
    TForm_MyFiles *form = Form_MyFiles;
    form->show();
    const QByteArray before = folder->read(QStringLiteral("Settings.ini"));
    form->Action_UpExecute(); // first row
    select(form, 11);
    form->Action_DownExecute(); // last row
    // Up on the first row and Down on the last do nothing, and the file stays byte for byte the
    // same.
    EXPECT_EQ(folder->read(QStringLiteral("Settings.ini")), before); // nothing written

    select(form, 0);
    form->Action_DownExecute();
    // CurrentSlot counts from 1 and the row from 0: after row 0 moves down, slot 2 at row 1 is
    // current.
    EXPECT_EQ(form->CurrentSlot, 2);
    EXPECT_EQ(form->ListBox2->currentRow(), 1);
    QStringList expected = slots({"/two", "/one"});
    expected[11] = QStringLiteral("/twelve");
    EXPECT_EQ(stored("My file "), expected);
    select(form, 11);
    form->Action_UpExecute();
    // Row 11 moving up swaps slots 11 and 12, so /twelve goes to slot 11 and slot 12 is empty.
    expected.swapItemsAt(10, 11);
    EXPECT_EQ(stored("My file "), expected);
    EXPECT_EQ(form->CurrentSlot, 11);
}

// A slot ending in "/" shows an empty row: Open is off and the menu leaves
// it out, but the path is there for Show full path, Add and Delete.
TEST_F(FileSlots, ASlotEndingInASlashShowsAnEmptyRow)
{
    folder->write(QStringLiteral("Settings.ini"), "[SETTINGS]\nMy file 01=/home/writer/\n");
    start({}, true);
    TForm_MyFiles *form = Form_MyFiles;
    form->show();
    EXPECT_EQ(form->ListBox2->item(0)->text(), QString());
    EXPECT_FALSE(form->Button1->isEnabled());
    form->PopupMenu1Popup();
    EXPECT_TRUE(form->FileInfo_Ctrl_I->isEnabled());
    form->FileInfo_Ctrl_IExecute();
    // Show full path shows the stored path as it stands, slash included.
    EXPECT_EQ(messages, QStringList {QStringLiteral("/home/writer/")});
    messages.clear();
    answer = mrNo;
    EXPECT_FALSE(RunCommand([&] { form->Button2Click(); }));
    // The slot counts as used, so Add asks before it overwrites.
    EXPECT_EQ(messages, QStringList {TextOverwriteSelectedFile});
    AppForm->File1Click();
    const QMenu *menu = AppForm->findChild<QMenu *>(QStringLiteral("Myfiles"));
    ASSERT_NE(menu, nullptr);
    // After File1Click, the Myfiles menu must hold no entry whose data is this path.
    for (const QAction *action : menu->actions())
        EXPECT_NE(action->data().toString(), QStringLiteral("/home/writer/"));
}

} // namespace

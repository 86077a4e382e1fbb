/*
 * Drives the settings dialog end to end with real Settings.ini and desktop association files in
 * temporary folders. Message boxes and file pickers are replaced by answerers, so no modal window
 * blocks. The dialog reads the file and the live associations when shown. Only OK validates the
 * font size, writes the SETTINGS keys, applies the TWEAKS values read at opening, and changes the
 * desktop association files. Each test starts and ends with the association files removed, so one
 * test's associations cannot mark another's checkboxes.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/Tools_File.h"
#include "editor/core/UiTexts.h"
#include "editor/dialogs/Window_Settings.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/shell/Associations.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The desktop entry names AssociateFileType is given for the two types. The tests compare the
// current default application against them.
const QStringList kOwn
    = {QStringLiteral("talvero-rtf-file.desktop"), QStringLiteral("talvero-txt-file.desktop")};

// Removes the MIME defaults list, its backup and the whole applications folder, so no association
// from an earlier case remains.
void cleanDesktop()
{
    QFile::remove(MimeAppsFile());
    QFile::remove(AssociationBackupFile());
    QDir(ApplicationsFolder()).removeRecursively();
}

// The keys of SECTION in an ini text, in file order.
QStringList sectionKeys(const QByteArray &text, const QByteArray &section)
{
    // For example "[SETTINGS]\nA=1\n[X]\nB=2\n" gives {"A"}. Keys before any header, lines without
    // '=', and keys of other sections are skipped.
    QStringList keys;
    bool inside = false;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // The header match is exact and case-sensitive, so "[settings]" would not count here.
            inside = line == '[' + section + ']';
        } else if (inside && line.contains('=')) {
            // The key is everything before the first '=' of the trimmed line, so a space before
            // '=' stays part of it.
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
        }
    }
    return keys;
}

class SettingsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cleanDesktop();
        LoadDefaultTexts();
        form_ = std::make_unique<TForm_Settings>();
        // The dialog code reaches the form through this global, so it must point at the fixture's
        // form before any call.
        Form_Settings = form_.get();
        // Every message is recorded and answered with OK, so a test can assert the exact notices
        // and none of them waits for a click.
        SetMessageDialogAnswerer([this](const QString &, const QString &msg, MsgDlgType,
                                     MsgDlgButtons, const QStringList &) {
            messages_ << msg;
            return mrOk;
        });
        // A named document, so the default file type read at OK does not change FileType unless a
        // test clears this.
        DocumentFileName = QStringLiteral("/somewhere/named.rtf");
    }
    void TearDown() override
    {
        // Undoes every global SetUp changed, so a later test sees no recorder and no stale form
        // pointer.
        SetMessageDialogAnswerer(nullptr);
        Form_Settings = nullptr;
        DocumentFileName.clear();
        cleanDesktop();
    }
    void writeSettings(const QByteArray &bytes) const
    {
        folder_.write(QStringLiteral("Settings.ini"), bytes);
    }
    QByteArray settings() const { return folder_.read(QStringLiteral("Settings.ini")); }
    void open()
    {
        LoadDefaultFont();
        form_->FormShow();
    }

    TempProgramFolder folder_;
    EditorParts parts_;
    std::unique_ptr<TForm_Settings> form_;
    // The exit actions live in the main window parts. parts_ is declared above, so it is built
    // before these references bind.
    QAction &exit_ = *parts_.action(ActionId::Action_File_Exit);
    QAction &exitEsc_ = *parts_.action(ActionId::Action_File_ExitEsc);
    QStringList messages_;
};

// A baseline with associations off and Arial 12, used where a test needs the file to stay
// byte-identical.
const QByteArray kFile = "[TWEAKS]\nEsc=0\nFile type=0\nLeft margin=4\n"
                         "[SETTINGS]\nRTF association=0\nTXT association=0\n"
                         "Explorer context menu=0\nFont name=Arial\nFont size=12\n";

TEST_F(SettingsDialogTest, PagesSwitchWithTheList)
{
    writeSettings(kFile);
    open();
    QGroupBox *const pages[] = {
        form_->GroupBox1, form_->GroupBox2, form_->GroupBox3, form_->GroupBox4, form_->GroupBox5};
    // Rows in mixed order, so a page that never hides again or a switch that works only forwards
    // would fail.
    for (int row : {3, 0, 4, 1, 2}) {
        form_->ListBox1->setCurrentRow(row);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(!pages[i]->isHidden(), i == row) << row << " " << i;
    }
    form_->ListBox1->setCurrentRow(3);
    // Showing the dialog again returns to the first page, whatever row was left selected.
    form_->FormShow();
    EXPECT_EQ(form_->ListBox1->currentRow(), 0);
    EXPECT_FALSE(form_->GroupBox1->isHidden());
    // The font list offers a "Default" entry besides the font name read from the file.
    EXPECT_TRUE(form_->ComboBox1->findText(QStringLiteral("Default")) >= 0);
    EXPECT_EQ(form_->ComboBox1->currentText(), QStringLiteral("Arial"));
}

TEST_F(SettingsDialogTest, UntouchedOkWritesExactlyTheDialogsKeys)
{
    writeSettings("[TWEAKS]\nEsc=0\n");
    open();
    form_->Button1Click();
    const QByteArray after = settings();
    const QStringList keys = sectionKeys(after, "SETTINGS");
    const QStringList expected = {QStringLiteral("Date format"), QStringLiteral("Time format"),
        QStringLiteral("Auto indent"), QStringLiteral("RTF association"),
        QStringLiteral("TXT association"), QStringLiteral("Explorer context menu"),
        QStringLiteral("Multiple undo"), QStringLiteral("Auto wordcount"),
        QStringLiteral("Language file"), QStringLiteral("Font name"), QStringLiteral("Font size")};
    // The set equality checks which keys were written, and the size check rules out any key
    // written twice.
    EXPECT_EQ(
        QSet<QString>(keys.begin(), keys.end()), QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(keys.size(), expected.size());
    // OK leaves TWEAKS exactly as it was and adds nothing to it.
    EXPECT_EQ(sectionKeys(after, "TWEAKS"), QStringList {QStringLiteral("Esc")});
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(SettingsDialogTest, CancelF6AndEscWriteNothing)
{
    writeSettings(kFile);
    // One pass each for the Cancel button, F6 and Esc, with the same pending edits before each.
    for (int way = 0; way < 3; ++way) {
        open();
        form_->CheckBox1->setChecked(true);
        form_->CheckBox3->setChecked(true);
        form_->Edit3->setText(QStringLiteral("dd.mm.yyyy"));
        form_->ComboBox2->setEditText(QStringLiteral("30"));
        if (way == 0)
            form_->Button2Click();
        else if (way == 1)
            form_->Close_F6->trigger();
        else
            form_->Close_Esc->trigger();
        // The file is unchanged, and no association or context-menu entry was created, even though
        // the checkboxes were ticked.
        EXPECT_EQ(settings(), kFile);
        EXPECT_FALSE(QFileInfo::exists(MimeAppsFile()));
        EXPECT_FALSE(
            QFileInfo::exists(ApplicationsFolder() + QStringLiteral("/open-with-talvero.desktop")));
    }
}

// The wrong size is told as every notice of the editor is: the translated
// "Incorrect value." under the title and button of the language file.
TEST_F(SettingsDialogTest, AWrongFontSizeIsATranslatedNotice)
{
    writeSettings(kFile);
    // Translated texts set directly, so the notice can be shown to take its title, message and
    // button caption from these globals.
    TextInformation = QStringLiteral("Hinweis");
    TextIncorrectValue = QStringLiteral("Falscher Wert.");
    TextOK = QStringLiteral("&Gut");
    QStringList seen;
    SetMessageDialogAnswerer([&seen](const QString &title, const QString &msg, MsgDlgType type,
                                 MsgDlgButtons buttons, const QStringList &captions) {
        seen << title << msg << QString::number(type) << QString::number(buttons)
             << captions.join(QLatin1Char('|'));
        return mrOk;
    });
    open();
    // Shown so the dialog is visible when OK refuses the size.
    form_->show();
    form_->ComboBox2->setEditText(QStringLiteral("9.5"));
    form_->Button1Click();
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("Hinweis"), QStringLiteral("Falscher Wert."),
            QString::number(mtInformation), QString::number(mbOK), QStringLiteral("&Gut")}));
    form_->hide();
    // Restores the English texts for the tests that follow.
    LoadDefaultTexts();
}

TEST_F(SettingsDialogTest, FontSizeOutsideOneTo1638KeepsTheDialogOpenAndWritesNothing)
{
    writeSettings(kFile);
    // Zero, above the limit, a fraction, letters, empty and negative are all refused.
    for (const char *size : {"0", "1639", "12.5", "abc", "", "-3"}) {
        messages_.clear();
        open();
        form_->show();
        form_->CheckBox1->setChecked(true);
        form_->ComboBox2->setEditText(QString::fromLatin1(size));
        form_->Button1Click();
        EXPECT_EQ(messages_, QStringList {QStringLiteral("Incorrect value.")}) << size;
        // The dialog stays open, and neither Settings.ini nor the association file is written,
        // although CheckBox1 was ticked.
        EXPECT_TRUE(form_->isVisible()) << size;
        EXPECT_EQ(settings(), kFile) << size;
        EXPECT_FALSE(QFileInfo::exists(MimeAppsFile())) << size;
    }
    // The two bounds themselves are accepted.
    for (const char *size : {"1", "1638"}) {
        EXPECT_TRUE(FontSizeFromText(QString::fromLatin1(size))) << size;
    }
    form_->hide();
}

TEST_F(SettingsDialogTest, CheckBoxesFollowTheSettingAndTheAssociation)
{
    const QString self = QCoreApplication::applicationFilePath();
    enum Desktop { None, Ours, OtherProgram, OursElsewhere };
    // Each case pairs a stored setting with a desktop state. The boxes are expected checked only
    // when both the setting is on and our own entry for this executable is the default.
    const struct
    {
        bool setting;
        Desktop desktop;
        bool shown;
    } cases[] = {{true, None, false}, {true, Ours, true}, {true, OtherProgram, false},
        {true, OursElsewhere, false}, {false, None, false}, {false, Ours, false},
        {false, OtherProgram, false}, {false, OursElsewhere, false}};
    for (const auto &c : cases) {
        cleanDesktop();
        const QByteArray value = c.setting ? "1" : "0";
        // Both association keys take the same value, so CheckBox1 and CheckBox2 are expected to
        // agree in every case.
        writeSettings("[SETTINGS]\nRTF association=" + value + "\nTXT association=" + value + "\n");
        for (const char *ext : {".rtf", ".txt"}) {
            const QString type = QString::fromLatin1(ext) == QLatin1String(".rtf")
                ? QStringLiteral("Talvero RTF-File")
                : QStringLiteral("Talvero TXT-File");
            if (c.desktop == Ours)
                AssociateFileType(QLatin1String(ext), type, self, kOwn);
            else if (c.desktop == OursElsewhere)
                AssociateFileType(QLatin1String(ext), type, self + QStringLiteral("-moved"), kOwn);
        }
        if (c.desktop == OtherProgram) {
            QFile f(MimeAppsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Another program's entry made the default for both types, written straight into the
            // MIME defaults list.
            f.write("[Default Applications]\napplication/rtf=o.desktop;\ntext/plain=o.desktop;\n");
        }
        open();
        EXPECT_EQ(form_->CheckBox1->isChecked(), c.shown) << c.setting << c.desktop;
        EXPECT_EQ(form_->CheckBox2->isChecked(), c.shown) << c.setting << c.desktop;
    }
}

TEST_F(SettingsDialogTest, OkAppliesTheAssociationsAndTheEscTweak)
{
    writeSettings("[TWEAKS]\nEsc=1\n[SETTINGS]\nRTF association=1\nTXT association=1\n"
                  "Explorer context menu=1\n");
    open();
    // The file wants the associations, but none is in place yet.
    EXPECT_FALSE(form_->CheckBox1->isChecked());
    form_->CheckBox1->setChecked(true);
    form_->CheckBox2->setChecked(true);
    form_->CheckBox3->setChecked(true);
    form_->Button1Click();
    // The Esc tweak is applied at OK: the Esc exit action is enabled and the Ctrl+Q action
    // disabled.
    EXPECT_TRUE(exitEsc_.isEnabled());
    EXPECT_FALSE(exit_.isEnabled());
    EXPECT_EQ(CurrentDefaultApplication(QStringLiteral("application/rtf")), kOwn[0]);
    EXPECT_EQ(CurrentDefaultApplication(QStringLiteral("text/plain")), kOwn[1]);
    // CheckBox3 is the one that creates the open-with entry.
    EXPECT_TRUE(
        QFileInfo::exists(ApplicationsFolder() + QStringLiteral("/open-with-talvero.desktop")));
    open();
    EXPECT_TRUE(form_->CheckBox1->isChecked());
    EXPECT_TRUE(form_->CheckBox2->isChecked());

    form_->CheckBox1->setChecked(false);
    form_->CheckBox2->setChecked(false);
    form_->CheckBox3->setChecked(false);
    form_->Button1Click();
    // Unticking both associations removes the MIME defaults list entirely, not just our lines.
    EXPECT_FALSE(QFileInfo::exists(MimeAppsFile()));
    EXPECT_FALSE(
        QFileInfo::exists(ApplicationsFolder() + QStringLiteral("/open-with-talvero.desktop")));
    open();
    EXPECT_FALSE(form_->CheckBox1->isChecked());
    EXPECT_FALSE(form_->CheckBox2->isChecked());
    EXPECT_FALSE(form_->CheckBox3->isChecked());
}

TEST_F(SettingsDialogTest, OkAppliesTheEscTweakAndTheDefaultFileTypeAsReadAtTheOpening)
{
    // FileType is a global the cases overwrite, so it is restored at the end.
    const QString savedType = FileType;
    const struct
    {
        const char *name;
        const char *document; // DocumentFileName; empty: unnamed
        QByteArray tweaks; // the file at the opening
        bool ok; // OK, else Cancel
        QString typeBefore;
        bool escExits; // afterwards: Esc exits and Ctrl+Q is gone
        QString typeAfter;
    } cases[] = {
        {"unnamed, OK", "", "Esc=1\nFile type=1\n", true, "RTF", true, "TXT"},
        {"unnamed, back to rich text", "", "Esc=0\nFile type=0\n", true, "TXT", false, "RTF"},
        {"named document keeps its type", "/somewhere/named.rtf", "Esc=1\nFile type=1\n", true,
            "RTF", true, "RTF"},
        {"unknown file type changes nothing", "", "File type=5\n", true, "TXT", false, "TXT"},
        {"Cancel applies neither", "", "Esc=1\nFile type=1\n", false, "RTF", false, "RTF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the exit actions to the non-Esc state before each case, so the outcome is only
        // what this case's OK or Cancel applied.
        EscExits = false;
        ApplyEscExitOption();
        FileType = c.typeBefore;
        DocumentFileName = QString::fromLatin1(c.document);
        writeSettings("[TWEAKS]\n" + c.tweaks);
        open();
        // Changed again behind the open dialog: OK goes by what it read.
        writeSettings("[TWEAKS]\nEsc=0\nFile type=5\n");
        if (c.ok)
            form_->Button1Click();
        else
            form_->Button2Click();
        EXPECT_EQ(exitEsc_.isEnabled(), c.escExits);
        // Both enabled state and visibility are swapped, so the two exit actions are never shown
        // together.
        EXPECT_EQ(exitEsc_.isVisible(), c.escExits);
        EXPECT_EQ(exit_.isEnabled(), !c.escExits);
        EXPECT_EQ(exit_.isVisible(), !c.escExits);
        EXPECT_EQ(FileType, c.typeAfter);
    }
    EXPECT_TRUE(messages_.isEmpty());
    FileType = savedType;
}

TEST_F(SettingsDialogTest, EveryOkTellsTheDesktopAndCancelDoesNot)
{
    // The index file is made by this desktop tool, so without it there is nothing to observe.
    if (QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        GTEST_SKIP() << "update-desktop-database is not installed";
    // Another program's entry; the desktop's index of the folder is made
    // when it is told that associations changed.
    const QString index = ApplicationsFolder() + QStringLiteral("/mimeinfo.cache");
    // A foreign entry gives the tool something to index, even while our own associations stay off.
    QDir().mkpath(ApplicationsFolder());
    QFile other(ApplicationsFolder() + QStringLiteral("/other.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                "MimeType=text/html;\n");
    other.close();
    writeSettings(kFile);
    // Cancel comes first, so the missing index after it cannot be left over from an earlier OK.
    for (const bool ok : {false, true}) {
        open();
        if (ok)
            form_->Button1Click(); // nothing changed
        else
            form_->Button2Click();
        // The index exists only after OK, even though nothing was changed in the dialog.
        EXPECT_EQ(QFileInfo::exists(index), ok);
    }
    // OK with unchanged boxes still writes the association setting as off.
    EXPECT_TRUE(settings().contains("\nRTF association=0\n"));
}

TEST_F(SettingsDialogTest, LanguagePickerStoresTheBareFileName)
{
    writeSettings(kFile);
    open();
    QString initialDir, filter;
    std::optional<QString> pick; // nullopt: Cancel
    // Records the folder and filter the picker is opened with. Returning false stands for Cancel,
    // leaving FileName unset.
    SetFileDialogAnswerer([&](FileDialog &dialog) {
        initialDir = dialog.InitialDir;
        filter = dialog.Filter;
        if (!pick)
            return false;
        dialog.FileName = *pick;
        return true;
    });
    const struct
    {
        std::optional<QString> chosen;
        QString shown;
    } cases[] = {
        {ProgramFile(QStringLiteral("Languages/Deutsch.ini")), QStringLiteral("Deutsch.ini")},
        {QDir::tempPath() + QStringLiteral("/elsewhere/Nederlands.ini"),
            QStringLiteral("Nederlands.ini")},
        {std::nullopt, QStringLiteral("Nederlands.ini")}, // Cancel changes nothing
    };
    for (const auto &c : cases) {
        pick = c.chosen;
        form_->Button3Click();
        // The picker always opens in the program's Languages folder, whatever was picked before.
        EXPECT_EQ(initialDir, ProgramFile(QStringLiteral("Languages")));
        EXPECT_EQ(form_->Edit1->text(), c.shown) << c.chosen.value_or(QString()).toStdString();
    }
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(filter, QStringLiteral("Ini files (*.ini)|*.ini|All files (*.*)|*.*"));
    // OK writes the bare name shown in the edit, not a path.
    form_->Button1Click();
    EXPECT_TRUE(settings().contains("\nLanguage file=Nederlands.ini\n")) << settings().data();
}

TEST_F(SettingsDialogTest, FailedAssociationWriteKeepsTheDialogOpenAndTheFileAsItWas)
{
    writeSettings(kFile);
    // A directory at the MIME defaults path, so writing the list as a file fails.
    QDir().mkpath(MimeAppsFile() + QStringLiteral("/blocked"));
    open();
    form_->show();
    form_->CheckBox1->setChecked(true);
    QString shown;
    // Captures the error instead of showing it.
    SetErrorReporter([&shown](const QString &message) { shown = message; });
    // The button itself is clicked here, so the failure travels the same signal path as a user's
    // OK.
    form_->Button1->click();
    SetErrorReporter(nullptr);
    EXPECT_TRUE(shown.contains(QStringLiteral("mimeapps.list"))) << shown.toStdString();
    // The dialog stays open after the failed write, and Settings.ini is left as it was.
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(settings(), kFile);
    form_->hide();
    // The directory must go, or the next cleanDesktop's file remove would leave it in place.
    QDir(MimeAppsFile()).removeRecursively();
}

} // namespace

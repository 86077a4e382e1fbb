/*
 * Tests the free functions behind the settings dialog that load, save and first-create
 * Settings.ini, using a temporary program folder. Loading fills editor globals, App.Timer1's
 * interval and the dialog's controls from the SETTINGS and TWEAKS sections, falling back to
 * defaults key by key. Saving appends or rewrites only the dialog's keys, keeping other text.
 * FirstRunSetup writes the TWEAKS defaults once, after one association question, and asks again
 * whenever the file is still missing.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/SettingsFile.h"
#include "editor/dialogs/Window_Settings.h"
#include "platform/core/ProgramFolder.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The same filter text that kTweaks writes as File filter. Tests set FileFilter to it before
// FirstRunSetup.
const QString kFilter
    = QStringLiteral("All Known Files (*.rtf, *.txt)|*.rtf;*.txt|All Files (*.*)|*.*");

class WindowSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form_ = std::make_unique<TForm_Settings>();
        Form_Settings = form_.get();
        // Records the last question and counts them, answering with answer_, so a test can run the
        // first-run prompt under each answer.
        SetMessageDialogAnswerer([this](const QString &title, const QString &msg, MsgDlgType,
                                     MsgDlgButtons buttons, const QStringList &captions) {
            ++questions_;
            title_ = title;
            msg_ = msg;
            buttons_ = buttons;
            captions_ = captions;
            return answer_;
        });
        // Values that no default equals, so every read shows.
        DateFormat = TimeFormat = TabCharacter = DefaultFolder = LanguageFile
            = QStringLiteral("unset");
        DefaultFileType = LinesPerPage = EditorLeftMargin = AutoIndent = -99;
        MultipleUndoEnabled = AutoWordCount = LargeFileWarning = false;
        EscExits = true;
        MaxFileSize = -99;
        HighlightColor = clBlack;
        // An interval no loaded value matches, so the Undo interval read can be seen on the timer.
        timer_.setInterval(7);
    }
    void TearDown() override
    {
        SetMessageDialogAnswerer(nullptr);
        Form_Settings = nullptr;
        // Tests set FileFilter for FirstRunSetup, and it is a global, so it is cleared here.
        FileFilter.clear();
    }
    QByteArray file() const { return folder_.read(QStringLiteral("Settings.ini")); }
    void writeFile(const QByteArray &bytes) const
    {
        folder_.write(QStringLiteral("Settings.ini"), bytes);
    }

    TempProgramFolder folder_;
    EditorParts parts_;
    std::unique_ptr<TForm_Settings> form_;
    // The undo timer the Undo interval key configures, bound through the global App.
    QTimer &timer_ = *App.Timer1;
    int questions_ = 0;
    int answer_ = mrNo;
    QString title_, msg_;
    MsgDlgButtons buttons_ = 0;
    QStringList captions_;
};

// The exact bytes the first run writes, in this key order. The tab character is written as the
// UTF-8 bytes of QChar(0xAC).
const QByteArray kTweaks = "[TWEAKS]\n"
                           "File filter=All Known Files (*.rtf, *.txt)|*.rtf;*.txt|All Files "
                           "(*.*)|*.*\n"
                           "File path=\n"
                           "Left margin=4\n"
                           "Lines per page=72\n"
                           "Esc=0\n"
                           "File type=0\n"
                           "Warnings=1\n"
                           "Tab character=\xC2\xAC\n"
                           "Max file size=262144\n"
                           "Undo interval=100\n"
                           "Highlight color=clYellow\n";

TEST_F(WindowSettingsTest, FirstRunAsksOnceAndWritesExactlyTheElevenTweaks)
{
    for (const int answer : {mrYes, mrNo, mrCancel}) {
        SCOPED_TRACE(answer);
        // Deleted on every pass, so each answer gets its own first run.
        QFile::remove(folder_.file(QStringLiteral("Settings.ini")));
        questions_ = 0;
        answer_ = answer;
        FileFilter = kFilter;
        FirstRunSetup();
        EXPECT_EQ(questions_, 1);
        EXPECT_EQ(title_, QStringLiteral("Confirm"));
        EXPECT_EQ(msg_,
            QStringLiteral("Welcome to Talvero version 3.03\r\rWould you like to "
                           "associate *.rtf and *.txt files to this program?      \r"));
        EXPECT_EQ(buttons_, mbYes | mbNo);
        EXPECT_EQ(captions_, (QStringList {"&Yes", "&No"}));
        // The answer does not change the file: Yes, No and Cancel all write the same tweaks.
        EXPECT_EQ(file(), kTweaks);

        // The file now exists, so no question is asked and the file stays as it was.
        FirstRunSetup(); // the second start asks nothing
        EXPECT_EQ(questions_, 1);
        EXPECT_EQ(file(), kTweaks);
    }
}

TEST_F(WindowSettingsTest, AnEmptyFileCountsAsPresentAndGivesEveryDefault)
{
    writeFile("");
    // An empty file exists, so no question is asked.
    FirstRunSetup();
    EXPECT_EQ(questions_, 0);

    LoadEditorLeftMargin();
    EXPECT_EQ(EditorLeftMargin, 4);
    EditorLeftMargin = -99;
    LoadSettings();
    EXPECT_EQ(DateFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(TimeFormat, QStringLiteral("hh:mm"));
    EXPECT_EQ(DefaultFileType, 0);
    EXPECT_EQ(LinesPerPage, 72);
    EXPECT_EQ(EditorLeftMargin, 4);
    EXPECT_EQ(AutoIndent, 0);
    EXPECT_TRUE(MultipleUndoEnabled);
    EXPECT_EQ(TabCharacter, QString(QChar(0xAC)));
    EXPECT_FALSE(EscExits);
    // A missing Undo interval sets the timer to 100, not the 7 set in SetUp.
    EXPECT_EQ(timer_.interval(), 100);
    EXPECT_EQ(HighlightColor, clYellow);
    EXPECT_TRUE(LargeFileWarning);
    EXPECT_EQ(MaxFileSize, 262144);
    EXPECT_EQ(DefaultFolder, QString());
    EXPECT_TRUE(AutoWordCount);
    EXPECT_EQ(LanguageFile, QString());
    EXPECT_EQ(form_->Edit3->text(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(form_->Edit4->text(), QStringLiteral("hh:mm"));
    EXPECT_EQ(form_->Edit1->text(), QString());
    EXPECT_TRUE(form_->CheckBox1->isChecked());
    EXPECT_TRUE(form_->CheckBox2->isChecked());
    EXPECT_FALSE(form_->CheckBox3->isChecked());
    EXPECT_TRUE(form_->CheckBox4->isChecked());
    EXPECT_TRUE(form_->CheckBox5->isChecked());
    EXPECT_FALSE(form_->CheckBox6->isChecked());

    LanguageFile = QStringLiteral("unset");
    LoadLanguageFileName();
    EXPECT_EQ(LanguageFile, QString());
    LoadDefaultFont();
    EXPECT_EQ(DefaultFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(DefaultFontSize, 9);
    // All these loads leave the empty file untouched.
    EXPECT_EQ(file(), QByteArray());
}

TEST_F(WindowSettingsTest, StoredValuesAsTheyAreRead)
{
    // Lower-case section and key names still match. The SETTINGS Left margin is the print margin's
    // key and is not the editor margin.
    writeFile("[settings]\n"
              "rtf ASSOCIATION=0\n"
              "Auto indent=2\n"
              "Left margin=9\n"
              "Language file=Deutsch.ini\n"
              "Multiple undo=0\n"
              "[TWEAKS]\n"
              "Warnings=True\n"
              "Max file size=$100\n"
              "Lines per page=0\n"
              "Undo interval=-5\n"
              "Highlight color=Yellow\n"
              "File type=5\n"
              "Tab character=\n"
              "File path=/home/w/Texts\n"
              "Esc=1\n");
    LoadSettings();
    // "rtf ASSOCIATION=0" unticks CheckBox1, which shows key lookup ignores case.
    EXPECT_FALSE(form_->CheckBox1->isChecked());
    EXPECT_EQ(AutoIndent, 2);
    EXPECT_FALSE(form_->CheckBox6->isChecked());
    EXPECT_EQ(EditorLeftMargin, 4); // the TWEAKS key, not the print margin
    // "True" is read as on.
    EXPECT_TRUE(LargeFileWarning);
    // A '$' prefix reads hexadecimal: $100 is 256.
    EXPECT_EQ(MaxFileSize, 256);
    // A lines-per-page value below one is raised to 1, both for 0 here and for -3 below.
    EXPECT_EQ(LinesPerPage, 1);
    // A negative undo interval becomes 0.
    EXPECT_EQ(timer_.interval(), 0);
    // An out-of-range file type is stored as read, here 5.
    EXPECT_EQ(DefaultFileType, 5);
    // An empty tab character stays empty rather than taking the default.
    EXPECT_EQ(TabCharacter, QString());
    EXPECT_TRUE(EscExits);
    EXPECT_FALSE(MultipleUndoEnabled);
    EXPECT_FALSE(form_->CheckBox4->isChecked());
    // A highlight colour that is no colour stops nothing after it.
    EXPECT_EQ(HighlightColor, clYellow);
    EXPECT_EQ(DefaultFolder, QStringLiteral("/home/w/Texts"));
    EXPECT_EQ(LanguageFile, QStringLiteral("Deutsch.ini"));
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("Deutsch.ini"));

    // A second file where letters fall back to the default size and a '$' colour is read as a hex
    // number.
    writeFile("[TWEAKS]\nWarnings=0\nMax file size=letters\nHighlight color=$00FF00\n"
              "Lines per page=-3\n");
    LoadSettings();
    EXPECT_FALSE(LargeFileWarning);
    EXPECT_EQ(MaxFileSize, 262144);
    EXPECT_EQ(HighlightColor, 0x00FF00u);
    EXPECT_EQ(LinesPerPage, 1);
}

TEST_F(WindowSettingsTest, SaveSettingsWritesTheDialogKeysInOrder)
{
    DateFormat = QStringLiteral("dd.mm.yyyy");
    TimeFormat = QStringLiteral("hh:nn:ss");
    AutoIndent = 1;
    form_->CheckBox1->setChecked(false);
    form_->CheckBox3->setChecked(true);
    form_->CheckBox5->setChecked(false);
    form_->Edit1->setText(QStringLiteral("Deutsch.ini"));
    writeFile("; mine\n[TWEAKS]\nEsc=1\n");
    // The SETTINGS section is appended after the existing text, and the comment line and TWEAKS
    // are kept.
    SaveSettings();
    EXPECT_EQ(file(),
        "; mine\n[TWEAKS]\nEsc=1\n[SETTINGS]\n"
        "Date format=dd.mm.yyyy\n"
        "Time format=hh:nn:ss\n"
        "Auto indent=1\n"
        "RTF association=0\n"
        "TXT association=1\n"
        "Explorer context menu=1\n"
        "Multiple undo=1\n"
        "Auto wordcount=0\n"
        "Language file=Deutsch.ini\n");

    // A date format that would break the file ends the operation there.
    DateFormat = QStringLiteral("yyyy\nInjected=1");
    SaveSettings();
    // The global keeps the bad value, and none of it reaches the file.
    EXPECT_EQ(DateFormat, QStringLiteral("yyyy\nInjected=1"));
    EXPECT_FALSE(file().contains("Injected"));
}

TEST_F(WindowSettingsTest, DefaultFontIsReadAppliedAndSavedOnlyWithAnIntegerSize)
{
    RichEdit &edit = *parts_.edit();
    writeFile("[SETTINGS]\nFont name=DejaVu Sans Mono\nFont size=14\n");
    LoadDefaultFont();
    EXPECT_EQ(DefaultFontName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(DefaultFontSize, 14);
    // Loading the font also applies it to the editor's current attributes and fills both font
    // combo boxes.
    EXPECT_EQ(edit.selAttributes().fontName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(edit.selAttributes().size, 14);
    EXPECT_EQ(form_->ComboBox1->currentText(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(form_->ComboBox2->currentText(), QStringLiteral("14"));

    const QByteArray before = file();
    // Each size that is not a plain integer refuses the whole save: the typed name is not taken
    // either.
    for (const char *size : {"", "9.5", "letters", "12pt"}) {
        SCOPED_TRACE(size);
        form_->ComboBox1->setEditText(QStringLiteral("Typed Name"));
        form_->ComboBox2->setEditText(QString::fromLatin1(size));
        SaveDefaultFont();
        EXPECT_EQ(DefaultFontName, QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(DefaultFontSize, 14);
        EXPECT_EQ(file(), before);
    }
    form_->ComboBox2->setEditText(QStringLiteral("11"));
    SaveDefaultFont();
    EXPECT_EQ(DefaultFontName, QStringLiteral("Typed Name"));
    EXPECT_EQ(DefaultFontSize, 11);
    // The font keys replace the earlier ones in place rather than being added after them.
    EXPECT_EQ(file(), "[SETTINGS]\nFont name=Typed Name\nFont size=11\n");
}

TEST_F(WindowSettingsTest, AProgramFolderThatCannotBeWrittenFailsSilently)
{
    // A folder that does not exist, so the settings file can never be created.
    SetProgramFolder(folder_.file(QStringLiteral("missing/folder")));
    FileFilter = kFilter;
    FirstRunSetup();
    EXPECT_EQ(questions_, 1);
    // The question is asked again because the failed write left no file behind.
    FirstRunSetup(); // asked again: the file still does not exist
    EXPECT_EQ(questions_, 2);
    SaveSettings();
    // SaveSettings neither creates the folder nor reports an error.
    EXPECT_FALSE(QFile::exists(SettingsFileName()));
}

TEST_F(WindowSettingsTest, TheWindowHoldsItsNamedControlsInTheirDesignState)
{
    // Controls are found by object name, so a rename would break lookups by name as well as these
    // checks.
    EXPECT_EQ(form_->objectName(), QStringLiteral("Form_Settings"));
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Settings"));
    for (const char *name : {"ListBox1", "GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4",
             "GroupBox5", "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
             "CheckBox6", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
             "ComboBox1", "ComboBox2", "Edit1", "Edit3", "Edit4", "Button1", "Button2", "Button3"})
        EXPECT_NE(form_->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    // Five pages in the list and ten preset font sizes.
    EXPECT_EQ(form_->ListBox1->count(), 5);
    EXPECT_EQ(form_->ComboBox2->count(), 10);
    EXPECT_EQ(form_->Edit3->text(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(form_->Edit4->text(), QStringLiteral("hh:mm"));
    // Only the first page is visible before the dialog is ever shown.
    EXPECT_FALSE(form_->GroupBox1->isHidden());
    for (const QGroupBox *page :
        {form_->GroupBox2, form_->GroupBox3, form_->GroupBox4, form_->GroupBox5})
        EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(form_->Button1->isDefault());
}

} // namespace

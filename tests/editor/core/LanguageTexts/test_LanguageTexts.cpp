#include "editor/core/Global.h"
#include "editor/core/LanguageTexts.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/dialogs/DialogTexts.h"
#include "editor/dialogs/Window_FindAndReplace.h"
#include "editor/dialogs/Window_Paragraph.h"
#include "editor/dialogs/Window_PrintOptions.h"
#include "editor/dialogs/Window_RecentFiles.h"
#include "editor/dialogs/Window_Settings.h"
#include "editor/dialogs/Window_TextSpecifications.h"
#include "editor/main/Startup.h"
#include "platform/ini/IniFile.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStringDecoder>

#include <stdexcept>

namespace {

QByteArray shipped(const QString &name)
{
    QFile f(QStringLiteral(SHIPPED_LANGUAGES "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Every target of both loaders with the text it shows now.
struct Shown
{
    QString place; // "SECTION/key #n"
    QString text;
};

std::vector<Shown> shownTexts()
{
    std::vector<Shown> all;
    for (const TextSectionList &list : {MainWindowTextSections(), DialogTextSections()})
        for (const TextSection &section : list)
            for (const TextKey &key : section) {
                const QString place = QStringLiteral("%1/%2").arg(
                    QLatin1String(section.name), QLatin1String(key.key));
                all.push_back({place + QStringLiteral(" #1"), TargetText(key.first)});
                if (key.second.object || key.second.text)
                    all.push_back({place + QStringLiteral(" #2"), TargetText(key.second)});
            }
    return all;
}

class LanguageFiles : public EditorFixture
{
protected:
    // Starts the editor with NAME as the language file; CONTENT, when not
    // null, is written to Languages/NAME first.
    void startWith(const QString &name, const QByteArray &content = QByteArray())
    {
        if (!content.isNull())
            folder->write(QStringLiteral("Languages/") + name, content);
        folder->write(QStringLiteral("Settings.ini"),
            QByteArray("[SETTINGS]\nLanguage file=") + name.toUtf8() + '\n');
        start({}, true);
    }
    // The texts of a start with the built-in English.
    std::vector<Shown> englishTexts()
    {
        start();
        std::vector<Shown> texts = shownTexts();
        DestroyEditorWindows();
        return texts;
    }
};

TEST_F(LanguageFiles, NoFileOrTheExactNameEnglishIniKeepsTheBuiltInTexts)
{
    const std::vector<Shown> english = englishTexts();
    // Only a file that is read changes anything; "English.ini" is never read.
    const QByteArray garbage = "[BUTTONS]\nYes=Y\n";
    const struct
    {
        const char *name;
        QByteArray content;
    } cases[] = {{"", QByteArray()}, {"English.ini", garbage}, {"Missing.ini", QByteArray()}};
    for (const auto &c : cases) {
        startWith(QLatin1String(c.name), c.content);
        const std::vector<Shown> now = shownTexts();
        ASSERT_EQ(now.size(), english.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].text, english[i].text) << c.name << " " << now[i].place.toStdString();
        DestroyEditorWindows();
    }
}

// Read under another name (the exact "English.ini" is not read), the shipped
// English file gives every target its built-in text; the group boxes that
// take a page entry's text get it without the blanks around it.
TEST_F(LanguageFiles, TheShippedEnglishFileReproducesTheBuiltInTexts)
{
    const std::vector<Shown> english = englishTexts();
    startWith(QStringLiteral("english.ini"), shipped(QStringLiteral("English.ini")));
    const std::vector<Shown> now = shownTexts();
    ASSERT_EQ(now.size(), english.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool copiedEntry = now[i].place.startsWith(QLatin1String("WINDOW SETTINGS/"))
            && now[i].place.endsWith(QLatin1String("#2"));
        const bool fontGroup = now[i].place == QLatin1String("WINDOW FONT/Font #2");
        const QString expected
            = copiedEntry || fontGroup ? english[i].text.trimmed() : english[i].text;
        EXPECT_EQ(now[i].text, expected) << now[i].place.toStdString();
    }
}

TEST_F(LanguageFiles, TheShippedTranslationGivesEveryTargetAText)
{
    startWith(QStringLiteral("German.ini"), shipped(QStringLiteral("German.ini")));
    for (const Shown &s : shownTexts())
        EXPECT_FALSE(s.text.trimmed().isEmpty()) << s.place.toStdString();
    EXPECT_EQ(App.action(ActionId::Action_File_Open)->text(), QStringLiteral("&Öffnen..."));
    EXPECT_EQ(Form_Settings->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(TextYes, QStringLiteral("&Ja"));
}

// UTF-8 without a byte-order mark; a value with blanks at either end is
// quoted, so the blanks survive the trimming of values.
TEST(ShippedLanguageFiles, AreUtf8AndQuoteValuesWithOuterBlanks)
{
    for (const char *name : {"English.ini", "German.ini"}) {
        const QByteArray bytes = shipped(QLatin1String(name));
        ASSERT_FALSE(bytes.isEmpty()) << name;
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        EXPECT_FALSE(utf8.hasError()) << name;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('[')))
                continue;
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString value = line.mid(eq + 1);
            EXPECT_EQ(value, value.trimmed()) << name << ": " << line.toStdString();
            EXPECT_EQ(line.left(eq), line.left(eq).trimmed()) << name;
        }
    }
}

// The loaders ask for the sections and keys of the shipped files, in their
// order: main window first, then the dialog windows.
TEST(ShippedLanguageFiles, HoldTheSectionsAndKeysTheLoadersRead)
{
    const QString english = QStringLiteral(SHIPPED_LANGUAGES "/English.ini");
    QStringList fileSections;
    for (const QString &line :
        QString::fromUtf8(shipped(QStringLiteral("English.ini"))).split('\n'))
        if (line.startsWith(QLatin1Char('[')))
            fileSections << line.mid(1, line.size() - 2);
    QStringList read;
    const IniFile ini(english);
    for (const TextSectionList &list : {MainWindowTextSections(), DialogTextSections()})
        for (const TextSection &section : list) {
            read << QLatin1String(section.name);
            QStringList keys;
            for (const TextKey &key : section)
                keys << QLatin1String(key.key);
            QStringList fileKeys = ini.ReadSection(QLatin1String(section.name));
            keys.sort();
            fileKeys.sort();
            EXPECT_EQ(keys, fileKeys) << section.name;
        }
    EXPECT_EQ(read.size(), 25);
    EXPECT_EQ(read, fileSections);
}

// Every target of a section that is missing becomes empty.
TEST_F(LanguageFiles, AFileWithOnlyButtonsEmptiesEverythingElse)
{
    startWith(QStringLiteral("Buttons.ini"),
        "[BUTTONS]\nYes=&Ja\nNo=&Nein\nCancel=&Abbrechen\nOK=&Gut\nRetry=&Nochmal\n");
    EXPECT_EQ(TextYes, QStringLiteral("&Ja"));
    EXPECT_EQ(TextNo, QStringLiteral("&Nein"));
    EXPECT_EQ(TextCancel, QStringLiteral("&Abbrechen"));
    EXPECT_EQ(TextOK, QStringLiteral("&Gut"));
    EXPECT_EQ(TextRetry, QStringLiteral("&Nochmal"));
    for (const Shown &s : shownTexts()) {
        if (s.place.startsWith(QLatin1String("BUTTONS/")))
            continue;
        // The Help menu's first entry keeps its "..." after an empty caption.
        const QString expected
            = s.place == QLatin1String("MENU HELP/Help #2") ? QStringLiteral("...") : QString();
        EXPECT_EQ(s.text, expected) << s.place.toStdString();
    }
    // The empty texts still make a message box.
    ConfirmDeleteSelectedFile();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.value(0), QString());
}

TEST_F(LanguageFiles, NamesMatchInAnyCaseAndValuesAreTrimmedUnquotedAndCut)
{
    const QByteArray longValue(3000, 'x');
    startWith(QStringLiteral("Mixed.ini"),
        "[Menu View]\nwORDWRAP=  &Umbruch  \nSTATUSBAR=\" Leiste \"\n"
        "[window print options]\nMARGINS=' R\xC3\xA4nder '\nHeader="
            + longValue + "\n");
    EXPECT_EQ(
        App.action(ActionId::Action_View_WordwrapEnabled)->text(), QStringLiteral("&Umbruch"));
    EXPECT_EQ(
        App.action(ActionId::Action_View_StatusBarEnabled)->text(), QStringLiteral(" Leiste "));
    EXPECT_EQ(Form_PrintOptions->GroupBox1->title(), QStringLiteral(" Ränder "));
    EXPECT_EQ(Form_PrintOptions->GroupBox4->title(), QString(2047, QLatin1Char('x')));
}

// "Help" names the Help menu and, with "...", its first entry; "Print..."
// is the Print caption; the other keys with two targets set both.
TEST_F(LanguageFiles, AKeyWithTwoTargetsSetsBoth)
{
    startWith(QStringLiteral("Two.ini"),
        "[MENU FILE]\nDialog...=&Liste...\nExit=&Ende\nPrint...=&Drucken...\n"
        "[MENU HELP]\nHelp=&Hilfe\n[WINDOW FONT]\nFont=Schrift\n"
        "[WINDOW SETTINGS]\n* Requires restart=* Neustart\nEditor=Bearbeiter\n");
    const struct
    {
        QString shown, expected;
    } cases[] = {
        {App.action(ActionId::Action_File_MyFiles)->text(), "&Liste..."},
        {App.action(ActionId::Action_File_RecentFiles)->text(), "&Liste..."},
        {App.action(ActionId::Action_File_Exit)->text(), "&Ende"},
        {App.action(ActionId::Action_File_ExitEsc)->text(), "&Ende"},
        {TextPrint, "&Drucken..."},
        {App.action(ActionId::Action_File_Print)->text(), "&Drucken..."},
        {App.menuItem(MenuId::Help1)->text(), "&Hilfe"},
        {App.action(ActionId::Action_Help_Documentation)->text(), "&Hilfe..."},
        {Form_TextSpecifications->windowTitle(), "Schrift"},
        {Form_TextSpecifications->GroupBox1->title(), "Schrift"},
        {Form_Settings->Label4->text(), "* Neustart"},
        {Form_Settings->Label7->text(), "* Neustart"},
        // The page entry and its group box, exactly, without blanks.
        {Form_Settings->ListBox1->item(1)->text(), "Bearbeiter"},
        {Form_Settings->GroupBox2->title(), "Bearbeiter"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.expected);
    EXPECT_EQ(Form_Settings->ListBox1->count(), 5);
}

// A menu-item target renames that one entry; its action keeps its caption.
TEST_F(LanguageFiles, MenuItemTargetsLeaveTheActionsCaption)
{
    startWith(QStringLiteral("Items.ini"),
        "[MENU FORMAT]\nBold=&Fett\nCenter=&Mitte\n[MENU FILE]\nRecent files=Zuletzt\n"
        "[WINDOW RECENT FILES]\nShow full path=&Pfad\n");
    EXPECT_EQ(App.menuEntry(MenuEntryId::Bold1)->text(), QStringLiteral("&Fett"));
    EXPECT_EQ(App.action(ActionId::RichEditBold1)->text(), QStringLiteral("&Bold"));
    EXPECT_EQ(App.menuEntry(MenuEntryId::Center1)->text(), QStringLiteral("&Mitte"));
    EXPECT_EQ(App.action(ActionId::RichEditAlignCenter1)->text(), QStringLiteral("C&enter"));
    EXPECT_EQ(App.menuItem(MenuId::Recent)->text(), QStringLiteral("Zuletzt"));
    EXPECT_EQ(Form_RecentFiles->FileInfoCtrlI1->text(), QStringLiteral("&Pfad"));
    EXPECT_EQ(Form_RecentFiles->FileInfo_Ctrl_I->text(), QStringLiteral("&Show full path"));
    // The renamed entry still runs its command.
    App.menuEntry(MenuEntryId::Bold1)->trigger();
    EXPECT_TRUE(App.action(ActionId::RichEditBold1)->isChecked());
    EXPECT_TRUE(App.menuEntry(MenuEntryId::Bold1)->isChecked());
}

// A list's entry is replaced in place: the other entries and the length
// stay, whatever the file holds.
TEST_F(LanguageFiles, ListEntriesAreReplacedInPlace)
{
    startWith(QStringLiteral("Lists.ini"), "[WINDOW PARAGRAPH]\nRight=Rechts\n");
    const QComboBox *alignment = Form_Paragraph->ComboBox3;
    ASSERT_EQ(alignment->count(), 3);
    EXPECT_EQ(alignment->itemText(0), QString());
    EXPECT_EQ(alignment->itemText(1), QStringLiteral("Rechts"));
    EXPECT_EQ(alignment->itemText(2), QString());
    EXPECT_EQ(Form_Paragraph->ComboBox1->itemText(0), QStringLiteral("Default"));
    EXPECT_EQ(Form_Settings->ListBox1->count(), 5);
}

// The options group's key is "Opties"; "Options" is not asked for.
TEST_F(LanguageFiles, TheOptionsGroupOfFindAndReplaceIsKeyedOpties)
{
    const struct
    {
        const char *line;
        const char *caption;
    } cases[] = {{"Opties=Optionen", "Optionen"}, {"Options=Optionen", ""}};
    for (const auto &c : cases) {
        startWith(
            QStringLiteral("Find.ini"), QByteArray("[WINDOW FIND AND REPLACE]\n") + c.line + '\n');
        EXPECT_EQ(Form_FindAndReplace->GroupBox1->title(), QLatin1String(c.caption)) << c.line;
        DestroyEditorWindows();
    }
}

TEST_F(LanguageFiles, TheStatusPanelsShowTheTranslatedLabels)
{
    startWith(QStringLiteral("Status.ini"),
        "[STATUS BAR]\nChars:=Zeichen:\nWords:=W\xC3\xB6rter:\nLines:=Zeilen:\nPages:=Seiten:\n"
        "Insert=Einf\xC3\xBCgen\n");
    LoadMainWindowTexts();
    const StatusBar *bar = App.StatusBar1;
    EXPECT_EQ(bar->panelText(0), QStringLiteral("Zeichen:"));
    EXPECT_EQ(bar->panelText(1), QStringLiteral("Wörter:"));
    EXPECT_EQ(bar->panelText(2), QStringLiteral("Zeilen:"));
    EXPECT_EQ(bar->panelText(3), QStringLiteral("Seiten:"));
    EXPECT_EQ(bar->panelText(6), QStringLiteral("Einfügen"));
}

// Every "#" of the translated large-file question stands for the size.
TEST_F(LanguageFiles, TheLargeFileQuestionReplacesEveryHash)
{
    startWith(QStringLiteral("Large.ini"),
        "[DIALOGS]\nThis file is > # kB. Open it anyway?=# kB? Ja, # kB.\n");
    MaxFileSize = 2048 * 1024;
    answer = mrYes;
    EXPECT_TRUE(ConfirmOpenLargeFile());
    EXPECT_EQ(messages.value(0), QStringLiteral("2048 kB? Ja, 2048 kB."));
    MaxFileSize = 0;
}

// An error while reading ends that loader: what it set stays, the rest
// keeps its previous text, and the next loader reads on its own.
QString first, second, third;
QObject *failingTarget()
{
    throw std::runtime_error("no such window");
}
const TextKey FailingKeys[]
    = {{"A", UiText(&first)}, {"B", Caption(&failingTarget), UiText(&second)}};
const TextSection FailingSection[] = {Section("S", FailingKeys)};
const TextKey LaterKeys[] = {{"C", UiText(&third)}};
const TextSection LaterSection[] = {Section("S", LaterKeys)};

TEST_F(LanguageFiles, AnErrorEndsOnlyTheLoaderItHappensIn)
{
    folder->write(QStringLiteral("Languages/Some.ini"), "[S]\nA=eins\nB=zwei\nC=drei\n");
    LanguageFile = QStringLiteral("Some.ini");
    first = second = third = QStringLiteral("old");
    LoadTexts({FailingSection, 1});
    LoadTexts({LaterSection, 1});
    EXPECT_EQ(first, QStringLiteral("eins"));
    EXPECT_EQ(second, QStringLiteral("old"));
    EXPECT_EQ(third, QStringLiteral("drei"));
    LanguageFile.clear();
}

} // namespace

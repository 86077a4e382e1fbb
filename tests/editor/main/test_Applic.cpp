#include "editor/core/Global.h"
#include "editor/core/StartupTrace.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Statusbar.h"
#include "editor/main/Applic.h"
#include "platform/keyboard/Shortcut.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/editor/main/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

TEST(StartArguments, OnlyExactSwitchesCount)
{
    const auto exists = [](const QString &name) { return name == QLatin1String("letter.rtf"); };
    const struct
    {
        QStringList args;
        bool uninstall;
        const char *startFile;
        bool print;
    } cases[] = {
        {{}, false, "", false},
        {{"/u"}, true, "", false},
        {{"/U"}, false, "", false},
        {{"-u"}, false, "", false},
        {{"letter.rtf"}, false, "letter.rtf", false},
        {{"letter.rtf", "-p"}, false, "letter.rtf", true},
        {{"letter.rtf", "-P"}, false, "letter.rtf", false},
        {{"-p"}, false, "", false},
        {{"missing.rtf", "-p"}, false, "", true},
        {{"letter.rtf", "x", "-p"}, false, "letter.rtf", false},
    };
    for (const auto &c : cases) {
        const StartArguments r = ParseStartArguments(c.args, exists);
        EXPECT_EQ(r.uninstall, c.uninstall) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.startFile, QString::fromLatin1(c.startFile)) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.printRequest, c.print) << c.args.join(' ').toStdString();
    }
}

TEST(LeadingIndent, RepeatsTabsSpacesDashesAndBullets)
{
    const struct
    {
        QString prefix;
        QString indent;
    } cases[] = {
        {QStringLiteral("\t- item"), QStringLiteral("\t- ")},
        {QStringLiteral("    four"), QStringLiteral("    ")},
        {QString(QChar(0x2022)) + QStringLiteral(" bullet"),
            QString(QChar(0x2022)) + QStringLiteral(" ")},
        {QStringLiteral("no indent"), QString()},
        {QString(), QString()},
        {QStringLiteral("  \t  "), QStringLiteral("  \t  ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingIndent(c.prefix), c.indent);
}

TEST(LastDroppedFile, IsTheLastOfSeveral)
{
    EXPECT_EQ(LastDroppedFile({"/a", "/b", "/c"}), QStringLiteral("/c"));
    EXPECT_EQ(LastDroppedFile({}), QString());
}

TEST(CountOccurrences, CountsWithoutRegardToCaseOnceTheExactTextOccurs)
{
    const struct
    {
        const char *sub;
        const char *text;
        int count;
    } cases[] = {
        {"cat", "cat Cat concatenate", 3},
        {"Cat", "cat cat", 0},
        {"", "text", 0},
        {"a", "", 0},
        {"aa", "aaaa", 2},
        {"aa", "aaa", 1},
        {"x", "x", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            CountOccurrences(QString::fromLatin1(c.sub), QString::fromLatin1(c.text)), c.count)
            << c.sub << " in " << c.text;
}

class MainWindow : public EditorFixture
{
protected:
    TApp *app() const { return AppForm; }
    RichEdit *edit() const { return AppForm->RichEdit1; }

    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
    {
        edit()->setFocus();
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(edit(), &press);
    }
};

TEST_F(MainWindow, StartsUpInTheFixedOrder)
{
    SetStartupTracing(true);
    start();
    const QStringList trace = StartupTrace();
    SetStartupTracing(false);
    const QStringList expected = {"App", "TApp.FormCreate", "LoadEditorLeftMargin",
        "LoadRestoredBounds", "TApp.FormShow", "LoadWritersModeSetting", "LoadWindowPlacement",
        "LoadEditorLayout", "LoadControlCharactersSetting", "LoadStatusBarSetting",
        "LoadWordWrapSetting", "LoadFileFilter", "DragAcceptFiles", "StartDocument",
        "LoadLanguageFileName", "LoadDefaultTexts", "LoadMainWindowTexts", "Form_RecentFiles",
        "Form_FindAndReplace", "Form_GoToLine", "Form_InsertCharacter", "Form_MyFiles",
        "Form_PrintOptions", "Form_EditorWidth", "Form_Settings", "Form_Shortcuts",
        "Form_EditAutoWords", "Form_TextSpecifications", "Form_Paragraph", "Form_About",
        "TForm_About.FormCreate", "LoadSettings", "LoadStayOnTopSetting", "ApplyDefaultFileType",
        "LoadDefaultFont", "ApplyEscExitOption", "InitUndo", "UpdateStatePanel", "LoadDialogTexts"};
    EXPECT_EQ(trace, expected);
}

TEST_F(MainWindow, FirstStartAsksBeforeAnyDialogExists)
{
    SetStartupTracing(true);
    start({}, true);
    const QStringList trace = StartupTrace();
    SetStartupTracing(false);
    const auto firstRun = trace.indexOf(QStringLiteral("FirstRunSetup"));
    ASSERT_GE(firstRun, 0);
    EXPECT_GT(firstRun, trace.indexOf(QStringLiteral("LoadFileFilter")));
    EXPECT_LT(firstRun, trace.indexOf(QStringLiteral("Form_RecentFiles")));
    EXPECT_LT(firstRun, trace.indexOf(QStringLiteral("LoadSettings")));
}

TEST_F(MainWindow, NoArgumentsGivesAnEmptyNewDocument)
{
    start();
    EXPECT_EQ(DocumentState, StateNew);
    EXPECT_TRUE(DocumentFileName.isEmpty());
    EXPECT_FALSE(App.action("Action_File_Revert")->isEnabled());
    EXPECT_FALSE(App.action("Action_Edit_Undo")->isEnabled());
    EXPECT_FALSE(App.action("Action_Edit_Redo")->isEnabled());
    EXPECT_FALSE(App.action("Action_Search_FindSelection")->isEnabled());
    EXPECT_FALSE(App.action("Action_Edit_ChangeCase")->isEnabled());
    EXPECT_FALSE(App.action("Action_Format_RemoveFormat")->isEnabled());
    EXPECT_FALSE(App.action("Action_Search_FindNext")->isEnabled());
}

TEST_F(MainWindow, StartFileIsOpenedAndSaved)
{
    folder->write(QStringLiteral("letter.txt"), "Dear reader");
    start({folder->file(QStringLiteral("letter.txt"))});
    EXPECT_EQ(OpenStartFile, 1);
    EXPECT_EQ(DocumentState, StateSaved);
    EXPECT_EQ(edit()->text(), QStringLiteral("Dear reader"));
    EXPECT_FALSE(App.action("Action_File_Revert")->isEnabled());
}

TEST_F(MainWindow, LinesOfALargeWrappedFileAreShownOnceCounted)
{
    QByteArray book;
    for (int i = 0; i < 600; ++i)
        book += QByteArray("a sentence of the book ").repeated(30) + "\n";
    folder->write(QStringLiteral("book.txt"), book);
    start();
    edit()->setWordWrap(true);
    LargeFileWarning = false;
    LoadDocument(folder->file(QStringLiteral("book.txt")));
    const auto linesPanel = [] { return App.StatusBar1->panelText(PanelLines); };
    // Counted only as far as the view: the paragraphs behind it count one
    // line each so far.
    const int shownFirst = linesPanel().mid(QStringLiteral("Lines: ").size()).toInt();
    EXPECT_GE(shownFirst, 600);
    bool counted = false;
    QObject::connect(edit(), &RichEdit::lineCountChanged, [&counted] { counted = true; });
    for (int i = 0; i < 20000 && !counted; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(counted);
    QApplication::processEvents();
    const int lines = edit()->lineCount();
    EXPECT_GT(lines, shownFirst);
    EXPECT_EQ(linesPanel(), QStringLiteral("Lines: %1").arg(lines));
    EXPECT_EQ(App.StatusBar1->panelText(PanelPages),
        QStringLiteral("Pages: ~%1").arg(PageCountOf(lines)));
}

TEST_F(MainWindow, UninstallSwitchQuitsOnceTheLoopRuns)
{
    start({"/u"});
    QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MainWindow, BoundaryKeysStoreOneLevelPerQuietPeriod)
{
    start();
    app()->Timer1->setInterval(60000); // the quiet period does not end by itself here
    const struct
    {
        int vk;
        bool timerRunningBefore;
        bool timerRunningAfter;
    } cases[] = {
        {'A', false, false},
        {32, false, true},
        {32, true, true},
        {13, true, true},
    };
    for (const auto &c : cases) {
        if (!c.timerRunningBefore)
            app()->Timer1->stop();
        int vk = c.vk;
        app()->RichEdit1KeyDown(vk, Qt::NoModifier);
        EXPECT_EQ(app()->Timer1->isActive(), c.timerRunningAfter) << c.vk;
        EXPECT_EQ(vk, c.vk);
    }
    for (int vk : {8, 12, 46, 13, 32}) {
        app()->Timer1->stop();
        int k = vk;
        app()->RichEdit1KeyDown(k, Qt::NoModifier);
        EXPECT_TRUE(app()->Timer1->isActive()) << vk;
    }
    // No quiet period at all: the timer never stays running.
    app()->Timer1->stop();
    app()->Timer1->setInterval(0);
    int space = 32;
    app()->RichEdit1KeyDown(space, Qt::NoModifier);
    EXPECT_FALSE(app()->Timer1->isActive());
}

TEST_F(MainWindow, AutomaticIndentationRepeatsTheLeadingIndent)
{
    start();
    const struct
    {
        const char *text;
        int selStart;
        int selLength;
        const char *expected;
    } cases[] = {
        {"\t- item", 7, 0, "\t- item\r\n\t- "},
        {"  two", 5, 0, "  two\r\n  "},
        {"  two", 0, 0, "\r\n  two"},
        {"- a\r\n- b", 2, 5, "- \r\n- b"},
        {"plain", 5, 0, "plain\r\n"},
    };
    AutoIndent = 1;
    for (const auto &c : cases) {
        edit()->setText(QString::fromUtf8(c.text));
        edit()->setSelection(c.selStart, c.selLength);
        QChar ch(13);
        app()->RichEdit1KeyPress(ch);
        EXPECT_EQ(ch, QChar(0));
        EXPECT_EQ(edit()->text(), QString::fromUtf8(c.expected)) << c.text;
    }
    // A bullet line repeats the bullet.
    edit()->setText(QString(QChar(0x2022)) + QStringLiteral(" point"));
    edit()->setSelection(7, 0);
    QChar enter(13);
    app()->RichEdit1KeyPress(enter);
    EXPECT_EQ(edit()->text(),
        QString(QChar(0x2022)) + QStringLiteral(" point\r\n") + QChar(0x2022)
            + QStringLiteral(" "));

    // Off, and in a read-only view: the character passes unchanged.
    for (bool readOnly : {false, true}) {
        AutoIndent = readOnly ? 1 : 0;
        edit()->setReadOnly(false);
        edit()->setText(QStringLiteral("  x"));
        edit()->setReadOnly(readOnly);
        edit()->setSelection(3, 0);
        QChar ch(13);
        app()->RichEdit1KeyPress(ch);
        EXPECT_EQ(ch, QChar(13));
        EXPECT_EQ(edit()->text(), QStringLiteral("  x"));
    }
    edit()->setReadOnly(false);
    AutoIndent = 0;
}

TEST_F(MainWindow, OnlyTheLastDroppedFileIsOpened)
{
    start();
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        folder->write(QString::fromLatin1(name), name);
    app()->AcceptFiles({folder->file("a.txt"), folder->file("b.txt"), folder->file("c.txt")});
    EXPECT_EQ(DocumentFileName, folder->file("c.txt"));
    EXPECT_EQ(edit()->text(), QStringLiteral("c.txt"));
}

TEST_F(MainWindow, EveryActionHasItsNameCaptionAndShortcut)
{
    start();
    const struct
    {
        const char *name;
        const char *caption;
        const char *shortcut;
    } actions[] = {
        {"Action_File_New", "&New", "Ctrl+N"},
        {"Action_File_NewWindow", "New &window", "Ctrl+Shift+N"},
        {"Action_File_Open", "&Open...", "Ctrl+O"},
        {"Action_File_MyFiles", "&Dialog...", "F7"},
        {"Action_File_RecentFiles", "&Dialog...", "F8"},
        {"Action_File_Save", "&Save", "Ctrl+S"},
        {"Action_File_SaveAs", "Save &as...", "Ctrl+Shift+S"},
        {"Action_File_Revert", "&Revert...", "Ctrl+Shift+R"},
        {"Action_File_PrintOptions", "Prin&t options...", "Ctrl+Shift+P"},
        {"Action_File_Print", "&Print...", "Ctrl+P"},
        {"Action_File_Exit", "&Exit", "Ctrl+Q"},
        {"Action_File_ExitEsc", "&Exit", "Esc"},
        {"Action_Edit_Undo", "&Undo", "Ctrl+Z"},
        {"Action_Edit_Redo", "&Redo", "Ctrl+Shift+Z"},
        {"EditCut1", "Cu&t", "Ctrl+X"},
        {"EditCopy1", "&Copy", "Ctrl+C"},
        {"EditPaste1", "&Paste", "Ctrl+V"},
        {"Action_Edit_Paste_Plain", "Paste plain &text", "Ctrl+Alt+V"},
        {"EditSelectAll1", "Select &All", "Ctrl+A"},
        {"Action_Edit_ChangeCase", "C&hange case", "Shift+F3"},
        {"Action_Insert_InsertCharacter", "&Character...", "Ctrl+K"},
        {"Action_Insert_InsertDate", "Insert &date", "Ctrl+D"},
        {"Action_Insert_InsertTime", "Insert &time", "Ctrl+Shift+D"},
        {"Action_Insert_AutoWords", "&Auto word...", "Alt+\\"},
        {"Action_Insert_EditAutoWords", "&Edit auto words...", "Ctrl+Shift+\\"},
        {"Action_Edit_HTML_Bold", "<b>", "Ctrl+Shift+B"},
        {"Action_Edit_HTML_Italic", "<i>", "Ctrl+Shift+I"},
        {"Action_Edit_HTML_Underline", "<u>", "Ctrl+Shift+U"},
        {"Action_Edit_HTML_Enter", "<br>", "Ctrl+Shift+Enter"},
        {"RichEditBold1", "&Bold", "Ctrl+B"},
        {"RichEditItalic1", "&Italic", "Ctrl+I"},
        {"RichEditUnderline1", "&Underline", "Ctrl+U"},
        {"RichEditStrikeOut1", "&Strikeout", "Ctrl+-"},
        {"Action_Format_Highlight", "&Highlight", "Ctrl+;"},
        {"RichEditAlignLeft1", "Align &Left", "Ctrl+L"},
        {"RichEditAlignRight1", "Align &Right", "Ctrl+R"},
        {"RichEditAlignCenter1", "C&enter", "Ctrl+E"},
        {"Action_Format_CopyFormat", "&Copy format", "Ctrl+Shift+C"},
        {"Action_Format_PasteFormat", "&Paste format", "Ctrl+Shift+V"},
        {"Action_Format_RemoveFormat", "Re&move format", "Alt+Backspace"},
        {"Action_Format_TextSpecifications", "&Font...", "Ctrl+H"},
        {"Action_Format_Paragraph", "&Paragraph...", "Ctrl+Shift+H"},
        {"Action_Search_FindSelection", "Find &selection", "F2"},
        {"Action_Search_FindNext", "Find &next", "F3"},
        {"Action_Search_FindAndReplace", "&Find and replace...", "Ctrl+F"},
        {"Action_Search_MarkLine", "&Mark line", "Ctrl+Shift+G"},
        {"Action_Search_GoToLine", "&Go to line...", "Ctrl+G"},
        {"Action_Tools_Run", "&Run...", "F9"},
        {"Action_Tools_OpenUtilsFolder", "&Open utilities folder...", "none"},
        {"Action_Tools_Settings", "&Settings...", "F6"},
        {"Action_View_WordwrapEnabled", "&Wordwrap", "Ctrl+W"},
        {"Action_View_StatusBarEnabled", "&Statusbar", "Ctrl+T"},
        {"Action_View_ControlChars", "&Control characters", "Ctrl+J"},
        {"Action_View_Stayontop", "Stay on &top", "Ctrl+M"},
        {"Action_View_WritersMode", "Writers &mode", "Ctrl+0"},
        {"Action_View_SetEditorWidth", "&Editor width...", "Ctrl+Shift+0"},
        {"Action_View_FullScreen", "&Full screen", "F11"},
        {"Action_Help_Documentation", "&Help...", "F1"},
        {"Action_Help_Shortcuts", "Additional &functions...", "Ctrl+F1"},
        {"Action_Help_About", "&About...", "none"},
        {"Action_View_EditorIncrease", "&Increase editor width", "Alt+X"},
        {"Action_View_EditorDecrease", "&Decrease editor width", "Alt+Z"},
        {"Action_View_EditorMoveRight", "Move editor &right", "Alt+W"},
        {"Action_View_EditorMoveLeft", "Move editor &left", "Alt+Q"},
        {"Action_View_EditorReset", "Editor &max width", "Alt+R"},
        {"Action_View_EditorCenter", "&Center editor", "Alt+C"},
        {"Action_View_FullScreen_Esc", "Action_View_FullScreen_Esc", "Esc"},
        {"Action_Edit_DeleteLine", "Delete &line", "Ctrl+Y"},
        {"Action_Edit_SwitchCharacters", "&Switch characters", "Alt+;"},
        {"Action_Edit_UpperCase", "Selection &upper case", "Ctrl+Shift+]"},
        {"Action_Edit_LowerCase", "Selecttion &lower case", "Ctrl+Shift+["},
        {"Action_Edit_AddSpaces", "Action_Edit_AddSpaces", "Ctrl+]"},
        {"Action_Edit_RemoveSpaces", "Action_Edit_RemoveSpaces", "Ctrl+["},
        {"Action_Format_IncreaseIndent", "Indent", "Ctrl+."},
        {"Action_Format_DecreaseIndent", "Unindent", "Ctrl+,"},
        {"Action_Format_IncreaseFontsize", "Increase fontsize", "Ctrl+Shift+."},
        {"Action_Format_DecreaseFontsize", "Decrease fontsize", "Ctrl+Shift+,"},
        {"Action_View_MaximizeRestore", "&Ma&ximize/restore", "F12"},
        {"Action_Other_InsertDoubleReturn", "Action_Other_InsertDoubleReturn", "Shift+Enter"},
        {"Action_Other_Explore", "Action_Other_Explore", "Ctrl+Shift+E"},
        {"Action_Other_SetFocusToRichEdit", "Action_Other_SetFocusToRichEdit", "Ctrl+Tab"},
        {"Action_Other_Wordcount", "&Wordcount...", "Ctrl+Shift+W"},
        {"Action_Other_FileInfo", "File &properties...", "Alt+Enter"},
    };
    EXPECT_EQ(std::size(actions), 83u);
    for (const auto &a : actions) {
        QAction *action = App.actions.value(QString::fromLatin1(a.name));
        ASSERT_NE(action, nullptr) << a.name;
        EXPECT_EQ(action->objectName(), QString::fromLatin1(a.name));
        EXPECT_EQ(action->text(), QString::fromUtf8(a.caption)) << a.name;
        EXPECT_EQ(Shortcut::of(action), Shortcut::parse(QString::fromLatin1(a.shortcut))) << a.name;
    }
}

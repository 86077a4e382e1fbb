#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Asked
{
    QString title, msg;
    MsgDlgType type = mtCustom;
    MsgDlgButtons buttons = 0;
    QStringList captions;
};

class ToolsOtherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadDefaultTexts();
        SetMessageDialogAnswerer([this](const QString &title, const QString &msg, MsgDlgType type,
                                     MsgDlgButtons buttons, const QStringList &captions) {
            asked_.push_back({title, msg, type, buttons, captions});
            return answer_;
        });
    }
    void TearDown() override
    {
        SetMessageDialogAnswerer(nullptr);
        App = MainWindowParts();
        DocumentFileName.clear();
        MaxFileSize = 0;
    }

    std::vector<Asked> asked_;
    int answer_ = mrOk;
};

const QStringList kYesNo = {QStringLiteral("&Yes"), QStringLiteral("&No")};
const QStringList kOk = {QStringLiteral("&OK")};

TEST_F(ToolsOtherTest, StandardMessagesTakeTitlesTextsAndCaptionsFromTheTable)
{
    MaxFileSize = 262144;
    const struct
    {
        const char *name;
        std::function<void()> show;
        const char *title;
        const char *text;
        MsgDlgType type;
        MsgDlgButtons buttons;
        QStringList captions;
    } cases[] = {
        {"save question", [] { AskSaveQuestion(QStringLiteral("/home/w/Novel.rtf")); },
            "Confirmation", "Save /home/w/Novel.rtf?", mtConfirmation, mbYes | mbNo | mbCancel,
            {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")}},
        {"save question, unnamed", [] { AskSaveQuestion(QString()); }, "Confirmation", "Save ?",
            mtConfirmation, mbYes | mbNo | mbCancel,
            {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")}},
        {"revert question", [] { ConfirmRevert(QStringLiteral("/a.txt")); }, "Confirmation",
            "Revert /a.txt?", mtConfirmation, mbYes | mbNo, kYesNo},
        {"large file", [] { ConfirmOpenLargeFile(); }, "Confirmation",
            "This file is > 256 kB. Open it anyway?", mtConfirmation, mbYes | mbNo, kYesNo},
        {"remove formatting", [] { ConfirmRemoveFormatting(); }, "Confirmation",
            "Remove ALL formatting and set font to default?", mtConfirmation, mbYes | mbNo, kYesNo},
        {"overwrite slot", [] { ConfirmOverwriteSelectedFile(); }, "Confirmation",
            "Overwrite selected file?", mtConfirmation, mbYes | mbNo, kYesNo},
        {"delete slot", [] { ConfirmDeleteSelectedFile(); }, "Confirmation",
            "Delete selected file?", mtConfirmation, mbYes | mbNo, kYesNo},
        {"clear recent", [] { ConfirmDeleteAllRecentFiles(); }, "Confirmation",
            "Delete ALL recent files?", mtConfirmation, mbYes | mbNo, kYesNo},
        {"forward wrap", [] { ConfirmRetryFromBegin(); }, "Information",
            "No more text found. Retry from begin of text?", mtInformation, mbNo | mbRetry,
            {QStringLiteral("&No"), QStringLiteral("&Retry")}},
        {"backward wrap", [] { ConfirmRetryFromEnd(); }, "Information",
            "No more text found. Retry from end of text?", mtInformation, mbNo | mbRetry,
            {QStringLiteral("&No"), QStringLiteral("&Retry")}},
        {"binary", [] { ShowBinaryNotSavedNotice(); }, "Information",
            "Binary files can not be saved.", mtInformation, mbOK, kOk},
        {"missing", [] { ShowFileMissingNotice(); }, "Information",
            "This file can not be opened. The file is renamed, deleted or moved.", mtInformation,
            mbOK, kOk},
        {"no search text", [] { ShowNoSearchTextNotice(); }, "Information",
            "No text to search for.", mtInformation, mbOK, kOk},
        {"replace report", [] { ShowReplacementsMadeNotice(12); }, "Information",
            "12 replacements maked.", mtInformation, mbOK, kOk},
        {"width too small", [] { ShowIncorrectValueNotice(); }, "Information", "Incorrect value.",
            mtInformation, mbOK, kOk},
        {"list entry path", [] { ShowNotice(QStringLiteral("/a/b c.rtf")); }, "Information",
            "/a/b c.rtf", mtInformation, mbOK, kOk},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        c.show();
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(asked_[0].msg, QString::fromLatin1(c.text));
        EXPECT_EQ(asked_[0].type, c.type);
        EXPECT_EQ(asked_[0].buttons, c.buttons);
        EXPECT_EQ(asked_[0].captions, c.captions);
    }
}

TEST_F(ToolsOtherTest, ConsentOnlyOnYesNeverOnTheCloseBox)
{
    const struct
    {
        const char *name;
        std::function<bool()> ask;
        int consent;
    } questions[] = {
        {"revert", [] { return ConfirmRevert(QStringLiteral("x")); }, mrYes},
        {"large file", [] { return ConfirmOpenLargeFile(); }, mrYes},
        {"remove formatting", [] { return ConfirmRemoveFormatting(); }, mrYes},
        {"overwrite", [] { return ConfirmOverwriteSelectedFile(); }, mrYes},
        {"delete", [] { return ConfirmDeleteSelectedFile(); }, mrYes},
        {"clear recent", [] { return ConfirmDeleteAllRecentFiles(); }, mrYes},
        {"forward wrap", [] { return ConfirmRetryFromBegin(); }, mrRetry},
        {"backward wrap", [] { return ConfirmRetryFromEnd(); }, mrRetry},
    };
    for (const auto &q : questions) {
        for (const int answer : {mrYes, mrNo, mrCancel, mrRetry, mrOk}) {
            SCOPED_TRACE(std::string(q.name) + " answered " + std::to_string(answer));
            answer_ = answer;
            EXPECT_EQ(q.ask(), answer == q.consent);
        }
    }
}

TEST_F(ToolsOtherTest, LargeFileTextReplacesEveryHashByKilobytes)
{
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("> # kB (#)"), 262144),
        QStringLiteral("> 256 kB (256)"));
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("#"), 1023), QStringLiteral("0"));
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("#"), 5000000000LL), QStringLiteral("4882812"));
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("no mark"), 2048), QStringLiteral("no mark"));
}

TEST_F(ToolsOtherTest, TheStandardBoxUsesTheKindTitleAndEnglishCaptions)
{
    ShowStandardMessageBox(QStringLiteral("Welcome"), mtConfirmation, mbNo | mbYes);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(asked_[0].captions, kYesNo);
}

// The real box, answered by a key press while it runs modally.
TEST_F(ToolsOtherTest, ShowMessageDialogRunsTheOwnBoxWithTitleAndCaptions)
{
    SetMessageDialogAnswerer(nullptr);
    QString title;
    QStringList captions;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (const QPushButton *b : box->findChildren<QPushButton *>())
            captions << b->text();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &esc);
    });
    EXPECT_EQ(AskSaveQuestion(QStringLiteral("/n.rtf")), mrCancel);
    EXPECT_EQ(title, QStringLiteral("Confirmation"));
    EXPECT_EQ(captions, (QStringList {"&Yes", "&No", "&Cancel"}));
}

// A box raised while a dialog that stays on top has the keyboard is that
// dialog's: modal, kept above it by the window system (its transient parent)
// and in its layer, so it is never hidden behind the window that asks.
TEST_F(ToolsOtherTest, AMessageBoxBelongsToTheActiveWindowAndStandsAboveIt)
{
    SetMessageDialogAnswerer(nullptr);
    EditorParts parts;
    parts.show();
    QDialog onTop(&parts.window());
    onTop.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    QDialog hidden(&parts.window());
    const struct
    {
        const char *name;
        QWidget *active; // the window with the keyboard when the box is raised
        QWidget *owner;
        bool onTop;
    } cases[] = {
        {"main window", &parts.window(), &parts.window(), false},
        {"dialog on top", &onTop, &onTop, true},
        {"closed dialog", &hidden, &parts.window(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.active == &onTop)
            onTop.show();
        QApplication::setActiveWindow(c.active);
        QWidget *box = nullptr;
        QWidget *parent = nullptr;
        QWindow *transient = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        bool boxOnTop = false;
        QTimer::singleShot(0, [&] {
            box = QApplication::activeModalWidget();
            if (!box)
                return;
            parent = box->parentWidget();
            transient = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            modality = box->windowModality();
            boxOnTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &esc);
        });
        EXPECT_FALSE(ConfirmDeleteAllRecentFiles());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(parent, c.owner);
        EXPECT_EQ(transient, c.owner->windowHandle());
        EXPECT_EQ(modality, Qt::ApplicationModal);
        EXPECT_EQ(boxOnTop, c.onTop);
        onTop.hide();
    }
}

TEST_F(ToolsOtherTest, CentringIsPlainArithmeticAndNotClamped)
{
    const struct
    {
        QRect main;
        QSize form;
        QPoint expected;
    } cases[] = {
        {QRect(100, 50, 640, 480), QSize(200, 100), QPoint(320, 240)},
        {QRect(0, 0, 641, 481), QSize(201, 101), QPoint(220, 190)},
        {QRect(10, 10, 300, 200), QSize(500, 400), QPoint(-90, -90)}, // larger than the main
        {QRect(-700, -20, 640, 480), QSize(100, 100), QPoint(-430, 170)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CenteredOnMainWindow(c.main, c.form), c.expected);

    QWidget main;
    main.setGeometry(-300, -200, 400, 300);
    App.window = &main;
    QWidget form;
    form.resize(600, 500);
    CenterOnMainWindow(&form);
    EXPECT_EQ(form.pos(), CenteredOnMainWindow(main.frameGeometry(), form.frameGeometry().size()));
    EXPECT_LT(form.x(), 0);
}

TEST_F(ToolsOtherTest, EditMenusLockWithoutTouchingTheOthers)
{
    QAction file, edit, insert, format, search, tools, view, help, inner;
    const std::pair<MenuId, QAction *> items[] = {{MenuId::File1, &file}, {MenuId::Edit1, &edit},
        {MenuId::Insert1, &insert}, {MenuId::Format1, &format}, {MenuId::Search1, &search},
        {MenuId::Tools1, &tools}, {MenuId::View1, &view}, {MenuId::Help1, &help}};
    for (const auto &[id, action] : items)
        App.setMenuItem(id, action);
    App.setAction(ActionId::EditCut1, &inner);

    SetEditMenusLocked(true);
    for (const auto &[id, action] : items) {
        const bool locked = id != MenuId::File1 && id != MenuId::View1 && id != MenuId::Help1;
        EXPECT_EQ(action->isEnabled(), !locked) << static_cast<int>(id);
    }
    EXPECT_TRUE(inner.isEnabled());
    SetEditMenusLocked(false);
    for (const auto &[id, action] : items)
        EXPECT_TRUE(action->isEnabled()) << static_cast<int>(id);
}

TEST_F(ToolsOtherTest, ProgressBarTakesThePlaceOfTheStatusBar)
{
    EditorParts parts;
    StatusBar *status = parts.bar();
    auto *progress = new StatusBar(&parts.window());
    progress->addPanel(50);
    parts.column()->addWidget(progress);
    progress->hide();
    App.StatusBar3 = progress;

    ShowProgressBar(true, QStringLiteral("Printing..."), Qt::AlignBottom);
    EXPECT_TRUE(status->isHidden());
    EXPECT_FALSE(progress->isHidden());
    EXPECT_EQ(progress->panelText(0), QStringLiteral("Printing..."));

    ShowProgressBar(false, QString());
    EXPECT_FALSE(status->isHidden());
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(progress->panelText(0), QString());
}

TEST_F(ToolsOtherTest, SelectionActionsFollowTheSelection)
{
    RichEdit edit;
    edit.setText(QStringLiteral("Some text"));
    App.RichEdit1 = &edit;
    QAction find, changeCase, removeFormat, print;
    App.setAction(ActionId::Action_Search_FindSelection, &find);
    App.setAction(ActionId::Action_Edit_ChangeCase, &changeCase);
    App.setAction(ActionId::Action_Format_RemoveFormat, &removeFormat);
    App.setAction(ActionId::Action_File_Print, &print);

    for (const int length : {0, 1, 0}) {
        edit.setSelection(2, length);
        UpdateSelectionActions();
        for (const QAction *a : {&find, &changeCase, &removeFormat})
            EXPECT_EQ(a->isEnabled(), length > 0);
        EXPECT_EQ(print.text(),
            length > 0 ? QStringLiteral("Print &selection...") : QStringLiteral("&Print..."));
    }
}

TEST_F(ToolsOtherTest, ControlCharactersStayDirectlyAboveTheStatusBar)
{
    EditorParts parts;
    QVBoxLayout *column = parts.column();
    QWidget *editor = column->itemAt(0)->widget();
    StatusBar *status = parts.bar();
    auto *panel = new QWidget(&parts.window());
    column->addWidget(panel); // below the status bar
    App.Panel2 = panel;

    KeepControlCharsAboveStatusBar();
    EXPECT_EQ(column->indexOf(panel), 1);
    EXPECT_EQ(column->indexOf(status), 2);
    KeepControlCharsAboveStatusBar(); // already in place: nothing changes
    EXPECT_EQ(column->indexOf(panel), 1);
    EXPECT_EQ(column->indexOf(editor), 0);
}

TEST_F(ToolsOtherTest, AFailingWriteEndsTheSettingsOperationSilently)
{
    TempProgramFolder folder;
    bool reachedEnd = false;
    const bool completed = SettingsOperation([&](IniFile &ini) {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("before"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("bad"), QStringLiteral("a\nb=c"));
        reachedEnd = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(reachedEnd);
    EXPECT_EQ(folder.read(QStringLiteral("Settings.ini")), "[S]\nbefore=1\n");
    EXPECT_EQ(SettingsFileName(), folder.file(QStringLiteral("Settings.ini")));
}

TEST_F(ToolsOtherTest, BuiltInTextsUnlessALanguageFileIsNamed)
{
    const struct
    {
        const char *file;
        bool builtIn;
    } cases[] = {{"", true}, {"English.ini", true}, {"english.ini", false}, {"Deutsch.ini", false}};
    for (const auto &c : cases) {
        LanguageFile = QString::fromLatin1(c.file);
        EXPECT_EQ(UsesBuiltInTexts(), c.builtIn) << c.file;
    }
    LanguageFile.clear();
}

} // namespace

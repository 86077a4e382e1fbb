/*
 * Checks the editor's standard questions and notices without showing any dialog. SetUp installs an
 * answerer that records each request's title, text, dialog type, buttons and button captions, then
 * returns an answer the test chooses. The tests call the public ask and show functions and compare
 * the record with expected table entries, or compare a question's boolean result with the answer
 * fed to it. TearDown removes the answerer and resets the globals the tests touch, so each test
 * starts from the same state.
 */
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/QuestionsAndNotices.h"
#include "editor/core/UiTexts.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One recorded dialog request, filled by the answerer in the order the arguments arrive.
struct Asked
{
    QString title, msg;
    MsgDlgType type = mtCustom;
    MsgDlgButtons buttons = 0;
    QStringList captions;
};

class QuestionsAndNoticesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Default texts are loaded first so the expected titles, texts and captions below match
        // the default table.
        LoadDefaultTexts();
        // The answerer appends one entry per dialog and returns answer_, so a test can both count
        // dialogs and choose the pressed button.
        SetMessageDialogAnswerer([this](const QString &title, const QString &msg, MsgDlgType type,
                                     MsgDlgButtons buttons, const QStringList &captions) {
            asked_.push_back({title, msg, type, buttons, captions});
            return answer_;
        });
    }
    void TearDown() override
    {
        // Removing the answerer and resetting App, DocumentFileName and MaxFileSize keeps one
        // test's state out of the next.
        SetMessageDialogAnswerer(nullptr);
        App = MainWindowParts();
        DocumentFileName.clear();
        MaxFileSize = 0;
    }

    std::vector<Asked> asked_;
    // Stays mrOk unless a test sets it; the first test never reads the answer.
    int answer_ = mrOk;
};

const QStringList kYesNo = {QStringLiteral("&Yes"), QStringLiteral("&No")};
const QStringList kOk = {QStringLiteral("&OK")};

TEST_F(QuestionsAndNoticesTest, StandardMessagesTakeTitlesTextsAndCaptionsFromTheTable)
{
    // 262144 / 1024 = 256, the kilobyte figure the large-file question must show.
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
        // Cleared per case so the size check sees only this call's dialogs.
        asked_.clear();
        c.show();
        // Each call must raise exactly one dialog; ASSERT stops the case before indexing an empty
        // record.
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(asked_[0].msg, QString::fromLatin1(c.text));
        EXPECT_EQ(asked_[0].type, c.type);
        EXPECT_EQ(asked_[0].buttons, c.buttons);
        EXPECT_EQ(asked_[0].captions, c.captions);
    }
}

TEST_F(QuestionsAndNoticesTest, ConsentOnlyOnYesNeverOnTheCloseBox)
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
        // Every answer is tried on every question, proving only the listed consent gives true: for
        // a wrap question mrYes gives false and mrRetry true, and mrCancel, mrNo and mrOk give
        // false for all.
        for (const int answer : {mrYes, mrNo, mrCancel, mrRetry, mrOk}) {
            SCOPED_TRACE(std::string(q.name) + " answered " + std::to_string(answer));
            answer_ = answer;
            EXPECT_EQ(q.ask(), answer == q.consent);
        }
    }
}

TEST_F(QuestionsAndNoticesTest, LargeFileTextReplacesEveryHashByKilobytes)
{
    // Every '#' is replaced by the byte count divided by 1024, so both marks become 256.
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("> # kB (#)"), 262144),
        QStringLiteral("> 256 kB (256)"));
    // Integer division truncates: 1023 / 1024 gives 0.
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("#"), 1023), QStringLiteral("0"));
    // A count beyond the 32-bit range is used in full: 5000000000 / 1024 = 4882812.5, shown as
    // 4882812.
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("#"), 5000000000LL), QStringLiteral("4882812"));
    // Without a '#' the text comes back unchanged.
    EXPECT_EQ(LargeFileQuestionText(QStringLiteral("no mark"), 2048), QStringLiteral("no mark"));
}

} // namespace

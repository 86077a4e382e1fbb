/*
 * Builds the texts of the standard questions and notices and shows each one through
 * ShowMessageDialog. The Confirm routines turn the pressed button into a bool, and AskSaveQuestion
 * passes the dialog's result code through unchanged. Two private helpers set up the Yes/No
 * question and the No/Retry search-wrap question, and every notice goes through ShowNotice.
 */
#include "editor/core/QuestionsAndNotices.h"

#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"

namespace {

bool confirm(const QString &msg)
{
    return ShowMessageDialog(TextConfirmation, msg, mtConfirmation, mbYes | mbNo, {TextYes, TextNo})
        == mrYes;
}

bool confirmRetry(const QString &msg)
{
    return ShowMessageDialog(
               TextInformation, msg, mtInformation, mbNo | mbRetry, {TextNo, TextRetry})
        == mrRetry;
}

} // namespace

QString SaveQuestionText(const QString &FileName)
{
    // Plain joining of the parts with no quoting of the name, so a name holding spaces or a
    // question mark shows as it stands.
    return TextSave + QLatin1Char(' ') + FileName + QLatin1Char('?');
}

int AskSaveQuestion(const QString &FileName)
{
    return ShowMessageDialog(TextConfirmation, SaveQuestionText(FileName), mtConfirmation,
        mbYes | mbNo | mbCancel, {TextYes, TextNo, TextCancel});
}

QString RevertQuestionText(const QString &FileName)
{
    return TextRevert + QLatin1Char(' ') + FileName + QLatin1Char('?');
}

bool ConfirmRevert(const QString &FileName)
{
    return confirm(RevertQuestionText(FileName));
}

QString LargeFileQuestionText(const QString &Text, qint64 MaxSize)
{
    // MaxSize is in bytes and is cut to whole kB by integer division, so 1500000 puts 1464 in
    // place of each "#". The copy leaves the caller's Text unchanged.
    return QString(Text).replace(QLatin1Char('#'), QString::number(MaxSize / 1024));
}

bool ConfirmOpenLargeFile()
{
    return confirm(LargeFileQuestionText(TextFileTooLarge, MaxFileSize));
}

bool ConfirmRemoveFormatting()
{
    return confirm(TextRemoveAllFormatting);
}

bool ConfirmOverwriteSelectedFile()
{
    return confirm(TextOverwriteSelectedFile);
}

bool ConfirmDeleteSelectedFile()
{
    return confirm(TextDeleteSelectedFile);
}

bool ConfirmDeleteAllRecentFiles()
{
    return confirm(TextDeleteAllRecentFiles);
}

bool ConfirmRetryFromBegin()
{
    return confirmRetry(TextRetryFromBegin);
}

bool ConfirmRetryFromEnd()
{
    return confirmRetry(TextRetryFromEnd);
}

void ShowNotice(const QString &Msg)
{
    ShowMessageDialog(TextInformation, Msg, mtInformation, mbOK, {TextOK});
}

void ShowBinaryNotSavedNotice()
{
    ShowNotice(TextBinaryNotSaved);
}

void ShowFileMissingNotice()
{
    ShowNotice(TextCannotOpen);
}

void ShowNoSearchTextNotice()
{
    ShowNotice(TextNoSearchText);
}

void ShowReplacementsMadeNotice(int Count)
{
    // The count always comes first and is shown even when it is zero, e.g. 3 gives "3 " followed
    // by TextReplacementsMade.
    ShowNotice(QString::number(Count) + QLatin1Char(' ') + TextReplacementsMade);
}

void ShowIncorrectValueNotice()
{
    ShowNotice(TextIncorrectValue);
}

#pragma once

#include "platform/dialogs/MessageDialog.h"

#include <QString>

// The standard questions and notices of the commands.
// Notices: title TextInformation, one OK button. Questions: title
// TextConfirmation, Yes/No (TextYes, TextNo). The Confirm... routines
// return true only when the user pressed Yes (Retry for the search
// wraps); No, Esc and the close box all give false.

// "Save <FileName>?" with Yes, No, Cancel. Returns mrYes, mrNo or mrCancel
// (Esc and the close box give mrCancel).
int AskSaveQuestion(const QString &FileName);
QString SaveQuestionText(const QString &FileName);
bool ConfirmRevert(const QString &FileName); // "Revert <FileName>?"
QString RevertQuestionText(const QString &FileName);
// TextFileTooLarge with every "#" replaced by MaxFileSize in kB.
bool ConfirmOpenLargeFile();
QString LargeFileQuestionText(const QString &Text, qint64 MaxSize);
bool ConfirmRemoveFormatting();
bool ConfirmOverwriteSelectedFile();
bool ConfirmDeleteSelectedFile();
bool ConfirmDeleteAllRecentFiles();
// Search wraps: title TextInformation, buttons No and Retry (TextNo,
// TextRetry); true on Retry.
bool ConfirmRetryFromBegin();
bool ConfirmRetryFromEnd();

void ShowNotice(const QString &Msg); // any notice: a list entry's path, counts, ...
void ShowBinaryNotSavedNotice();
void ShowFileMissingNotice();
void ShowNoSearchTextNotice();
void ShowReplacementsMadeNotice(int Count); // "<Count> replacements maked."
void ShowIncorrectValueNotice();

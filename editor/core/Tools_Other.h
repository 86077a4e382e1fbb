#pragma once

#include "platform/dialogs/MessageDialog.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <optional>

class IniFile;
class QWidget;

// --- UI texts ------------------------------------------------------------

// The 34 UI texts in built-in English.
void LoadDefaultTexts();

// True while LanguageFile names no language file: empty, or exactly
// "English.ini" (letter case counts).
bool UsesBuiltInTexts();

// --- Message dialog -------------------------------------------------------

// Shows a modal message box; buttons stand in the fixed order Yes, No, OK,
// Cancel, Abort, Retry, Ignore, All, No to all, Yes to all, Help, and take
// CAPTIONS in that order (buttons beyond the captions keep their English
// captions). Returns the result of the button that closed it: mrOk 1,
// mrCancel 2, mrRetry 4, mrYes 6, mrNo 7; the close box gives mrCancel in
// every box, so go on after a question only on mrYes.
int ShowMessageDialog(const QString &Title, const QString &Msg, MsgDlgType DlgType,
    MsgDlgButtons Buttons, const QStringList &Captions);

// The untranslated box of fixed English texts (the welcome question of the
// first start, a failed Word import): title "Confirm", "Information", ...
// by kind and the English button captions. Same results.
int ShowStandardMessageBox(const QString &Msg, MsgDlgType DlgType, MsgDlgButtons Buttons);

// Tests answer message boxes through this instead of a person. While set,
// ShowMessageDialog and ShowStandardMessageBox call it and show nothing
// (the standard box passes the kind's title and its English captions).
using MessageDialogAnswerer = std::function<int(const QString &title, const QString &msg,
    MsgDlgType type, MsgDlgButtons buttons, const QStringList &captions)>;
void SetMessageDialogAnswerer(MessageDialogAnswerer answerer);

// The end of the program asked for before its message loop runs (the
// removal of the associations at start-up): from then on every message box
// is answered as Esc answers it, without being shown, and the program ends
// as soon as its message loop runs. Clearing it takes the request back
// (tests, the end of the program).
void RequestQuit();
void ClearQuitRequest();

// --- The standard questions and notices ----------------------------------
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

// --- Settings file --------------------------------------------------------

// "Settings.ini" in the program folder.
QString SettingsFileName();

// Runs one settings operation on its own IniFile object for the settings
// file (which it reads once, however many keys it reads). An error inside it
// (a write refused or failed, anything else thrown but the silent abort)
// ends the operation silently: what it did before keeps its effect, the
// rest is skipped.
// Returns false when it ended that way.
bool SettingsOperation(const std::function<void(IniFile &Ini)> &Operation);

// --- Main window helpers ---------------------------------------------------

// Moves FORM to the centre of the main window (outer frames), not kept
// inside the screen.
void CenterOnMainWindow(QWidget *Form);
// Top left corner of a window of FORMSIZE centred over MAINFRAME, halves
// truncated toward zero.
QPoint CenteredOnMainWindow(const QRect &MainFrame, const QSize &FormSize);

// Disables (true) or enables the Edit, Insert, Format, Search and Tools menus.
void SetEditMenusLocked(bool Locked);
// Puts the progress strip StatusBar3 with TEXT in place of StatusBar1, or back.
void ShowProgressBar(bool Show, const QString &Text, Qt::Alignment Align = Qt::AlignBottom);
// The progress strip with TEXT, painted at once, in place of the status bar
// for as long as the object lives, when the status bar is shown; a hidden
// status bar stays hidden and gets no strip. The status bar comes back on
// every way out.
class ProgressStrip
{
public:
    explicit ProgressStrip(const QString &Text);
    ~ProgressStrip() { Close(); }
    ProgressStrip(const ProgressStrip &) = delete;
    ProgressStrip &operator=(const ProgressStrip &) = delete;

    void Close();

private:
    bool shown_ = false;
};
// Find selection, Change case and Remove format follow the selection of
// RichEdit1, and the Print caption names a selection when there is one.
void UpdateSelectionActions();
// Keeps the control-character strip Panel2 directly above StatusBar1.
void KeepControlCharsAboveStatusBar();

// --- Auto words ------------------------------------------------------------

class QAbstractButton;

// "Autowords.txt" in the program folder.
QString AutoWordsFileName();
// The entries of the auto-words file's TEXT: one per line, an empty line
// too; CR, LF and CR LF all end a line, and a final line break adds no
// entry.
QStringList SplitAutoWordLines(const QString &Text);
// The file's bytes for LINES: each line in UTF-8 followed by CR LF.
QByteArray AutoWordsFileContent(const QStringList &Lines);
// The file's text; nothing when there is no file. A file that cannot be
// read raises std::runtime_error with the reason.
std::optional<QString> ReadAutoWordsFile();
// Replaces the file with LINES at once; a failed write raises
// std::runtime_error with the system's reason and leaves the old file.
void WriteAutoWordsFile(const QStringList &Lines);

// At start-up: SETTINGS "Auto words alphabetical" (default on; errors give
// the default) into SORTOPTION and the picker's sorted flag, then the file's
// entries into the picker with entry 0 chosen.
void LoadAutoWords(QAbstractButton *SortOption);
// SETTINGS "Auto words alphabetical" := SORTED; errors are ignored.
void SaveAutoWordsSorting(bool Sorted);
// After the file was saved: the picker sorted by SORTED, the Auto word
// command enabled and the file's entries in the picker, entry 0 chosen.
// Nothing changes while the file is missing.
void ReloadAutoWords(bool Sorted);

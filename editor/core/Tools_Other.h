#pragma once

// Routines of the main window that core code calls (centring a window over
// it, the edit menus, the progress strip, the selection commands, the
// control-character strip) and the loading of the auto-word picker.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QAbstractButton;
class QWidget;

// --- Main window helpers ---------------------------------------------------

// Moves FORM to the centre of the main window (outer frames), not kept
// inside the screen. A window the window system has not framed yet is
// centred as if its frame were the main window's, and again from its own
// frame as soon as it shows it.
void CenterOnMainWindow(QWidget *Form);
// Top left corner of a window of FORMSIZE centred over MAINFRAME, halves
// truncated toward zero.
QPoint CenteredOnMainWindow(const QRect &MainFrame, const QSize &FormSize);
// Where the contents of a window go, FORMCONTENTS large in a frame of
// FORMFRAME, for the window to stand centred over MAINFRAME.
QPoint CenteredContents(
    const QRect &MainFrame, const QSize &FormContents, const QMargins &FormFrame);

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

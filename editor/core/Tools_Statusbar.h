#pragma once

// The status bar of the main window: counts of the document in the editing
// area, its file type and state, the typing mode, the caret's line and
// column and the code of the character after the caret. The routines work
// on App.RichEdit1 and App.StatusBar1 and keep no state of their own; the
// counts of the whole document come from a per-paragraph cache, so a
// keystroke costs one paragraph, not the whole book.

#include "platform/richedit/TextCounts.h"

#include <QString>
#include <QStringView>

class StatusBar;

// Panels of StatusBar1.
constexpr int PanelChars = 0;
constexpr int PanelWords = 1;
constexpr int PanelLines = 2;
constexpr int PanelPages = 3;
constexpr int PanelFileType = 4;
constexpr int PanelState = 5;
constexpr int PanelInsertMode = 6;
constexpr int PanelPosition = 8;
constexpr int PanelCharCode = 9;

// TextCounts and CountText, the counting rule, belong to the editing area,
// which keeps the counts of every paragraph.

int CountCharacters(const QString &Text);
int CountWords(const QString &Text);

// Lines of RichEdit1 as the editing area counts them (display lines while
// word wrap is on).
int GetLineCount();
// Estimated printed pages: lines divided by "Lines per page", rounded up; a
// value below 1 counts as 1.
int GetPageCount();
// The page estimate for LINES lines.
int PageCountOf(int Lines);
// "line : column" of the selection start, both 1-based.
void FormatCaretPosition(QString &Out);

void UpdateWordsPanel();
void UpdateCharsPanel();
// The lines and pages panels show the lines counted so far; while a large
// text is still being counted in the background they are refreshed when the
// count is complete (RichEdit::lineCountChanged).
void UpdateLinesPanel();
void UpdatePagesPanel();
void UpdatePositionPanel();
void UpdateCharCodePanel();
void UpdateStatePanel();
void UpdateFileTypePanel();

// Refresh orders of the callers. After a selection change or a load:
// words, characters, position, character code, pages, lines.
void UpdateSelectionPanels();
// When the status bar is shown again and after replace all: words,
// characters, position, character code, lines, pages, state.
void UpdateAllPanels();

// Key-down hook of the editing area: at Insert (45), with any modifiers,
// the mode panel shows the editing area's typing mode. Only a plain Insert
// switches the mode (Shift+Insert pastes, Ctrl+Insert copies), and it does so
// after this hook, so the area's typingModeChange refreshes the panel again
// (UpdateInsertModePanel). KEY is never changed.
void ToggleInsertModePanel(int &Key);
// The mode panel: TextOverwrite while RichEdit1 overwrites, else TextInsert.
void UpdateInsertModePanel();
// A new or opened document is typed into in insert mode, as its panel says.
void ResetInsertMode();

// Hides or shows StatusBar1 and checks Action_View_StatusBarEnabled to match;
// showing it brings the panels up to date.
void ToggleStatusBar();
// SETTINGS "Statusbar enabled" in Settings.ini.
void SaveStatusBarSetting();
void LoadStatusBarSetting();

// Lays out the eleven panels of the status bar with their widths and the
// texts they show until the first refresh.
void CreateStatusBarPanels(StatusBar *bar);

// The 1-based number of the caret's line in RichEdit1 (display lines while
// word wrap is on).
int CurrentLineNumber();

// The control-character view: the caret's line in the strip RichEdit3 above
// the status bar, with "¶" where the line ends in a paragraph break, "·" for
// every space and TAB for every tab. The last line always ends in one "¶"
// (any "¶" of its own is not shown).
QString ControlCharacterLine(QString Line, bool EndsInBreak, bool IsLastLine, const QString &Tab);
// The strip's text for the caret's line of RichEdit1.
void BuildControlCharacterLine(QString &Result);
// The 0-based column of the caret in its line.
int CaretColumnInLine();
// Fills RichEdit3 and mirrors the caret column and the selection length.
void UpdateControlCharacterView();
// Shows or hides the strip and checks Action_View_ControlChars to match.
void ToggleControlCharacters();
// SETTINGS "Control characters enabled" in Settings.ini.
void LoadControlCharactersSetting();
void SaveControlCharactersSetting();

// The number of occurrences of SUB in TEXT: 0 when either is empty or SUB
// does not occur with the same case; otherwise every occurrence counts
// without regard to case, from left to right and without overlaps.
int CountOccurrences(const QString &Sub, const QString &Text);

// The text of the word count: for a selection of exactly one word, how often
// it occurs in the whole text; otherwise the four counts of the document.
QString WordCountMessage(const QString &selection, const QString &text, int lines, int pages);

#pragma once

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

// Editing commands on the editing area, word wrap and writers mode.

class QBuffer;
class QIODevice;
class RichEdit;

// --- Rules of the editing commands (no window needed) --------------------

// The letter sets that decide a text's case: the letters of Windows-1252
// by their byte values (lower case 97-122, 154, 156, 158, 160, 224-255;
// upper case 65-90, 138, 140, 142, 159, 192-221), and beyond that code page
// every letter that has a one-character partner of the other case.
bool IsLowerCaseLetter(char32_t C);
bool IsUpperCaseLetter(char32_t C);
// True when S holds at least one character of the lower-case (upper-case)
// letter set.
bool ContainsLowerCase(const QString &S);
bool ContainsUpperCase(const QString &S);
// S in upper (lower) case, character by character, so the length stays:
// a Windows-1252 character changes only to a partner in that code page
// (ß and µ stay, ÿ and Ÿ are partners).
QString AnsiUpperCase(const QString &S);
QString AnsiLowerCase(const QString &S);
// One step of the case cycle: text with letters of both cases becomes upper
// case, upper-case text lower case, lower-case text capitalised (its first
// letter within the first 100 characters upper case, or the first 101
// characters when there is none), text without letters stays.
QString CycleCase(const QString &S);

// Add and remove spaces: remove only goes ahead when every non-empty line
// starts with a space.
bool CanRemoveLeadingSpaces(const QStringList &Lines);
struct TextSelection
{
    int start = 0;
    int length = 0;
};
// The selection START, LENGTH after one space was added at (ADD) or removed
// from each of LINESTARTS, the first positions of the changed lines (all in
// the selection's lines, in order): it covers the same text as before,
// without the space added in front of it. A caret stays a caret.
TextSelection ShiftedSelection(int Start, int Length, const QList<int> &LineStarts, bool Add);

// The clock of Insert date and Insert time; tests set their own (an empty
// one means the system clock).
void SetEditorClock(std::function<QDateTime()> Clock);

// --- Editing commands on RichEdit1 ---------------------------------------

// Replaces the selection of the editing area with TEXT, undoably for the
// area's own undo; the caret stands behind the inserted text. Stores no
// level of the undo ring (callers do).
void ReplaceSelection(const QString &Text);

// Stores an undo level, replaces the selection with TEXT and puts the caret
// CARETOFFSET characters after the start of the replaced selection.
void InsertTextAtCaret(const QString &Text, int CaretOffset);

// Each of these stores an undo level before it changes anything.
void DeleteCurrentLine();
void CycleSelectionCase();
void SelectionToUpperCase();
void SelectionToLowerCase();
// Exchanges the two characters before the caret; nothing before position 2
// or when one of them is a paragraph break.
void SwapCharactersBeforeCaret();
void InsertDate();
void InsertTime();
// One space more (ADD) or less at the start of every line of the selection;
// only with word wrap off (else a beep, and no undo level).
void ShiftLinesBySpace(bool Add);

// The RTF of EDIT's selection into STREAM at its position, piece by piece
// through StreamOutCallback; and EDIT's selection replaced by the RTF read
// from STREAM's position on through StreamInCallback.
void StreamOutSelectionRtf(RichEdit *Edit, QBuffer *Stream);
void StreamInSelectionRtf(RichEdit *Edit, QBuffer *Stream);
// Writes COUNT bytes of BUFFER into COOKIE; 0 when all were written.
int StreamOutCallback(QIODevice *Cookie, const char *Buffer, qint64 Count, qint64 *Written);
// Reads up to COUNT bytes of COOKIE into BUFFER; 0 when it read all it
// could (0 bytes read is the end of the data).
int StreamInCallback(QIODevice *Cookie, char *Buffer, qint64 Count, qint64 *Read);

// Rebuilds the text of the editing area from its lines as they are shown,
// each ending with a line break (the last one too), as plain text. Stores
// no undo level.
void ConvertWrapsToLineBreaks();

// Sets the text rectangle of the editing area inside its frame: EditorLeftMargin
// from the left, 2 from the top and the bottom, 8 from the right.
void ApplyEditorMargins();

// Word wrap on or off; the document state stays as it was. SETTINGS
// "Wordwrap" is written at every switch and read at start-up.
void ToggleWordWrap();
void SaveWordWrapSetting();
void LoadWordWrapSetting();

// Writers mode: the text stands in a column between two margins. Leaving it
// saves the column's geometry, entering it restores it; SETTINGS "Writers
// mode" is written at every switch and read first at start-up.
void ToggleWritersMode();
void SaveWritersModeSetting();
void LoadWritersModeSetting();

// The indent that automatic indentation repeats: the longest run at the
// start of PREFIX made only of tabs, spaces, dashes and bullets.
QString LeadingIndent(const QString &prefix);

// --- The auto-word picker --------------------------------------------------

// Top left corner of the picker in the main window's client area for the
// caret at CARET in the editing area's client coordinates: 3 pixels right
// of the caret, over its line; in writers mode (MARGINSHOWN) the left
// margin of MARGINWIDTH and its 4-pixel splitter stand left of the area.
QPoint AutoWordPickerPlace(const QPoint &Caret, bool MarginShown, int MarginWidth);

// The Auto word command: the picker at the caret, visible with its list
// dropped down and the focus.
void ShowAutoWordPicker();

// A key of the picker (virtual-key code), which stays unconsumed: Enter
// stores an undo level, puts the chosen entry in place of the editing
// area's selection, hides the picker and gives the area the focus (with no
// entry chosen it only hides the picker); Esc hides it and gives the area
// the focus. Other keys are the box's.
void AutoWordPickerKey(int &Key);

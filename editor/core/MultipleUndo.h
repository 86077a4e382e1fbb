#pragma once

// The undo ring of the editing area: up to UndoCapacity whole-document
// levels, each the document as the editing area streams it (RTF, or plain
// text in plain-text mode) with its first visible line and selection. The
// ring shows the present state and the older levels; Undo walks back over
// them and Redo forward again.
//
// A level holds the document's paragraphs as shared captures: paragraphs a
// later level did not change are held once for every level. A step puts a
// level back by replacing only the paragraphs where it differs from the
// document shown, so it costs what the change costs.

#include <QChar>
#include <QString>
#include <QtGlobal>

class RichEdit;

// Ring state. UndoHead is the slot the next store writes; UndoDepth is 0
// while nothing has been undone since the newest store and k + 1 after k
// undo steps; RedoCount counts the redo steps since the last undo step.
// The level shown after undo and redo steps is the slot
// (UndoHead - UndoDepth + RedoCount) modulo UndoCapacity.
extern int UndoCapacity;
extern int UndoHead;
extern int UndoDepth;
extern int RedoCount;

// Builds an empty ring of CAPACITY slots and turns the editing area's own
// undo off. False when it cannot be built.
bool InitUndo(int Capacity);
// Frees every level and leaves the ring empty; the editing area's own undo
// is back on. Does nothing on an empty ring; may run twice.
bool FreeUndo();
// With ENABLED, stores the present state of EDIT in slot UndoHead and
// advances the ring. False when nothing was stored; nothing is stored of a
// read-only EDIT.
bool SaveUndoLevel(RichEdit *Edit, bool Enabled);
// One undo step (ISUNDO) or one redo step. False when loading failed or the
// ring is empty.
bool RestoreUndoLevel(RichEdit *Edit, bool IsUndo);

// Levels written since the ring was built, at most UndoCapacity.
int UndoLevelsStored();
// Bytes the ring holds; a paragraph shared by several levels counts once.
qint64 UndoMemoryUsage();

// The undo boundary keys (virtual-key codes): Space, Enter, Backspace,
// Clear and Delete.
bool IsUndoBoundaryKey(int virtualKey);
// Whether a key going down in the editing area stores a level first: a
// boundary key after the quiet period, and a boundary key that replaces or
// removes a selection at any time, so that undo brings the selection back.
bool KeyDownStoresLevel(int virtualKey, bool quietPeriod, bool hasSelection);
// Whether a typed character stores a level first: one that replaces a
// selection, unless its key is a boundary key, which stored it going down.
bool TypedCharacterStoresLevel(QChar character, bool hasSelection);

// Where a step changed the document, in positions of the document it
// shows: the positions START .. END (END excluded) are new or changed;
// START equals END where text was only removed.
struct UndoChange
{
    int start = 0;
    int end = 0;
};
// Where AFTER differs from BEFORE, in positions of AFTER: from their common
// start to their common end. Where text was only inserted or only removed
// next to text like it (one of two equal letters removed) the span holds
// every place the change may have been made. A paragraph break (CR LF) and
// a surrogate pair are never cut. Nothing (0, 0) when they are equal.
UndoChange ChangedText(const QString &Before, const QString &After);
// The selection a step leaves in the document it shows: the level's own
// selection (SELSTART, SELLENGTH) when it reaches the change (result true),
// or else the caret behind the change, so that the caret always stands
// where the document changed and the view goes there.
bool SelectionAfterStep(int SelStart, int SelLength, UndoChange Change, int &Start, int &Length);

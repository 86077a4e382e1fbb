#pragma once

#include <QString>

// Editing commands on the editing area, word wrap and writers mode.

// Replaces the selection of the editing area with TEXT, undoably for the
// area's own undo; the caret stands behind the inserted text. Stores no
// level of the undo ring (callers do).
void ReplaceSelection(const QString &Text);

// Stores an undo level, replaces the selection with TEXT and puts the caret
// CARETOFFSET characters after the start of the replaced selection.
void InsertTextAtCaret(const QString &Text, int CaretOffset);

void CycleSelectionCase();
void InsertDate();
void InsertTime();
void DeleteCurrentLine();
void SwapCharactersBeforeCaret();
void SelectionToUpperCase();
void SelectionToLowerCase();
void ShiftLinesBySpace(bool Add);

// Sets the text rectangle of the editing area: the left inset
// EditorLeftMargin inside its frame.
void ApplyEditorMargins();

void ToggleWordWrap();
void LoadWordWrapSetting();
void ToggleWritersMode();
void LoadWritersModeSetting();
void LoadEditorLayout();
void SaveEditorLayout();
void IncreaseEditorWidth();
void DecreaseEditorWidth();
void MaximizeEditorWidth();
void MoveEditorLeft();
void MoveEditorRight();
void CenterEditor();

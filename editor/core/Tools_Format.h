#pragma once

#include "platform/formats/Colors.h"

class RichEdit;

// Character formatting commands on the editing area.

// The background of EDIT's selection as an RGB colour; no background (and
// black) reads as the window colour.
TColor GetSelectionBackground(RichEdit *Edit);
// True when the selection's stored background is the highlight colour
// HighlightColor (no background counts as the window colour).
bool SelectionIsHighlighted(RichEdit *Edit);
// Removes the highlight from EDIT's selection (or, with nothing selected,
// from the word at the caret) when it is highlighted, else gives it the
// background COLOR.
void ApplyHighlight(RichEdit *Edit, TColor Color);
// The line spacing of the caret's paragraph of RichEdit1: 20 single, 30 one
// and a half, 40 double, 0 when it was never set.
int GetLineSpacing();
// The selection's font one point larger or smaller (never below 1 point).
void IncreaseFontSize();
void DecreaseFontSize();
// The selection's format into the copy-format buffer; applied to the
// selection. Paste format does nothing before the first Copy format.
void CopyFormat();
void PasteFormat();
// Asks whether to remove all formatting; anything but Yes ends the command
// silently.
void ConfirmRemoveFormat();
// Plain, left-aligned, unindented text in the default font, without
// highlight, in place of the selection; the caret behind it.
void RemoveFormat();

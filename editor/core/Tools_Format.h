#pragma once

#include "platform/formats/Colors.h"

// Character formatting commands on the editing area.

void CopyFormat();
void PasteFormat();
// Asks whether to remove all formatting; goes on only on Yes.
bool ConfirmRemoveFormat();
void RemoveFormat();
// The background of the selection (the window colour when it has none).
TColor GetSelectionBackground();
void ApplyHighlight(TColor Color);
void IncreaseFontSize();
void DecreaseFontSize();

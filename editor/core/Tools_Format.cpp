#include "editor/core/Tools_Format.h"

// The format commands arrive with the character formatting commands.

void CopyFormat() { }
void PasteFormat() { }
bool ConfirmRemoveFormat()
{
    return false;
}
void RemoveFormat() { }
TColor GetSelectionBackground()
{
    return clWindow;
}
void ApplyHighlight(TColor) { }
void IncreaseFontSize() { }
void DecreaseFontSize() { }

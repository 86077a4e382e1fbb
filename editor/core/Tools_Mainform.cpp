#include "editor/core/Tools_Mainform.h"

// The window opens at its built-in size until placements are kept; full
// screen and stay on top arrive with window placement.

void LoadRestoredBounds() { }
void SaveRestoredBounds() { }
void LoadWindowPlacement() { }
void SaveWindowPlacement(int) { }
void LoadStayOnTopSetting() { }
void ToggleMaximized() { }
void ToggleFullScreen() { }
void ToggleStayOnTop() { }

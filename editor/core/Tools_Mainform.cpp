#include "editor/core/Tools_Mainform.h"

// The window opens at its built-in size until placements are kept.

void LoadRestoredBounds() {}

void SaveRestoredBounds() {}

void LoadWindowPlacement() {}

void SaveWindowPlacement(int) {}

void LoadStayOnTopSetting() {}

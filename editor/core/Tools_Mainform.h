#pragma once

// Window placement, full screen and stay on top.

void LoadRestoredBounds();
void SaveRestoredBounds();
void LoadWindowPlacement();
void SaveWindowPlacement(int Offset);
void LoadStayOnTopSetting();
void ToggleMaximized();
void ToggleFullScreen();
void ToggleStayOnTop();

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

// The writers-mode column: the left margin (Panel1), the column (RichEdit1)
// and the right margin (Panel3), in pixels.
struct EditorColumn
{
    int Left = 30;
    int Width = 480;
    int Right = 0;
};

// The left margin is never narrower than this.
constexpr int MinimumEditorLeft = 30;

enum class ColumnCommand {
    Increase, // right margin > 45: the column grows by 20
    Decrease, // column > 30: it shrinks by 20
    Maximize, // left margin 30, column the window's outer width - 76
    MoveLeft, // left margin > 30: it shrinks by 20
    MoveRight, // right margin > 45: the left margin grows by 20
    Center, // window >= column: left margin (window - column) / 2 - 8
};

// COLUMN after COMMAND in a window WINDOWWIDTH pixels wide (its outer
// width); false, and COLUMN unchanged, when the command's guard fails. The
// right margin is what the layout leaves and is not worked out here.
bool ApplyColumnCommand(ColumnCommand Command, int WindowWidth, EditorColumn &Column);

// The column commands of writers mode; outside it they end with a silent
// abort and change nothing. None of them writes the settings file.
void IncreaseEditorWidth();
void DecreaseEditorWidth();
void MaximizeEditorWidth();
void MoveEditorLeft();
void MoveEditorRight();
void CenterEditor();

// The column as the window shows it now, and a new width and left margin
// for it (the width applies in writers mode only: otherwise the editing area
// fills the window).
EditorColumn CurrentEditorColumn();
void SetEditorColumn(int Left, int Width);
void SetEditorColumnWidth(int Width);

// Lets the row of margins and editing area lay out its parts now, so the
// widths read next are the new ones.
void SettleLayout();

// SETTINGS "Editor width" (default 480) and "Editor left" (default the left
// margin as it is), written together.
void SaveEditorLayout();
void LoadEditorLayout();

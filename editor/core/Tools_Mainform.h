#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <Qt>
#include <QtGlobal>

#include <optional>
#include <vector>

class QWidget;

// --- Window placement, full screen and stay on top --------------------------

// Everything here is in screen pixels and refers to the main window's outer
// rectangle, its frame included.

// The main window's bounds and whether it is maximized, as "Settings.ini"
// keeps them.
struct WindowPlacement
{
    QRect Bounds;
    bool Maximized = false;
};

// A 640 by 480 window centred on a screen of SCREEN's size (halves
// truncated toward zero).
QRect DefaultWindowBounds(const QSize &Screen);

// A coordinate and a length of bounds read from the settings file, kept
// within what a window's coordinates can hold, so that no sum of them
// overflows (a damaged value).
int StoredCoordinate(int Value);
int StoredLength(int Value);

// BOUNDS as a window is shown on a desktop whose screens have the usable
// areas SCREENS: fitted into the area of the screen they overlap most, no
// larger than it and moved no further than needed to lie wholly inside it;
// on no screen at all (a screen that is gone, a damaged value), their size,
// no larger than HOME, centred on HOME.
QRect FitIntoScreens(const QRect &Bounds, const QList<QRect> &Screens, const QRect &Home);

// The placement written for a window at CURRENT, OFFSET pixels further right
// and down. In full screen (INFULLSCREEN) the window's own bounds are the screen's, so the
// placement it had before full screen (BEFOREFULLSCREEN) is written instead.
WindowPlacement PlacementToStore(const WindowPlacement &Current, bool InFullScreen,
    const WindowPlacement &BeforeFullScreen, int Offset);

// The outer bounds the main window showed in its normal state, kept for the
// moment it is maximized, and the bounds asked for until it shows them.
class WindowBoundsHistory
{
public:
    // Notes FRAME, seen in the normal state.
    void note(const QRect &Frame);
    // The bounds before a maximize, on screens with the usable areas SCREENS.
    // A window manager may give the window its maximized bounds just before
    // it tells of the new state, in one step or more: bounds as large as a
    // screen's usable area are passed over. Without others, CURRENT.
    QRect beforeMaximize(const QRect &Current, const QList<QRect> &Screens) const;

    // OUTER was asked for: until the window shows it, framed, OUTER is the
    // window's placement. An empty rectangle forgets what was asked for.
    void expect(const QRect &Outer)
    {
        expected_ = Outer;
        tries_ = 0;
    }
    bool expecting() const { return !expected_.isNull(); }
    const QRect &expected() const { return expected_; }
    // The contents to give the window, which shows its contents at INNER in
    // a frame of FRAME (none: not framed yet), to get the outer bounds
    // expected: nothing while nothing is expected or the frame is not known;
    // once the window shows them they are forgotten. A window system that
    // will not give them after a few tries is taken at its word.
    std::optional<QRect> settle(const QRect &Inner, const QMargins &Frame);

private:
    std::vector<QRect> noted_; // oldest first, a few only
    QRect expected_;
    int tries_ = 0;
};

// WINDOW's outer bounds set to OUTER. While the window is not framed yet
// (before the window manager framed it) the contents get OUTER's size, and
// the main window is given OUTER again once its frame is known.
void SetWindowBounds(QWidget *Window, const QRect &Outer);

// The main window notes its bounds after every move and resize, and its
// window state after every change of it (OLDSTATE: the state before).
void NoteWindowBounds();
void NoteWindowStateChange(Qt::WindowStates OldState);

void LoadRestoredBounds();
void SaveRestoredBounds();
void LoadWindowPlacement();
void SaveWindowPlacement(int Offset);
void LoadStayOnTopSetting();
void SaveStayOnTopSetting();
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
// The column's width when nothing else is stored.
constexpr int DefaultEditorWidth = 480;

// The column to lay out for a stored WIDTH and LEFT margin on a screen
// SCREENWIDTH pixels wide: a column that cannot be shown (no width, a left
// margin past the screen) gives the default width and the margin as built
// (BUILTLEFT). A column wider than the window is kept: the window cuts it
// off at its right edge and never grows for it.
EditorColumn EditorColumnToLoad(int Width, int Left, int BuiltLeft, int ScreenWidth);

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

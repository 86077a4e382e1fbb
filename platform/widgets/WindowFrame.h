#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

// The frame the window system draws around a top-level window. A window
// manager frames a window some time after it is first shown and tells of
// the frame without moving the window; the toolkit's widget keeps the frame
// it saw at its last move (QWidget::frameGeometry stays the contents until
// the window is moved again). So the frame is asked of the window itself
// each time, and windows are placed by their contents.

// The margins WINDOW's frame adds around its contents, as the window system
// reports them now: none while it has not framed the window (yet), or where
// nothing frames it.
QMargins FrameMargins(const QWidget *Window);

// WINDOW's outer bounds: its contents with its frame around them.
QRect OuterBounds(const QWidget *Window);

// The contents of a window whose outer bounds are OUTER in a frame of FRAME
// (never of a negative size).
QRect ContentsFor(const QRect &Outer, const QMargins &Frame);

// Moves WINDOW so that its contents stand at CONTENTS, whatever frame the
// toolkit last saw around it.
void MoveContentsTo(QWidget *Window, const QPoint &Contents);

// Calls CHECK every few milliseconds until it returns true: for what can
// only be done once WINDOW is framed. Looks while the window is not shown on
// the screen (still behind a question of the start-up) cost nothing; after
// about two seconds on the screen without CHECK's true the window system is
// taken to frame nothing, and GIVEUP (when given) runs instead. A new watch
// of the same window replaces the one running.
void WatchFrame(
    QWidget *Window, std::function<bool()> Check, std::function<void()> GiveUp = nullptr);

// Stands in for the window system's report of each window's frame (tests:
// a window manager of their own); an empty one gives the system's report.
using FrameMarginsReport = std::function<QMargins(const QWidget *Window)>;
void SetFrameMarginsReport(FrameMarginsReport Report);

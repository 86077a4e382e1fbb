/*
 * Tests for the window placement rules as pure functions on rectangles, with no real window: the
 * default centred bounds, fitting stored bounds onto the screens, cutting back stored values, what
 * to store with a cascade offset and full screen, choosing the bounds from before a maximize, and
 * settling once the frame is known. WindowBoundsHistory is the one stateful type. It is fed with
 * note or expect and then asked with beforeMaximize or settle, so each case starts from a fresh
 * history.
 */
#include "editor/core/Tools_Mainform.h"

#include <QWidget>

#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// gtest looks for a PrintTo overload next to the type. Without one, a failing EXPECT_EQ on QRect
// would print raw bytes instead of "x,y w×h".
inline void PrintTo(const QRect &r, std::ostream *out)
{
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// The bounds are centred by halving: (1280 − 640) / 2 = 320 and (1024 − 480) / 2 = 272. For 1279 ×
// 1023, 639 / 2 truncates to 319. A 600 × 400 screen gives negative offsets of −20 and −40.
TEST(WindowPlacementRules, DefaultBoundsCentreA640By480Window)
{
    const struct
    {
        QSize screen;
        QRect bounds;
    } cases[] = {
        {{1280, 1024}, {320, 272, 640, 480}},
        {{1279, 1023}, {319, 271, 640, 480}}, // halves truncated
        {{600, 400}, {-20, -40, 640, 480}}, // a screen smaller than the window
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefaultWindowBounds(c.screen), c.bounds) << c.screen.width();
}

// A rectangle is moved onto the screen it overlaps most, or onto home if it overlaps none, and it
// is shrunk to that screen's size. For example, 1000–1800 overlaps the first screen by 280 pixels
// and the second by 520, so it moves to x = 1280. A rectangle below the bottom edge moves up to
// 1000 − 400 = 600.
TEST(WindowPlacementRules, BoundsAreFittedIntoTheScreenTheyAreShownOn)
{
    const QRect home(0, 0, 1280, 1000);
    const QList<QRect> screens {home, QRect(1280, 0, 1024, 768)};
    const struct
    {
        const char *name;
        QRect stored;
        QRect shown;
    } cases[] = {
        {"on the first screen", {100, 120, 700, 500}, {100, 120, 700, 500}},
        {"partly off its left edge", {-300, 10, 700, 500}, {0, 10, 700, 500}},
        {"partly below its bottom edge", {100, 800, 600, 400}, {100, 600, 600, 400}},
        {"on the second screen", {1500, 100, 600, 400}, {1500, 100, 600, 400}},
        {"more on the second screen than on the first", {1000, 100, 800, 400},
            {1280, 100, 800, 400}},
        {"larger than its screen", {0, 0, 5000, 4000}, {0, 0, 1280, 1000}},
        {"larger than every screen, mostly off the first", {-3000, -50, 5000, 4000},
            {0, 0, 1280, 1000}},
        {"larger than the second screen, on it", {1300, 10, 1100, 900}, {1280, 0, 1024, 768}},
        {"far right of every screen", {5000, 100, 600, 400}, {340, 300, 600, 400}},
        {"above every screen", {100, -900, 600, 400}, {340, 300, 600, 400}},
        {"off screen and larger than it", {-5000, -5000, 2000, 1500}, {0, 0, 1280, 1000}},
        {"below the smaller second screen", {1400, 800, 300, 100}, {490, 450, 300, 100}},
        {"no size at all", {100, 100, 0, 0}, {639, 499, 0, 0}},
    };
    // The off-screen cases match centring on home's QRect::center(), which is (639, 499). A 600 ×
    // 400 window then starts at (340, 300), a 300 × 100 one at (490, 450), and an empty one at
    // (639, 499) itself.
    for (const auto &c : cases)
        EXPECT_EQ(FitIntoScreens(c.stored, screens, home), c.shown) << c.name;
}

// The coordinate is kept but limited to ±QWIDGETSIZE_MAX. The length is limited to 0 to
// QWIDGETSIZE_MAX, so −50 becomes 0 and INT_MIN gives 0.
TEST(WindowPlacementRules, StoredValuesOutsideAnyScreensCoordinatesAreCutBack)
{
    const struct
    {
        int stored;
        int coordinate;
        int length;
    } cases[] = {
        {640, 640, 640},
        {-50, -50, 0},
        {2147483647, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX},
        {-2147483647 - 1, -QWIDGETSIZE_MAX, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StoredCoordinate(c.stored), c.coordinate) << c.stored;
        EXPECT_EQ(StoredLength(c.stored), c.length) << c.stored;
    }
    // Bounds of the largest values still fit into a screen.
    QRect bounds;
    bounds.setWidth(StoredLength(2147483647));
    bounds.setHeight(StoredLength(2147483647));
    bounds.moveLeft(StoredCoordinate(2147483647));
    bounds.moveTop(StoredCoordinate(2147483647));
    // Bounds built from the largest stored values must still come out as the whole 640 × 480
    // screen, with no overflow on the way.
    EXPECT_EQ(FitIntoScreens(bounds, {{0, 0, 640, 480}}, {0, 0, 640, 480}), QRect(0, 0, 640, 480));
}

// A normal or maximized window is stored as it is, shifted by the offset, such as 22 for a new
// window: 100 + 22 = 122 and 120 + 22 = 142. In full screen, the placement from before full screen
// is stored instead, and shifted the same way. The argument before is ignored outside full screen.
TEST(WindowPlacementRules, PlacementStoredShiftedAndFromBeforeFullScreen)
{
    const WindowPlacement normal {{100, 120, 700, 500}, false};
    const WindowPlacement maximized {{0, 0, 1280, 1000}, true};
    const WindowPlacement screen {{0, 0, 1280, 1024}, false};
    const struct
    {
        const char *name;
        WindowPlacement current;
        bool fullScreen;
        WindowPlacement before;
        int offset;
        WindowPlacement stored;
    } cases[] = {
        {"normal", normal, false, {}, 0, normal},
        {"new window", normal, false, {}, 22, {{122, 142, 700, 500}, false}},
        {"new window of a maximized one", maximized, false, {}, 22, {{22, 22, 1280, 1000}, true}},
        {"full screen from a normal window", screen, true, normal, 0, normal},
        {"new window in full screen", screen, true, normal, 22, {{122, 142, 700, 500}, false}},
        {"full screen from a maximized window", screen, true, maximized, 0, maximized},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement stored
            = PlacementToStore(c.current, c.fullScreen, c.before, c.offset);
        EXPECT_EQ(stored.Bounds, c.stored.Bounds);
        EXPECT_EQ(stored.Maximized, c.stored.Maximized);
    }
}

// The cases require the newest noted bounds that are neither the maximized bounds, nor a step that
// overhangs the screen, nor a screen's own bounds. With nothing else noted, the maximized bounds
// are returned. A duplicate noted twice still counts as the newest.
TEST(WindowPlacementRules, BoundsBeforeAMaximizeLeaveOutItsOwnResize)
{
    const QList<QRect> screens {{0, 0, 1280, 1000}, {1280, 0, 1024, 768}};
    const QRect normal(100, 120, 700, 500);
    const QRect moved(150, 120, 700, 500);
    const QRect maximized(0, 0, 1280, 1000);
    const struct
    {
        const char *name;
        std::vector<QRect> seen;
        QRect chosen;
    } cases[] = {
        {"nothing seen", {}, maximized},
        {"the state changes first", {normal}, normal},
        {"the maximized bounds arrive first", {normal, maximized}, normal},
        {"in two steps", {normal, {99, 99, 1282, 1030}, maximized}, normal},
        {"the newest bounds", {normal, moved, maximized}, moved},
        {"maximized on the second screen", {normal, {1280, 0, 1024, 768}}, normal},
        {"the same bounds twice", {moved, normal, normal}, normal},
        {"only maximized bounds", {maximized}, maximized},
    };
    for (const auto &c : cases) {
        WindowBoundsHistory history;
        for (const QRect &bounds : c.seen)
            history.note(bounds);
        EXPECT_EQ(history.beforeMaximize(maximized, screens), c.chosen) << c.name;
    }
}

// The contents that give ASKED are ASKED shrunk by the frame: 100 + 1 = 101, 120 + 20 = 140, 700 −
// 2 = 698 and 500 − 25 = 475.
TEST(WindowPlacementRules, BoundsAskedForAreAskedAgainOnceTheFrameIsKnown)
{
    const QRect asked(100, 120, 700, 500);
    const QMargins frame(1, 20, 1, 5);
    const QRect right(101, 140, 698, 475); // the contents that give ASKED
    const struct
    {
        const char *name;
        // What the window shows, look by look: its contents and its frame
        // (none while it is not framed), and what is to be asked for then.
        std::vector<std::tuple<QRect, QMargins, std::optional<QRect>>> looks;
        bool forgotten;
    } cases[] = {
        {"not framed yet", {{asked, {}, std::nullopt}, {asked, {}, std::nullopt}}, false},
        {"framed long after it was shown",
            {{asked, {}, std::nullopt}, {asked, {}, std::nullopt}, {asked, {}, std::nullopt},
                {{101, 140, 700, 500}, frame, right}, {right, frame, std::nullopt}},
            true},
        {"framed with the contents as large as the frame", {{asked, frame, right}}, false},
        {"framed and right", {{right, frame, std::nullopt}}, true},
        {"a window system that keeps its own bounds",
            {{{0, 0, 300, 300}, frame, right}, {{0, 0, 300, 300}, frame, right},
                {{0, 0, 300, 300}, frame, right}, {{0, 0, 300, 300}, frame, std::nullopt}},
            true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowBoundsHistory history;
        // Before expect, settle has nothing to ask for.
        EXPECT_EQ(history.settle(asked, frame), std::nullopt); // nothing asked for
        // From here on, each look either returns contents to ask for again or nothing. The request
        // is forgotten once the contents are right, and also after a third request that gave no
        // change, as the last case shows.
        history.expect(asked);
        for (const auto &[inner, margins, again] : c.looks)
            EXPECT_EQ(history.settle(inner, margins), again);
        // A window that is never framed keeps the request open. So does one asked once whose
        // contents have not yet been seen to be right.
        EXPECT_EQ(history.expecting(), !c.forgotten);
    }
}

} // namespace

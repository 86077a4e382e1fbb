#include "editor/core/Tools_Mainform.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QRect &r, std::ostream *out)
{
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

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

TEST(WindowPlacementRules, BoundsOnNoScreenKeepTheirSizeFittedAndCentred)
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
        {"partly off its left edge", {-300, 10, 700, 500}, {-300, 10, 700, 500}},
        {"on the second screen", {1500, 100, 600, 400}, {1500, 100, 600, 400}},
        {"far right of every screen", {5000, 100, 600, 400}, {340, 300, 600, 400}},
        {"above every screen", {100, -900, 600, 400}, {340, 300, 600, 400}},
        {"off screen and larger than it", {-5000, -5000, 2000, 1500}, {0, 0, 1280, 1000}},
        {"below the smaller second screen", {1400, 800, 300, 100}, {490, 450, 300, 100}},
        {"no size at all", {100, 100, 0, 0}, {639, 499, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitOntoScreens(c.stored, screens, home), c.shown) << c.name;
}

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

TEST(WindowPlacementRules, BoundsAskedForBeforeTheFrameWasKnownAreAskedAgainOnce)
{
    const QRect asked(100, 120, 700, 500);
    const struct
    {
        const char *name;
        QRect frame;
        QRect inner;
        std::optional<QRect> again;
        std::optional<QRect> thereafter; // for the same frame once more
    } cases[] = {
        {"frame not known yet", {100, 120, 700, 500}, {100, 120, 700, 500}, std::nullopt, asked},
        {"frame known, contents too large", {100, 120, 702, 525}, {101, 140, 700, 500}, asked,
            std::nullopt},
        {"frame known and right", {100, 120, 700, 500}, {101, 140, 698, 475}, std::nullopt,
            std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowBoundsHistory history;
        EXPECT_EQ(history.settle(c.frame, c.inner), std::nullopt); // nothing asked for
        history.expect(asked);
        EXPECT_EQ(history.settle(c.frame, c.inner), c.again);
        const QRect known = c.frame.adjusted(-1, -20, 1, 5);
        EXPECT_EQ(history.settle(known, c.frame), c.thereafter);
    }
    EXPECT_EQ(InnerSizeFor({700, 500}, {1, 20, 1, 5}), QSize(698, 475));
    EXPECT_EQ(InnerSizeFor({10, 10}, {1, 20, 1, 5}), QSize(8, 0));
}

} // namespace

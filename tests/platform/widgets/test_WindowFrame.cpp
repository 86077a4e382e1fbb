/*
 * Tests the helpers that convert between a window's outer frame rectangle and its contents
 * rectangle. Frame margins come from a report function that a test can replace. Moving a window by
 * its contents must land the widget's geometry on the requested point, both before and after it is
 * shown.
 */
#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Margins are (left, top, right, bottom). For example, 640 - 1 - 1 = 638 wide and 480 - 20 - 5 =
// 455 high. In the last case 10 - 20 - 5 is negative, so the height is clamped to 0 while the
// width stays at 8.
TEST(WindowFrame, ContentsLieInsideTheFrameAndNeverGetANegativeSize)
{
    const struct
    {
        QRect outer;
        QMargins frame;
        QRect contents;
    } cases[] = {
        {{320, 272, 640, 480}, {1, 20, 1, 5}, {321, 292, 638, 455}},
        {{320, 272, 640, 480}, {}, {320, 272, 640, 480}},
        {{-10, -30, 100, 50}, {4, 22, 4, 4}, {-6, -8, 92, 24}},
        {{0, 0, 10, 10}, {1, 20, 1, 5}, {1, 20, 8, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContentsFor(c.outer, c.frame), c.contents);
}

TEST(WindowFrame, TheReportStandsInForTheWindowSystem)
{
    QWidget window;
    window.setGeometry(200, 150, 300, 200);
    // OuterBounds grows the geometry by the reported margins: 200 - 1 = 199, 150 - 20 = 130, 300 +
    // 2 = 302 and 200 + 25 = 225.
    SetFrameMarginsReport([](const QWidget *) { return QMargins(1, 20, 1, 5); });
    EXPECT_EQ(FrameMargins(&window), QMargins(1, 20, 1, 5));
    EXPECT_EQ(OuterBounds(&window), QRect(199, 130, 302, 225));
    SetFrameMarginsReport(nullptr);
    EXPECT_EQ(FrameMargins(&window), QMargins()); // never shown: not framed
}

TEST(WindowFrame, AWindowIsMovedByItsContentsWhateverFrameTheToolkitSaw)
{
    QWidget window;
    const QPoint places[] = {{100, 100}, {250, 80}, {30, 40}};
    for (const QPoint &at : places) {
        MoveContentsTo(&window, at);
        EXPECT_EQ(window.geometry().topLeft(), at) << "hidden";
    }
    window.show();
    // A few rounds of event processing let the pending show and move events be handled before the
    // geometry is read.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    for (const QPoint &at : places) {
        MoveContentsTo(&window, at);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(window.geometry().topLeft(), at) << "shown";
    }
}

} // namespace

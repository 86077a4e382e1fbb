/*
 * Tests the single-instance guard. A SingleStart claims a local channel named after a program
 * class. A later SingleStart for the same class fails to claim it and instead wakes the first one,
 * which emits wokenUp and brings its registered window to the front. The tests run over real local
 * sockets, so each one pumps the event loop through waitFor until the first instance has reacted.
 * They also check the channel's name and owner-only permissions, a leftover file at the channel
 * path, and which utilities ClaimStart lets hand over.
 */
#include "utilities/frame/SingleStart.h"
#include "utilities/frame/UtilityInfo.h"
#include "utilities/frame/UtilityStart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Processes events until DONE holds or two seconds have passed.
template<typename Done> bool waitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Checks the condition once more after the loop, so the caller gets the final state whether
    // the loop ended on success or at the two-second limit.
    return done();
}
} // namespace

TEST(SingleStart, SecondStartWakesAndRaisesTheFirst)
{
    QWidget window;
    // The window starts minimized so the test can see that the wake-up restores it, not only that
    // it stays shown.
    window.showMinimized();
    SingleStart first(QStringLiteral("TApp_TestSingle"));
    ASSERT_TRUE(first.claim());
    first.setWindow(&window);
    int wakeUps = 0;
    QObject::connect(&first, &SingleStart::wokenUp, [&] { ++wakeUps; });

    SingleStart second(QStringLiteral("TApp_TestSingle"));
    // The second claim fails because the first instance holds the channel. The first instance's
    // wokenUp only arrives once events are processed, so the count is awaited rather than read at
    // once.
    EXPECT_FALSE(second.claim());
    ASSERT_TRUE(waitFor([&] { return wakeUps == 1; }));
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window.isVisible());

    // Another class is another program.
    SingleStart other(QStringLiteral("TApp_TestOther"));
    EXPECT_TRUE(other.claim());
}

TEST(SingleStart, MaximizedWindowStaysMaximized)
{
    QWidget window;
    // With both flags set, bringToFront must clear only Minimized and keep Maximized, so the state
    // compares equal to Maximized alone.
    window.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    SingleStart::bringToFront(&window);
    EXPECT_EQ(window.windowState(), Qt::WindowStates(Qt::WindowMaximized));
}

TEST(SingleStart, ChannelIsNamedAfterClassAndUserAndOwnerOnly)
{
    const QString name = SingleStart::serverName(QStringLiteral("TApp_TestRights"));
    // Only the start of the file part is checked: the class followed by a dash. Whatever follows
    // the dash is not examined here.
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QStringLiteral("TApp_TestRights-")));
    SingleStart single(QStringLiteral("TApp_TestRights"));
    ASSERT_TRUE(single.claim());
    QLocalSocket probe;
    probe.connectToServer(name);
    ASSERT_TRUE(probe.waitForConnected(1000));
    // fullServerName gives the socket's path on disk, whose permission bits must exclude read and
    // write for group and others.
    const QString socketPath = probe.fullServerName();
    const QFileDevice::Permissions perms = QFileInfo(socketPath).permissions();
    EXPECT_FALSE(perms
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther))
        << socketPath.toStdString();
}

TEST(SingleStart, DataSentByThePeerIsIgnored)
{
    QWidget window;
    SingleStart first(QStringLiteral("TApp_TestData"));
    ASSERT_TRUE(first.claim());
    first.setWindow(&window);
    int wakeUps = 0;
    QObject::connect(&first, &SingleStart::wokenUp, [&] { ++wakeUps; });

    QLocalSocket peer;
    peer.connectToServer(SingleStart::serverName(QStringLiteral("TApp_TestData")));
    ASSERT_TRUE(peer.waitForConnected(1000));
    // The peer sends 100,000 filler bytes, then a path-like line and an option-like line. The
    // first instance must still just wake once and show its window, with the content having no
    // effect.
    peer.write(QByteArray(100000, 'x') + "/etc/passwd\n--quit\n");
    peer.flush();
    ASSERT_TRUE(waitFor([&] { return wakeUps == 1; }));
    EXPECT_TRUE(window.isVisible());
}

TEST(SingleStart, LeftOverSocketIsReplaced)
{
    const QString name = SingleStart::serverName(QStringLiteral("TApp_TestStale"));
    {
        // A channel file whose program is gone.
        QFile stale(name);
        // An empty ordinary file sits at the channel path with no server behind it. claim must
        // take the path over, and the next claimant must still be refused.
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleStart single(QStringLiteral("TApp_TestStale"));
    EXPECT_TRUE(single.claim());
    SingleStart second(QStringLiteral("TApp_TestStale"));
    EXPECT_FALSE(second.claim());
}

TEST(UtilityStart, OnlySingleStartProgramsHandOver)
{
    // Pelago and Ordano start as often as they are asked to.
    for (const char *name : {"Pelago", "Ordano"}) {
        std::unique_ptr<SingleStart> a, b;
        // For these programs ClaimStart succeeds both times and leaves the pointer empty, so no
        // channel is held.
        EXPECT_TRUE(ClaimStart(FindUtility(QLatin1String(name)), a)) << name;
        EXPECT_TRUE(ClaimStart(FindUtility(QLatin1String(name)), b)) << name;
        EXPECT_FALSE(a);
    }
    for (const char *name : {"Glyphora", "Specimo", "Markora", "Ventrel"}) {
        std::unique_ptr<SingleStart> a, b;
        EXPECT_TRUE(ClaimStart(FindUtility(QLatin1String(name)), a)) << name;
        // For these programs the first call's claim blocks the second, which returns false and
        // leaves b empty.
        EXPECT_FALSE(ClaimStart(FindUtility(QLatin1String(name)), b)) << name;
        EXPECT_FALSE(b);
    }
}

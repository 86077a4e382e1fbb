#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ProgramFolder, FollowsTheTemporaryFolderAndComesBack)
{
    const QString real = ProgramFolder();
    {
        TempProgramFolder folder;
        EXPECT_EQ(ProgramFolder(), folder.path());
        EXPECT_EQ(ProgramFile("Settings.ini"), folder.path() + "/Settings.ini");
    }
    EXPECT_EQ(ProgramFolder(), real);
}

TEST(RunCommand, SilentAbortIsQuietOtherErrorsAreReported)
{
    QStringList reported;
    SetErrorReporter([&](const QString &m) { reported << m; });
    int after = 0;
    EXPECT_TRUE(RunCommand([&] { ++after; }));
    EXPECT_FALSE(RunCommand([&] {
        Abort();
        ++after;
    }));
    EXPECT_FALSE(RunCommand([] { throw std::runtime_error("disk full"); }));
    SetErrorReporter(nullptr);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(reported, QStringList{"disk full"});
}

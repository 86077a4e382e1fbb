/*
 * A settings operation whose callback reaches a failing write, here a value holding a line break,
 * is abandoned at that write and returns false instead of throwing to the test. Entries written
 * before it stay in Settings.ini inside the program folder.
 */
#include "editor/core/SettingsFile.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsFileTest, AFailingWriteEndsTheSettingsOperationSilently)
{
    TempProgramFolder folder;
    bool reachedEnd = false;
    const bool completed = SettingsOperation([&](IniFile &ini) {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("before"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("bad"), QStringLiteral("a\nb=c"));
        reachedEnd = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(reachedEnd);
    EXPECT_EQ(folder.read(QStringLiteral("Settings.ini")), "[S]\nbefore=1\n");
    EXPECT_EQ(SettingsFileName(), folder.file(QStringLiteral("Settings.ini")));
}

} // namespace

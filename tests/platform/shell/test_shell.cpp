/*
 * Tests the shell helpers that list a folder's launchable entries, split desktop-entry Exec lines,
 * start entries and show their properties. Every launch goes through Recorder instead of the
 * system: the fixture installs it as the shell backend in SetUp and removes it in TearDown, so
 * each test starts with an empty call log and no backend outlives its test. Entries are written
 * into a temporary folder that goes away with the fixture.
 */
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Logs each request as one string ("open URL", "start program|args", "properties path"), so a test
// can compare the whole call sequence in a single expectation.
struct Recorder : ShellBackend
{
    QStringList calls;
    // The value showItemProperties reports. False makes ShellShowProperties take its fallback
    // path.
    bool propertiesAnswer = false;
    bool openUrl(const QUrl &url) override
    {
        calls << QStringLiteral("open ") + url.toString();
        return true;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Joining with '|' keeps argument boundaries visible: program "browser" with argument
        // "--new" is logged as "start browser|--new".
        calls << QStringLiteral("start ")
                + QStringList(QStringList {program} + arguments).join(QLatin1Char('|'));
        return true;
    }
    bool showItemProperties(const QString &path) override
    {
        calls << QStringLiteral("properties ") + path;
        return propertiesAnswer;
    }
};

struct ShellFixture : ::testing::Test
{
    QTemporaryDir dir;
    Recorder recorder;
    void SetUp() override { SetShellBackend(&recorder); }
    void TearDown() override { SetShellBackend(nullptr); }

    // Returns the full path. With executable set, only the owner's execute bit is added to
    // whatever permissions the new file got.
    QString write(const QString &name, const QByteArray &content, bool executable = false)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
};
} // namespace

TEST_F(ShellFixture, UtilitiesFolderOfMixedFiles)
{
    write(QStringLiteral("b.exe"), "");
    write(QStringLiteral("A.lnk"), "");
    write(QStringLiteral("c.url"), "");
    write(QStringLiteral("readme.txt"), "");
    write(QStringLiteral(".hidden.exe"), "");
    write(QStringLiteral("Markora"), "#!/bin/sh\n", true);
    write(QStringLiteral("tool.sh"), "#!/bin/sh\n", true);
    write(QStringLiteral("Notes.desktop"), "[Desktop Entry]\nExec=notes\n");
    QDir(dir.path()).mkdir(QStringLiteral("d.exe"));

    QStringList captions;
    for (const UtilityEntry &e : ListUtilities(dir.path()))
        captions << e.caption;
    EXPECT_EQ(captions, (QStringList {".hidden", "A", "b", "c", "Markora", "Notes", "tool"}));
}

// A folder that does not exist gives an empty list rather than a failure.
TEST_F(ShellFixture, MissingFolderGivesNoEntries)
{
    EXPECT_TRUE(ListUtilities(dir.filePath(QStringLiteral("Utilities"))).isEmpty());
}

// Field codes (%U, %f, %i, %c, %k) are dropped and %% becomes %. Double quotes group words, a
// backslash inside quotes escapes the next character, runs of spaces separate words, and an empty
// line gives no arguments.
TEST(SplitExecLine, FollowsTheDesktopEntryQuoting)
{
    const struct
    {
        const char *exec;
        QStringList args;
    } cases[] = {
        {"gedit %U", {"gedit"}},
        {"\"/opt/My Tool/run\" --new %f", {"/opt/My Tool/run", "--new"}},
        {"sh -c \"echo \\\"hi\\\" \\$HOME\"", {"sh", "-c", "echo \"hi\" $HOME"}},
        {"app 100%% %i %c %k", {"app", "100%"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitExecLine(QString::fromLatin1(c.exec)), c.args) << c.exec;
}

TEST_F(ShellFixture, EachKindOfEntryStartsItsOwnWay)
{
    const QString exe = write(QStringLiteral("Ordano"), "#!/bin/sh\n", true);
    const QString desktop = write(
        QStringLiteral("Web.desktop"), "[Desktop Entry]\nName=Web\nExec=browser --new %u\n");
    const QString url = write(
        QStringLiteral("Site.url"), "[InternetShortcut]\r\nURL=https://example.org/talvero\r\n");
    const QString other = write(QStringLiteral("notes.lnk"), "");
    EXPECT_TRUE(ShellRunEntry(exe));
    EXPECT_TRUE(ShellRunEntry(desktop));
    EXPECT_TRUE(ShellRunEntry(url));
    EXPECT_TRUE(ShellRunEntry(other));
    EXPECT_EQ(recorder.calls,
        (QStringList {QStringLiteral("start ") + exe, QStringLiteral("start browser|--new"),
            QStringLiteral("open https://example.org/talvero"),
            QStringLiteral("open file://") + other}));
}

// When the backend refuses, exactly one notice naming the file goes to the callback. Once the
// backend succeeds, no further notice is added.
TEST_F(ShellFixture, PropertiesFallBackToANotice)
{
    const QString file = write(QStringLiteral("letter.rtf"), "{\\rtf1}");
    QStringList notices;
    ShellShowProperties(file, [&](const QString &n) { notices << n; });
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(file));
    recorder.propertiesAnswer = true;
    ShellShowProperties(file, [&](const QString &n) { notices << n; });
    EXPECT_EQ(notices.size(), 1);
}

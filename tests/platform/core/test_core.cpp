#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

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
    EXPECT_EQ(reported, QStringList {"disk full"});
}

TEST(ConnectCommand, AnErrorInAConnectedHandlerEndsAtTheConnection)
{
    QStringList reported;
    SetErrorReporter([&](const QString &m) { reported << m; });
    QObject sender;
    QObject context;
    QString renamed;
    // With and without the signal's argument; an error or a silent abort
    // stops at the connection, and the next handler still runs.
    ConnectCommand(&sender, &QObject::objectNameChanged, &context,
        [](const QString &name) { throw std::runtime_error(name.toStdString()); });
    ConnectCommand(&sender, &QObject::objectNameChanged, &context, [] { Abort(); });
    ConnectCommand(&sender, &QObject::objectNameChanged, &context,
        [&](const QString &name) { renamed = name; });
    sender.setObjectName(QStringLiteral("disk full"));
    SetErrorReporter(nullptr);
    EXPECT_EQ(reported, QStringList {"disk full"});
    EXPECT_EQ(renamed, QStringLiteral("disk full"));
}

namespace {
QByteArray contentOf(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A disk that fills up after the first few bytes.
ssize_t fullDisk(int fd, const void *data, size_t size)
{
    static size_t room = 0;
    if (fd < 0) { // reset
        room = 4;
        return 0;
    }
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = std::min(room, size);
    room -= n;
    return ::write(fd, data, n);
}
} // namespace

TEST(WriteFileAtomically, ReplacesTheFileAndKeepsItsPermissionsAndLink)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("novel.txt"));
    QString reason;
    ASSERT_TRUE(WriteFileAtomically(name, "first", &reason)) << reason.toStdString();
    QFile::setPermissions(
        name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(QFile::link(name, dir.filePath(QStringLiteral("link.txt"))));
    ASSERT_TRUE(WriteFileAtomically(dir.filePath(QStringLiteral("link.txt")), "second", &reason));
    EXPECT_EQ(contentOf(name), QByteArray("second"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(QFile::permissions(name),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);
}

TEST(WriteFileAtomically, AFailedWriteNamesTheReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("novel.txt"));
    QString reason;
    ASSERT_TRUE(WriteFileAtomically(name, "the old chapter", &reason));

    fullDisk(-1, nullptr, 0);
    SetFileWriteFunction(fullDisk);
    EXPECT_FALSE(WriteFileAtomically(name, "the new and longer chapter", &reason));
    SetFileWriteFunction(nullptr);
    EXPECT_EQ(reason, QStringLiteral("No space left on device"));
    EXPECT_EQ(contentOf(name), QByteArray("the old chapter"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"novel.txt"});

    EXPECT_FALSE(
        WriteFileAtomically(dir.filePath(QStringLiteral("no such folder/x.txt")), "x", &reason));
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
}

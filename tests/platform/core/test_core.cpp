/*
 * Tests the program folder override, the command wrappers that turn errors into reports, and
 * atomic file writing. RunCommand and ConnectCommand catch what a command throws: Abort ends a
 * command without a report, and any other exception's message goes to the reporter set with
 * SetErrorReporter. WriteFileAtomically writes through a temporary file beside the target. The
 * tests swap its write and temporary-file calls through SetFileWriteFunction and
 * SetTempFileFunction to force a full disk or a denied folder, and reset each hook with nullptr
 * before checking.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(ProgramFolder, FollowsTheTemporaryFolderAndComesBack)
{
    // TempProgramFolder redirects ProgramFolder for its lifetime; the inner block shows that
    // leaving its scope brings back the earlier folder.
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
    // RunCommand returns true only when the command finishes; after ends at 1 because Abort skips
    // the increment, and only the runtime_error's message is reported.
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
    // One rename fires all three handlers in connection order: the first reports the name, the
    // second aborts silently, and the third still stores the name.
    sender.setObjectName(QStringLiteral("disk full"));
    SetErrorReporter(nullptr);
    EXPECT_EQ(reported, QStringList {"disk full"});
    EXPECT_EQ(renamed, QStringLiteral("disk full"));
}

namespace {
QByteArray contentOf(const QString &name)
{
    QFile file(name);
    // The marker makes a missing file compare unequal to any expected content instead of looking
    // like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A disk that fills up after the first few bytes.
ssize_t fullDisk(int fd, const void *data, size_t size)
{
    // room is static, so it carries across the calls of one save, and a negative fd is the reset
    // call that sets it to 4. Example: writing the 26 bytes of "the new and longer chapter" passes
    // 4, and every later call fails with ENOSPC.
    static size_t room = 0;
    if (fd < 0) { // reset
        room = 4;
        return 0;
    }
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    // Short writes are passed on, so the writer must handle a partial count before the failure.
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
    // link.txt points at novel.txt; writing through it must replace the target's content and leave
    // the link a link.
    ASSERT_TRUE(QFile::link(name, dir.filePath(QStringLiteral("link.txt"))));
    ASSERT_TRUE(WriteFileAtomically(dir.filePath(QStringLiteral("link.txt")), "second", &reason));
    EXPECT_EQ(contentOf(name), QByteArray("second"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
    // Qt reports the current user's rights as User flags beside the Owner flags, so ReadUser and
    // WriteUser appear next to the kept ReadOwner, WriteOwner and ReadGroup.
    EXPECT_EQ(QFile::permissions(name),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    // Only the file and the link: no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);
}

TEST(WriteFileAtomically, AFailedWriteNamesTheReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("novel.txt"));
    QString reason;
    ASSERT_TRUE(WriteFileAtomically(name, "the old chapter", &reason));

    // Reset the disk's room before hooking it in, since an earlier use could have left it at 0.
    fullDisk(-1, nullptr, 0);
    SetFileWriteFunction(fullDisk);
    EXPECT_FALSE(WriteFileAtomically(name, "the new and longer chapter", &reason));
    SetFileWriteFunction(nullptr);
    // The reason is the system's message for the errno of the failed write.
    EXPECT_EQ(reason, QStringLiteral("No space left on device"));
    EXPECT_EQ(contentOf(name), QByteArray("the old chapter"));
    // Hidden is included so a left-over dot-file would show; only the old file remains, with its
    // old content.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"novel.txt"});

    // A target in a missing folder fails with ENOENT's message.
    EXPECT_FALSE(
        WriteFileAtomically(dir.filePath(QStringLiteral("no such folder/x.txt")), "x", &reason));
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
}

namespace {
// Where the bytes of a save go while it runs: the name of the file open as FD.
QString &nameWhileWriting()
{
    // Static so the name outlives the hook and the test can read it after the save.
    static QString name;
    return name;
}

ssize_t recordingWrite(int fd, const void *data, size_t size)
{
    // Resolves the fd through /proc/self/fd, a Linux path, to the name of the file actually
    // receiving the bytes.
    nameWhileWriting()
        = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd))).fileName();
    return ::write(fd, data, size);
}

// A folder in which no file can be made.
int deniedTemp(char *, int)
{
    // Refuses every temporary-file request with EACCES.
    errno = EACCES;
    return -1;
}

ino_t inodeOf(const QString &name)
{
    struct stat st
    {
    };
    // 0 when stat fails.
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST(WriteFileAtomically, TheTemporaryFileSaysWhatItIsAndALeftOneGoesAtTheNextSave)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("novel.txt"));
    QString reason;
    SetFileWriteFunction(recordingWrite);
    ASSERT_TRUE(WriteFileAtomically(name, "first", &reason)) << reason.toStdString();
    SetFileWriteFunction(nullptr);
    // The temporary name is the target's name, .talvero-save- and six letters or digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^novel\\.txt\\.talvero-save-[A-Za-z0-9]{6}$"))
                    .match(nameWhileWriting())
                    .hasMatch())
        << nameWhileWriting().toStdString();

    // What saves killed midway left behind, one that a running save still
    // holds, and files that are not temporary copies of this document.
    const auto make = [&](const QString &file) {
        QFile f(dir.filePath(file));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("part of a save");
    };
    // left: well-formed temporary names of this document that no one holds, so the next save
    // removes them. kept: a name held under a lock, another document's name, a suffix of 7 or 0
    // characters, and a name without the marker.
    const QStringList left = {QStringLiteral("novel.txt.talvero-save-AbC123"),
        QStringLiteral("novel.txt.talvero-save-zzzzzz")};
    const QStringList kept = {QStringLiteral("novel.txt.talvero-save-Held01"),
        QStringLiteral("other.txt.talvero-save-Xyz789"),
        QStringLiteral("novel.txt.talvero-save-1234567"), QStringLiteral("novel.txt.talvero-save-"),
        QStringLiteral("novel.txt.XyZ123")};
    for (const QString &file : left + kept)
        make(file);
    const int held = ::open(QFile::encodeName(dir.filePath(kept.first())).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An exclusive lock marks the file as held by a running save; LOCK_NB makes the test fail
    // instead of blocking.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(WriteFileAtomically(name, "second", &reason)) << reason.toStdString();
    ::close(held);
    EXPECT_EQ(contentOf(name), QByteArray("second"));
    QStringList expected = kept;
    expected << QStringLiteral("novel.txt");
    expected.sort();
    // The save removed both left files and kept everything else, including the held one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    // A name at the file system's limit still has room for its temporary file.
    const QString longName = dir.filePath(QString(250, QLatin1Char('n')));
    SetFileWriteFunction(recordingWrite);
    EXPECT_TRUE(WriteFileAtomically(longName, "long", &reason)) << reason.toStdString();
    SetFileWriteFunction(nullptr);
    EXPECT_TRUE(nameWhileWriting().contains(QStringLiteral(".talvero-save-")));
    EXPECT_EQ(contentOf(longName), QByteArray("long"));
}

TEST(WriteFileAtomically, WhereTheFolderTakesNoFileTheFileIsWrittenInPlace)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("doc.rtf"));
    QString reason;
    ASSERT_TRUE(WriteFileAtomically(name, "the old and longer chapter", &reason));
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ino_t inode = inodeOf(name);

    // With temporary files refused, an existing file is rewritten in place: same inode, shorter
    // content with no old tail, permissions kept.
    SetTempFileFunction(deniedTemp);
    EXPECT_TRUE(WriteFileAtomically(name, "the new chapter", &reason)) << reason.toStdString();
    // A new file cannot be made there at all.
    EXPECT_FALSE(WriteFileAtomically(dir.filePath(QStringLiteral("new.rtf")), "x", &reason));
    SetTempFileFunction(nullptr);
    // The reason comes from the failed attempt on new.rtf.
    EXPECT_EQ(reason, QStringLiteral("Permission denied"));
    EXPECT_EQ(contentOf(name), QByteArray("the new chapter"));
    EXPECT_EQ(inodeOf(name), inode);
    EXPECT_EQ(QFile::permissions(name),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"doc.rtf"});
}

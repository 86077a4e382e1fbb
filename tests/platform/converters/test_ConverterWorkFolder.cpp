/*
 * Tests the naming rule for converter work folders and the cleanup of folders left by processes
 * that have ended. ConverterWorkFolderOwner reads the process number from a name of the form
 * talvero-converter-<pid>-<suffix> and gives 0 for any name that does not fit.
 * ConverterWorkFolderTemplate gives a QTemporaryDir template inside a given folder whose name
 * carries the current process number. RemoveAbandonedConverterFolders scans a folder, deletes the
 * real directories whose owner has ended together with their contents, and returns how many it
 * removed.
 */
#include "platform/converters/ConverterWorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The number of a process that has ended.
qint64 endedProcess()
{
    // The shell prints its own pid and exits, so after waitForFinished the number names a process
    // that has ended; if the shell cannot start, the output is empty and the result 0, which
    // ASSERT_GT then catches.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    shell.waitForFinished();
    return shell.readAllStandardOutput().trimmed().toLongLong();
}

QString ownedBy(qint64 pid)
{
    // A fixed suffix in the same form the owner parser accepts.
    return QStringLiteral("talvero-converter-%1-Ab12Cd").arg(pid);
}
} // namespace

TEST(ConverterWorkFolder, TheOwnerIsReadFromTheName)
{
    // Accepted: a positive decimal pid and a suffix of at least one character. Rejected: a missing
    // or empty suffix, an empty, signed or non-digit number, zero, an oversized number, and any
    // prefix other than the exact lower-case one.
    const struct
    {
        const char *name;
        qint64 owner;
    } cases[] {
        {"talvero-converter-123-AbCdEf", 123},
        {"talvero-converter-7-x", 7},
        {"talvero-converter-123", 0},
        {"talvero-converter-123-", 0},
        {"talvero-converter--AbCdEf", 0},
        {"talvero-converter-12a-AbCdEf", 0},
        {"talvero-converter-+12-AbCdEf", 0},
        {"talvero-converter-0-AbCdEf", 0},
        {"talvero-converter-99999999999-AbCdEf", 0},
        {"xtalvero-converter-123-AbCdEf", 0},
        {"Talvero-AbCdEf", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConverterWorkFolderOwner(QLatin1String(c.name)), c.owner) << c.name;

    QTemporaryDir temp;
    // The folder made from the template must sit directly in temp, and its name must parse back to
    // this process's pid.
    const QTemporaryDir work(ConverterWorkFolderTemplate(temp.path()));
    ASSERT_TRUE(work.isValid());
    EXPECT_EQ(QFileInfo(work.path()).dir().path(), temp.path());
    EXPECT_EQ(ConverterWorkFolderOwner(QFileInfo(work.path()).fileName()),
        QCoreApplication::applicationPid());
}

// A folder is removed only when it is surely abandoned: its process has
// ended. The folders of running copies, links and other names stay.
TEST(ConverterWorkFolder, OnlyTheFoldersOfEndedProcessesAreRemoved)
{
    QTemporaryDir temp;
    QTemporaryDir outside;
    const QDir dir(temp.path());
    const qint64 ended = endedProcess();
    ASSERT_GT(ended, 0);
    // Each folder gets a nested subfolder, a file and a link to outside, so removal must reach
    // into depth without following the link.
    const auto folderWithFiles = [&dir, &outside](const QString &name) {
        dir.mkpath(name + QStringLiteral("/home/.config"));
        QFile file(dir.filePath(name + QStringLiteral("/out.rtf")));
        file.open(QIODevice::WriteOnly);
        file.write("{\\rtf1}");
        file.close();
        QFile::link(outside.path(), dir.filePath(name + QStringLiteral("/link")));
    };
    // A file behind the link; if removal followed the link, it would disappear.
    QFile kept(outside.filePath(QStringLiteral("kept")));
    kept.open(QIODevice::WriteOnly);
    kept.close();
    // A suffix with an extra x still parses, so that folder counts as the ended process's; pid 1
    // stands for a running process; a non-numeric pid or another prefix is never removed.
    const struct
    {
        QString name;
        bool removed;
    } cases[] {
        {ownedBy(ended), true},
        {ownedBy(ended) + QStringLiteral("x"), true},
        {ownedBy(QCoreApplication::applicationPid()), false},
        {ownedBy(1), false}, // another running process
        {QStringLiteral("talvero-converter-x-Ab12Cd"), false},
        {QStringLiteral("other-%1-Ab12Cd").arg(ended), false},
    };
    for (const auto &c : cases)
        folderWithFiles(c.name);
    // Named as a folder of an ended process, but a file and a link.
    const QString file = ownedBy(ended) + QStringLiteral("file");
    QFile(dir.filePath(file)).open(QIODevice::WriteOnly);
    const QString link = ownedBy(ended) + QStringLiteral("link");
    QFile::link(outside.path(), dir.filePath(link));

    // Two: only the two matching directories; the plain file and the link carry owned names but
    // are not directories.
    EXPECT_EQ(RemoveAbandonedConverterFolders(temp.path()), 2);
    for (const auto &c : cases)
        EXPECT_EQ(dir.exists(c.name), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(file)));
    EXPECT_TRUE(QFileInfo(dir.filePath(link)).isSymLink());
    EXPECT_TRUE(kept.exists()); // nothing behind a link is touched
}

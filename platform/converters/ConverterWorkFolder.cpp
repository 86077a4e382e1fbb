/*
 * Names converter work folders after this process's PID and later finds and clears those whose
 * process has ended. ConverterWorkFolderOwner parses the PID back out of a folder name, and
 * RemoveAbandonedConverterFolders combines it with a kill(pid, 0) probe to decide which folders to
 * delete.
 */
#include "platform/converters/ConverterWorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
constexpr QLatin1String kPrefix("talvero-converter-");

QString folderOrTemp(const QString &tempFolder)
{
    return tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
}

// False only when no process PID exists; a process of another user counts.
bool processExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
} // namespace

// With PID 4242 in /tmp this gives /tmp/talvero-converter-4242-XXXXXX; QTemporaryDir fills in the
// X's.
QString ConverterWorkFolderTemplate(const QString &tempFolder)
{
    return QDir(folderOrTemp(tempFolder))
        .filePath(kPrefix + QString::number(QCoreApplication::applicationPid())
            + QStringLiteral("-XXXXXX"));
}

qint64 ConverterWorkFolderOwner(const QString &name)
{
    if (!name.startsWith(kPrefix))
        return 0;
    // The PID ends at the first dash after the prefix, and something must follow that dash, so
    // "…4242-" and "…4242" both give 0.
    const qsizetype dash = name.indexOf(QLatin1Char('-'), kPrefix.size());
    if (dash < 0 || dash + 1 >= name.size())
        return 0;
    const QStringView digits = QStringView(name).mid(kPrefix.size(), dash - kPrefix.size());
    // Only ASCII digits pass, so signs and spaces give 0; an empty PID fails the conversion below.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 pid = digits.toLongLong(&ok);
    // Zero and values beyond 0x7fffffff are rejected as not a work folder.
    return ok && pid > 0 && pid <= 0x7fffffff ? pid : 0;
}

int RemoveAbandonedConverterFolders(const QString &tempFolder)
{
    const QDir temp(folderOrTemp(tempFolder));
    int removed = 0;
    const QFileInfoList entries = temp.entryInfoList({kPrefix + QLatin1Char('*')},
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Links, non-folders and folders of other users are skipped before the name is parsed.
        if (entry.isSymLink() || !entry.isDir() || entry.ownerId() != ::geteuid())
            continue;
        const qint64 owner = ConverterWorkFolderOwner(entry.fileName());
        // Folders of this process, or of any PID still alive, stay.
        if (owner == 0 || owner == QCoreApplication::applicationPid() || processExists(owner))
            continue;
        // Only a folder removed completely is counted.
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

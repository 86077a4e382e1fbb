/*
 * Resolves the program folder from a process-wide override when one is set, else from the running
 * executable's folder, and builds file paths inside it.
 */
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    // An empty override means none is set.
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

QString ProgramFile(const QString &name)
{
    return QDir(ProgramFolder()).filePath(name);
}

void SetProgramFolder(const QString &folder)
{
    overrideFolder() = folder;
}

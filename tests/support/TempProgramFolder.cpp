/*
 * Points the program folder at a new QTemporaryDir for this object's life and sets it back to an
 * empty path on destruction; the directory itself goes with dir_. Names are relative to the
 * folder. write creates folders and does nothing when the open fails, and read returns empty then.
 */
#include "tests/support/TempProgramFolder.h"

#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProgramFolder::TempProgramFolder()
{
    // dir_ is already created here, since members are built before the constructor body runs.
    SetProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    SetProgramFolder(QString());
}

QString TempProgramFolder::file(const QString &name) const
{
    return QDir(dir_.path()).filePath(name);
}

void TempProgramFolder::write(const QString &name, const QByteArray &content) const
{
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray TempProgramFolder::read(const QString &name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempProgramFolder::exists(const QString &name) const
{
    return QFileInfo::exists(file(name));
}

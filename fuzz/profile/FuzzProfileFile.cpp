// libFuzzer target: any bytes read as a profile file must neither crash nor
// hang the reader, and a key written into them reads back as written while
// every other key keeps its value.

#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
QString &fileName()
{
    static QString name;
    return name;
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", what.toLocal8Bit().constData());
    std::abort();
}

// A folder in memory where there is one: every input is written to the
// file, and every write of a key takes a lock file and syncs the file and
// its folder, which on a disk cost each input tens of milliseconds (165 ms
// on a busy machine) against well under one in memory.
QString workFolderTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString base
        = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("talvero-fuzz-profile-XXXXXX"));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir(workFolderTemplate());
    if (!dir.isValid())
        fail(QStringLiteral("no work folder: %1").arg(dir.errorString()));
    fileName() = dir.filePath(QStringLiteral("Settings.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(fileName());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const IniFile reader(fileName());
    // The first section of the file and its keys, as the reader sees them.
    QStringList sections;
    for (const QString &section : {QStringLiteral("SETTINGS"), QStringLiteral("TWEAKS")})
        sections << section;
    struct Key
    {
        QString section, ident, value;
    };
    std::vector<Key> before;
    for (const QString &section : sections) {
        for (const QString &ident : reader.ReadSection(section))
            before.push_back({section, ident, reader.ReadString(section, ident, QString())});
        reader.ReadInteger(section, QStringLiteral("Max file size"), 262144);
        reader.ReadBool(section, QStringLiteral("Warnings"), true);
    }

    IniFile writer(fileName());
    const QString value = QStringLiteral("written value");
    try {
        writer.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Fuzzed key"), value);
    } catch (const IniError &) {
        return 0; // a file the writer refuses stays as it was
    }
    const IniFile after(fileName());
    if (after.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Fuzzed key"), QString())
        != value)
        fail(QStringLiteral("the written key does not read back"));
    for (const Key &key : before) {
        if (key.ident.compare(QStringLiteral("Fuzzed key"), Qt::CaseInsensitive) == 0)
            continue;
        if (after.ReadString(key.section, key.ident, QString()) != key.value)
            fail(QStringLiteral("the key %1 of %2 changed").arg(key.ident, key.section));
    }
    return 0;
}

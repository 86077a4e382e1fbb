/*
 * Tests the tools/run script in a temporary copy of the repository layout. The copy holds the
 * script, install and build scripts that only exit 0, an editor program that records its working
 * folder and whether its first argument names an existing file, and an empty docs/harbour.rtf.
 * Each case runs the script from a different folder with a different relative path to the
 * document.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// tools/run in a copy of the repository's layout whose installation and
// build do nothing and whose editor writes down the folder it runs in and
// the file it is given.
class RunScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tools")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("build/Talvero")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("docs")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUN_SCRIPT), path("tools/run")));
        script("tools/install-deps", "exit 0\n");
        script("tools/build", "exit 0\n");
        // $0 is the editor's own path, so "ran" lands beside it whatever folder it runs in; a
        // second line "found" appears only when its argument names an existing file.
        script("build/Talvero/Talvero",
            "pwd > \"$(dirname \"$0\")/ran\"\n"
            "if [ -f \"$1\" ]; then echo found >> \"$(dirname \"$0\")/ran\"; fi\n");
        // Opening for writing creates the empty document; only its existence matters to the
        // editor's test.
        QFile document(path("docs/harbour.rtf"));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    }

    QString path(const char *name) const { return root.filePath(QString::fromLatin1(name)); }
    void script(const char *name, const char *body)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/usr/bin/env bash\n") + body);
        file.close();
        // Adds the owner's execute bit so these files can be started as programs.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    // Runs tools/run ARGUMENTS in the folder FROM (below the root); what
    // the editor wrote down.
    QStringList run(const char *from, const QString &runPath, const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(path(from));
        // Started through bash, so the copied script need not be executable itself.
        process.start(QStringLiteral("bash"), QStringList {runPath} + arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QFile ran(path("build/Talvero/ran"));
        // No "ran" file means the editor never started; the empty list then fails the size check.
        if (!ran.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(ran.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir root;
};

TEST_F(RunScript, ARelativeFileIsTakenFromTheCallersFolder)
{
    // The first case names the file from docs, the second runs from the root, whose path("") is
    // the root itself, and the third goes up and back into docs.
    const struct
    {
        const char *from;
        const char *runPath;
        const char *file;
    } cases[] = {
        {"docs", "../tools/run", "harbour.rtf"},
        {"", "tools/run", "docs/harbour.rtf"},
        {"docs", "../tools/run", "../docs/harbour.rtf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList ran
            = run(c.from, QString::fromLatin1(c.runPath), {QString::fromLatin1(c.file)});
        // Two lines: the editor's working folder, then "found".
        ASSERT_EQ(ran.size(), 2);
        // Canonical paths so a symbolic link in the temporary path, or the root reached through
        // "", still compares equal.
        EXPECT_EQ(QDir(ran.at(0)).canonicalPath(), QDir(path(c.from)).canonicalPath());
        EXPECT_EQ(ran.at(1), QStringLiteral("found"));
    }
}

} // namespace

// The editor run as a program that imports a Word document through a
// converter that hangs, then ended from outside: the converter ends with
// it, and its private folder goes with it or at the next start.
#include "platform/converters/ConverterWorkFolder.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {
// A program folder with the editor and the shipped converter modules, a
// converter program that writes its process number and its folder to
// "record" and hangs, and a temporary folder of the editor's own.
class ConverterChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program_ = folder_.file(QStringLiteral("Talvero"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALVERO_PROGRAM), program_));
        folder_.write(QStringLiteral("Settings.ini"), "[TWEAKS]\nEsc=0\n");
        QDir(folder_.path()).mkpath(QStringLiteral("Converters"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(WORD_832), folder_.file("Converters/MSWRD832.CNV")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(WORD_632), folder_.file("Converters/MSWRD632.WPC")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(WORD_FIXTURES "/letter.doc"), document()));
        folder_.write(QStringLiteral("bin/abiword"),
            "#!/bin/sh\necho \"$$ $PWD\" > \"$FAKE_RECORD.new\"\n"
            "mv \"$FAKE_RECORD.new\" \"$FAKE_RECORD\"\nexec sleep 600\n");
        QFile::setPermissions(folder_.file(QStringLiteral("bin/abiword")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(folder_.path()).mkpath(QStringLiteral("tmp"));
    }

    QString document() const { return folder_.file(QStringLiteral("letter.doc")); }
    QString temp() const { return folder_.file(QStringLiteral("tmp")); }

    void start(QProcess &editor, const QStringList &arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), temp());
        env.insert(QStringLiteral("FAKE_RECORD"), folder_.file(QStringLiteral("record")));
        env.insert(QStringLiteral("PATH"),
            folder_.file(QStringLiteral("bin")) + QLatin1Char(':') + env.value("PATH"));
        editor.setProcessEnvironment(env);
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(program_, arguments);
        ASSERT_TRUE(editor.waitForStarted());
    }

    // The converter's process number and folder, once it runs.
    bool waitForConverter(const QProcess &editor, qint64 &pid, QString &work) const
    {
        const QDeadlineTimer deadline(60000);
        QFile record(folder_.file(QStringLiteral("record")));
        while (!record.exists()) {
            if (deadline.hasExpired() || editor.state() != QProcess::Running)
                return false;
            QThread::msleep(20);
        }
        if (!record.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> fields = record.readAll().trimmed().split(' ');
        if (fields.size() != 2)
            return false;
        pid = fields[0].toLongLong();
        work = QFile::decodeName(fields[1]);
        return pid > 0;
    }

    TempProgramFolder folder_;
    QString program_;
};
} // namespace

TEST_F(ConverterChild, TheConverterEndsWithTheEditor)
{
    const struct
    {
        const char *what;
        int signal;
        bool folderRemoved; // at once; otherwise at the next start
    } cases[] {
        {"terminated", SIGTERM, true},
        {"hung up (a logout)", SIGHUP, true},
        {"killed", SIGKILL, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder_.file(QStringLiteral("record")));
        QProcess editor;
        start(editor, {document()});
        qint64 converter = 0;
        QString work;
        ASSERT_TRUE(waitForConverter(editor, converter, work));
        EXPECT_EQ(QFileInfo(work).dir().path(), temp());
        EXPECT_EQ(ConverterWorkFolderOwner(QFileInfo(work).fileName()), editor.processId());
        ASSERT_TRUE(QFileInfo(work).isDir());

        ::kill(pid_t(editor.processId()), c.signal);
        ASSERT_TRUE(editor.waitForFinished(10000));
        // The editor ends by the signal, as it would have without an import.
        EXPECT_EQ(editor.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(ProcessEndsWithin(converter, 5000));
        EXPECT_EQ(QFileInfo::exists(work), !c.folderRemoved);
        if (c.folderRemoved)
            continue;

        // The next start removes what the killed copy left, but not the
        // folder of a copy still running (this test stands in for it).
        const QString running = QDir(temp()).filePath(
            QStringLiteral("talvero-converter-%1-Ab12Cd").arg(QCoreApplication::applicationPid()));
        ASSERT_TRUE(QDir().mkpath(running));
        QProcess next;
        start(next, {});
        const QDeadlineTimer deadline(60000);
        while (
            QFileInfo::exists(work) && !deadline.hasExpired() && next.state() == QProcess::Running)
            QThread::msleep(20);
        next.kill();
        next.waitForFinished();
        EXPECT_FALSE(QFileInfo::exists(work));
        EXPECT_TRUE(QFileInfo::exists(running));
    }
}

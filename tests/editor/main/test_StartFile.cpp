// The editor run as a program with a start file whose name looks like one
// of the toolkit's options: the file opens (it enters the recent files),
// and the toolkit takes nothing from the command line.
#include "platform/ini/IniFile.h"
#include "tests/support/TempProgramFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(StartFileProgram, AFileNamedLikeAToolkitOptionOpens)
{
    for (const QString &name : {QStringLiteral("-reverse"), QStringLiteral("-platform"),
             QStringLiteral("-style=fusion"), QStringLiteral("--")}) {
        SCOPED_TRACE(name.toStdString());
        TempProgramFolder folder;
        const QString program = folder.file(QStringLiteral("Talvero"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALVERO_PROGRAM), program));
        folder.write(QStringLiteral("Settings.ini"), "[TWEAKS]\nEsc=0\n");
        folder.write(QStringLiteral("documents/") + name, "the text of the file\n");

        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(env);
        editor.setWorkingDirectory(folder.file(QStringLiteral("documents")));
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(program, {name});
        ASSERT_TRUE(editor.waitForStarted());

        // The load of the start file puts it at the top of the recent files.
        QString recent;
        const QDeadlineTimer deadline(60000);
        while (recent.isEmpty() && !deadline.hasExpired() && editor.state() == QProcess::Running) {
            QThread::msleep(100);
            recent = IniFile(folder.file(QStringLiteral("Settings.ini")))
                         .ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Recent file 01"),
                             QString());
        }
        const bool running = editor.state() == QProcess::Running;
        editor.kill();
        editor.waitForFinished();
        EXPECT_TRUE(running) << "the editor ended by itself";
        EXPECT_TRUE(recent.endsWith(QLatin1Char('/') + name) || recent == name)
            << recent.toStdString();
    }
}

} // namespace

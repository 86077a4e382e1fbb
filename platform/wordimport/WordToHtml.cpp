/*
 * Converts a Word document to UTF-8 HTML by running wvWare as a child process and collecting what
 * it writes to standard output. The program is the one a test set with SetWordToHtmlProgram, or
 * else wvWare found on the search path. RunWordToHtml asks WordToHtmlProgram on every call, so a
 * change takes effect at the next run. The child runs in a private temporary folder, with standard
 * input and error tied to the null device. Its output is read in slices of at most a second until
 * it ends, the deadline passes or the size cap is crossed, and only a normal exit with code 0 and
 * some output counts as success.
 */
#include "platform/wordimport/WordToHtml.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// A function-local static, set up on first use and shared by the two functions below; empty means
// no program was chosen.
QString &chosenProgram()
{
    static QString program;
    return program;
}
} // namespace

QString WordToHtmlProgram()
{
    // A chosen program that is not executable gives empty, the same as no program at all; the call
    // does not fall back to wvWare.
    if (!chosenProgram().isEmpty())
        return QFileInfo(chosenProgram()).isExecutable() ? chosenProgram() : QString();
    return QStandardPaths::findExecutable(QStringLiteral("wvWare"));
}

void SetWordToHtmlProgram(const QString &program)
{
    chosenProgram() = program;
}

bool RunWordToHtml(const QString &path, QByteArray &html, QString &why, int timeoutMs, qint64 cap)
{
    // Cleared first, so output of an earlier call never mixes into this one.
    html.clear();
    const QString program = WordToHtmlProgram();
    if (program.isEmpty()) {
        why = QStringLiteral("wvWare is not installed");
        return false;
    }
    QTemporaryDir work; // removed with everything in it when the call ends
    if (!work.isValid()) {
        why = QStringLiteral("no temporary folder: %1").arg(work.errorString());
        return false;
    }
    QProcess child;
    child.setWorkingDirectory(work.path());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setStandardInputFile(QProcess::nullDevice());
    // Pictures, should it write any, go into the private folder as well.
    child.start(program,
        {QStringLiteral("--charset=utf-8"), QStringLiteral("--dir=") + work.path(),
            QStringLiteral("--"), QFileInfo(path).absoluteFilePath()},
        QIODevice::ReadOnly);
    if (!child.waitForStarted(timeoutMs)) {
        why = QStringLiteral("wvWare did not start: %1").arg(child.errorString());
        return false;
    }
    // The deadline starts only after the child has started, so the wait in waitForStarted comes on
    // top of TIMEOUTMS.
    const QDeadlineTimer deadline(timeoutMs);
    // Kills the child, collects it for at most 5 s, stores the reason in OUT and gives false, so
    // each limit can end the call with one return.
    const auto stop = [&child](const QString &reason, QString &out) {
        child.kill();
        child.waitForFinished(5000);
        out = reason;
        return false;
    };
    while (child.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            return stop(QStringLiteral("wvWare ran longer than %1 s").arg(timeoutMs / 1000), why);
        // Each wait lasts at most 1000 ms, so the deadline is checked at least once a second: with
        // 2500 ms left the wait is 1000, with 300 left it is 300.
        const int wait = int(std::min<qint64>(deadline.remainingTime(), 1000));
        // No output arrived but the child still runs, for example because it closed its output; a
        // short wait of at most 100 ms for it to finish keeps the loop from spinning.
        if (!child.waitForReadyRead(wait) && child.state() != QProcess::NotRunning)
            child.waitForFinished(std::min(wait, 100)); // output closed, still running
        html += child.readAllStandardOutput();
        if (html.size() > cap)
            return stop(QStringLiteral("wvWare wrote more than %1 bytes").arg(cap), why);
    }
    // Output that arrived between the last read and the end of the process is collected here,
    // before the exit is judged.
    html += child.readAllStandardOutput();
    if (html.size() > cap)
        return stop(QStringLiteral("wvWare wrote more than %1 bytes").arg(cap), why);
    if (child.exitStatus() != QProcess::NormalExit) {
        why = QStringLiteral("wvWare crashed");
        return false;
    }
    if (child.exitCode() != 0) {
        why = QStringLiteral("wvWare ended with code %1").arg(child.exitCode());
        return false;
    }
    if (html.isEmpty()) {
        why = QStringLiteral("wvWare wrote nothing");
        return false;
    }
    return true;
}

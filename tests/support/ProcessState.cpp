/*
 * Decides whether a process has ended from its Linux /proc stat file, and polls that every 10 ms
 * until a deadline.
 */
#include "tests/support/ProcessState.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

bool ProcessEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A missing or unreadable stat file counts as ended.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the last ')', since the command name inside the parentheses may
    // itself hold ')' or spaces; close + 2 skips ") ".
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

bool ProcessEndsWithin(qint64 pid, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!ProcessEnded(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

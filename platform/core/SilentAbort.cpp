/*
 * Runs commands under a catch-all. SilentAbort becomes a quiet false, and any other exception
 * becomes a report shown through a replaceable reporter, an error box or a warning.
 */
#include "platform/core/SilentAbort.h"

#include <QApplication>
#include <QMessageBox>

namespace {
ErrorReporter &reporter()
{
    static ErrorReporter r;
    return r;
}

void report(const QString &message)
{
    // A set reporter takes every message; without one, a widget application shows a critical box
    // over its active window, and anything else gets a qWarning.
    if (reporter()) {
        reporter()(message);
        return;
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              message);
    else
        qWarning("%s", qPrintable(message));
}
} // namespace

void Abort()
{
    throw SilentAbort();
}

bool RunCommand(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const std::exception &e) {
        // what() is read as local 8-bit text.
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error."));
    }
    return false;
}

void SetErrorReporter(ErrorReporter r)
{
    reporter() = std::move(r);
}

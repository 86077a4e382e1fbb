#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the command line asks of start-up. Only the first two arguments are
// read, and both tests are exact and case-sensitive.
struct StartArguments
{
    bool uninstall = false; // first argument "/u"
    QString startFile; // first argument, when it names an existing file
    bool printRequest = false; // second argument "-p"
};
StartArguments ParseStartArguments(
    const QStringList &arguments, const std::function<bool(const QString &)> &isFile);

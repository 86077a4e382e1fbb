/*
 * Reads the start-up requests from the first two command-line arguments; the caller's isFile
 * decides whether the first one names a file.
 */
#include "editor/core/StartArguments.h"

StartArguments ParseStartArguments(
    const QStringList &arguments, const std::function<bool(const QString &)> &isFile)
{
    StartArguments result;
    if (arguments.isEmpty())
        return result;
    result.uninstall = arguments.at(0) == QLatin1String("/u");
    // The tests are independent, so "/u" also becomes the start file when isFile accepts it.
    if (isFile(arguments.at(0)))
        result.startFile = arguments.at(0);
    result.printRequest = arguments.size() >= 2 && arguments.at(1) == QLatin1String("-p");
    return result;
}

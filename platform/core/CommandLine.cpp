/*
 * Turns argv into the program's own argument list without its name, keeps one process-wide copy of
 * the start arguments, and builds the name-only command line handed to the toolkit.
 */
#include "platform/core/CommandLine.h"

#include <QFile>

namespace {
QStringList &programArguments()
{
    static QStringList arguments;
    return arguments;
}
} // namespace

QStringList ArgumentsAsGiven(int argc, char **argv)
{
    QStringList arguments;
    // Starts at 1 so the program's name is left out; an argc of 0 or 1 gives an empty list.
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

ToolkitArguments::ToolkitArguments(int argc, char **argv)
    : argc_(argc > 0 ? 1 : 0)
    , argv_ {argc > 0 ? argv[0] : nullptr, nullptr}
{ }

const QStringList &ProgramArguments()
{
    return programArguments();
}

void SetProgramArguments(const QStringList &arguments)
{
    programArguments() = arguments;
}

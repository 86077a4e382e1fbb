#pragma once

#include <QStringList>

// The arguments a program was started with, after its own name, exactly as
// given, decoded as file names are.
QStringList ArgumentsAsGiven(int argc, char **argv);

// What the toolkit is given of the command line: the program's name and
// nothing else, so that no argument the user gave ("-reverse", "-platform",
// a file of that name) is taken as one of the toolkit's own options. The
// programs take no such options; the toolkit's environment variables still
// apply. Must outlive the application object that is made from it.
class ToolkitArguments
{
public:
    ToolkitArguments(int argc, char **argv);
    ToolkitArguments(const ToolkitArguments &) = delete;
    ToolkitArguments &operator=(const ToolkitArguments &) = delete;

    int &argc() { return argc_; }
    char **argv() { return argv_; }

private:
    int argc_;
    char *argv_[2];
};

// The start arguments of this process (ArgumentsAsGiven), for the windows
// that take a file from them; empty until a program's start sets them.
const QStringList &ProgramArguments();
void SetProgramArguments(const QStringList &arguments);

#pragma once

#include <QString>

#include <exception>
#include <functional>

// Raised when the user cancels a question: it ends the whole command
// without a message. Only RunCommand catches it.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};

[[noreturn]] void Abort();

// Every command entry point (action, button, menu, drop, close) runs through
// this: a silent abort ends the command quietly, any other exception is shown
// in an error box. No exception crosses the event loop.
// Returns false when the command ended by an exception.
bool RunCommand(const std::function<void()> &command);

// How RunCommand shows an unexpected error; tests replace it.
using ErrorReporter = std::function<void(const QString &message)>;
void SetErrorReporter(ErrorReporter reporter);

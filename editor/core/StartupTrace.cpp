/*
 * Keeps one process-wide step list in a function-local static; steps are recorded only while
 * tracing is on.
 */
#include "editor/core/StartupTrace.h"

namespace {
struct Trace
{
    bool on = false;
    QStringList steps;
};

Trace &trace()
{
    static Trace t;
    return t;
}
} // namespace

void SetStartupTracing(bool on)
{
    trace().on = on;
    trace().steps.clear();
}

void TraceStep(const char *step)
{
    if (trace().on)
        trace().steps << QString::fromLatin1(step);
}

QStringList StartupTrace()
{
    return trace().steps;
}

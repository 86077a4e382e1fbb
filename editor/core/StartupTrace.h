#pragma once

#include <QStringList>

// A record of the start-up and shut-down steps in the order they ran, kept
// only while tracing is on; tests read it to check the order.
void SetStartupTracing(bool on);
void TraceStep(const char *step);
QStringList StartupTrace();

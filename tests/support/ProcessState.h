#pragma once

#include <QtGlobal>

// Whether a process of the machine has ended, for tests of the processes a
// program starts. A process ended but not yet collected (a zombie) counts
// as ended.
bool ProcessEnded(qint64 pid);
// Waits up to MS milliseconds for process PID to end; true when it did.
bool ProcessEndsWithin(qint64 pid, int ms);

#include "platform/wordimport/WordChildRun.h"

#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ftw.h>
#include <mutex>
#include <string>

namespace {
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = int(sizeof(kEndingSignals) / sizeof(kEndingSignals[0]));

// What the signal handler and the end of the program need of the run under
// way. The handler only reads the group and writes the signal.
struct RunUnderWay
{
    std::atomic<pid_t> group {0};
    std::atomic<int> arrived {0};
    std::mutex mutex; // the folder and the saved actions
    std::string folder;
    struct sigaction before[kSignalCount]
    {
    };
    bool taken[kSignalCount] {};
};

// Defined before the object that ends a run at exit, so it outlives it.
RunUnderWay runUnderWay;

RunUnderWay &run()
{
    return runUnderWay;
}

void onEndingSignal(int number)
{
    run().arrived = number;
    const pid_t group = run().group.load();
    if (group > 0)
        ::kill(-group, SIGKILL);
}

// Gives back the actions taken over; under the mutex.
void restoreActions(RunUnderWay &state)
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (state.taken[i])
            ::sigaction(kEndingSignals[i], &state.before[i], nullptr);
        state.taken[i] = false;
    }
}

// At the end of the program (exit, or the module unloaded) a run still
// under way ends with it.
struct EndAtExit
{
    ~EndAtExit()
    {
        RunUnderWay &state = run();
        const std::lock_guard<std::mutex> lock(state.mutex);
        const pid_t group = state.group.exchange(0);
        if (group > 0)
            ::kill(-group, SIGKILL);
        if (!state.folder.empty())
            RemoveFolderTree(state.folder.c_str());
        state.folder.clear();
        restoreActions(state);
    }
} endAtExit;

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    std::remove(path);
    return 0; // go on with the rest
}
} // namespace

void RemoveFolderTree(const char *folder)
{
    ::nftw(folder, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

WordChildRun::WordChildRun(pid_t group, const QString &folder)
{
    RunUnderWay &state = run();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.folder = QFile::encodeName(folder).toStdString();
    state.arrived = 0;
    state.group = group;
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction current
        {
        };
        if (::sigaction(kEndingSignals[i], nullptr, &current) != 0
            || (current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
            continue; // ignored, or the program's own: its owner decides
        struct sigaction ours
        {
        };
        ours.sa_handler = onEndingSignal;
        sigfillset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        state.before[i] = current;
        state.taken[i] = ::sigaction(kEndingSignals[i], &ours, nullptr) == 0;
    }
}

WordChildRun::~WordChildRun()
{
    RunUnderWay &state = run();
    const std::lock_guard<std::mutex> lock(state.mutex);
    restoreActions(state);
    state.group = 0;
    state.folder.clear();
}

int WordChildRun::signalArrived() const
{
    return run().arrived;
}

void WordChildRun::passOnSignal(int number)
{
    RunUnderWay &state = run();
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        restoreActions(state);
        state.group = 0;
        state.folder.clear();
    }
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
}

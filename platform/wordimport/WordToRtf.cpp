/*
 * Converts a Word document to RTF by running abiword as a child process, and supplies the pieces
 * that run is built from: limits scaled to the input size, a split of the time limit, the argument
 * list, and an environment that points the home, XDG and temporary folders into the work folder.
 * The two-argument RunWordToRtf takes the limits from the file's size and a test's time limit,
 * then calls the full form. The full form creates the work folder and its subfolders and starts
 * the child with resource limits set between fork and exec. It polls the child in slices of 50 ms
 * while WordChildRun watches for a signal, ends the child's process group on every way out and
 * reads the RTF file back under the size limit.
 */
#include "platform/wordimport/WordToRtf.h"

#include "platform/converters/ConverterWorkFolder.h"
#include "platform/wordimport/WordChildRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
// The program path a test chose; empty means abiword from the search path.
QString &chosenProgram()
{
    static QString program;
    return program;
}

// The time limit a test chose, in milliseconds; 0 means the one WordChildLimitsFor gives.
int &chosenTimeLimit()
{
    static int ms = 0;
    return ms;
}

// The longest single wait while the child runs: a signal that ends the
// program is seen within it.
constexpr int kWaitSliceMs = 50;

// An expired deadline gives 0 rather than a negative wait.
int remainingMs(const QDeadlineTimer &deadline)
{
    return int(std::max<qint64>(deadline.remainingTime(), 0));
}

// Ends the child's whole process group (its own children included) once:
// at the time limit, or when the run is over, on every way out.
class ProcessGroup
{
public:
    explicit ProcessGroup(pid_t group)
        : group_(group)
    { }
    ~ProcessGroup() { end(); }
    ProcessGroup(const ProcessGroup &) = delete;
    ProcessGroup &operator=(const ProcessGroup &) = delete;

    void end()
    {
        // A negative pid makes kill address the whole group. Setting group_ to 0 afterwards makes
        // a second end, and the destructor after an explicit end, do nothing.
        if (group_ > 0)
            ::kill(-group_, SIGKILL);
        group_ = 0;
    }

private:
    pid_t group_;
};

// One subfolder is made for each name; WordChildEnvironment points HOME, the XDG folders and
// TMPDIR at them, so they must exist before the child starts.
constexpr const char *kPrivateFolders[]
    = {"home", "config", "cache", "data", "state", "runtime", "tmp"};
} // namespace

WordChildLimits WordChildLimitsFor(qint64 inputSize)
{
    constexpr qint64 MB = 1024 * 1024;
    // Clamped to 0 through 2^40, so a negative size counts as 0 and 8 * size cannot overflow
    // qint64. For 2 MB the memory is 640 + 16 = 656 MB and the output max(4, 16) = 16 MB; for 100
    // KB the output is 4 MB.
    const qint64 size = std::clamp<qint64>(inputSize, 0, qint64(1) << 40);
    WordChildLimits limits;
    limits.timeoutMs = 60 * 1000;
    limits.memoryBytes = 640 * MB + 8 * size;
    limits.outputBytes = std::max(4 * MB, 8 * size);
    return limits;
}

void SetWordImportTimeLimit(int ms)
{
    // Negative values count as 0, which returns to the default limit.
    chosenTimeLimit() = std::max(ms, 0);
}

WordRunTimes WordRunTimesFor(int limitMs)
{
    const int limit = std::max(limitMs, 0);
    WordRunTimes times;
    // The end share is a twentieth of the limit, at most 500 ms; the editor share is a tenth, at
    // most 1000 ms; the rest is the run. For 60000 ms that gives end 500, editor 1000 and run
    // 58500; for 4000 ms it gives 200, 400 and 3400.
    times.endMs = std::min(limit / 20, 500);
    times.editorMs = std::min(limit / 10, 1000);
    times.runMs = limit - times.endMs - times.editorMs;
    return times;
}

QString WordToRtfProgram()
{
    // A chosen program that is not executable gives empty; the call does not fall back to abiword.
    if (!chosenProgram().isEmpty())
        return QFileInfo(chosenProgram()).isExecutable() ? chosenProgram() : QString();
    return QStandardPaths::findExecutable(QStringLiteral("abiword"));
}

void SetWordToRtfProgram(const QString &program)
{
    chosenProgram() = program;
}

QStringList WordToRtfArguments(const QString &output, const QString &document)
{
    return {QStringLiteral("--to=rtf"), QStringLiteral("-o"), output, QStringLiteral("--"),
        QFileInfo(document).absoluteFilePath()};
}

QProcessEnvironment WordChildEnvironment(const QProcessEnvironment &base, const QString &folder)
{
    // Starts from BASE and overrides only the variables below, so the rest of the environment
    // passes through unchanged.
    QProcessEnvironment environment = base;
    const QDir dir(folder);
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    // Removing both display variables leaves the child no X11 or Wayland display to connect to.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

bool RunWordToRtf(const QString &path, QByteArray &rtf, QString &why)
{
    // The limits scale with the document's size on disk; a test's time limit replaces only the
    // timeout, not the memory or output limits.
    WordChildLimits limits = WordChildLimitsFor(QFileInfo(path).size());
    if (chosenTimeLimit() > 0)
        limits.timeoutMs = chosenTimeLimit();
    return RunWordToRtf(path, rtf, why, limits);
}

bool RunWordToRtf(const QString &path, QByteArray &rtf, QString &why, const WordChildLimits &limits)
{
    rtf.clear();
    why.clear();
    const WordRunTimes times = WordRunTimesFor(limits.timeoutMs);
    // The run deadline starts before the program lookup and the folder setup, so the time they
    // take comes out of runMs.
    const QDeadlineTimer runDeadline(times.runMs);
    const QString program = WordToRtfProgram();
    if (program.isEmpty()) {
        why = QStringLiteral("abiword is not installed");
        return false;
    }
    // Removed with everything in it when the call ends.
    QTemporaryDir work(ConverterWorkFolderTemplate());
    if (!work.isValid()) {
        why = QStringLiteral("no temporary folder: %1").arg(work.errorString());
        return false;
    }
    const QDir dir(work.path());
    for (const char *name : kPrivateFolders) {
        // mkdir fails when the name already exists; any failure ends the call before a child
        // starts, and the work folder is removed on return.
        if (!dir.mkdir(QLatin1String(name))) {
            why = QStringLiteral("no private folder %1").arg(QLatin1String(name));
            return false;
        }
    }
    // runtime is made accessible to its owner only, the permissions the XDG base directory rules
    // ask of XDG_RUNTIME_DIR.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString output = dir.filePath(QStringLiteral("out.rtf"));

    QProcess child;
    child.setProgram(program);
    child.setArguments(WordToRtfArguments(output, path));
    child.setWorkingDirectory(work.path());
    child.setProcessEnvironment(
        WordChildEnvironment(QProcessEnvironment::systemEnvironment(), work.path()));
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const auto memory = rlim_t(std::max<qint64>(limits.memoryBytes, 0));
    // A file of one byte more than the limit shows that the child went over it.
    const auto fileSize = rlim_t(std::max<qint64>(limits.outputBytes, 0) + 1);
    // Taken in the parent, so that after fork the child can compare its parent's pid with it.
    const pid_t parent = ::getpid();
    child.setChildProcessModifier([memory, fileSize, parent] {
        // Runs between fork and exec: system calls only. The child is
        // killed when the thread that started it ends, with the program
        // too; a program already gone leaves no child behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal fires only for a parent death after prctl. If the parent already died,
        // the parent pid has changed, and the child quits with 127 rather than run unwatched.
        if (::getppid() != parent)
            ::_exit(127);
        ::setpgid(0, 0);
        // RLIMIT_AS caps the address space, so allocations past the memory limit fail in the
        // child.
        const rlimit space {memory, memory};
        ::setrlimit(RLIMIT_AS, &space);
        // By default, writing past RLIMIT_FSIZE raises SIGXFSZ and ends the child abnormally, so
        // output one byte over the limit shows up as a crash exit.
        const rlimit files {fileSize, fileSize};
        ::setrlimit(RLIMIT_FSIZE, &files);
        // A zero core limit means a crash writes no core file.
        const rlimit core {0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
    });
    child.start(QIODevice::ReadOnly);
    // The wait is at least 1 ms, because a wait of 0 would not wait at all and the setup may
    // already have spent the run deadline.
    if (!child.waitForStarted(std::max(remainingMs(runDeadline), 1))) {
        why = QStringLiteral("abiword did not start: %1").arg(child.errorString());
        return false;
    }
    // The child made itself the leader of its group before it ran the program.
    ProcessGroup group(pid_t(child.processId()));
    // signalArrived gives the number of a signal that ends the program, or 0; the loop below polls
    // it.
    WordChildRun running(pid_t(child.processId()), work.path());
    // Waits in slices of at most 50 ms, so a signal seen by WordChildRun ends the wait quickly:
    // with 30 ms left the slice is 30 ms, and with 0 left it is 1 ms.
    while (child.state() != QProcess::NotRunning && !runDeadline.hasExpired()
        && !running.signalArrived())
        child.waitForFinished(std::clamp(remainingMs(runDeadline), 1, kWaitSliceMs));
    // The group is killed, the child is collected within endMs and the folder is removed before
    // the signal is passed on, since passing it on may end the program before any destructor runs.
    if (const int ending = running.signalArrived()) {
        // The program is being ended; the group already was.
        group.end();
        child.waitForFinished(times.endMs);
        work.remove();
        running.passOnSignal(ending);
        why = QStringLiteral("abiword was stopped by signal %1").arg(ending);
        return false;
    }
    // Still running here means the run deadline passed.
    if (child.state() != QProcess::NotRunning) {
        group.end();
        child.waitForFinished(times.endMs);
        // Dividing by 1000.0 keeps fractions, so 1500 ms reads as 1.5 s.
        why = QStringLiteral("abiword ran longer than %1 s").arg(limits.timeoutMs / 1000.0);
        return false;
    }
    // Ended even after a normal exit, because helpers the child started may still be running in
    // its group.
    group.end(); // whatever the child left running
    // A kill by SIGXFSZ, or a crash caused by the address-space limit, shows up here as a crash
    // exit.
    if (child.exitStatus() != QProcess::NormalExit) {
        why = QStringLiteral("abiword crashed or went over its limits");
        return false;
    }
    if (child.exitCode() != 0) {
        why = QStringLiteral("abiword ended with code %1").arg(child.exitCode());
        return false;
    }
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("abiword wrote no RTF");
        return false;
    }
    // The size is checked before reading, so an oversized file is not read into memory; the second
    // check covers readAll giving more than size() reported.
    if (file.size() > limits.outputBytes) {
        why = QStringLiteral("abiword wrote more than %1 bytes").arg(limits.outputBytes);
        return false;
    }
    rtf = file.readAll();
    if (rtf.size() > limits.outputBytes) {
        rtf.clear();
        why = QStringLiteral("abiword wrote more than %1 bytes").arg(limits.outputBytes);
        return false;
    }
    if (rtf.isEmpty()) {
        why = QStringLiteral("abiword wrote no RTF");
        return false;
    }
    return true;
}

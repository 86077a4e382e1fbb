/*
 * Lets one benchmark program act both as the parent and as its own child sides. A child is
 * recognised by "--side" in its arguments, runs its callback in its own QApplication, prints
 * "RESULT" lines and ends through EndSide. The parent starts such children with RunSideProcess, or
 * outside tools with RunTool, and parses their figures. It gathers the figures round by round in
 * the shared SideRows map through AddToSideRow. PrintSideRows then reports medians from that same
 * map.
 */
#include "bench/support/SideProcesses.h"

#include "bench/support/WindowSides.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

QString SideArguments::option(const QString &name) const
{
    const auto it = options.find(name);
    return it == options.end() ? QString() : it->second;
}

bool RunAsSide(int argc, char **argv,
    const std::function<int(const SideArguments &arguments, QSize size)> &run, int &exitCode)
{
    SideArguments arguments;
    // Only the first "--side" that has a word after it counts; every later pair is read as option
    // and value with no check for dashes, a lone last word is dropped and a repeated option keeps
    // its last value. "p --side ours --file a.txt --size 800x600" gives side "ours" with --file
    // and --size.
    for (int i = 1; i + 1 < argc && arguments.side.isEmpty(); ++i) {
        if (std::strcmp(argv[i], "--side") != 0)
            continue;
        arguments.side = QString::fromLocal8Bit(argv[i + 1]);
        for (int j = i + 2; j + 1 < argc; j += 2)
            arguments.options[QString::fromLocal8Bit(argv[j])]
                = QString::fromLocal8Bit(argv[j + 1]);
    }
    // No application is made here, so the caller goes on as the benchmark itself.
    if (arguments.side.isEmpty())
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "800x600" gives QSize(800, 600); a missing option splits into one empty string, and toInt
    // turns it into 0, so the size is 0×0.
    const QStringList size = arguments.option(QStringLiteral("--size")).split(QLatin1Char('x'));
    exitCode = run(arguments, QSize(size.value(0).toInt(), size.value(1).toInt()));
    return true;
}

double PeakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The VmHWM line gives kilobytes: "VmHWM:   81920 kB" becomes 80 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// _exit runs no destructors and no atexit handlers, so stdio buffers would be lost unless flushed
// here.
void EndSide(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(exitCode);
}

ToolRun RunTool(const QString &program, const QStringList &arguments, const QString &inputFile,
    const QString &outputFile)
{
    ToolRun run;
    // The words must outlive the spawn, since argv points into their data.
    std::vector<QByteArray> words {program.toLocal8Bit()};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray in = inputFile.toLocal8Bit();
    const QByteArray out = outputFile.toLocal8Bit();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With no input file the child inherits this process's standard input.
    if (!in.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(
        &actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    timespec start {}, end {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    // posix_spawnp looks the program up in PATH and returns an error number instead of setting
    // errno.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        run.failure = error == ENOENT ? QStringLiteral("not installed")
                                      : QString::fromLocal8Bit(std::strerror(error));
        return run;
    }
    int status = 0;
    rusage usage {};
    // A signal that interrupts the wait is retried; wait4 fills USAGE with the resources of this
    // child alone.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    clock_gettime(CLOCK_MONOTONIC, &end);
    // The wall time runs from before the spawn to after the reap, so it includes the tool's start
    // and exit.
    run.seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.ran = true;
    else if (WIFEXITED(status))
        run.failure = QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    else
        run.failure = QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    return run;
}

SideFigures RunSideProcess(
    const QString &program, const QString &side, const QStringList &options, int limitMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, QStringList {QStringLiteral("--side"), side} + options);
    SideFigures figures;
    // On a timeout the child is killed and reaped, and the figures stay empty, so AddToSideRow
    // counts each key as "never".
    if (!child.waitForFinished(limitMs)) {
        child.kill();
        child.waitForFinished(-1);
        return figures;
    }
    const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("RESULT ")))
            continue;
        // "RESULT paint 12.5 memory 80" gives {paint: 12.5, memory: 80}; an odd trailing word is
        // ignored and a repeated name keeps its last value.
        const QStringList parts = line.mid(7).split(' ');
        for (int i = 0; i + 1 < parts.size(); i += 2)
            figures[parts[i].toStdString()] = parts[i + 1].toDouble();
    }
    return figures;
}

std::map<std::string, SideRow> &SideRows()
{
    static std::map<std::string, SideRow> rows;
    return rows;
}

std::string AddToSideRow(
    const std::string &name, const SideFigures &ours, const SideFigures &bare, const char *key)
{
    SideRow &row = SideRows()[name];
    const auto o = ours.find(key);
    const auto b = bare.find(key);
    const bool haveOurs = o != ours.end(), haveBare = b != bare.end();
    row.oursNever += haveOurs ? 0 : 1;
    row.bareNever += haveBare ? 0 : 1;
    if (haveOurs)
        row.ours.push_back(o->second);
    if (haveBare)
        row.bare.push_back(b->second);
    // A ratio is kept only for rounds where both sides gave the figure and the bare figure is
    // positive, so there is no division by zero.
    if (haveOurs && haveBare && b->second > 0)
        row.ratio.push_back(o->second / b->second);
    const auto shown = [](bool have, double value) {
        char buffer[32] = "never";
        if (have)
            std::snprintf(buffer, sizeof buffer, "%.1f", value);
        return std::string(buffer);
    };
    return " " + std::string(key) + " ours " + shown(haveOurs, haveOurs ? o->second : 0) + " bare "
        + shown(haveBare, haveBare ? b->second : 0) + ";";
}

namespace {

// The median of the rounds that gave a figure, with "*" appended when some rounds gave none.
std::string shownValue(const std::vector<double> &values, int never)
{
    if (values.empty())
        return "never";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f%s", Median(values), never > 0 ? "*" : "");
    return buffer;
}

} // namespace

void PrintSideRows(const std::string &header)
{
    std::printf("\n%s\n", header.c_str());
    for (const auto &[name, row] : SideRows()) {
        // "-" stays when no round gave both sides.
        char ratio[32] = "-";
        if (!row.ratio.empty())
            std::snprintf(ratio, sizeof ratio, "%.2f", Median(row.ratio));
        std::printf("  %-78s ours %10s   bare %10s   ratio %s\n", name.c_str(),
            shownValue(row.ours, row.oursNever).c_str(),
            shownValue(row.bare, row.bareNever).c_str(), ratio);
    }
}

std::pair<SideFigures, SideFigures> RunSidesInTurn(
    int round, const std::function<SideFigures()> &ours, const std::function<SideFigures()> &bare)
{
    // The first side runs into a local before the return statement, so statement order fixes which
    // side runs first; ours is still returned first in odd rounds.
    if (round % 2 == 0) {
        SideFigures first = ours();
        return {std::move(first), bare()};
    }
    SideFigures first = bare();
    return {ours(), std::move(first)};
}

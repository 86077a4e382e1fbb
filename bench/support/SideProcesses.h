#pragma once

// Benchmarks that run each side of a round (our main window, a bare
// QTextEdit) in a process of its own, so that a side's peak memory is its
// own: the benchmark starts its own program again with "--side NAME" and
// further "--option value" pairs, and the child prints its figures on one
// line, "RESULT name value name value ...". The rows gather the rounds'
// figures of both sides by name.

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A side's figures by name.
using SideFigures = std::map<std::string, double>;

// The arguments of a side's process: the side and the value of every
// "--option value" pair after it, by option ("--file").
struct SideArguments
{
    QString side;
    std::map<QString, QString> options;
    QString option(const QString &name) const;
};

// True when this process was started as a side: it then ran RUN with the
// side's arguments and its "--size" (WIDTHxHEIGHT) in an application of
// its own (on the offscreen platform unless QT_QPA_PLATFORM names one), and
// EXITCODE is what RUN returned.
bool RunAsSide(int argc, char **argv,
    const std::function<int(const SideArguments &arguments, QSize size)> &run, int &exitCode);

// The peak resident size of this process in MB, from its own VmHWM: the
// high-water mark of the process image since its exec. (The rusage maximum
// would not do in a child: it carries the resident size of the parent it was
// forked from.)
double PeakMemoryMb();

// Ends a side's process at once once its figures are printed, without
// tearing down the window and its document, which is no part of what the
// side measures.
[[noreturn]] void EndSide(int exitCode);

// A standard tool's run: its wall and CPU seconds, whether it ran and ended
// with status 0, and why not.
struct ToolRun
{
    bool ran = false;
    double seconds = 0;
    double cpuSeconds = 0;
    QString failure; // "not installed", "exit status 2", ...
};

// Runs PROGRAM (looked up in PATH) with ARGUMENTS, its standard input read
// from INPUTFILE (none when empty) and its output written to OUTPUTFILE.
ToolRun RunTool(const QString &program, const QStringList &arguments, const QString &inputFile,
    const QString &outputFile);

// Starts PROGRAM as the side SIDE with OPTIONS ("--file", path, ...) and
// reads its figures; empty when it did not finish within LIMITMS (it is
// then stopped; -1: no limit).
SideFigures RunSideProcess(
    const QString &program, const QString &side, const QStringList &options, int limitMs = -1);

// Runs both sides of round ROUND, ours first in even rounds and the bare
// side first in odd ones, so that neither always meets the machine as the
// other left it; returns ours and bare.
std::pair<SideFigures, SideFigures> RunSidesInTurn(
    int round, const std::function<SideFigures()> &ours, const std::function<SideFigures()> &bare);

// The rounds' figures of a row: ours, bare and their ratio, and how many
// rounds a side gave no figure ("never": it did not settle in time).
struct SideRow
{
    std::vector<double> ours, bare, ratio;
    int oursNever = 0, bareNever = 0;
};
std::map<std::string, SideRow> &SideRows();

// Adds the figure KEY of both sides to the row NAME and returns it for the
// round's line ("never" for a side without it).
std::string AddToSideRow(
    const std::string &name, const SideFigures &ours, const SideFigures &bare, const char *key);

// Adds the figures SHOWN (key and label) of both sides to the rows PREFIX +
// ": " + label and ends the round's line with them.
template<std::size_t N>
void AddToSideRows(const std::string &prefix, const SideFigures &ours, const SideFigures &bare,
    const char *const (&shown)[N][2])
{
    for (const auto &figure : shown)
        std::printf("%s", AddToSideRow(prefix + ": " + figure[1], ours, bare, figure[0]).c_str());
    std::printf("\n");
    std::fflush(stdout);
}

// Prints HEADER and every row: the medians of both sides and of the
// rounds' ratios ("never" for a side that never gave the figure, "*" where
// some rounds did not).
void PrintSideRows(const std::string &header);

// The text utilities' jobs against the standard tools on the same generated
// 10 MB input: the line sort against `sort -f`, the re-wrap against
// `fold -s`, the tag removal against `sed 's/<[^>]*>//g'`. Each tool reads
// the input from a file and writes to a file; our jobs run on the text in
// memory, as the window hands it over. Job and tool run in pairs whose order
// alternates. After the runs a summary prints the median times and the
// median of the pairs' ratios.
#include "bench/support/TextInputs.h"
#include "utilities/ordano/LineSort.h"
#include "utilities/pelago/TagRemoval.h"
#include "utilities/ventrel/LineWrap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kInputSize = 10 * 1024 * 1024;

QString sortInput()
{
    return SortInput(kInputSize);
}
QString wrapInput()
{
    return ProseInput(kInputSize);
}
QString tagInput()
{
    return TagInput(kInputSize);
}

struct Input
{
    QString text;
    QString file;
};

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

const Input &input(const char *name, QString (*make)())
{
    static std::map<std::string, Input> inputs;
    auto it = inputs.find(name);
    if (it == inputs.end()) {
        Input in {make(), folder().filePath(QString::fromLatin1(name) + ".txt")};
        QFile file(in.file);
        if (!file.open(QIODevice::WriteOnly) || file.write(in.text.toUtf8()) < 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(in.file));
        it = inputs.emplace(name, std::move(in)).first;
    }
    return it->second;
}

// Every timed run of each job and tool, in seconds.
std::map<std::string, std::vector<double>> &seconds()
{
    static std::map<std::string, std::vector<double>> s;
    return s;
}

// Each job's pairs' ratios, job to tool.
std::map<std::string, std::vector<double>> &ratios()
{
    static std::map<std::string, std::vector<double>> r;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double runJob(const Input &in, const std::function<QString(const QString &)> &job)
{
    QElapsedTimer timer;
    timer.start();
    QString out = job(in.text);
    benchmark::DoNotOptimize(out);
    return double(timer.nsecsElapsed()) / 1e9;
}

// Seconds of the tool's run, or a negative number when it failed.
double runTool(const Input &in, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(folder().filePath(QStringLiteral("tool-output.txt")));
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments + QStringList {in.file});
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    return ok ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

// The job and its tool in turn, the job first in every other pair, so that a
// change in the machine's load falls on both alike.
void timePair(benchmark::State &state, const char *job, const char *tool, const Input &in,
    const std::function<QString(const QString &)> &run, const QString &program,
    const QStringList &arguments)
{
    int pair = 0;
    for (auto _ : state) {
        double jobS = 0, toolS = 0;
        if (pair++ % 2 == 0) {
            jobS = runJob(in, run);
            toolS = runTool(in, program, arguments);
        } else {
            toolS = runTool(in, program, arguments);
            jobS = runJob(in, run);
        }
        if (toolS < 0) {
            state.SkipWithError((program.toStdString() + " failed or is not installed").c_str());
            return;
        }
        state.SetIterationTime(jobS);
        seconds()[job].push_back(jobS);
        seconds()[tool].push_back(toolS);
        ratios()[job].push_back(jobS / toolS);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.text.size());
}

void BM_Ordano(benchmark::State &state)
{
    const QLocale locale;
    timePair(state, "Ordano", "sort -f", input("lines", sortInput),
        [&](const QString &t) { return SortLinesText(t, locale); }, "sort", {"-f"});
}
void BM_Ventrel(benchmark::State &state)
{
    timePair(state, "Ventrel", "fold -s", input("prose", wrapInput),
        [](const QString &t) { return AdjustLineBreaksText(t, 60, 0); }, "fold",
        {"-s", "-w", "60"});
}
void BM_Pelago(benchmark::State &state)
{
    timePair(state, "Pelago", "sed", input("html", tagInput),
        [](const QString &t) { return StripTagsText(t, nullptr); }, "sed", {"s/<[^>]*>//g"});
}

} // namespace

BENCHMARK(BM_Ordano)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ventrel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Pelago)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedian of the runs of each and of the pairs' ratios, 10 MB input (goal: each "
                "job within 3x of its tool)\n");
    const struct
    {
        const char *job;
        const char *tool;
    } pairs[] = {{"Ordano", "sort -f"}, {"Ventrel", "fold -s"}, {"Pelago", "sed"}};
    for (const auto &p : pairs) {
        const auto job = seconds().find(p.job);
        const auto tool = seconds().find(p.tool);
        if (job == seconds().end() || tool == seconds().end() || job->second.empty()
            || tool->second.empty())
            continue;
        const double j = median(job->second), t = median(tool->second);
        std::printf("%-8s %8.3f s   %-8s %8.3f s   ratio %.2f\n", p.job, j, p.tool, t,
            median(ratios()[p.job]));
    }
    return 0;
}

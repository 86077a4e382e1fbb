// The text utilities' jobs against the standard tools on the same generated
// 10 MB input: the line sort against `sort -f`, the re-wrap against
// `fold -s`, the tag removal against `sed 's/<[^>]*>//g'`. Each tool reads
// the input from a file and writes to a file; our jobs run on the text in
// memory, as the window hands it over. After the runs a summary prints each
// pair's times and their ratio.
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template<typename Job>
void timeJob(benchmark::State &state, const char *name, const Input &in, const Job &job)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString out = job(in.text);
        benchmark::DoNotOptimize(out);
        const double s = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(s);
        seconds()[name].push_back(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.text.size());
}

void timeTool(benchmark::State &state, const char *name, const Input &in, const QString &program,
    const QStringList &arguments)
{
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(folder().filePath(QStringLiteral("tool-output.txt")));
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments + QStringList {in.file});
        const bool ok = process.waitForFinished(-1) && process.exitCode() == 0;
        const double s = double(timer.nsecsElapsed()) / 1e9;
        if (!ok) {
            state.SkipWithError("the tool failed");
            return;
        }
        state.SetIterationTime(s);
        seconds()[name].push_back(s);
    }
}

void BM_Ordano(benchmark::State &state)
{
    const QLocale locale;
    timeJob(state, "Ordano", input("lines", sortInput),
        [&](const QString &t) { return SortLinesText(t, locale); });
}
void BM_SortF(benchmark::State &state)
{
    timeTool(state, "sort -f", input("lines", sortInput), "sort", {"-f"});
}
void BM_Ventrel(benchmark::State &state)
{
    timeJob(state, "Ventrel", input("prose", wrapInput),
        [](const QString &t) { return AdjustLineBreaksText(t, 60, 0); });
}
void BM_FoldS(benchmark::State &state)
{
    timeTool(state, "fold -s", input("prose", wrapInput), "fold", {"-s", "-w", "60"});
}
void BM_Pelago(benchmark::State &state)
{
    timeJob(state, "Pelago", input("html", tagInput),
        [](const QString &t) { return StripTagsText(t, nullptr); });
}
void BM_Sed(benchmark::State &state)
{
    timeTool(state, "sed", input("html", tagInput), "sed", {"s/<[^>]*>//g"});
}

} // namespace

BENCHMARK(BM_Ordano)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortF)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ventrel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FoldS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pelago)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\nMedian of the runs of each, 10 MB input (goal: each job within 3x of its tool)\n");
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
        std::printf("%-8s %8.3f s   %-8s %8.3f s   ratio %.2f\n", p.job, j, p.tool, t, j / t);
    }
    return 0;
}

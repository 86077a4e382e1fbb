// The text utilities' jobs against the standard tools on the same generated
// 10 MB input: the line sort against `sort -f`, the re-wrap against
// `fold -s`, the tag removal against `sed 's/<[^>]*>//g'`. Each tool reads
// the input from a file and writes to a file; our jobs run on the text in
// memory, as the window hands it over. After the runs a summary prints each
// pair's times and their ratio.
#include "utilities/ordano/LineSort.h"
#include "utilities/pelago/TagRemoval.h"
#include "utilities/ventrel/LineWrap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qsizetype kInputSize = 10 * 1024 * 1024;

QString word(QRandomGenerator &random)
{
    static const char *const syllables[] = {"ka", "lo", "mer", "sti", "an", "vel", "dor", "pe",
        "ri", "tu", "wen", "ox", "ba", "nil", "gra", "e"};
    QString w;
    const int parts = 1 + random.bounded(4);
    for (int i = 0; i < parts; ++i)
        w += QLatin1String(syllables[random.bounded(16)]);
    switch (random.bounded(20)) {
    case 0:
        w[0] = w[0].toUpper();
        break;
    case 1:
        w.insert(w.size() / 2, u'-');
        break;
    case 2:
        w += QStringLiteral("'s");
        break;
    default:
        break;
    }
    return w;
}

// About 10 MB made by repeating PIECE, which appends one part.
template<typename Piece> QString generate(quint32 seed, const Piece &piece)
{
    QRandomGenerator random(seed);
    QString text;
    text.reserve(kInputSize + 1000);
    while (text.size() < kInputSize)
        piece(random, text);
    return text;
}

// Lines of one to eight words, CR LF breaks.
QString sortInput()
{
    return generate(1, [](QRandomGenerator &random, QString &text) {
        const int words = 1 + random.bounded(8);
        for (int i = 0; i < words; ++i) {
            if (i)
                text += u' ';
            text += word(random);
        }
        text += QStringLiteral("\r\n");
    });
}

// Paragraphs of prose, each one long line, with a blank line between them.
QString wrapInput()
{
    return generate(2, [](QRandomGenerator &random, QString &text) {
        const int words = 20 + random.bounded(300);
        for (int i = 0; i < words; ++i) {
            if (i)
                text += u' ';
            text += word(random);
            if (random.bounded(12) == 0)
                text += u',';
        }
        text += QStringLiteral(".\r\n\r\n");
    });
}

// HTML-like text: paragraphs, emphasis, links to fifty pages, line breaks,
// a comment now and then, non-breaking spaces.
QString tagInput()
{
    return generate(3, [](QRandomGenerator &random, QString &text) {
        text += QStringLiteral("<p>");
        const int words = 20 + random.bounded(100);
        for (int i = 0; i < words; ++i) {
            text += u' ';
            switch (random.bounded(16)) {
            case 0:
                text += QStringLiteral("<b>") + word(random) + QStringLiteral("</b>");
                break;
            case 1:
                text += QStringLiteral("<i>") + word(random) + QStringLiteral("</i>");
                break;
            case 2:
                text += QStringLiteral("<a href=\"page%1.html\">").arg(random.bounded(50))
                    + word(random) + QStringLiteral("</a>");
                break;
            case 3:
                text += word(random) + QStringLiteral("&nbsp;");
                break;
            case 4:
                text += QStringLiteral("<br>\r\n");
                break;
            default:
                text += word(random);
            }
        }
        if (random.bounded(10) == 0)
            text += QStringLiteral("<!-- section %1 -->").arg(random.bounded(20));
        text += QStringLiteral("</p>\r\n");
    });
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

std::map<std::string, double> &seconds()
{
    static std::map<std::string, double> s;
    return s;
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
        seconds()[name] = s;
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
        seconds()[name] = s;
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

    std::printf("\nLast run of each, 10 MB input (goal: each job within 3x of its tool)\n");
    const struct
    {
        const char *job;
        const char *tool;
    } pairs[] = {{"Ordano", "sort -f"}, {"Ventrel", "fold -s"}, {"Pelago", "sed"}};
    for (const auto &p : pairs) {
        const auto job = seconds().find(p.job);
        const auto tool = seconds().find(p.tool);
        if (job == seconds().end() || tool == seconds().end())
            continue;
        std::printf("%-8s %8.3f s   %-8s %8.3f s   ratio %.2f\n", p.job, job->second, p.tool,
            tool->second, job->second / tool->second);
    }
    return 0;
}

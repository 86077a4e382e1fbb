// Replace all of a word with 100,000 hits in a generated 5 MB document, in
// the editing area and, on the same text in the same run, with GNU sed.
#include "bench/support/BenchMain.h"
#include "editor/core/SearchText.h"
#include "platform/core/LongLoop.h"
#include "platform/richedit/RichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kHits = 100000;
constexpr int kDocumentSize = 5 * 1000 * 1000;
const QString kWord = QStringLiteral("needle");
const QString kReplacement = QStringLiteral("thread");

// Lines of about 70 characters of filler words, with the word at every
// fourth word until it occurs kHits times; LF breaks.
QString GenerateDocument()
{
    static const char *const filler[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur",
        "adipiscing", "elit", "sed", "tempor"};
    QString text;
    text.reserve(kDocumentSize + 100);
    unsigned seed = 12345;
    int hits = 0;
    int words = 0;
    int lineLength = 0;
    while (text.size() < kDocumentSize) {
        QString word;
        if (hits < kHits && words % 4 == 3) {
            word = kWord;
            ++hits;
        } else {
            seed = seed * 1103515245u + 12345u;
            word = QString::fromLatin1(filler[(seed >> 16) % 10]);
        }
        ++words;
        if (lineLength > 0) {
            if (lineLength + 1 + word.size() > 70) {
                text += QLatin1Char('\n');
                lineLength = 0;
            } else {
                text += QLatin1Char(' ');
                ++lineLength;
            }
        }
        text += word;
        lineLength += static_cast<int>(word.size());
    }
    text += QLatin1Char('\n');
    return text;
}

struct Fixture
{
    QString document = GenerateDocument();
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("document.txt"));
    Fixture()
    {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(document.toUtf8());
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

std::map<std::string, double> &Milliseconds()
{
    static std::map<std::string, double> times;
    return times;
}

void ReplaceAllInArea(benchmark::State &state, bool shown, const char *name)
{
    RichEdit edit;
    edit.resize(900, 700);
    if (shown)
        edit.show();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.setText(Data().document);
        edit.setSelStart(0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        int count = 0;
        {
            LongLoop loop(false);
            count = ReplaceAllInEdit(&edit, kWord, kReplacement, SearchOptions(),
                [&loop] { return loop.escapePressed(); });
        }
        total += timer.nsecsElapsed() / 1e6;
        if (count != kHits)
            state.SkipWithError("wrong number of replacements");
    }
    Milliseconds()[name] = total / state.iterations();
}

void BM_ReplaceAll_Area(benchmark::State &state)
{
    ReplaceAllInArea(state, false, "replace all, editing area not shown");
}

void BM_ReplaceAll_ShownArea(benchmark::State &state)
{
    ReplaceAllInArea(state, true, "replace all, editing area shown");
}

void BM_Sed(benchmark::State &state)
{
    const QString sed = QStandardPaths::findExecutable(QStringLiteral("sed"));
    if (sed.isEmpty()) {
        state.SkipWithError("sed not found");
        return;
    }
    const QString out = Data().folder.filePath(QStringLiteral("sed-out.txt"));
    const QStringList args {QStringLiteral("s/%1/%2/g").arg(kWord, kReplacement), Data().file};
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.setStandardOutputFile(out);
        process.start(sed, args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            state.SkipWithError("sed failed");
        total += timer.nsecsElapsed() / 1e6;
    }
    Milliseconds()["GNU sed"] = total / state.iterations();
}

BENCHMARK(BM_Sed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReplaceAll_Area)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReplaceAll_ShownArea)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        const auto &times = Milliseconds();
        const auto sed = times.find("GNU sed");
        std::printf("\nReplace all of %d hits in a %.1f MB document:\n", kHits,
            Data().document.size() / 1e6);
        for (const auto &[name, ms] : times) {
            std::printf("  %-45s %8.1f ms", name.c_str(), ms);
            if (sed != times.end() && sed->second > 0)
                std::printf("  (%.1fx sed)", ms / sed->second);
            std::printf("\n");
        }
    });
}

// Replace all of a word with 100,000 hits in a generated 5 MB document, in
// the editing area and, on the same text in the same run, with GNU sed.
// Replace all with the area shown, beside a plain find-and-insert loop over
// the document of a shown QTextEdit in one edit block, on the same texts in
// the same run, in pairs: 37,000 hits in 5 MB, and one paragraph of 262,144
// characters that are all hits.
#include "bench/support/BenchMain.h"
#include "editor/core/SearchText.h"
#include "platform/core/LongLoop.h"
#include "platform/richedit/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The default of GenerateDocument. ReplaceAllInArea treats any other number of replacements as an
// error.
constexpr int kHits = 100000;
// In characters. Generation stops after the first word that reaches it.
constexpr int kDocumentSize = 5 * 1000 * 1000;
const QString kWord = QStringLiteral("needle");
const QString kReplacement = QStringLiteral("thread");

// Lines of about 70 characters of filler words, with the word at every
// fourth word until it occurs HITS times; LF breaks.
QString GenerateDocument(int hitCount = 100000)
{
    // Words at positions 3, 7, 11 and so on are the searched word until HITCOUNT of them are
    // placed. The rest are filler picked by a fixed-seed generator. A line breaks before a word
    // that would pass 70 characters: at 66 characters, " needle" would reach 73, so a newline
    // comes first.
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
        if (hits < hitCount && words % 4 == 3) {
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

// Members are initialised in declaration order. FOLDER therefore exists before FILE takes its
// path, and DOCUMENT exists before the constructor writes it out as UTF-8 for sed.
struct Fixture
{
    QString document = GenerateDocument();
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("document.txt"));
    Fixture()
    {
        QFile out(file);
        // If the file cannot be opened nothing is written, and the sed benchmark then reports a
        // failure.
        if (out.open(QIODevice::WriteOnly))
            out.write(document.toUtf8());
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

// Mean milliseconds per benchmark name, printed in the summary at exit.
std::map<std::string, double> &Milliseconds()
{
    static std::map<std::string, double> times;
    return times;
}

// Loading the text and placing the caret happen with timing paused. Processing events there lets
// the area handle what the new text posts before the measurement. The mean from QElapsedTimer is
// stored under NAME.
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
            // The LongLoop lives only for the call, and ESC can stop the replacing through the
            // callback.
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

// Each run starts sed through PATH with s/needle/thread/g on the written file. Its output goes to
// a file, and the time includes starting the process.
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
        // The wait is at most 60 seconds. A failure marks the benchmark, but its time is still
        // added.
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            state.SkipWithError("sed failed");
        total += timer.nsecsElapsed() / 1e6;
    }
    Milliseconds()["GNU sed"] = total / state.iterations();
}

// The texts replace all is measured on beside the plain loop.
struct Case
{
    // Used in the sample keys and in the summary.
    const char *name;
    QString text;
    QString find;
    QString replacement;
    // The number of replacements both sides must make.
    int hits;
};

const Case &ShownCase(int index)
{
    // Built on first use. The second case has no line break, so the whole text is one paragraph,
    // and each of its characters is a hit.
    static const Case cases[] = {
        {"5 MB, 37,000 hits", GenerateDocument(37000), kWord, kReplacement, 37000},
        {"one paragraph of 262,144 characters, 262,144 hits", QString(262144, QLatin1Char('a')),
            QStringLiteral("a"), QStringLiteral("b"), 262144},
    };
    return cases[index];
}

std::map<std::string, std::vector<double>> &Samples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle two: {2, 4, 6, 8} gives 5. An empty list gives 0.
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Until the area has laid out and painted what the change shows.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Replace all in the shown area, from the command to the change shown.
double ReplaceAllShown(RichEdit &edit, const Case &c, bool &right)
{
    // Loading, the line count and settling come before the timer, so only the replacement and the
    // settling after it are measured.
    edit.setText(c.text);
    edit.setSelStart(0);
    edit.lineCount();
    Settle();
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    {
        LongLoop loop(false);
        count = ReplaceAllInEdit(&edit, c.find, c.replacement, SearchOptions(),
            [&loop] { return loop.escapePressed(); });
    }
    Settle();
    right = count == c.hits;
    return timer.nsecsElapsed() / 1e6;
}

// The plain loop in a shown QTextEdit: every hit found by the document and
// replaced, all in one edit block.
double FindAndInsertLoopShown(QTextEdit &edit, const Case &c, bool &right)
{
    QTextDocument *doc = edit.document();
    edit.setPlainText(c.text);
    // The last block's rectangle is asked for before timing, so the layout is done before the
    // measurement starts.
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    Settle();
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    // No flags: the search ignores case and also matches inside words.
    const QTextDocument::FindFlags flags;
    QTextCursor block(doc);
    // One edit block makes all the insertions a single undo step.
    block.beginEditBlock();
    for (QTextCursor hit = doc->find(c.find, 0, flags); !hit.isNull();
         hit = doc->find(c.find, hit, flags)) {
        hit.insertText(c.replacement);
        ++count;
    }
    block.endEditBlock();
    Settle();
    right = count == c.hits;
    return timer.nsecsElapsed() / 1e6;
}

// Both on the same text, in pairs whose order alternates, so that a change
// in the load of the machine falls on both alike.
void BM_ReplaceAllBesideLoopShown(benchmark::State &state)
{
    const Case &c = ShownCase(static_cast<int>(state.range(0)));
    RichEdit edit;
    edit.resize(900, 700);
    edit.show();
    QTextEdit bare;
    bare.resize(900, 700);
    bare.show();
    int pair = 0;
    for (auto _ : state) {
        bool oursRight = false, loopRight = false;
        double ours = 0, loop = 0;
        // Even pairs run ours first, odd pairs the loop first.
        if (pair++ % 2 == 0) {
            ours = ReplaceAllShown(edit, c, oursRight);
            loop = FindAndInsertLoopShown(bare, c, loopRight);
        } else {
            loop = FindAndInsertLoopShown(bare, c, loopRight);
            ours = ReplaceAllShown(edit, c, oursRight);
        }
        // Manual time is in seconds; the pair's sum is reported as the iteration time.
        state.SetIterationTime((ours + loop) / 1e3);
        Samples()[std::string(c.name) + " / replace all"].push_back(ours);
        Samples()[std::string(c.name) + " / plain loop"].push_back(loop);
        // A pair whose loop took no time records a ratio of 0.
        Samples()[std::string(c.name) + " / ratio"].push_back(loop > 0 ? ours / loop : 0);
        if (!oursRight || !loopRight)
            state.SkipWithError("wrong number of replacements");
    }
}

// Argument 0 is the 5 MB case, 1 the long paragraph.
BENCHMARK(BM_ReplaceAllBesideLoopShown)
    ->Arg(0)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ReplaceAllBesideLoopShown)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Real time, because sed runs in another process and this process's CPU time would not include it.
BENCHMARK(BM_Sed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReplaceAll_Area)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReplaceAll_ShownArea)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // Runs after the benchmarks. A time of 100 ms beside sed's 50 ms is printed as "(2.0x sed)".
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
        std::printf("\nReplace all with the area shown, medians (goal: 5 MB within 1.5x, the long "
                    "paragraph within 2x of the loop):\n");
        for (int i = 0; i < 2; ++i) {
            const std::string name = ShownCase(i).name;
            const auto ours = Samples().find(name + " / replace all");
            const auto loop = Samples().find(name + " / plain loop");
            const auto ratio = Samples().find(name + " / ratio");
            // A case that did not run, for example one that was filtered out, is left out.
            if (ours == Samples().end() || loop == Samples().end() || ratio == Samples().end())
                continue;
            // Prints both the ratio of the medians and the median of the per-pair ratios, which
            // can differ.
            const double a = Median(ours->second), b = Median(loop->second);
            std::printf("  %-52s replace all %8.1f ms, plain loop %8.1f ms, ratio %.2f (median "
                        "of the pairs' ratios %.2f)\n",
                name.c_str(), a, b, b > 0 ? a / b : 0.0, Median(ratio->second));
        }
    });
}

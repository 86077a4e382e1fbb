// Opening a document of very many paragraphs in the real main window (the
// large-file question off), beside a bare QTextEdit given the same
// paragraphs as plain text, the page height our editing area sets and its
// vertical scroll bar always shown (without them a bare QTextEdit never
// settles on a text taller than 8.4 M px; below that height the two lay out
// alike), in turn: until the editing area has painted,
// until the event loop is idle again and the CPU quiet, the CPU time until
// then, the peak memory, and (in a run of its own) a key typed right after
// the paint, to its own paint, while the rest is still laid out. Each side runs in a process of its
// own, so that its peak memory is its own; a side that does not settle
// within TALVERO_BENCH_LIMIT seconds (default 180) is stopped and shows as
// "never".
//
// Cases: an RTF of 400,000 empty paragraphs (1.6 MB), a text of 2 million
// empty lines (2 MB), an RTF of 1.6 million empty paragraphs (8 MB), and an
// RTF of prose paragraphs at the sizes of TALVERO_BENCH_SIZES (megabytes,
// "10,50,100"; default 10), to show the growth with the size. The rounds
// come from TALVERO_BENCH_ROUNDS (default 3).

#include "bench/support/BenchMain.h"
#include "bench/support/SideProcesses.h"
#include "bench/support/TextInputs.h"
#include "bench/support/WindowSides.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

int limitSeconds()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALVERO_BENCH_LIMIT", &ok);
    return ok && n > 0 ? n : 180;
}

// The document a case opens and the same paragraphs as plain text.
struct Input
{
    QString document, text;
};

void write(const QString &name, const QByteArray &bytes)
{
    QFile out(name);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

QByteArray emptyParagraphsRtf(int paragraphs, const QByteArray &par)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    rtf.reserve(rtf.size() + paragraphs * par.size() + 1);
    for (int i = 0; i < paragraphs; ++i)
        rtf += par;
    return rtf + '}';
}

QByteArray proseRtf(const QString &text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QByteArray line = paragraph.toLatin1();
        line.replace('\\', "\\\\").replace('{', "\\{").replace('}', "\\}");
        rtf += line + "\\par\n";
    }
    return rtf + '}';
}

// KIND's files at MB megabytes (prose only), made once per run.
Input inputFor(const std::string &kind, int mb)
{
    static QTemporaryDir dir;
    static std::map<std::string, Input> inputs;
    const std::string key = kind + std::to_string(mb);
    auto it = inputs.find(key);
    if (it != inputs.end())
        return it->second;
    Input in;
    const QString base = dir.filePath(QString::fromStdString(key));
    in.text = base + QStringLiteral(".txt");
    if (kind == "empty2m") {
        in.document = in.text;
        write(in.text, QByteArray(2000000, '\n'));
    } else if (kind == "par400k" || kind == "par1600k") {
        const int paragraphs = kind == "par400k" ? 400000 : 1600000;
        in.document = base + QStringLiteral(".rtf");
        write(in.document, emptyParagraphsRtf(paragraphs, kind == "par400k" ? "\\par" : "\\par\n"));
        write(in.text, QByteArray(paragraphs, '\n'));
    } else {
        const QString text
            = ManuscriptInput(qsizetype(mb) << 20, QString(), 0, QLatin1String("\n"));
        in.document = base + QStringLiteral(".rtf");
        write(in.document, proseRtf(text));
        write(in.text, text.toUtf8());
    }
    return inputs.emplace(key, in).first->second;
}

// One side in this process: prints its figures on one line. With KEY only
// the paint and the key right after it (an edit while the text is laid out
// stops a bare QTextEdit's layout short, so the idle figures come from a
// run without it).
int runChild(const QString &side, const QString &file, QSize size, const QFont &font, bool withKey)
{
    std::unique_ptr<Side> s;
    if (side == QLatin1String("ours"))
        s = MakeOursSide();
    else
        s = MakePagedBareSide(size, font);
    s->settle();
    const double cpu = ProcessCpuMs();
    QWidget *viewport = s->area()->viewport();
    QElapsedTimer t;
    t.start();
    double painted = 0;
    {
        PaintWatch watch(viewport);
        QTimer::singleShot(0, [&] { s->open(file); });
        painted = watch.untilPainted(t);
    }
    if (withKey) {
        const Timing key = s->key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false);
        std::printf("RESULT key %.1f\n", key.painted);
        std::fflush(stdout);
        return 0;
    }
    const double idle = UntilIdle(t);
    const double cpuToIdle = ProcessCpuMs() - cpu;
    const QSize area = s->area()->size();
    // Idle with the text laid out to its end, or with a layout that stopped
    // on the way (the text edit's own limits).
    const QTextDocument *doc = s->area()->document();
    const bool complete = doc->lastBlock().layout() && doc->lastBlock().layout()->lineCount() > 0;
    std::printf("RESULT painted %.1f idle %.1f cpu %.1f peak %.1f area_w %d area_h %d "
                "blocks %d complete %d\n",
        painted, idle, cpuToIdle, PeakMemoryMb(), area.width(), area.height(), doc->blockCount(),
        complete ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// The figures of one side from a process of its own; empty when it did not
// settle in time.
SideFigures runOne(
    const char *program, const std::string &side, const QString &file, QSize size, bool withKey)
{
    return RunSideProcess(QString::fromLocal8Bit(program), QString::fromStdString(side),
        {QStringLiteral("--file"), file, QStringLiteral("--size"),
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("--font"),
            side == "bare" ? EditorTextFontOption() : QString(), QStringLiteral("--key"),
            withKey ? QStringLiteral("1") : QStringLiteral("0")},
        limitSeconds() * 1000);
}

// Both runs of a side: the open until idle, and the open with a key.
SideFigures runSide(const char *program, const std::string &side, const QString &file, QSize size)
{
    SideFigures values = runOne(program, side, file, size, false);
    for (const auto &[key, value] : runOne(program, side, file, size, true))
        values[key] = value;
    return values;
}

const char *gProgram = nullptr;

// The size of the main window's editing area, which the bare side is given.
QSize oursArea()
{
    static QSize size;
    if (size.isEmpty()) {
        auto probe = runOne(gProgram, "ours", inputFor("prose", 0).document, QSize(), false);
        size = QSize(int(probe["area_w"]), int(probe["area_h"]));
    }
    return size;
}

void runCase(const std::string &kind, int mb, const std::string &title)
{
    const char *const shown[][2]
        = {{"painted", "to paint (ms)"}, {"key", "a key right after the paint, to its paint (ms)"},
            {"idle", "to idle (ms)"}, {"cpu", "CPU to idle (ms)"}, {"peak", "peak memory (MB)"}};
    const Input in = inputFor(kind, mb);
    for (int round = 0; round < BenchRounds(); ++round) {
        auto [ours, bare] = RunSidesInTurn(
            round, [&] { return runSide(gProgram, "ours", in.document, QSize()); },
            [&] { return runSide(gProgram, "bare", in.text, oursArea()); });
        std::printf("%s, round %d (load %s):", title.c_str(), round + 1, qPrintable(LoadAverage()));
        for (auto *side : {&ours, &bare}) {
            if (side->count("complete") && (*side)["complete"] == 0) {
                std::printf(" [%s idle with the layout stopped short of the end]",
                    side == &ours ? "ours" : "bare");
                ++SideRows()[title + ": idle, not laid out to the end (rounds)"].oursNever;
            }
        }
        AddToSideRows(title, ours, bare, shown);
    }
}

void BM_OpenTallDocument(benchmark::State &state, const std::string &kind)
{
    for (auto _ : state) {
        if (kind == "prose") {
            for (const int mb : BenchSizesMb())
                runCase(kind, mb, "RTF of prose, " + std::to_string(mb) + " MB");
        } else {
            const std::map<std::string, std::string> titles
                = {{"par400k", "RTF of 400,000 empty paragraphs"},
                    {"empty2m", "text of 2 million empty lines"},
                    {"par1600k", "RTF of 1.6 million empty paragraphs"}};
            runCase(kind, 0, titles.at(kind));
        }
        state.SetIterationTime(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A side of one round, started by the run itself.
    int exitCode = 0;
    if (RunAsSide(
            argc, argv,
            [](const SideArguments &side, QSize size) {
                QFont font;
                font.fromString(side.option(QStringLiteral("--font")));
                return runChild(side.side, side.option(QStringLiteral("--file")), size, font,
                    side.option(QStringLiteral("--key")) == QLatin1String("1"));
            },
            exitCode))
        return exitCode;
    gProgram = argv[0];
    for (const char *kind : {"par400k", "empty2m", "par1600k", "prose"})
        benchmark::RegisterBenchmark((std::string("BM_OpenTallDocument/") + kind).c_str(),
            [kind](benchmark::State &state) { BM_OpenTallDocument(state, kind); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    return RunWidgetBenchmarks(argc, argv, [] {
        char header[512];
        std::snprintf(header, sizeof header,
            "Opened in the main window beside a bare QTextEdit with the same paragraphs and our "
            "page height (without it a bare QTextEdit never settles past 8.4 M px), each in a "
            "process of its own (medians; ratio: median of the rounds' ratios; never: stopped "
            "after %d s; *: some rounds never settled; load now %s)",
            limitSeconds(), qPrintable(LoadAverage()));
        PrintSideRows(header);
    });
}

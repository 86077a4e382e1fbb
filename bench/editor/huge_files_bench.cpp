// Opening a huge file in the real main window (the large-file question off),
// beside a bare QTextEdit given the same text (for a binary file, the text of
// its hexadecimal view), in turn: until the editing area has painted, until
// the event loop is idle again and the CPU quiet, the CPU time until then,
// the scroll bar dragged to the end once it is idle (to the paint), and the peak memory. Each side
// runs in a process of its own, so that its peak memory is its own.
//
// Cases: a plain text of paragraphs, each one long line; the same words on
// one single line; a binary file in the hexadecimal view, of a fifth of the
// size (its view is about as long as the text cases). The sizes come from
// TALVERO_BENCH_SIZES (megabytes, "10,100"; default 10) and the rounds from
// TALVERO_BENCH_ROUNDS (default 3).

#include "bench/support/BenchMain.h"
#include "bench/support/SideProcesses.h"
#include "bench/support/TextInputs.h"
#include "bench/support/WindowSides.h"
#include "editor/core/Tools_File.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Case
{
    const char *name;
    const char *title;
};
const Case kCases[] = {
    {"text", "text of long lines"},
    {"oneline", "text of one line"},
    {"hex", "binary, hexadecimal view"},
};

// The file of CASE at MB megabytes, made once per run.
QString inputFile(const std::string &kind, int mb)
{
    static QTemporaryDir dir;
    static std::map<std::string, QString> files;
    const std::string key = kind + std::to_string(mb);
    auto it = files.find(key);
    if (it != files.end())
        return it->second;
    const QString name
        = dir.filePath(QString::fromStdString(key) + (kind == "hex" ? ".bin" : ".txt"));
    QFile out(name);
    if (out.open(QIODevice::WriteOnly)) {
        const qsizetype size = qsizetype(mb) << 20;
        if (kind == "text") {
            out.write(ManuscriptInput(size).toUtf8());
        } else if (kind == "oneline") {
            out.write(ManuscriptInput(size, QString(), 0, QLatin1String(" ")).toUtf8());
        } else {
            QByteArray bytes(size / 5, '\0');
            std::mt19937 random(5);
            for (qsizetype i = 16; i < bytes.size(); ++i)
                bytes[i] = char(random() & 0xFF);
            out.write(bytes);
        }
    }
    return files.emplace(key, name).first->second;
}

// A bare QTextEdit of the main window's area size, given the text of the
// file as the editor shows it.
class Bare : public Side
{
public:
    Bare(QSize size, bool hex, const QFont &font)
        : hex_(hex)
    {
        edit_.resize(size);
        // The font the editor shows the text in, or the hexadecimal view.
        edit_.document()->setDefaultFont(hex_ ? QFont(QStringLiteral("Courier New"), 9) : font);
        ShowAndWait(&edit_);
        edit_.setFocus();
    }
    void open(const QString &file) override
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return;
        if (hex_) {
            const QByteArray bytes = in.readAll();
            edit_.setPlainText(HexDumpText(bytes));
        } else {
            const QString text = QString::fromUtf8(in.readAll());
            edit_.setPlainText(text);
        }
    }
    QTextEdit *area() const override { return const_cast<QTextEdit *>(&edit_); }
    bool bare() const override { return true; }

private:
    QTextEdit edit_;
    bool hex_;
};

// One side in this process: prints its figures on one line.
int runChild(
    const QString &side, const QString &kind, const QString &file, QSize size, const QFont &font)
{
    std::unique_ptr<Side> s;
    if (side == QLatin1String("ours"))
        s = MakeOursSide();
    else
        s = std::make_unique<Bare>(size, kind == QLatin1String("hex"), font);
    s->settle();
    const double cpu = ProcessCpuMs();
    const Timing open = s->command([&] { s->open(file); });
    const double cpuToIdle = ProcessCpuMs() - cpu;
    // The CPU time of the next five seconds: quiet once settled, unless
    // something (the caret's blinking) keeps laying the text out again.
    const double cpuBefore = ProcessCpuMs();
    {
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double cpuAfter = ProcessCpuMs() - cpuBefore;
    // A scroll bar already at its end (an empty range) scrolls nothing and
    // paints nothing: that side has no figure for it.
    QScrollBar *bar = s->area()->verticalScrollBar();
    const bool scrolls = bar->value() < bar->maximum();
    if (!scrolls)
        std::fprintf(stderr, "(%s: the scroll bar has nothing to scroll, range %d to %d)\n",
            qPrintable(side), bar->minimum(), bar->maximum());
    const Timing end = scrolls
        ? s->command([bar] { bar->triggerAction(QAbstractSlider::SliderToMaximum); })
        : Timing();
    // What the side holds once idle, beside its peak.
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    const QSize area = s->area()->size();
    std::printf("RESULT painted %.1f idle %.1f cpu %.1f after %.1f", open.painted, open.idle,
        cpuToIdle, cpuAfter);
    if (scrolls)
        std::printf(" end %.1f", end.painted);
    std::printf(" peak %.1f held %.1f area_w %d area_h %d blocks %d focus %d\n", PeakMemoryMb(),
        double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20), area.width(),
        area.height(), s->area()->document()->blockCount(), int(s->area()->hasFocus()));
    std::fflush(stdout);
    return 0;
}

SideFigures runSide(const char *program, const std::string &side, const std::string &kind,
    const QString &file, QSize size)
{
    return RunSideProcess(QString::fromLocal8Bit(program), QString::fromStdString(side),
        {QStringLiteral("--case"), QString::fromStdString(kind), QStringLiteral("--file"), file,
            QStringLiteral("--size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            QStringLiteral("--font"), side == "bare" ? EditorTextFontOption() : QString()});
}

const char *gProgram = nullptr;

// The size of the main window's editing area, which the bare side is given.
QSize oursArea()
{
    static QSize size;
    if (size.isEmpty()) {
        SideFigures probe = runSide(gProgram, "ours", "text", inputFile("text", 0), QSize());
        size = QSize(int(probe["area_w"]), int(probe["area_h"]));
    }
    return size;
}

void BM_OpenHugeFile(benchmark::State &state, const Case &c)
{
    const char *const shown[][2] = {{"painted", "to paint (ms)"}, {"idle", "to idle (ms)"},
        {"cpu", "CPU to idle (ms)"}, {"after", "CPU in the 5 s after idle (ms)"},
        {"end", "scroll bar to the end once idle, to paint (ms)"}, {"peak", "peak memory (MB)"},
        {"held", "memory held once idle (MB)"}};
    for (auto _ : state) {
        for (const int mb : BenchSizesMb()) {
            const QString file = inputFile(c.name, mb);
            const std::string prefix = std::string(c.title) + ", "
                + (std::string(c.name) == "hex" ? std::to_string(mb) + " MB view of "
                            + std::to_string(mb * 1024 / 5) + " KB"
                                                : std::to_string(mb) + " MB");
            for (int round = 0; round < BenchRounds(); ++round) {
                auto [ours, bare] = RunSidesInTurn(
                    round, [&] { return runSide(gProgram, "ours", c.name, file, QSize()); },
                    [&] { return runSide(gProgram, "bare", c.name, file, oursArea()); });
                if (ours["blocks"] != bare["blocks"])
                    std::printf("(the sides hold %.0f and %.0f paragraphs)\n", ours["blocks"],
                        bare["blocks"]);
                std::printf("%s, round %d:", prefix.c_str(), round + 1);
                AddToSideRows(prefix, ours, bare, shown);
            }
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
                return runChild(side.side, side.option(QStringLiteral("--case")),
                    side.option(QStringLiteral("--file")), size, font);
            },
            exitCode))
        return exitCode;
    gProgram = argv[0];
    for (const Case &c : kCases)
        benchmark::RegisterBenchmark((std::string("BM_OpenHugeFile/") + c.name).c_str(),
            [&c](benchmark::State &state) { BM_OpenHugeFile(state, c); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    return RunWidgetBenchmarks(argc, argv, [] {
        PrintSideRows(
            "Opened in the main window beside a bare QTextEdit with the same text, each in "
            "a process of its own (medians; ratio: median of the rounds' ratios)");
    });
}

// Opening a picture-heavy RTF in the real main window, beside a bare
// QTextEdit given the same pictures already at the size they are shown, in
// turn: until the editing area has painted, until the event loop is idle
// again and the CPU quiet, the CPU time until then and in the five seconds
// after, the scroll bar dragged to the end once it is idle (to the paint and
// to idle again), and the peak memory. Each side runs in a process of its
// own, so that its peak memory is its own.
//
// The document: 24 PNG pictures of 5400 by 5400 pixels (29 megapixels each,
// a pattern that compresses small), each shown 600 pixels square, with a
// line of text before each. The rounds come from TALVERO_BENCH_ROUNDS
// (default 3).

#include "bench/support/BenchMain.h"
#include "bench/support/SideProcesses.h"
#include "bench/support/WindowSides.h"
#include "tests/platform/rtf/RtfTestSupport.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kPictures = 24;
constexpr int kPixels = 5400;
constexpr int kShown = 600; // pixels, 9000 twips

// A checkerboard of SIZE pixels, squares of SIZE / 90, shade by INDEX.
QImage pattern(int size, int index)
{
    QImage image(size, size, QImage::Format_Grayscale8);
    const int square = std::max(1, size / 90);
    for (int y = 0; y < size; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < size; ++x)
            line[x] = ((x / square + y / square) % 2) ? uchar(100 + index * 5) : uchar(230);
    }
    return image;
}

// The RTF of the pictures, made once per run.
QString inputFile()
{
    static QTemporaryDir dir;
    static QString name;
    if (!name.isEmpty())
        return name;
    name = dir.filePath(QStringLiteral("pictures.rtf"));
    QFile out(name);
    if (out.open(QIODevice::WriteOnly)) {
        out.write("{\\rtf1\\ansi ");
        for (int i = 0; i < kPictures; ++i) {
            out.write(QStringLiteral("Picture %1:\\par ").arg(i + 1).toLatin1());
            out.write("{\\pict\\pngblip\\picwgoal9000\\pichgoal9000\n");
            out.write(PngOf(pattern(kPixels, i)).toHex());
            out.write("}\\par\n");
        }
        out.write("}");
    }
    std::printf("(the document: %lld bytes)\n", static_cast<long long>(out.size()));
    return name;
}

// A bare QTextEdit of the main window's area size, given the same text and
// pictures already at the size shown, each kept as a pixmap.
class Bare : public Side
{
public:
    explicit Bare(QSize size)
    {
        edit_.resize(size);
        ShowAndWait(&edit_);
        edit_.setFocus();
    }
    void open(const QString &) override
    {
        QTextDocument *doc = edit_.document();
        QTextCursor cursor(doc);
        for (int i = 0; i < kPictures; ++i) {
            cursor.insertText(QStringLiteral("Picture %1:").arg(i + 1));
            cursor.insertBlock();
            const QUrl name(QStringLiteral("picture:%1").arg(i));
            doc->addResource(
                QTextDocument::ImageResource, name, QPixmap::fromImage(pattern(kShown, i)));
            QTextImageFormat image;
            image.setName(name.toString());
            image.setWidth(kShown);
            image.setHeight(kShown);
            cursor.insertImage(image);
            cursor.insertBlock();
        }
        edit_.moveCursor(QTextCursor::Start);
    }
    QTextEdit *area() const override { return const_cast<QTextEdit *>(&edit_); }
    bool bare() const override { return true; }

private:
    QTextEdit edit_;
};

// Milliseconds of CPU in the next five seconds.
double cpuInFiveSeconds()
{
    const double before = ProcessCpuMs();
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return ProcessCpuMs() - before;
}

int runChild(const QString &side, const QString &file, QSize size)
{
    std::unique_ptr<Side> s;
    if (side == QLatin1String("ours"))
        s = MakeOursSide();
    else
        s = std::make_unique<Bare>(size);
    s->settle();
    const Timing open = s->command([&] { s->open(file); });
    const double after = cpuInFiveSeconds();
    QScrollBar *bar = s->area()->verticalScrollBar();
    const Timing end = s->command([bar] { bar->triggerAction(QAbstractSlider::SliderToMaximum); });
    const double afterEnd = cpuInFiveSeconds();
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const QSize area = s->area()->size();
    std::printf("RESULT painted %.1f idle %.1f cpu %.1f after %.1f end %.1f endidle %.1f "
                "endcpu %.1f afterend %.1f peak %.1f held %.1f area_w %d area_h %d\n",
        open.painted, open.idle, open.cpuIdle, after, end.painted, end.idle, end.cpuIdle, afterEnd,
        double(usage.ru_maxrss) / 1024.0,
        double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20), area.width(),
        area.height());
    std::fflush(stdout);
    return 0;
}

SideFigures runSide(const char *program, const std::string &side, const QString &file, QSize size)
{
    return RunSideProcess(QString::fromLocal8Bit(program), QString::fromStdString(side),
        {QStringLiteral("--file"), file, QStringLiteral("--size"),
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
}

const char *gProgram = nullptr;

void BM_OpenPictures(benchmark::State &state)
{
    const char *const shown[][2] = {{"painted", "to paint (ms)"}, {"idle", "to idle (ms)"},
        {"cpu", "CPU to idle (ms)"}, {"after", "CPU in the 5 s after idle (ms)"},
        {"end", "scroll bar to the end, to paint (ms)"}, {"endidle", "... to idle (ms)"},
        {"endcpu", "... CPU to idle (ms)"}, {"afterend", "CPU in the 5 s after (ms)"},
        {"peak", "peak memory (MB)"}, {"held", "memory held at the end (MB)"}};
    for (auto _ : state) {
        const QString file = inputFile();
        // The size of the main window's editing area, which the bare side is given.
        SideFigures probe = runSide(gProgram, "ours", file, QSize());
        const QSize area {int(probe["area_w"]), int(probe["area_h"])};
        const std::string prefix = "24 pictures of 5400 x 5400 shown at 600 x 600";
        for (int round = 0; round < BenchRounds(); ++round) {
            auto [ours, bare] = RunSidesInTurn(
                round, [&] { return runSide(gProgram, "ours", file, QSize()); },
                [&] { return runSide(gProgram, "bare", file, area); });
            std::printf("%s, round %d:", prefix.c_str(), round + 1);
            AddToSideRows(prefix, ours, bare, shown);
        }
        state.SetIterationTime(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (RunAsSide(
            argc, argv,
            [](const SideArguments &side, QSize size) {
                return runChild(side.side, side.option(QStringLiteral("--file")), size);
            },
            exitCode))
        return exitCode;
    gProgram = argv[0];
    benchmark::RegisterBenchmark("BM_OpenPictures", BM_OpenPictures)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    return RunWidgetBenchmarks(argc, argv, [] {
        PrintSideRows("A picture-heavy RTF opened in the main window beside a bare QTextEdit "
                      "with the same pictures at the size shown, each in a process of its own "
                      "(medians; ratio: median of the rounds' ratios)");
    });
}

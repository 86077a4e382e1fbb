// What a user waits for when a 20 MB text is dropped on Ordano, Pelago,
// Ventrel or Markora: from the drop until the window has painted the result.
// Beside each window run, in the same process, the job function alone on the
// same text, and one load of the text into an editing area of the same frame
// (read, decode, put in place, paint). The summary prints the medians and the
// ratio of the window to job plus load; the goal is at most 3.
#include "bench/support/BenchMain.h"
#include "bench/support/Medians.h"
#include "bench/support/TextInputs.h"
#include "platform/core/ProgramFolder.h"
#include "platform/richedit/RichEdit.h"
#include "utilities/frame/UtilityFrame.h"
#include "utilities/frame/UtilityMessages.h"
#include "utilities/markora/Applic.h"
#include "utilities/markora/HtmlExport.h"
#include "utilities/ordano/Applic.h"
#include "utilities/ordano/LineSort.h"
#include "utilities/pelago/Applic.h"
#include "utilities/pelago/TagRemoval.h"
#include "utilities/ventrel/Applic.h"
#include "utilities/ventrel/InputBox.h"
#include "utilities/ventrel/LineWrap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kInputSize = 20 * 1024 * 1024;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The program folder: the shipped tables and the work files.
void prepareProgramFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char *table :
        {"Pelago character conversion table.txt", "Markora character conversion table.txt"}) {
        QFile::copy(QStringLiteral(TALVERO_DATA_DIR "/") + QLatin1String(table),
            folder().filePath(QLatin1String(table)));
    }
    SetProgramFolder(folder().path());
    SetUtilityMessageAnswerer([](QMessageBox::Icon, const QString &, const QString &,
                                  QMessageBox::StandardButtons) { return QMessageBox::Yes; });
    SetInputBoxAnswerer([](const QString &caption, const QString &, const QString &) {
        return caption == QLatin1String("Column width") ? QStringLiteral("60")
                                                        : QStringLiteral("0");
    });
}

struct Input
{
    QString text;
    QString file;
};

const Input &input(const char *name, QString (*make)(qsizetype))
{
    prepareProgramFolder();
    static std::map<std::string, Input> inputs;
    auto it = inputs.find(name);
    if (it == inputs.end()) {
        Input in {make(kInputSize), folder().filePath(QString::fromLatin1(name) + ".txt")};
        QFile file(in.file);
        if (!file.open(QIODevice::WriteOnly) || file.write(in.text.toUtf8()) < 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(in.file));
        it = inputs.emplace(name, std::move(in)).first;
    }
    return it->second;
}

void record(benchmark::State &state, const std::string &name, const QElapsedTimer &timer)
{
    const double s = double(timer.nsecsElapsed()) / 1e9;
    state.SetIterationTime(s);
    RecordSeconds(name, s);
}

// Until the window has handled what is queued and painted itself.
void paint(QWidget &window)
{
    QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
}

template<typename Job>
void timeJob(benchmark::State &state, const std::string &name, const Input &in, const Job &job)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString out = job(in);
        benchmark::DoNotOptimize(out);
        record(state, name, timer);
    }
}

// A drop of the input on WINDOW, until the result is painted.
void timeDrop(benchmark::State &state, const std::string &name, const Input &in,
    const std::function<std::unique_ptr<UtilityFrame>()> &make)
{
    for (auto _ : state) {
        std::unique_ptr<UtilityFrame> window = make();
        window->show();
        QElapsedTimer shown;
        shown.start();
        while (!(window->windowHandle() && window->windowHandle()->isExposed())
            && shown.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        paint(*window);
        QElapsedTimer timer;
        timer.start();
        window->AcceptFiles({in.file});
        paint(*window);
        record(state, name, timer);
        benchmark::DoNotOptimize(window->editor()->textLength());
    }
}

std::unique_ptr<UtilityFrame> plainFrame()
{
    FrameOptions options;
    options.program = QStringLiteral("Load");
    return std::make_unique<UtilityFrame>(options, FrameJob());
}

void BM_OrdanoJob(benchmark::State &state)
{
    const QLocale locale;
    timeJob(state, "Ordano job", input("lines", SortInput),
        [&](const Input &in) { return SortLinesText(in.text, locale); });
}
void BM_OrdanoLoad(benchmark::State &state)
{
    timeDrop(state, "Ordano load", input("lines", SortInput), plainFrame);
}
void BM_OrdanoWindow(benchmark::State &state)
{
    timeDrop(state, "Ordano window", input("lines", SortInput),
        [] { return std::make_unique<TApp_Ordano>(); });
}

void BM_PelagoJob(benchmark::State &state)
{
    timeJob(state, "Pelago job", input("html", TagInput),
        [](const Input &in) { return StripTags(in.text); });
}
void BM_PelagoLoad(benchmark::State &state)
{
    timeDrop(state, "Pelago load", input("html", TagInput), plainFrame);
}
void BM_PelagoWindow(benchmark::State &state)
{
    timeDrop(state, "Pelago window", input("html", TagInput),
        [] { return std::make_unique<TApp_Pelago>(); });
}

void BM_VentrelJob(benchmark::State &state)
{
    timeJob(state, "Ventrel job", input("prose", ProseInput),
        [](const Input &in) { return AdjustLineBreaks(in.text); });
}
void BM_VentrelLoad(benchmark::State &state)
{
    timeDrop(state, "Ventrel load", input("prose", ProseInput), plainFrame);
}
void BM_VentrelWindow(benchmark::State &state)
{
    timeDrop(state, "Ventrel window", input("prose", ProseInput),
        [] { return std::make_unique<TApp_Ventrel>(); });
}

// Markora's job reads the document and writes the page; its load is the
// page's, which the window shows.
void BM_MarkoraJob(benchmark::State &state)
{
    timeJob(state, "Markora job", input("prose", ProseInput), [](const Input &in) {
        QString error;
        ConvertToHtml(in.file, QStringLiteral("RTF"), folder().filePath("page.html"), {}, error);
        return error;
    });
}
void BM_MarkoraLoad(benchmark::State &state)
{
    static Input page;
    if (page.file.isEmpty()) {
        page.file = folder().filePath("page.html");
        QString error;
        ConvertToHtml(input("prose", ProseInput).file, QStringLiteral("RTF"), page.file, {}, error);
    }
    timeDrop(state, "Markora load", page, plainFrame);
}
void BM_MarkoraWindow(benchmark::State &state)
{
    timeDrop(state, "Markora window", input("prose", ProseInput),
        [] { return std::make_unique<TApp_Markora>(); });
}

} // namespace

#define TALVERO_WINDOW_BENCHMARK(name)                                                             \
    BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
TALVERO_WINDOW_BENCHMARK(BM_OrdanoJob);
TALVERO_WINDOW_BENCHMARK(BM_OrdanoLoad);
TALVERO_WINDOW_BENCHMARK(BM_OrdanoWindow);
TALVERO_WINDOW_BENCHMARK(BM_PelagoJob);
TALVERO_WINDOW_BENCHMARK(BM_PelagoLoad);
TALVERO_WINDOW_BENCHMARK(BM_PelagoWindow);
TALVERO_WINDOW_BENCHMARK(BM_VentrelJob);
TALVERO_WINDOW_BENCHMARK(BM_VentrelLoad);
TALVERO_WINDOW_BENCHMARK(BM_VentrelWindow);
TALVERO_WINDOW_BENCHMARK(BM_MarkoraJob);
TALVERO_WINDOW_BENCHMARK(BM_MarkoraLoad);
TALVERO_WINDOW_BENCHMARK(BM_MarkoraWindow);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        std::printf("\nMedians, 20 MB input (goal: window within 3x of job + load)\n");
        for (const char *program : {"Ordano", "Pelago", "Ventrel", "Markora"}) {
            const std::string p(program);
            const double job = MedianSeconds(p + " job");
            const double load = MedianSeconds(p + " load");
            const double window = MedianSeconds(p + " window");
            if (job + load <= 0)
                continue;
            std::printf("%-8s job %7.3f s  load %7.3f s  window %7.3f s  ratio %.2f\n", program,
                job, load, window, window / (job + load));
        }
    });
}

// What a user waits for when a 20 MB text is dropped on Ordano, Pelago,
// Ventrel or Markora: from the drop until the window has painted the result.
// Beside it, in turn in every round (the order swapped from round to round),
// the job alone on the same text and a bare QTextEdit showing the job's
// result (read from its file, decoded, put in, painted). Each round gives the
// ratio of the window to job plus bare load, by the wall clock and by the
// process's CPU time; the summary prints the medians of the times and of the
// rounds' ratios (goal: at most 1.5), and the peak memory each part added to
// the process, beside the bare load's.
//
// Markora's input is a formatted RTF (bold, italic, colours, sizes); its
// job is the conversion into the page, whose bare load is that page's.
//
//     bench_utility_windows [--benchmark_filter=Markora] ; TALVERO_BENCH_ROUNDS=5
#include "bench/support/BenchMain.h"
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
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kInputSize = 20 * 1024 * 1024;

int rounds()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALVERO_BENCH_ROUNDS", &ok);
    return ok && n > 0 ? n : 3;
}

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

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return false;
}

// A manuscript with its formats: paragraphs of prose in which words are bold,
// italic, coloured or in another size now and then.
QByteArray FormattedRtf(qsizetype size)
{
    const QString prose = ProseInput(size * 4 / 5);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New "
                     "Roman;}}{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}\n"
                     "\\f0\\fs22 ";
    rtf.reserve(size + 1024);
    QRandomGenerator random(7);
    const QStringList paragraphs = prose.split(QStringLiteral("\r\n"));
    for (const QString &paragraph : paragraphs) {
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QByteArray w = words.at(i).toLatin1();
            switch (random.bounded(12)) {
            case 0:
                rtf += "{\\b " + w + "}";
                break;
            case 1:
                rtf += "{\\i " + w + "}";
                break;
            case 2:
                rtf += "{\\cf1 " + w + "}";
                break;
            case 3:
                rtf += "{\\f1\\fs28\\cf2 " + w + "}";
                break;
            default:
                rtf += w;
                break;
            }
            if (i + 1 < words.size())
                rtf += ' ';
        }
        rtf += "\\par\n";
    }
    rtf += "}";
    return rtf;
}

struct Input
{
    QString text; // what the job is given (empty for Markora)
    QString file;
};

const Input &input(const char *name, QString (*make)(qsizetype))
{
    prepareProgramFolder();
    static std::map<std::string, Input> inputs;
    auto it = inputs.find(name);
    if (it == inputs.end()) {
        Input in {make(kInputSize), folder().filePath(QString::fromLatin1(name) + ".txt")};
        writeFile(in.file, in.text.toUtf8());
        it = inputs.emplace(name, std::move(in)).first;
    }
    return it->second;
}

const Input &rtfInput()
{
    prepareProgramFolder();
    static Input in;
    if (in.file.isEmpty()) {
        in.file = folder().filePath(QStringLiteral("formatted.rtf"));
        writeFile(in.file, FormattedRtf(kInputSize));
    }
    return in;
}

// --- Memory -----------------------------------------------------------------

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The peak resident size from now on is measured from the size now.
qint64 startPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusKb("VmRSS:");
}

double peakAddedMb(qint64 startKb)
{
    return double(statusKb("VmHWM:") - startKb) / 1024.0;
}

// --- The parts of a round ------------------------------------------------------

struct Figures
{
    std::vector<double> job, load, window, ratio, cpuRatio, loadMb, windowMb;
};

// The process's CPU seconds: under a busy machine a steadier figure than the
// wall clock's.
double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
std::map<std::string, Figures> &figures()
{
    static std::map<std::string, Figures> f;
    return f;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Until the window has handled what is queued and painted itself.
void paint(QWidget &window)
{
    QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
}

void showAndWait(QWidget &window)
{
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && shown.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    paint(window);
}

// A drop of FILE on the window MAKE gives, until the result is painted.
double timeWindow(const QString &file, const std::function<std::unique_ptr<UtilityFrame>()> &make,
    double &addedMb, double &cpu)
{
    std::unique_ptr<UtilityFrame> window = make();
    showAndWait(*window);
    const qint64 start = startPeak();
    QElapsedTimer timer;
    timer.start();
    cpu = cpuSeconds();
    window->AcceptFiles({file});
    paint(*window);
    const double s = double(timer.nsecsElapsed()) / 1e9;
    cpu = cpuSeconds() - cpu;
    addedMb = peakAddedMb(start);
    benchmark::DoNotOptimize(window->editor()->textLength());
    return s;
}

// A bare QTextEdit reading FILE and showing it as plain text, the way the
// utilities show their result (no wrapping, a fixed-pitch font).
double timeBareLoad(const QString &file, double &addedMb, double &cpu)
{
    QTextEdit edit;
    edit.setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    edit.setFont(font);
    edit.resize(640, 480);
    showAndWait(edit);
    const qint64 start = startPeak();
    QElapsedTimer timer;
    timer.start();
    cpu = cpuSeconds();
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return 0;
        edit.setPlainText(QString::fromUtf8(in.readAll()));
    }
    paint(edit);
    const double s = double(timer.nsecsElapsed()) / 1e9;
    cpu = cpuSeconds() - cpu;
    addedMb = peakAddedMb(start);
    return s;
}

// Rounds of job, bare load of its result and window, in turn.
void runRounds(benchmark::State &state, const std::string &program,
    const std::function<QString()> &job, const QString &inputFile,
    const std::function<std::unique_ptr<UtilityFrame>()> &make)
{
    Figures &f = figures()[program];
    const QString resultFile = folder().filePath(QString::fromStdString(program) + "-result.txt");
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            double jobS = 0, loadS = 0, windowS = 0, loadMb = 0, windowMb = 0;
            double jobCpu = 0, loadCpu = 0, windowCpu = 0;
            const auto runJob = [&] {
                QElapsedTimer timer;
                timer.start();
                jobCpu = cpuSeconds();
                const QString result = job();
                jobS = double(timer.nsecsElapsed()) / 1e9;
                jobCpu = cpuSeconds() - jobCpu;
                if (!result.isNull() && !QFile::exists(resultFile))
                    writeFile(resultFile, result.toUtf8());
            };
            const auto runLoad = [&] { loadS = timeBareLoad(resultFile, loadMb, loadCpu); };
            const auto runWindow
                = [&] { windowS = timeWindow(inputFile, make, windowMb, windowCpu); };
            runJob(); // the result file exists from here on
            if (round % 2 == 0) {
                runWindow();
                runLoad();
            } else {
                runLoad();
                runWindow();
            }
            f.job.push_back(jobS);
            f.load.push_back(loadS);
            f.window.push_back(windowS);
            f.ratio.push_back(windowS / (jobS + loadS));
            f.cpuRatio.push_back(windowCpu / (jobCpu + loadCpu));
            f.loadMb.push_back(loadMb);
            f.windowMb.push_back(windowMb);
            std::printf("%-8s round %d: job %.3f s, bare load %.3f s, window %.3f s, ratio %.2f "
                        "(CPU %.2f); peak added: bare load %.0f MB, window %.0f MB\n",
                program.c_str(), round + 1, jobS, loadS, windowS, windowS / (jobS + loadS),
                windowCpu / (jobCpu + loadCpu), loadMb, windowMb);
            std::fflush(stdout);
        }
        state.SetIterationTime(median(f.window));
    }
}

void BM_Ordano(benchmark::State &state)
{
    const Input &in = input("lines", SortInput);
    const QLocale locale;
    runRounds(
        state, "Ordano", [&] { return SortLinesText(in.text, locale); }, in.file,
        [] { return std::make_unique<TApp_Ordano>(); });
}

void BM_Pelago(benchmark::State &state)
{
    const Input &in = input("html", TagInput);
    runRounds(
        state, "Pelago", [&] { return StripTags(in.text); }, in.file,
        [] { return std::make_unique<TApp_Pelago>(); });
}

void BM_Ventrel(benchmark::State &state)
{
    const Input &in = input("prose", ProseInput);
    runRounds(
        state, "Ventrel", [&] { return AdjustLineBreaks(in.text); }, in.file,
        [] { return std::make_unique<TApp_Ventrel>(); });
}

// Markora's job reads the document and writes the page, which is the result
// the window shows.
void BM_Markora(benchmark::State &state)
{
    const Input &in = rtfInput();
    const QString page = folder().filePath(QStringLiteral("Markora-result.txt"));
    runRounds(
        state, "Markora",
        [&] {
            QString error;
            if (!ConvertToHtml(in.file, QStringLiteral("RTF"), page, {}, error))
                std::fprintf(stderr, "%s\n", qPrintable(error));
            return QString(); // the page is in its file already
        },
        in.file, [] { return std::make_unique<TApp_Markora>(); });
}

} // namespace

#define TALVERO_WINDOW_BENCHMARK(name)                                                             \
    BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
TALVERO_WINDOW_BENCHMARK(BM_Ordano);
TALVERO_WINDOW_BENCHMARK(BM_Pelago);
TALVERO_WINDOW_BENCHMARK(BM_Ventrel);
TALVERO_WINDOW_BENCHMARK(BM_Markora);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        std::printf("\nMedians, 20 MB input (goal: window within 1.5x of job + bare load)\n");
        for (const auto &[program, f] : figures()) {
            std::printf("%-8s job %7.3f s  bare load %7.3f s  window %7.3f s  ratio %.2f (CPU "
                        "%.2f)  peak added: bare load %.0f MB, window %.0f MB (%.2fx)\n",
                program.c_str(), median(f.job), median(f.load), median(f.window),
                median(f.ratio), median(f.cpuRatio), median(f.loadMb), median(f.windowMb),
                median(f.loadMb) > 0 ? median(f.windowMb) / median(f.loadMb) : 0.0);
        }
    });
}

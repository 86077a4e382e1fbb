// What a user waits for who starts Ordano, Pelago, Ventrel or Markora with a
// 20 MB file on the command line: from the start of the program until its
// window has painted the result. Beside it, what a user of the standard tools
// waits for: the tool a user would pick on the same file (`sort -f`, `sed`,
// `fold -s -w 60`, `unrtf --html`), then a bare QTextEdit started on the
// tool's result until it has painted it. The window and the bare QTextEdit
// each run in a process of their own, started afresh for every round, so
// their times hold the program's start and their peak memory (the process's
// own VmHWM) is theirs alone. The sides take turns: ours first in even
// rounds, the tool and the bare load first in odd ones.
//
// Each round gives the ratio of the window to the tool plus the bare load,
// by the wall clock and by CPU time, and the ratio of the window's peak
// memory to the bare load's; the summary prints the medians of the times
// and of the rounds' ratios (goal: at most 1.5 for both), with the machine's
// load. The window is the utility as it starts: its own font and size, its
// questions answered as a user answers them (Ventrel: 60 columns, no
// indentation; Markora: the formatting kept), its shipped tables beside it.
// A tool that is not installed leaves its row saying so.
//
// Markora's input is a formatted RTF (bold, italic, colours, sizes). The
// sizes come from TALVERO_BENCH_SIZES (megabytes, "4,8,19"; default 20), the
// rounds from TALVERO_BENCH_ROUNDS (default 3). On the screen:
//
//     QT_QPA_PLATFORM=xcb bench_utility_windows [--benchmark_filter=Markora]
#include "bench/support/BenchMain.h"
#include "bench/support/SideProcesses.h"
#include "bench/support/TextInputs.h"
#include "bench/support/WindowSides.h"
#include "platform/core/ProgramFolder.h"
#include "platform/richedit/RichEdit.h"
#include "utilities/frame/UtilityFrame.h"
#include "utilities/frame/UtilityMessages.h"
#include "utilities/markora/Applic.h"
#include "utilities/ordano/Applic.h"
#include "utilities/pelago/Applic.h"
#include "utilities/ventrel/Applic.h"
#include "utilities/ventrel/InputBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- Inputs -------------------------------------------------------------------

// A manuscript with its formats: paragraphs of prose in which words are bold,
// italic, coloured or in another size now and then.
QByteArray FormattedRtf(qsizetype size)
{
    const QString prose = ManuscriptInput(size * 4 / 5);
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

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The program folder of the windows: the shipped tables, and Markora's work
// files.
QString programFolder()
{
    const QString path = folder().filePath(QStringLiteral("program"));
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(path);
        for (const char *table :
            {"Pelago character conversion table.txt", "Markora character conversion table.txt"}) {
            QFile::copy(QStringLiteral(TALVERO_DATA_DIR "/") + QLatin1String(table),
                QDir(path).filePath(QLatin1String(table)));
        }
    }
    return path;
}

// One utility, its input and the tool a user would pick for the job.
struct Program
{
    const char *name;
    const char *input; // the kind of text
    QString tool;
    QStringList toolArguments; // the input file is given on the standard input
};

const std::vector<Program> &programs()
{
    static const std::vector<Program> list {
        {"Ordano", "lines", QStringLiteral("sort"), {QStringLiteral("-f")}},
        {"Pelago", "html", QStringLiteral("sed"),
            {QStringLiteral("-e"), QStringLiteral("s/<br>/\\n/g"), QStringLiteral("-e"),
                QStringLiteral("s/<p>/\\n\\n/g"), QStringLiteral("-e"),
                QStringLiteral("s/<[^>]*>//g"), QStringLiteral("-e"),
                QStringLiteral("s/&nbsp;/ /g")}},
        {"Ventrel", "prose", QStringLiteral("fold"),
            {QStringLiteral("-s"), QStringLiteral("-w"), QStringLiteral("60")}},
        {"Markora", "rtf", QStringLiteral("unrtf"), {QStringLiteral("--html")}},
    };
    return list;
}

// The input of KIND at MB megabytes, written once per run; kept in the
// folder TALVERO_BENCH_INPUTS names, when it does, and taken from there
// again by the next run.
QString inputFile(const std::string &kind, int mb)
{
    static std::map<std::string, QString> files;
    const std::string key = kind + std::to_string(mb);
    auto it = files.find(key);
    if (it != files.end())
        return it->second;
    const qsizetype size = qsizetype(mb) << 20;
    const QString kept = qEnvironmentVariable("TALVERO_BENCH_INPUTS");
    const QString name = QDir(kept.isEmpty() ? folder().path() : kept)
                             .filePath(QString::fromStdString(key)
                                 + (kind == "rtf" ? QStringLiteral(".rtf") : ".txt"));
    if (!kept.isEmpty() && QFileInfo(name).size() > 0)
        return files.emplace(key, name).first->second;
    QByteArray bytes;
    if (kind == "lines")
        bytes = SortInput(size).toUtf8();
    else if (kind == "html")
        bytes = TagInput(size).toUtf8();
    else if (kind == "prose")
        bytes = ProseInput(size).toUtf8();
    else
        bytes = FormattedRtf(size);
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return files.emplace(key, name).first->second;
}

// --- The sides, each in a process of its own --------------------------------

// Notes the first paint of an editing area that shows some text.
class ResultPaint : public QObject
{
public:
    explicit ResultPaint(QTextEdit *area)
        : area_(area)
    {
        area_->viewport()->installEventFilter(this);
    }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (painted_ || painting_ || watched != area_->viewport() || event->type() != QEvent::Paint
            || area_->document()->isEmpty())
            return false;
        painting_ = true;
        QCoreApplication::sendEvent(watched, event);
        painting_ = false;
        painted_ = true;
        return true;
    }

private:
    QTextEdit *area_;
    bool painted_ = false;
    bool painting_ = false;
};

std::unique_ptr<UtilityFrame> makeWindow(const QString &program)
{
    if (program == QLatin1String("Ordano"))
        return std::make_unique<TApp_Ordano>();
    if (program == QLatin1String("Pelago"))
        return std::make_unique<TApp_Pelago>();
    if (program == QLatin1String("Ventrel"))
        return std::make_unique<TApp_Ventrel>();
    return std::make_unique<TApp_Markora>();
}

void printResult(QTextEdit *area, const QElapsedTimer &sinceStart)
{
    std::printf("RESULT ready %.3f cpu %.3f peak %.1f chars %d\n",
        double(sinceStart.nsecsElapsed()) / 1e9, ProcessCpuMs() / 1e3, PeakMemoryMb(),
        area->document()->characterCount() - 1);
}

// The utility as a user starts it with FILE on its command line, until its
// window has painted the result.
int runWindow(const QString &program, const QString &file, const QString &programFolder)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    SetProgramFolder(programFolder);
    SetUtilityMessageAnswerer([](QMessageBox::Icon, const QString &, const QString &,
                                  QMessageBox::StandardButtons) { return QMessageBox::Yes; });
    SetInputBoxAnswerer(
        [](const QString &, const QString &, const QString &proposal) { return proposal; });
    std::unique_ptr<UtilityFrame> window = makeWindow(program);
    window->setArguments({file});
    const ResultPaint watch(window->editor());
    window->show();
    while (!watch.painted() && sinceStart.elapsed() < 900000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    printResult(window->editor(), sinceStart);
    EndSide(0);
}

// A bare QTextEdit started on FILE, showing it as the utilities show a text
// (no wrapping, their fixed-pitch font, their window's size), until it has
// painted it.
int runBare(const QString &file)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QTextEdit edit;
    edit.setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    edit.setFont(font);
    edit.resize(640, 480);
    ShowAndWait(&edit);
    const ResultPaint watch(&edit);
    QTimer::singleShot(0, &edit, [&] {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            edit.setPlainText(QString::fromUtf8(in.readAll()));
    });
    while (!watch.painted() && sinceStart.elapsed() < 900000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    printResult(&edit, sinceStart);
    EndSide(0);
}

const char *gProgram = nullptr;

// A side's figures and the wall seconds of its process, start to end.
SideFigures timedSide(const QString &side, const QStringList &options)
{
    QElapsedTimer timer;
    timer.start();
    SideFigures figures = RunSideProcess(QString::fromLocal8Bit(gProgram), side, options);
    if (!figures.empty())
        figures["seconds"] = double(timer.nsecsElapsed()) / 1e9;
    return figures;
}

// --- The rounds -----------------------------------------------------------------

void BM_Utility(benchmark::State &state, const Program &program)
{
    std::printf("%s beside: %s %s < input > result, then a bare QTextEdit on the result\n",
        program.name, qPrintable(program.tool), qPrintable(program.toolArguments.join(' ')));
    for (auto _ : state) {
        for (const int mb : BenchSizesMb()) {
            const QString input = inputFile(program.input, mb);
            const QString toolResult
                = folder().filePath(QLatin1String(program.name) + QStringLiteral("-tool.txt"));
            const std::string prefix = std::string(program.name) + ", " + std::to_string(mb)
                + " MB (bare: " + program.tool.toStdString() + " + bare load)";
            for (int round = 0; round < BenchRounds(); ++round) {
                ToolRun tool;
                const auto ours = [&] {
                    return timedSide(QStringLiteral("window"),
                        {QStringLiteral("--program"), QLatin1String(program.name),
                            QStringLiteral("--file"), input, QStringLiteral("--folder"),
                            programFolder()});
                };
                const auto peer = [&] {
                    tool = RunTool(program.tool, program.toolArguments, input, toolResult);
                    if (!tool.ran)
                        return SideFigures();
                    SideFigures bare
                        = timedSide(QStringLiteral("bare"), {QStringLiteral("--file"), toolResult});
                    if (bare.empty())
                        return bare;
                    bare["bare seconds"] = bare["seconds"];
                    bare["bare cpu"] = bare["cpu"];
                    bare["seconds"] += tool.seconds;
                    bare["cpu"] += tool.cpuSeconds;
                    return bare;
                };
                auto [oursFigures, peerFigures] = RunSidesInTurn(round, ours, peer);
                if (!tool.ran) {
                    std::printf("%s, round %d (load %s): %s %s, no ratio; window %.3f s, CPU "
                                "%.3f s, peak %.1f MB, %.0f characters\n",
                        prefix.c_str(), round + 1, qPrintable(LoadAverage()),
                        qPrintable(program.tool), qPrintable(tool.failure), oursFigures["seconds"],
                        oursFigures["cpu"], oursFigures["peak"], oursFigures["chars"]);
                    SideRows()[prefix + ": " + program.tool.toStdString() + " "
                        + tool.failure.toStdString()]
                        .bareNever++;
                    continue;
                }
                std::printf("%s, round %d (load %s): %s %.3f s (CPU %.3f s), bare load %.3f s "
                            "(CPU %.3f s, %.0f characters), window %.0f characters;",
                    prefix.c_str(), round + 1, qPrintable(LoadAverage()), qPrintable(program.tool),
                    tool.seconds, tool.cpuSeconds, peerFigures["bare seconds"],
                    peerFigures["bare cpu"], peerFigures["chars"], oursFigures["chars"]);
                std::printf("%s",
                    AddToSideRow(prefix + ": window ready (s)", oursFigures, peerFigures, "seconds")
                        .c_str());
                std::printf("%s",
                    AddToSideRow(prefix + ": CPU (s)", oursFigures, peerFigures, "cpu").c_str());
                std::printf("%s",
                    AddToSideRow(prefix + ": peak memory (MB)", oursFigures, peerFigures, "peak")
                        .c_str());
                std::printf("\n");
                std::fflush(stdout);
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
            [](const SideArguments &side, QSize) {
                if (side.side == QLatin1String("bare"))
                    return runBare(side.option(QStringLiteral("--file")));
                return runWindow(side.option(QStringLiteral("--program")),
                    side.option(QStringLiteral("--file")), side.option(QStringLiteral("--folder")));
            },
            exitCode))
        return exitCode;
    gProgram = argv[0];
    if (qEnvironmentVariableIsEmpty("TALVERO_BENCH_SIZES"))
        qputenv("TALVERO_BENCH_SIZES", "20");
    for (const Program &program : programs())
        benchmark::RegisterBenchmark((std::string("BM_") + program.name).c_str(),
            [&program](benchmark::State &state) { BM_Utility(state, program); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    return RunWidgetBenchmarks(argc, argv, [] {
        PrintSideRows("Started with the file on the command line until the result is painted, "
                      "beside the tool and a bare QTextEdit started on its result (medians; "
                      "ratio: median of the rounds' ratios; load "
            + LoadAverage().toStdString() + ")");
    });
}

// The editor's start-up with an ordinary settings file and with the same
// file holding one 50 MB line or 50 MB of binary garbage, measured twice:
// - the program as a user starts it, "Talvero /u" (it quits once start-up
//   has completed), from a copy of the program in a temporary folder;
// - inside this process, from the first window to the first paint of the
//   main window (the settings reading without the program's own start).
// Prints the medians and their ratios to the ordinary start at the end; the
// goal for the long line and for the garbage is at most 2 for the
// program's start.
#include "bench/support/BenchMain.h"
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/core/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

enum Kind { Ordinary, LongLine, Garbage };
const char *const KindNames[] = {"ordinary", "50 MB line", "50 MB garbage"};

QByteArray settingsFile(Kind kind)
{
    QByteArray head = "[SETTINGS]\nDate format=yyyy-mm-dd\nTime format=hh:mm\nAuto indent=0\n"
                      "Multiple undo=1\nAuto wordcount=1\nFont name=Courier New\nFont size=9\n"
                      "Wordwrap=1\nStatusbar enabled=1\n";
    for (int n = 1; n <= 12; ++n)
        head += QByteArray("Recent file ") + (n < 10 ? "0" : "") + QByteArray::number(n)
            + "=/home/writer/chapter " + QByteArray::number(n) + ".rtf\n";
    QByteArray middle;
    if (kind == LongLine) {
        middle = "Notes=" + QByteArray(50 * 1024 * 1024, 'n') + "\n";
    } else if (kind == Garbage) {
        middle = QByteArray(50 * 1024 * 1024, Qt::Uninitialized);
        quint32 seed = 4711;
        for (char &c : middle) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>(seed >> 24);
        }
        middle += "\n";
    }
    const QByteArray tweaks
        = "[TWEAKS]\nFile filter=All Files (*.*)|*.*\nFile path=\nLeft margin=4\n"
          "Lines per page=72\nEsc=0\nFile type=0\nWarnings=1\n"
          "Max file size=262144\nUndo interval=100\nHighlight color=clYellow\n";
    return head + middle + tweaks;
}

// Times in milliseconds per measure ("program", "windows") and kind.
std::map<std::string, std::map<int, std::vector<double>>> &times()
{
    static std::map<std::string, std::map<int, std::vector<double>>> all;
    return all;
}

void writeSettings(const QTemporaryDir &dir, Kind kind)
{
    QFile file(dir.filePath(QStringLiteral("Settings.ini")));
    file.open(QIODevice::WriteOnly);
    file.write(settingsFile(kind));
}

// Every round starts the program with each of the three files in turn, so
// that a change of the machine's load meets all of them alike.
void BM_ProgramStart(benchmark::State &state)
{
    struct Folder
    {
        QTemporaryDir dir;
        QString program;
        QProcessEnvironment environment;
    };
    std::array<Folder, 3> folders;
    for (int kind = Ordinary; kind <= Garbage; ++kind) {
        Folder &folder = folders[static_cast<size_t>(kind)];
        folder.program = folder.dir.filePath(QStringLiteral("Talvero"));
        QFile::copy(QStringLiteral(EDITOR_PROGRAM), folder.program);
        writeSettings(folder.dir, static_cast<Kind>(kind));
        folder.environment = QProcessEnvironment::systemEnvironment();
        folder.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        folder.environment.insert(QStringLiteral("HOME"), folder.dir.path());
        folder.environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), folder.dir.filePath(QStringLiteral("config")));
        folder.environment.insert(
            QStringLiteral("XDG_DATA_HOME"), folder.dir.filePath(QStringLiteral("data")));
    }
    for (auto _ : state) {
        double round = 0;
        for (int kind = Ordinary; kind <= Garbage; ++kind) {
            const Folder &folder = folders[static_cast<size_t>(kind)];
            QProcess editor;
            editor.setProcessEnvironment(folder.environment);
            editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer timer;
            timer.start();
            editor.start(folder.program, {QStringLiteral("/u")});
            editor.waitForFinished(600000);
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            round += seconds;
            times()["program"][kind].push_back(seconds * 1000.0);
        }
        state.SetIterationTime(round);
    }
}

BENCHMARK(BM_ProgramStart)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowsStart(benchmark::State &state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    writeSettings(dir, kind);
    SetMessageDialogAnswerer([](const QString &, const QString &, MsgDlgType, MsgDlgButtons,
                                 const QStringList &) { return mrOk; });
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CreateEditorWindows({});
        AppForm->repaint();
        QApplication::processEvents();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times()["windows"][kind].push_back(seconds * 1000.0);
        DestroyEditorWindows();
    }
    SetMessageDialogAnswerer(nullptr);
    SetProgramFolder(QString());
}

BENCHMARK(BM_WindowsStart)
    ->Arg(Ordinary)
    ->Arg(LongLine)
    ->Arg(Garbage)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        for (auto &[measure, kinds] : times()) {
            const double ordinary = median(kinds[Ordinary]);
            for (const auto &[kind, ms] : kinds)
                std::printf("%s start, %s settings file: median %.1f ms, ratio %.2f\n",
                    measure.c_str(), KindNames[kind], median(ms),
                    ordinary > 0 ? median(ms) / ordinary : 0.0);
        }
        // The program's starts ran in rounds: the ratio within each round.
        auto &program = times()["program"];
        for (int kind = LongLine; kind <= Garbage; ++kind) {
            std::vector<double> ratios;
            for (size_t i = 0; i < program[kind].size() && i < program[Ordinary].size(); ++i)
                ratios.push_back(program[kind][i] / program[Ordinary][i]);
            if (!ratios.empty())
                std::printf("program start, %s settings file: median ratio within a round %.2f\n",
                    KindNames[kind], median(ratios));
        }
    });
}

// Opening a Word document of about 900,000 characters in the editor's main
// window (LoadDocument through the converter module, abiword, the editing
// area with the status bar and the undo ring, until the document is shown)
// against the converter program alone on the same file. The two run in
// turns, one pair per iteration; at the end the median of the pairs' ratios
// is printed (the goal is at most 1.5). The document: NOVEL_DOC in the
// environment, else the fixtures folder the build names.
#include "bench/support/BenchMain.h"
#include "editor/core/Converters.h"
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_File.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/core/ProgramFolder.h"
#include "platform/richedit/RichEdit.h"
#include "platform/wordimport/WordToRtf.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

QString novel()
{
    const QString chosen = qEnvironmentVariable("NOVEL_DOC");
    return chosen.isEmpty() ? QStringLiteral(NOVEL_DOC) : chosen;
}

std::vector<double> &importTimes()
{
    static std::vector<double> t;
    return t;
}

std::vector<double> &programTimes()
{
    static std::vector<double> t;
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The converter program by itself, as the module runs it.
double convertAlone()
{
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("home"));
    QProcess child;
    child.setWorkingDirectory(work.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    child.setProcessEnvironment(environment);
    QElapsedTimer t;
    t.start();
    child.start(
        WordToRtfProgram(), WordToRtfArguments(work.filePath(QStringLiteral("out.rtf")), novel()));
    child.waitForFinished(-1);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (QFileInfo(work.filePath(QStringLiteral("out.rtf"))).size() == 0)
        return 0;
    return seconds;
}

// Opening the document in the main window until it is shown.
double openInMainWindow()
{
    QElapsedTimer t;
    t.start();
    LoadDocument(novel());
    AppForm->repaint();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    return AppForm->RichEdit1->textLength() < 100000 ? 0 : seconds;
}

void BM_OpenNovelDocBesideTheConverter(benchmark::State &state)
{
    QTemporaryDir program;
    const QDir folder(program.path());
    folder.mkpath(QStringLiteral("Converters"));
    QFile::copy(
        QStringLiteral(WORD_832), folder.filePath(QStringLiteral("Converters/MSWRD832.CNV")));
    QFile::copy(
        QStringLiteral(WORD_632), folder.filePath(QStringLiteral("Converters/MSWRD632.WPC")));
    QFile settings(folder.filePath(QStringLiteral("Settings.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.close();
    SetProgramFolder(program.path());
    SetMessageDialogAnswerer([](const QString &, const QString &, MsgDlgType, MsgDlgButtons,
                                 const QStringList &) { return mrOk; });
    CreateEditorWindows({});
    LargeFileWarning = false;
    AppForm->resize(900, 700);
    AppForm->show();
    QApplication::processEvents();

    // Once each, so the file cache and the allocator start alike.
    convertAlone();
    openInMainWindow();
    for (auto _ : state) {
        const bool programFirst = importTimes().size() % 2 == 0;
        const double alone = programFirst ? convertAlone() : 0;
        const double ours = openInMainWindow();
        const double after = programFirst ? alone : convertAlone();
        if (ours == 0 || after == 0) {
            state.SkipWithError("the document was not converted");
            break;
        }
        importTimes().push_back(ours);
        programTimes().push_back(after);
        state.SetIterationTime(ours);
    }
    DocumentState = StateSaved; // no save question
    DestroyEditorWindows();
    DocumentFileName.clear();
    FreeConverter();
    SetMessageDialogAnswerer(nullptr);
    SetProgramFolder(QString());
}

} // namespace

BENCHMARK(BM_OpenNovelDocBesideTheConverter)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        std::vector<double> ratios;
        for (size_t i = 0; i < importTimes().size(); ++i)
            ratios.push_back(importTimes()[i] / programTimes()[i]);
        if (ratios.empty())
            return;
        std::printf("\nopening %s in the main window: median %.0f ms; abiword alone: median "
                    "%.0f ms; median of the %zu pairs' ratios %.2f (goal <= 1.5)\n",
            qPrintable(QFileInfo(novel()).fileName()), median(importTimes()) * 1e3,
            median(programTimes()) * 1e3, ratios.size(), median(ratios));
    });
}

// Opening a Word document of about 900,000 characters through the editor's
// LoadDocument (converter module, wvWare, HTML to RTF, the editing area with
// the status bar and the undo ring) against the wvWare process alone on the
// same file, in the same run. Prints the medians and their ratio at the end;
// the goal is at most 2. The document: NOVEL_DOC in the environment, else
// the fixtures folder the build names.
#include "bench/support/Medians.h"
#include "editor/core/Converters.h"
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/core/ProgramFolder.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/wordimport/WordToHtml.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QString novel()
{
    const QString chosen = qEnvironmentVariable("NOVEL_DOC");
    return chosen.isEmpty() ? QStringLiteral(NOVEL_DOC) : chosen;
}

template<typename Body> void timed(benchmark::State &state, const char *name, Body body)
{
    body(); // the file cache and the allocator in the same state for both
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        body();
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        RecordSeconds(name, s);
    }
}

void BM_WvWareAlone(benchmark::State &state)
{
    timed(state, "wvWare", [] {
        QTemporaryDir work;
        QProcess child;
        child.setWorkingDirectory(work.path());
        child.start(WordToHtmlProgram(),
            {QStringLiteral("--charset=utf-8"), QStringLiteral("--dir=") + work.path(),
                QStringLiteral("--"), novel()});
        child.waitForFinished(-1);
        benchmark::DoNotOptimize(child.readAllStandardOutput().size());
    });
}

void BM_ImportThroughLoadDocument(benchmark::State &state)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("Converters"));
    QFile::copy(
        QStringLiteral(WORD_832), program.filePath(QStringLiteral("Converters/MSWRD832.CNV")));
    QFile::copy(
        QStringLiteral(WORD_632), program.filePath(QStringLiteral("Converters/MSWRD632.WPC")));
    SetProgramFolder(program.path());

    EditorParts parts(QSize(900, 700));
    parts.addDocumentActions();
    QWidget &window = parts.window();
    RichEdit *edit = parts.edit();
    DefaultFontName = QStringLiteral("Times New Roman");
    DefaultFontSize = 12;
    LargeFileWarning = false;
    MultipleUndoEnabled = true;
    edit->setWordWrap(true);
    parts.show();

    timed(state, "import", [&] {
        LoadDocument(novel());
        // What the user waits for: the first screen laid out and painted.
        window.repaint();
        benchmark::DoNotOptimize(edit->textLength());
    });
    if (edit->textLength() < 100000)
        state.SkipWithError("the document was not imported");
    FreeUndo();
    FreeConverter();
    SetProgramFolder(QString());
}

} // namespace

BENCHMARK(BM_WvWareAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportThroughLoadDocument)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageDialogAnswerer([](const QString &, const QString &, MsgDlgType, MsgDlgButtons,
                                 const QStringList &) { return mrOk; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ours = MedianSeconds("import");
    const double tool = MedianSeconds("wvWare");
    if (tool > 0)
        std::printf("\nimport of %s: %.0f ms, wvWare alone %.0f ms, ratio %.2f (goal <= 2)\n",
            qPrintable(QFileInfo(novel()).fileName()), ours * 1e3, tool * 1e3, ours / tool);
    return 0;
}

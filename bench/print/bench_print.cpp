// Printing a manuscript of about 300 pages into a PDF file: the editor's
// Print command through its whole path (print dialog answered, progress
// strip, options loaded, pages laid out from a copy at the printer's
// resolution with margins and the header line) beside Qt's own
// QTextDocument::print of the same document to the same kind of file.
// Prints the medians, their ratio and the page counts.

#include "bench/support/BenchMain.h"
#include "bench/support/TextInputs.h"
#include "editor/core/Global.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/core/ProgramFolder.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString pdf(const char *name)
{
    return folder().filePath(QString::fromLatin1(name));
}

void setUpPrinter(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
}

void startEditor()
{
    if (AppForm)
        return;
    SetProgramFolder(folder().path());
    QFile settings(folder().filePath(QStringLiteral("Settings.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.close();
    CreateEditorWindows({});
    // About 300 pages at one-inch margins.
    AppForm->RichEdit1->setText(ManuscriptInput(1'460'000));
    DocumentState = StateSaved;
    SetPrintDialogAnswerer([](QPrinter &printer) {
        setUpPrinter(printer, pdf("command.pdf"));
        return true;
    });
    QApplication::processEvents();
}

std::vector<double> &times(int which)
{
    static std::vector<double> t[2];
    return t[which];
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_PrintCommand(benchmark::State &state)
{
    startEditor();
    QAction *print = App.action(ActionId::Action_File_Print);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        print->trigger();
        times(0).push_back(timer.nsecsElapsed() / 1e6);
    }
}

void BM_QTextDocumentPrint(benchmark::State &state)
{
    startEditor();
    const QTextDocument *document = AppForm->RichEdit1->document();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer, pdf("qt.pdf"));
        document->print(&printer);
        times(1).push_back(timer.nsecsElapsed() / 1e6);
    }
}

BENCHMARK(BM_PrintCommand)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QTextDocumentPrint)->Unit(benchmark::kMillisecond)->Iterations(5);

QString pages(const char *name)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf(name)});
    info.waitForFinished();
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed();
    return QStringLiteral("?");
}

void summary()
{
    const double command = median(times(0)), qt = median(times(1));
    std::printf("\nPrint command:         median %.0f ms, %s pages\n", command,
        qPrintable(pages("command.pdf")));
    std::printf(
        "QTextDocument::print:  median %.0f ms, %s pages\n", qt, qPrintable(pages("qt.pdf")));
    if (qt > 0)
        std::printf("ratio: %.2f (goal: at most 1.5)\n", command / qt);
    SetPrintDialogAnswerer(nullptr);
    DestroyEditorWindows();
}
} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, summary);
}

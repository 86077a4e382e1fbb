/*
 * Wraps a Google Benchmark run in a QApplication and returns 0 whatever the benchmarks reported.
 */
#include "bench/support/BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int RunWidgetBenchmarks(int argc, char **argv, const std::function<void()> &afterRun)
{
    // Set before the QApplication is built, because Qt picks its platform then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterRun)
        afterRun();
    return 0;
}

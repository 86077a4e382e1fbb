#pragma once

#include <functional>

// Runs the registered benchmarks inside a QApplication on the offscreen
// platform (unless another is chosen), then AFTERRUN while the application
// still lives (for summaries and clean-up).
int RunWidgetBenchmarks(int argc, char **argv, const std::function<void()> &afterRun = {});

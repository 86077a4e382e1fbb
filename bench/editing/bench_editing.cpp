// The line and case commands over a selection of 1 MB in 20,000 lines, in
// the shown editing area with its layout and paint, beside replacing the
// same selection with the same text through the editing area in the same
// run. Prints the medians and each command's ratio to the replacement.
#include "bench/support/BenchMain.h"
#include "editor/core/Global.h"
#include "editor/core/Tools_Editor.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 20000;

// 20,000 lines of 48 characters of mixed-case words and the break: 1 MB.
QString Document()
{
    static const char *const words[] = {"The", "night", "was", "long", "and", "she", "Walked",
        "through", "quiet", "streets", "of", "a", "City"};
    QString text;
    text.reserve(kLines * 51);
    unsigned seed = 7;
    for (int i = 0; i < kLines; ++i) {
        QString line;
        while (line.size() < 48) {
            seed = seed * 1103515245u + 12345u;
            if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += QString::fromLatin1(words[(seed >> 16) % 13]);
        }
        line.truncate(48);
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

const QString &Text()
{
    static const QString text = Document();
    return text;
}

std::map<std::string, std::vector<double>> &Times()
{
    static std::map<std::string, std::vector<double>> times;
    return times;
}

// Runs COMMAND on the whole text selected in a shown editing area, the
// layout and paint of the result included.
void Measure(benchmark::State &state, const char *name, bool wordWrap,
    const std::function<void(RichEdit &)> &command)
{
    EditorParts parts;
    RichEdit &edit = *parts.edit();
    edit.setWordWrap(wordWrap);
    edit.setOwnUndoEnabled(false); // as while the undo ring is in use
    parts.showWithEditSize(QSize(900, 700));
    MultipleUndoEnabled = false; // the undo ring's store is not measured here
    for (auto _ : state) {
        state.PauseTiming();
        edit.setText(Text());
        edit.selectAll();
        edit.layOutCompletely();
        edit.viewport()->repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        command(edit);
        edit.layOutCompletely();
        edit.viewport()->repaint();
        QCoreApplication::processEvents();
        Times()[name].push_back(timer.nsecsElapsed() / 1e6);
    }
    if (edit.textLength() < Text().size())
        state.SkipWithError("text lost");
}

void BM_Replace(benchmark::State &state)
{
    Measure(state, "replace the selection with the same text", false,
        [](RichEdit &edit) { edit.replaceSelection(Text()); });
}

void BM_ReplaceWrapped(benchmark::State &state)
{
    Measure(state, "replace, word wrap on", true,
        [](RichEdit &edit) { edit.replaceSelection(Text()); });
}

void BM_ChangeCase(benchmark::State &state)
{
    Measure(state, "change case", false, [](RichEdit &) { CycleSelectionCase(); });
}

void BM_AddSpaces(benchmark::State &state)
{
    Measure(state, "add spaces", false, [](RichEdit &) { ShiftLinesBySpace(true); });
}

void BM_WrapsToLineBreaks(benchmark::State &state)
{
    Measure(state, "wraps to line breaks", true, [](RichEdit &) { ConvertWrapsToLineBreaks(); });
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Summary()
{
    // Each command beside the replacement with the same word wrap.
    const std::pair<const char *, const char *> rows[] = {
        {"replace the selection with the same text", nullptr},
        {"change case", "replace the selection with the same text"},
        {"add spaces", "replace the selection with the same text"},
        {"replace, word wrap on", nullptr},
        {"wraps to line breaks", "replace, word wrap on"},
    };
    std::printf("\nMedians over a 1 MB selection of %d lines (shown, layout and paint):\n", kLines);
    for (const auto &[name, peer] : rows) {
        const double m = Median(Times()[name]);
        if (!peer) {
            std::printf("  %-42s %8.1f ms\n", name, m);
            continue;
        }
        const double base = Median(Times()[peer]);
        std::printf(
            "  %-42s %8.1f ms  %5.2fx the replacement\n", name, m, base > 0 ? m / base : 0.0);
    }
}

} // namespace

BENCHMARK(BM_Replace)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_ReplaceWrapped)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_ChangeCase)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_AddSpaces)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_WrapsToLineBreaks)->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, Summary);
}

// Typing into a whole manuscript: every keystroke goes through the editing
// area and the main window's full handling (change handler, selection-change
// panel updates, undo store at boundary keys with the quiet period), with
// word wrap, auto word count and multiple undo on. Prints the median and
// 99th percentile per keystroke and the memory of a full undo ring.
// Beside it, in the same run: the same keystrokes in a bare QTextEdit with
// the same text. Then, in the real main window beside a bare QTextEdit in
// turn: the first key right after a file is opened, until shown and until
// the event loop is idle, and the keys that follow it while the rest of the
// text is laid out, and keys right after the undo of a whole-document
// delete (TALVERO_BENCH_SIZES=10,50 for both sizes).

#include "bench/support/BenchMain.h"
#include "bench/support/TextInputs.h"
#include "bench/support/WindowSides.h"
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Other.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One keystroke into TARGET: press and release, then whatever the event loop
// has pending (repaint, timers).
void Keystroke(QWidget *target, QChar c)
{
    int qtKey = Qt::Key_A + (c.toLower().unicode() - 'a');
    QString text(c);
    if (c == QLatin1Char(' ')) {
        qtKey = Qt::Key_Space;
    } else if (c == QLatin1Char('\r')) {
        qtKey = Qt::Key_Return;
        text = QStringLiteral("\r");
    }
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
}

// The main window's parts and handlers, as far as typing reaches them.
class Window
{
public:
    Window()
    {
        AutoWordCount = true;
        MultipleUndoEnabled = true;
        LinesPerPage = 72;

        edit_->setWordWrap(true);
        QObject::connect(edit_, &RichEdit::change, [this] {
            QElapsedTimer t;
            t.start();
            DocumentState = StateModified;
            UpdateStatePanel();
            App.action(ActionId::Action_Edit_Undo)->setEnabled(true);
            handlerNanoseconds += t.nsecsElapsed();
        });
        QObject::connect(edit_, &RichEdit::selectionChange, [this] {
            QElapsedTimer t;
            t.start();
            if (!bar_->isHidden())
                UpdateSelectionPanels();
            UpdateSelectionActions();
            handlerNanoseconds += t.nsecsElapsed();
        });
        edit_->onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
            QElapsedTimer t;
            t.start();
            ToggleInsertModePanel(key);
            if (!timer_.isActive()
                && (key == 32 || key == 13 || key == 8 || key == 12 || key == 46)) {
                if (SaveUndoLevel(App.RichEdit1, MultipleUndoEnabled))
                    ++stores;
                timer_.start();
            }
            handlerNanoseconds += t.nsecsElapsed();
        };
        widget_.show();
    }

    // Loads TEXT as a load does: the ring rebuilt and the first level stored.
    // Unless COMPLETELY, the layout of the rest is left to the background,
    // as after a file is opened.
    void load(const QString &text, bool completely = true)
    {
        edit_->setText(text);
        FreeUndo();
        InitUndo(36);
        SaveUndoLevel(edit_, true);
        if (completely) {
            edit_->setSelStart(edit_->textLength() / 2);
            edit_->lineCount();
        }
        UpdateSelectionPanels();
        QCoreApplication::processEvents();
    }

    // One keystroke: press and release, then whatever the event loop has
    // pending (repaint, the quiet-period timer).
    void key(QChar c) { Keystroke(edit_, c); }

    RichEdit *edit() const { return edit_; }
    int stores = 0;
    // Time spent in the window's handlers (counts, panels, undo stores).
    qint64 handlerNanoseconds = 0;

private:
    EditorParts parts_ {QSize(900, 700)};
    QWidget &widget_ = parts_.window();
    RichEdit *edit_ = parts_.edit();
    StatusBar *bar_ = parts_.bar();
    QTimer &timer_ = *App.Timer1;
};

// Letters with a space after every word and an Enter now and then.
QString keystrokes(int count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> wordLength(2, 8);
    QString keys;
    int inWord = wordLength(random);
    int words = 0;
    while (keys.size() < count) {
        if (inWord-- > 0) {
            keys += QChar('a' + letter(random));
            continue;
        }
        keys += (++words % 12 == 0) ? QLatin1Char('\r') : QLatin1Char(' ');
        inWord = wordLength(random);
    }
    return keys;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// Medians of every run, by name, printed at the end beside each other.
std::map<std::string, std::vector<double>> &Samples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

void BM_TypingInManuscript(benchmark::State &state)
{
    const int size = static_cast<int>(state.range(0));
    Window window;
    window.load(ManuscriptInput(size));
    const QString keys = keystrokes(2000);

    std::vector<double> times;
    std::vector<double> handlerTimes;
    times.reserve(static_cast<size_t>(keys.size()));
    handlerTimes.reserve(static_cast<size_t>(keys.size()));
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        for (const QChar c : keys) {
            QElapsedTimer t;
            t.start();
            window.handlerNanoseconds = 0;
            window.key(c);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            handlerTimes.push_back(double(window.handlerNanoseconds) / 1e6);
        }
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
    }

    // A full ring: 36 levels, each after one more keystroke.
    FreeUndo();
    InitUndo(36);
    for (int i = 0; i < 36; ++i) {
        window.edit()->replaceSelection(QStringLiteral("x"));
        SaveUndoLevel(window.edit(), true);
    }
    const qint64 ring = UndoMemoryUsage();

    state.counters["median_ms"] = percentile(times, 0.5);
    Samples()["typing " + std::to_string(size >> 20) + " MB, ours"].push_back(
        percentile(times, 0.5));
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["max_ms"] = percentile(times, 1.0);
    state.counters["handlers_median_ms"] = percentile(handlerTimes, 0.5);
    state.counters["handlers_p99_ms"] = percentile(handlerTimes, 0.99);
    state.counters["stores"] = window.stores;
    state.counters["ring_MB"] = double(ring) / (1024.0 * 1024.0);
    std::printf("%d bytes: median %.3f ms, p99 %.3f ms, max %.3f ms per keystroke (%d undo "
                "stores); in the window's handlers median %.3f ms, p99 %.3f ms; full ring of 36 "
                "levels %.1f MB\n",
        size, percentile(times, 0.5), percentile(times, 0.99), percentile(times, 1.0),
        window.stores, percentile(handlerTimes, 0.5), percentile(handlerTimes, 0.99),
        double(ring) / (1024.0 * 1024.0));
    FreeUndo();
}

BENCHMARK(BM_TypingInManuscript)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A bare QTextEdit of the same size with the same text, fully laid out.
struct BareEditor
{
    QTextEdit edit;
    BareEditor()
    {
        edit.resize(900, 680);
        edit.show();
    }
    void load(const QString &text, bool completely)
    {
        edit.setPlainText(text);
        if (completely) {
            QTextCursor c(edit.document());
            c.setPosition(edit.document()->characterCount() / 2);
            edit.setTextCursor(c);
            edit.document()->documentLayout()->blockBoundingRect(edit.document()->lastBlock());
        }
        QCoreApplication::processEvents();
    }
};

void BM_TypingInBareEditor(benchmark::State &state)
{
    const int size = static_cast<int>(state.range(0));
    BareEditor bare;
    bare.load(ManuscriptInput(size), true);
    const QString keys = keystrokes(2000);
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        for (const QChar c : keys) {
            QElapsedTimer t;
            t.start();
            Keystroke(&bare.edit, c);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    Samples()["typing " + std::to_string(size >> 20) + " MB, bare"].push_back(
        percentile(times, 0.5));
    std::printf("%d bytes, bare QTextEdit: median %.3f ms, p99 %.3f ms per keystroke\n", size,
        percentile(times, 0.5), percentile(times, 0.99));
}

BENCHMARK(BM_TypingInBareEditor)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first key right after a manuscript is opened in the real main window,
// until it is shown and until the event loop is idle again; then keys at
// ten a second right after the open, while the background work runs (key to
// paint). Beside a bare QTextEdit opening the same file, in turn.
void BM_FirstKeyAfterOpen(benchmark::State &state)
{
    RunWindowScenario(state, "first key after open", [](Side &side, auto &out) {
        PutTiming(out, "", side.key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    });
}

BENCHMARK(BM_FirstKeyAfterOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Thirty keys at ten a second, key to paint.
void keysAtTenASecond(Side &side, std::map<std::string, double> &out)
{
    std::vector<double> keys;
    for (int i = 0; i < 30; ++i) {
        keys.push_back(side.key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), false).painted);
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    out["key to paint p50"] = Percentile(keys, 0.5);
    out["key to paint p90"] = Percentile(keys, 0.9);
}

void BM_KeysWhileTheBackgroundWorkRuns(benchmark::State &state)
{
    RunWindowScenario(
        state, "keys right after open", [](Side &side, auto &out) { keysAtTenASecond(side, out); });
}

BENCHMARK(BM_KeysWhileTheBackgroundWorkRuns)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_KeysAfterAWholeDocumentEdit(benchmark::State &state)
{
    // After a whole-document edit: the undo of Ctrl+A, Delete, shown, the
    // caret put at the start, then the keys while the rest is laid out.
    RunWindowScenario(state, "keys right after undo of delete all", [](Side &side, auto &out) {
        side.settle();
        side.key(Qt::Key_A, Qt::ControlModifier);
        side.key(Qt::Key_Delete);
        side.key(Qt::Key_Z, Qt::ControlModifier, QString(), false);
        side.key(Qt::Key_Home, Qt::ControlModifier, QString(), false);
        keysAtTenASecond(side, out);
    });
}

BENCHMARK(BM_KeysAfterAWholeDocumentEdit)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One undo step and one redo step in the manuscript: each level is turned
// back into its stream and loaded, as the ring does.
void BM_UndoStepInManuscript(benchmark::State &state)
{
    const int size = static_cast<int>(state.range(0));
    Window window;
    window.load(ManuscriptInput(size));
    window.edit()->replaceSelection(QStringLiteral("word "));
    for (auto _ : state) {
        RestoreUndoLevel(window.edit(), true);
        RestoreUndoLevel(window.edit(), false);
    }
    FreeUndo();
}

BENCHMARK(BM_UndoStepInManuscript)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        const auto median = [](const std::string &name) {
            const auto it = Samples().find(name);
            return it == Samples().end() || it->second.empty() ? 0.0 : percentile(it->second, 0.5);
        };
        std::printf("\nMedians, ours beside the bare QTextEdit (goal: typing at 10 MB within "
                    "1.3x):\n");
        const char *const rows[] = {"typing 1 MB", "typing 10 MB"};
        for (const char *row : rows) {
            const double ours = median(std::string(row) + ", ours");
            const double bare = median(std::string(row) + ", bare");
            if (ours == 0 || bare == 0)
                continue;
            std::printf("  %-36s ours %9.3f ms   bare %9.3f ms   ratio %.2f\n", row, ours, bare,
                ours / bare);
        }
        PrintWindowRows();
    });
}

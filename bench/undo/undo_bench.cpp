// Undo and redo as a user feels them: one step of the undo ring in a shown,
// word-wrapped editing area, with the repaint of the area that follows it,
// beside QTextEdit's own undo and redo of the same change in the same run.
//
//   BM_TypedWord/<bytes>   a word typed in the middle of a manuscript
//   BM_ReplaceAll          a replace all of 37,000 hits in 5 MB
//   BM_PeakMemory          peak resident memory after typing, undo and redo,
//                          and after Ctrl+A, Delete, undo and redo, each side
//                          in a process of its own, the ring's share apart
//   BM_UndoOfDeleteAll     in the real main window beside a bare QTextEdit,
//                          in turn: Ctrl+A, Delete, then Ctrl+Z and redo,
//                          until shown and until the event loop is idle again
//   BM_ChangeCaseOfAll     Ctrl+A and Change Case in the main window; the
//                          bare editor replaces the selection by its text in
//                          capitals
//   BM_SpacesOfAll         without word wrap, Ctrl+A, add spaces, remove
//                          spaces; the bare editor inserts (removes) a space
//                          at every line's start in one edit
//   BM_RemoveFormatOfAll   Ctrl+A and Remove Format; the bare editor sets the
//                          plain character and paragraph formats on the
//                          selection
//                          (TALVERO_BENCH_SIZES=10,50 for both sizes, also
//                          for the memory rows)
//
// Every figure is the median of the repeated steps, in milliseconds.

#include "bench/support/BenchMain.h"
#include "bench/support/SideProcesses.h"
#include "bench/support/TextInputs.h"
#include "bench/support/WindowSides.h"
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/main/Applic.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kSteps = 15;
constexpr int kReplaceHits = 37000;
const QString kMarker = QStringLiteral("lantern");

// A manuscript of SIZE characters with LF breaks. With MARKERS, every 22nd
// word is the marker word until there are that many.
QString manuscript(int size, int markers = 0)
{
    return ManuscriptInput(size, kMarker, markers, QLatin1String("\n"));
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs STEP and paints the area shown, as the next frame would.
double timed(QWidget *viewport, const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    viewport->repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

void show(QTextEdit &edit)
{
    edit.resize(900, 700);
    edit.setLineWrapMode(QTextEdit::WidgetWidth);
    edit.show();
    QCoreApplication::processEvents();
}

// The editing area with the undo ring, loaded as a load does: the ring
// rebuilt, the first level stored, the whole text laid out.
struct RingSide
{
    explicit RingSide(const QString &text)
    {
        parts.showWithEditSize(QSize(900, 700));
        edit.setWordWrap(true);
        MultipleUndoEnabled = true;
        edit.setText(text);
        FreeUndo();
        InitUndo(36);
        SaveUndoLevel(&edit, true);
        edit.lineCount();
        edit.viewport()->repaint();
    }
    ~RingSide() { FreeUndo(); }
    EditorParts parts;
    RichEdit &edit = *parts.edit();
};

// A bare QTextEdit with its own undo, laid out the same way.
struct QtSide
{
    explicit QtSide(const QString &text)
    {
        show(edit);
        edit.setPlainText(text);
        QTextDocument *document = edit.document();
        document->documentLayout()->blockBoundingRect(document->lastBlock());
        edit.viewport()->repaint();
    }
    QTextEdit edit;
};

QTextCursor middleOf(QTextDocument *document)
{
    QTextCursor c(document);
    c.setPosition(document->characterCount() / 2);
    c.movePosition(QTextCursor::StartOfWord);
    return c;
}

// The step times of both sides, in milliseconds.
struct StepTimes
{
    std::vector<double> undo, redo, qtUndo, qtRedo;

    // Steps back and forth in the ring, then in QTextEdit's own undo.
    void measure(RingSide &ring)
    {
        ring.edit.viewport()->repaint();
        for (int i = 0; i < kSteps; ++i) {
            undo.push_back(
                timed(ring.edit.viewport(), [&ring] { RestoreUndoLevel(&ring.edit, true); }));
            redo.push_back(
                timed(ring.edit.viewport(), [&ring] { RestoreUndoLevel(&ring.edit, false); }));
        }
    }
    void measure(QtSide &qt)
    {
        qt.edit.viewport()->repaint();
        for (int i = 0; i < kSteps; ++i) {
            qtUndo.push_back(timed(qt.edit.viewport(), [&qt] { qt.edit.undo(); }));
            qtRedo.push_back(timed(qt.edit.viewport(), [&qt] { qt.edit.redo(); }));
        }
    }

    void report(benchmark::State &state, const QString &what) const
    {
        state.counters["undo_ms"] = median(undo);
        state.counters["redo_ms"] = median(redo);
        state.counters["qt_undo_ms"] = median(qtUndo);
        state.counters["qt_redo_ms"] = median(qtRedo);
        state.counters["undo_ratio"] = median(undo) / median(qtUndo);
        state.counters["redo_ratio"] = median(redo) / median(qtRedo);
        std::printf("%s: undo %.2f ms (QTextEdit %.2f ms, %.2fx), redo %.2f ms (QTextEdit %.2f "
                    "ms, %.2fx)\n",
            qPrintable(what), median(undo), median(qtUndo), median(undo) / median(qtUndo),
            median(redo), median(qtRedo), median(redo) / median(qtRedo));
    }
};

void BM_TypedWord(benchmark::State &state)
{
    const QString text = manuscript(static_cast<int>(state.range(0)));
    StepTimes times;
    // One side at a time, so that only one document is held.
    for (auto _ : state) {
        {
            RingSide ring(text);
            ring.edit.setTextCursor(middleOf(ring.edit.document()));
            // The boundary key before the word stores the level undo goes
            // back to.
            SaveUndoLevel(&ring.edit, true);
            ring.edit.replaceSelection(QStringLiteral("word "));
            times.measure(ring);
        }
        QtSide qt(text);
        QTextCursor c = middleOf(qt.edit.document());
        qt.edit.setTextCursor(c);
        c.insertText(QStringLiteral("word "));
        times.measure(qt);
    }
    times.report(state, QStringLiteral("typed word, %1 bytes").arg(state.range(0)));
}

BENCHMARK(BM_TypedWord)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(50 << 20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Replaces every marker word in one edit block, back to front, as replace
// all does; the number of hits.
int replaceMarkers(QTextDocument *document)
{
    std::vector<int> hits;
    for (QTextCursor c = document->find(kMarker); !c.isNull(); c = document->find(kMarker, c))
        hits.push_back(c.selectionStart());
    QTextCursor c(document);
    c.beginEditBlock();
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        c.setPosition(*it);
        c.setPosition(*it + int(kMarker.size()), QTextCursor::KeepAnchor);
        c.insertText(QStringLiteral("candle"));
    }
    c.endEditBlock();
    return int(hits.size());
}

void BM_ReplaceAll(benchmark::State &state)
{
    const QString text = manuscript(5 << 20, kReplaceHits);
    StepTimes times;
    int hits = 0;
    for (auto _ : state) {
        {
            RingSide ring(text);
            SaveUndoLevel(&ring.edit, true);
            hits = replaceMarkers(ring.edit.document());
            times.measure(ring);
        }
        QtSide qt(text);
        replaceMarkers(qt.edit.document());
        times.measure(qt);
    }
    state.counters["hits"] = hits;
    times.report(state, QStringLiteral("replace all of %1 hits, 5 MB").arg(hits));
}

BENCHMARK(BM_ReplaceAll)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Peak memory, each side in a process of its own ---------------------------

// The scenario of one side ("ring" or "bare", then ":" and the megabytes,
// then ":whole" for the whole-document scenario): load the manuscript,
// type a word (or Ctrl+A, Delete), one undo, one redo. Prints the peak and,
// for the ring, its own measured size.
int runMemorySide(const char *argument)
{
    const QStringList parts = QString::fromLatin1(argument).split(QLatin1Char(':'));
    const bool ringSide = parts.value(0) == QLatin1String("ring");
    const int mb = parts.value(1, QStringLiteral("10")).toInt();
    const bool whole = parts.value(2) == QLatin1String("whole");
    const QString text = manuscript(mb << 20);
    if (ringSide) {
        RingSide ring(text);
        if (whole) {
            ring.edit.selectAll();
            SaveUndoLevel(&ring.edit, true);
            ring.edit.replaceSelection(QString());
        } else {
            ring.edit.setTextCursor(middleOf(ring.edit.document()));
            SaveUndoLevel(&ring.edit, true);
            ring.edit.replaceSelection(QStringLiteral("word "));
        }
        RestoreUndoLevel(&ring.edit, true);
        RestoreUndoLevel(&ring.edit, false);
        ring.edit.viewport()->repaint();
        std::printf(
            "peak %.1f ring %.1f\n", PeakMemoryMb(), double(UndoMemoryUsage()) / (1024.0 * 1024.0));
    } else {
        QtSide qt(text);
        if (whole) {
            QTextCursor c(qt.edit.document());
            c.select(QTextCursor::Document);
            c.removeSelectedText();
        } else {
            QTextCursor c = middleOf(qt.edit.document());
            c.insertText(QStringLiteral("word "));
        }
        qt.edit.undo();
        qt.edit.redo();
        qt.edit.viewport()->repaint();
        std::printf("peak %.1f ring 0\n", PeakMemoryMb());
    }
    return 0;
}

// Peak and ring size of one side, from a process of its own.
bool measureSide(const QString &side, double &peak, double &ring)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory=") + side});
    if (!process.waitForFinished(600000))
        return false;
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 4)
        return false;
    peak = fields[1].toDouble();
    ring = fields[3].toDouble();
    return true;
}

void BM_PeakMemory(benchmark::State &state)
{
    int turn = 0;
    for (auto _ : state) {
        for (const int mb : BenchSizesMb()) {
            for (const bool whole : {false, true}) {
                const QString scenario = QStringLiteral(":%1%2").arg(mb).arg(
                    whole ? QStringLiteral(":whole") : QString());
                double ringPeak = 0, ringSize = 0, barePeak = 0, unused = 0;
                // The sides take turns at going first.
                const auto ring = [&] {
                    return measureSide(QStringLiteral("ring") + scenario, ringPeak, ringSize);
                };
                const auto bare = [&] {
                    return measureSide(QStringLiteral("bare") + scenario, barePeak, unused);
                };
                const bool ringFirst = turn++ % 2 == 0;
                if (ringFirst ? !ring() || !bare() : !bare() || !ring()) {
                    state.SkipWithError("a measuring process failed");
                    return;
                }
                std::printf("peak memory at %d MB after %s, undo and redo: %.1f MB; bare "
                            "QTextEdit %.1f MB, ring %.1f MB; %.2fx of bare plus ring, %.2fx "
                            "of bare\n",
                    mb, whole ? "Ctrl+A, Delete" : "typing", ringPeak, barePeak, ringSize,
                    ringPeak / (barePeak + ringSize), ringPeak / barePeak);
                std::fflush(stdout);
            }
        }
    }
}

BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Whole-document changes in the real main window ---------------------------

void BM_UndoOfDeleteAll(benchmark::State &state)
{
    RunWindowScenario(state, "Ctrl+A, Delete", [](Side &side, auto &out) {
        side.settle();
        side.key(Qt::Key_A, Qt::ControlModifier);
        PutTiming(out, "delete", side.key(Qt::Key_Delete));
        PutTiming(out, "undo", side.key(Qt::Key_Z, Qt::ControlModifier));
        QTextEdit *area = side.area();
        PutTiming(out, "redo",
            side.bare() ? side.command([area] { area->redo(); })
                        : side.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    });
}

BENCHMARK(BM_UndoOfDeleteAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The bare editor's change of case: the selection replaced by its text in
// capitals, one edit.
void bareUpperCase(QTextEdit *area)
{
    QTextCursor c = area->textCursor();
    c.insertText(c.selectedText().toUpper());
    c.setPosition(0);
    c.setPosition(area->document()->characterCount() - 1, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
}

void BM_ChangeCaseOfAll(benchmark::State &state)
{
    RunWindowScenario(state, "change case of the whole text", [](Side &side, auto &out) {
        side.settle();
        side.key(Qt::Key_A, Qt::ControlModifier);
        QTextEdit *area = side.area();
        PutTiming(out, "", side.command([area, bare = side.bare()] {
            if (bare)
                bareUpperCase(area);
            else
                App.action(ActionId::Action_Edit_ChangeCase)->trigger();
        }));
    });
}

BENCHMARK(BM_ChangeCaseOfAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The bare editor's shift of every line of the selection by a space.
void bareShift(QTextEdit *area, bool add)
{
    QTextDocument *doc = area->document();
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = doc->lastBlock(); b.isValid(); b = b.previous()) {
        c.setPosition(b.position());
        if (add) {
            c.insertText(QStringLiteral(" "));
        } else if (b.length() > 1 && doc->characterAt(b.position()) == QLatin1Char(' ')) {
            c.setPosition(b.position() + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    }
    c.endEditBlock();
}

void BM_SpacesOfAll(benchmark::State &state)
{
    RunWindowScenario(state, "spaces, whole text without wrap", [](Side &side, auto &out) {
        QTextEdit *area = side.area();
        if (side.bare()) {
            area->setLineWrapMode(QTextEdit::NoWrap);
        } else if (AppForm->RichEdit1->wordWrap()) {
            App.action(ActionId::Action_View_WordwrapEnabled)->trigger();
        }
        side.settle();
        side.key(Qt::Key_A, Qt::ControlModifier);
        for (const bool add : {true, false}) {
            PutTiming(out, add ? "add" : "remove", side.command([area, add, bare = side.bare()] {
                if (bare)
                    bareShift(area, add);
                else
                    App.action(add ? ActionId::Action_Edit_AddSpaces
                                   : ActionId::Action_Edit_RemoveSpaces)
                        ->trigger();
            }));
        }
    });
}

BENCHMARK(BM_SpacesOfAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_RemoveFormatOfAll(benchmark::State &state)
{
    RunWindowScenario(state, "remove format of the whole text", [](Side &side, auto &out) {
        side.settle();
        side.key(Qt::Key_A, Qt::ControlModifier);
        QTextEdit *area = side.area();
        PutTiming(out, "", side.command([area, bare = side.bare()] {
            if (bare) {
                QTextCursor c = area->textCursor();
                c.beginEditBlock();
                c.setCharFormat(QTextCharFormat());
                c.setBlockFormat(QTextBlockFormat());
                c.endEditBlock();
            } else {
                App.action(ActionId::Action_Format_RemoveFormat)->trigger();
            }
        }));
    });
}

BENCHMARK(BM_RemoveFormatOfAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--memory=", 9) == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            return runMemorySide(argv[i] + 9);
        }
    }
    return RunWidgetBenchmarks(argc, argv, [] { PrintWindowRows(); });
}

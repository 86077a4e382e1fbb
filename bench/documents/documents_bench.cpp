// Opening and saving a 10 MB manuscript, plain text and RTF, through the
// editor's own load and save routines with a main window's worth of parts
// (status bar with its counts, undo ring, word wrap on), against Qt's plain
// QTextEdit::setPlainText and against the RTF reader alone on the same text.
// Prints the open-time ratios at the end; the goal is at most 1.5 for both.

#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_File.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/richedit/RichEdit.h"
#include "platform/rtf/Rtf.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int DocumentBytes = 10 * 1024 * 1024;

const char *const Words[] = {"the", "night", "was", "long", "and", "she", "walked", "through",
    "quiet", "streets", "of", "a", "city", "that", "never", "slept", "letters", "arrived", "from",
    "distant", "places", "memory", "rain", "window", "caf\xC3\xA9", "river"};

// Paragraphs of 40 to 200 words; in RTF every seventh word is bold.
QByteArray manuscript(bool rtf)
{
    QByteArray out;
    out.reserve(DocumentBytes + 4096);
    if (rtf)
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
    unsigned seed = 7;
    while (out.size() < DocumentBytes) {
        seed = seed * 1103515245u + 12345u;
        const int count = 40 + static_cast<int>((seed >> 16) % 161);
        for (int w = 0; w < count; ++w) {
            seed = seed * 1103515245u + 12345u;
            const char *word = Words[(seed >> 16) % (sizeof Words / sizeof *Words)];
            const bool bold = rtf && w % 7 == 3;
            if (bold)
                out += "{\\b ";
            if (rtf && word[3] == '\xC3')
                out += "caf\\'e9";
            else
                out += word;
            if (bold)
                out += '}';
            out += w + 1 < count ? " " : "";
        }
        out += rtf ? "\\par\r\n" : "\n";
    }
    if (rtf)
        out += '}';
    return out;
}

// The editor's parts around one editing area.
class Editor
{
public:
    Editor()
    {
        DefaultFontName = QStringLiteral("Courier New");
        DefaultFontSize = 10;
        MaxFileSize = 262144;
        LargeFileWarning = false;
        MultipleUndoEnabled = true;
        AutoWordCount = true;
        LinesPerPage = 72;
        edit->setWordWrap(true);
        parts.show();
    }
    ~Editor() { FreeUndo(); }

    EditorParts parts {QSize(900, 700)};
    QWidget &window = parts.window();
    RichEdit *edit = parts.edit();
    StatusBar *bar = parts.bar();
};

struct Files
{
    QTemporaryDir dir;
    QString plain, rtf;
    QByteArray plainBytes, rtfBytes;
    Files()
    {
        plainBytes = manuscript(false);
        rtfBytes = manuscript(true);
        plain = dir.filePath(QStringLiteral("manuscript.txt"));
        rtf = dir.filePath(QStringLiteral("manuscript.rtf"));
        for (const auto &[name, bytes] :
            {std::pair {plain, plainBytes}, std::pair {rtf, rtfBytes}}) {
            QFile f(name);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        }
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Files> theFiles;
std::unique_ptr<Editor> theEditor;

Files &files()
{
    if (!theFiles)
        theFiles = std::make_unique<Files>();
    return *theFiles;
}

Editor &editor()
{
    if (!theEditor)
        theEditor = std::make_unique<Editor>();
    return *theEditor;
}

// Mean seconds per iteration of each benchmark, for the ratios.
std::map<std::string, double> &means()
{
    static std::map<std::string, double> m;
    return m;
}

// Each body runs twice untimed first, so that every side is measured with
// the allocator and the file cache in the same, steady state (the first
// loads of a process touch fresh memory, which costs a page fault per page).
template<typename Body> void timed(benchmark::State &state, const char *name, Body body)
{
    body();
    body();
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        body();
        total += t.nsecsElapsed() / 1e9;
        ++runs;
    }
    if (runs > 0)
        means()[name] = total / runs;
    state.SetBytesProcessed(state.iterations() * DocumentBytes);
}

void BM_OpenPlain_LoadDocument(benchmark::State &state)
{
    Editor &e = editor();
    const QString path = files().plain;
    timed(state, "open plain", [&] {
        LoadDocument(path);
        benchmark::DoNotOptimize(e.edit->textLength());
    });
}

// The same loads with multiple undo off: no first undo level is stored, so
// this shows what the load costs apart from the undo ring.
void BM_OpenPlain_LoadDocumentWithoutUndoRing(benchmark::State &state)
{
    Editor &e = editor();
    MultipleUndoEnabled = false;
    timed(state, "open plain, no ring", [&] { LoadDocument(files().plain); });
    MultipleUndoEnabled = true;
    benchmark::DoNotOptimize(e.edit->textLength());
}

void BM_OpenRtf_LoadDocumentWithoutUndoRing(benchmark::State &state)
{
    Editor &e = editor();
    MultipleUndoEnabled = false;
    timed(state, "open rtf, no ring", [&] { LoadDocument(files().rtf); });
    MultipleUndoEnabled = true;
    benchmark::DoNotOptimize(e.edit->textLength());
}

void BM_OpenPlain_QTextEditSetPlainText(benchmark::State &state)
{
    Editor &e = editor();
    QTextEdit plain(&e.window);
    plain.setGeometry(e.edit->geometry());
    plain.show();
    const QString text = QString::fromUtf8(files().plainBytes);
    timed(state, "setPlainText", [&] {
        plain.setPlainText(text);
        benchmark::DoNotOptimize(plain.document()->blockCount());
    });
}

void BM_OpenRtf_LoadDocument(benchmark::State &state)
{
    Editor &e = editor();
    const QString path = files().rtf;
    timed(state, "open rtf", [&] {
        LoadDocument(path);
        benchmark::DoNotOptimize(e.edit->textLength());
    });
}

void BM_OpenRtf_ReaderAlone(benchmark::State &state)
{
    const QByteArray &bytes = files().rtfBytes;
    timed(state, "rtf reader", [&] {
        QTextDocument doc;
        QTextCursor c(&doc);
        InsertRtf(c, bytes);
        benchmark::DoNotOptimize(doc.blockCount());
    });
}

void BM_SavePlain_WriteDocument(benchmark::State &state)
{
    editor();
    LoadDocument(files().plain);
    const QString out = files().dir.filePath(QStringLiteral("saved.txt"));
    SaveDialog1.FilterIndex = SaveFormatText;
    timed(state, "save plain", [&] { WriteDocument(out); });
}

void BM_SaveRtf_WriteDocument(benchmark::State &state)
{
    editor();
    LoadDocument(files().rtf);
    const QString out = files().dir.filePath(QStringLiteral("saved.rtf"));
    SaveDialog1.FilterIndex = SaveFormatRtf;
    timed(state, "save rtf", [&] { WriteDocument(out); });
}

BENCHMARK(BM_OpenPlain_LoadDocument)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenPlain_LoadDocumentWithoutUndoRing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenRtf_LoadDocumentWithoutUndoRing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenPlain_QTextEditSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenRtf_LoadDocument)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenRtf_ReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SavePlain_WriteDocument)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveRtf_WriteDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void printRatio(const char *what, const char *ours, const char *base)
{
    const auto &m = means();
    if (!m.count(ours) || !m.count(base) || m.at(base) <= 0)
        return;
    std::printf("%s: %.0f ms vs %.0f ms, ratio %.2f (goal <= 1.50)\n", what, m.at(ours) * 1e3,
        m.at(base) * 1e3, m.at(ours) / m.at(base));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageDialogAnswerer([](const QString &, const QString &, MsgDlgType, MsgDlgButtons buttons,
                                 const QStringList &) { return (buttons & mbYes) ? mrYes : mrOk; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatio("open 10 MB plain text", "open plain", "setPlainText");
    printRatio("open 10 MB RTF", "open rtf", "rtf reader");
    printRatio("open 10 MB plain text, multiple undo off", "open plain, no ring", "setPlainText");
    printRatio("open 10 MB RTF, multiple undo off", "open rtf, no ring", "rtf reader");
    theEditor.reset();
    theFiles.reset();
    return 0;
}

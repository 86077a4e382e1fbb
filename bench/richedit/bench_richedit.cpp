// The status bar asks the editing area for its line count and the caret's
// line on every keystroke; a writer's manuscript is a megabyte or more.
#include "bench/support/BenchMain.h"
#include "platform/richedit/RichEdit.h"
#include "platform/richedit/SelectionMimeData.h"
#include "platform/rtf/Rtf.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>

#include <benchmark/benchmark.h>
#include <memory>
#include <type_traits>

namespace {

// About 1 MB of prose in paragraphs of some 600 characters.
QString Manuscript(int bytes)
{
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog again. ");
    QString paragraph = sentence.repeated(12);
    paragraph.chop(1);
    QString text;
    text.reserve(bytes + paragraph.size());
    while (text.size() < bytes)
        text += paragraph + QStringLiteral("\r\n");
    return text;
}

// One shown, wrapped editing area with the manuscript, shared by the
// benchmarks (loading it is measured on its own); released before the
// application ends.
std::unique_ptr<RichEdit> &AreaHolder()
{
    static std::unique_ptr<RichEdit> edit;
    return edit;
}

RichEdit &Area()
{
    std::unique_ptr<RichEdit> &edit = AreaHolder();
    if (!edit) {
        edit = std::make_unique<RichEdit>();
        edit->resize(800, 600);
        edit->setWordWrap(true);
        edit->show();
        edit->setText(Manuscript(1 << 20));
        edit->lineCount();
        edit->setSelStart(edit->textLength() / 2);
    }
    return *edit;
}

void TypeOne(RichEdit &edit, int i)
{
    edit.replaceSelection(QString(QChar(u'a' + i % 26)));
}

void BM_LineCount(benchmark::State &state)
{
    RichEdit &edit = Area();
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.lineCount());
}
BENCHMARK(BM_LineCount);

void BM_LineFromChar(benchmark::State &state)
{
    RichEdit &edit = Area();
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.lineFromChar(-1));
}
BENCHMARK(BM_LineFromChar);

// A typed character followed by what the status bar asks.
void BM_KeystrokeThenLines(benchmark::State &state)
{
    RichEdit &edit = Area();
    int i = 0;
    for (auto _ : state) {
        TypeOne(edit, i++);
        benchmark::DoNotOptimize(edit.lineCount());
        benchmark::DoNotOptimize(edit.lineFromChar(-1));
        benchmark::DoNotOptimize(edit.lineIndex(-1));
    }
}
BENCHMARK(BM_KeystrokeThenLines)->Unit(benchmark::kMicrosecond);

// The typed character alone, to tell the control's own cost from ours.
void BM_Keystroke(benchmark::State &state)
{
    RichEdit &edit = Area();
    int i = 0;
    for (auto _ : state)
        TypeOne(edit, i++);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_TextUnchanged(benchmark::State &state)
{
    RichEdit &edit = Area();
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.text());
}
BENCHMARK(BM_TextUnchanged);

void BM_TextAfterKeystroke(benchmark::State &state)
{
    RichEdit &edit = Area();
    int i = 0;
    for (auto _ : state) {
        TypeOne(edit, i++);
        benchmark::DoNotOptimize(edit.text());
    }
}
BENCHMARK(BM_TextAfterKeystroke)->Unit(benchmark::kMicrosecond);

void BM_StreamInPlainText10MB(benchmark::State &state)
{
    const QByteArray data = Manuscript(10 << 20).toUtf8();
    RichEdit edit;
    edit.resize(800, 600);
    edit.show();
    edit.setPlainTextMode(true);
    for (auto _ : state) {
        edit.streamIn(data);
        benchmark::DoNotOptimize(edit.textLength());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_StreamInPlainText10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ctrl+A, Ctrl+C of a 10 MB text: our editing area, the same with every
// format made at the copy (as a copy once did), and a bare QTextEdit; then
// the plain text a program asks for afterwards.
const QString &CopiedText()
{
    static const QString text = Manuscript(10 << 20);
    return text;
}

// A shown editing area (ours or a bare QTextEdit) holding the whole text
// selected.
template<typename Edit> void ShowSelected(Edit &edit)
{
    edit.resize(800, 600);
    edit.show();
    if constexpr (std::is_same_v<Edit, RichEdit>)
        edit.setText(CopiedText());
    else
        edit.setPlainText(CopiedText());
    edit.selectAll();
}

// Copies the selection; with THENTEXT a program then asks for the text.
template<typename Edit> void CopyAll(benchmark::State &state, bool thenText)
{
    Edit edit;
    ShowSelected(edit);
    for (auto _ : state) {
        edit.copy();
        if (thenText)
            benchmark::DoNotOptimize(QApplication::clipboard()->mimeData()->text());
        else
            benchmark::DoNotOptimize(QApplication::clipboard()->mimeData());
    }
}

void BM_CopyAll10MB(benchmark::State &state)
{
    CopyAll<RichEdit>(state, false);
}
BENCHMARK(BM_CopyAll10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAll10MB_EveryFormatAtTheCopy(benchmark::State &state)
{
    RichEdit edit;
    ShowSelected(edit);
    for (auto _ : state) {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(QStringLiteral("text/rtf"), SelectionToRtf(edit.textCursor()));
        mime->setHtml(SelectionToHtml(edit.textCursor()));
        mime->setText(SelectionToPlainText(edit.textCursor()));
        QApplication::clipboard()->setMimeData(mime.release());
    }
}
BENCHMARK(BM_CopyAll10MB_EveryFormatAtTheCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAll10MB_QTextEdit(benchmark::State &state)
{
    CopyAll<QTextEdit>(state, false);
}
BENCHMARK(BM_CopyAll10MB_QTextEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAll10MBThenText(benchmark::State &state)
{
    CopyAll<RichEdit>(state, true);
}
BENCHMARK(BM_CopyAll10MBThenText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAll10MBThenText_QTextEdit(benchmark::State &state)
{
    CopyAll<QTextEdit>(state, true);
}
BENCHMARK(BM_CopyAll10MBThenText_QTextEdit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { AreaHolder().reset(); });
}

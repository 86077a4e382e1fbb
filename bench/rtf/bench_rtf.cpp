// RTF streaming against Qt's own HTML path on generated manuscripts of about
// 1 MB and 10 MB of text with a format change every few words: reading (our
// reader against QTextDocument::setHtml of the same document's HTML) and
// writing (our writer against toHtml). After the table the ratio of each
// pair is printed; below 1 means ours is faster.

#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// One generated document together with its RTF and HTML, both made from it once, so that the
// readers parse the same content and the writers start from the same document. The document is
// held through a unique_ptr because a QTextDocument can be neither copied nor moved, and the
// fixture must move into the map.
struct Fixture
{
    std::unique_ptr<QTextDocument> document;
    QByteArray rtf;
    QString html;
};

// Appends runs of two to five words, each run with its own character format. All choices come from
// a fixed-seed generator, so every call with the same size builds the same document.
void Generate(QTextDocument &document, int characters)
{
    static const char *const words[] = {"the", "manuscript", "writer", "chapter", "quiet", "river",
        "evening", "letter", "window", "garden", "café", "naïve", "«word»", "morning", "story"};
    const QColor colors[] = {QColor(200, 0, 0), QColor(0, 120, 0), QColor(0, 0, 180)};
    // Without undo the generated edits keep no undo history.
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    unsigned seed = 12345;
    // A linear congruential step, reduced to the range by the bits above the lowest 16. With range
    // 4 it gives 0 to 3, so a test such as next(4) == 0 holds for about one run in four.
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    int written = 0;
    int wordsInParagraph = 0;
    int paragraph = 0;
    // WRITTEN counts each word, each trailing space and each paragraph break. The loop stops after
    // the first run that reaches CHARACTERS, so the document can exceed it by one run.
    while (written < characters) {
        QTextCharFormat format;
        format.setFontFamilies(
            {QString::fromLatin1(next(4) == 0 ? "DejaVu Serif" : "DejaVu Sans")});
        // Point sizes 10, 12, 14 or 16.
        format.setFontPointSize(10 + next(4) * 2);
        format.setFontWeight(next(3) == 0 ? QFont::Bold : QFont::Normal);
        format.setFontItalic(next(4) == 0);
        format.setFontUnderline(next(8) == 0);
        if (next(5) == 0)
            format.setForeground(colors[next(3)]);
        if (next(10) == 0)
            format.setBackground(QColor(255, 255, 0));
        QString run;
        const unsigned count = 2 + next(4);
        for (unsigned i = 0; i < count; ++i) {
            run += QString::fromUtf8(words[next(std::size(words))]);
            run += QLatin1Char(' ');
        }
        cursor.insertText(run, format);
        written += int(run.size());
        wordsInParagraph += int(count);
        // After more than 80 words a new block begins. Its format cycles with the paragraph count:
        // the first break gives 1 and a first-line indent, then justified text with a left margin,
        // then 150% line height, then no block format.
        if (wordsInParagraph > 80) {
            wordsInParagraph = 0;
            QTextBlockFormat block;
            switch (++paragraph % 4) {
            case 1:
                // 18 points (36 below), scaled by kDocumentPixelsPerPoint.
                block.setTextIndent(18 * kDocumentPixelsPerPoint);
                break;
            case 2:
                block.setAlignment(Qt::AlignJustify);
                block.setLeftMargin(36 * kDocumentPixelsPerPoint);
                break;
            case 3:
                block.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
                break;
            default:
                break;
            }
            cursor.insertBlock(block);
            ++written;
        }
    }
    cursor.endEditBlock();
}

// Builds each size once and caches it, so generating and converting happen before the timed loops
// start. The returned reference stays valid because std::map does not move its elements when
// others are inserted. The size is in millions of characters: 10 gives 10,000,000.
const Fixture &FixtureOf(int megabytes)
{
    static std::map<int, Fixture> fixtures;
    auto found = fixtures.find(megabytes);
    if (found == fixtures.end()) {
        Fixture fixture;
        fixture.document = std::make_unique<QTextDocument>();
        Generate(*fixture.document, megabytes * 1000 * 1000);
        fixture.rtf = DocumentToRtf(*fixture.document);
        fixture.html = fixture.document->toHtml();
        found = fixtures.emplace(megabytes, std::move(fixture)).first;
    }
    return found->second;
}

// Each iteration reads into a fresh document through a cursor, so no earlier content is kept.
void ReadRtf(benchmark::State &state)
{
    const Fixture &fixture = FixtureOf(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        QTextCursor cursor(&document);
        InsertRtf(cursor, fixture.rtf);
        // Using the character count keeps the read from being optimised away.
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * fixture.rtf.size());
}

void ReadHtml(benchmark::State &state)
{
    const Fixture &fixture = FixtureOf(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setHtml(fixture.html);
        benchmark::DoNotOptimize(document.characterCount());
    }
    // A QString holds UTF-16 code units, so twice its size gives the bytes.
    state.SetBytesProcessed(state.iterations() * fixture.html.size() * 2);
}

void WriteRtf(benchmark::State &state)
{
    const Fixture &fixture = FixtureOf(int(state.range(0)));
    for (auto _ : state) {
        const QByteArray rtf = DocumentToRtf(*fixture.document);
        benchmark::DoNotOptimize(rtf.size());
    }
}

void WriteHtml(benchmark::State &state)
{
    const Fixture &fixture = FixtureOf(int(state.range(0)));
    for (auto _ : state) {
        const QString html = fixture.document->toHtml();
        benchmark::DoNotOptimize(html.size());
    }
}

// The argument picks the fixture size. With the fixed three iterations, names take the form
// "ReadRtf/1/iterations:3", which the reporter looks up.
BENCHMARK(ReadRtf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadHtml)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteRtf)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteHtml)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// The console table, then one line per pair: ours, Qt's HTML, the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    { }

    // Keeps each run's adjusted real time under its full name, for the ratios in Finalize.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char *direction : {"Read", "Write"}) {
            for (const char *size : {"1", "10"}) {
                // A pair is skipped when either half did not run, for example when it was filtered
                // out. RTF 120 ms beside HTML 240 ms prints a ratio of 0.50.
                const std::string ours = std::string(direction) + "Rtf/" + size + "/iterations:3";
                const std::string qts = std::string(direction) + "Html/" + size + "/iterations:3";
                if (!times_.count(ours) || !times_.count(qts))
                    continue;
                std::printf("%-5s %2s MB: RTF %9.1f ms, HTML %9.1f ms, ratio %.2f\n", direction,
                    size, times_[ours], times_[qts], times_[ours] / times_[qts]);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv)
{
    // Without a display the offscreen platform is used, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication must exist before the documents use fonts.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Runs with the reporter, so the ratio lines follow the table.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

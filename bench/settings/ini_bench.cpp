// The profile file at the sizes the tests leave to a benchmark:
// - two copies writing different keys of one file at once, 1,000 writes
//   each, every write locked and saved atomically;
// - reading a key behind one 50 MB line and writing a key after it.
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Truncate makes the file exactly BYTES even where a longer file was there before, which
// BM_HugeLine relies on when it rewrites the file each iteration.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void BM_TwoProcessesWriting(benchmark::State &state)
{
    // The registered argument, 1000, goes to both writers as text, as their last argument.
    const QString count = QString::number(state.range(0));
    for (auto _ : state) {
        // The temporary folder and the seed file are made outside the timed span.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Settings.ini"));
        writeFile(path, "; shared by two copies\n[Other]\nkept=yes\n");
        state.ResumeTiming();
        // Both children are started before either is waited on, so they run at the same time; the
        // timed span covers their start, their work and their exit.
        QProcess first, second;
        const QStringList common = {path, QStringLiteral("SETTINGS")};
        first.start(QStringLiteral(INI_WRITER_PROGRAM),
            common + QStringList {QStringLiteral("First"), count});
        second.start(QStringLiteral(INI_WRITER_PROGRAM),
            common + QStringList {QStringLiteral("Second"), count});
        // -1 waits with no time limit.
        first.waitForFinished(-1);
        second.waitForFinished(-1);
        if (first.exitCode() != 0 || second.exitCode() != 0)
            state.SkipWithError("a writer failed");
    }
}

BENCHMARK(BM_TwoProcessesWriting)->Arg(1000)->Iterations(3)->Unit(benchmark::kSecond);

// With the argument 50 the line "Huge=" holds 50 × 1024 × 1024 = 52,428,800 'x' bytes between "
// abc" and "  ", and [TWEAKS] lies after it, so reading "Lines per page" and writing "Esc" both
// come after that line.
void BM_HugeLine(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Settings.ini"));
    const QByteArray file = "[SETTINGS]\r\nDate format=dd.mm.yyyy\r\nHuge=  abc"
        + QByteArray(int(state.range(0)) * 1024 * 1024, 'x')
        + "  \r\n[TWEAKS]\r\nLines per page=60\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        // Rewriting the original bytes before each iteration drops the Esc key added by the
        // iteration before, so every iteration starts from the same file.
        writeFile(path, file);
        state.ResumeTiming();
        // Built inside the timed span, so whatever the constructor does with the file counts too.
        IniFile ini(path);
        benchmark::DoNotOptimize(
            ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Huge"), {}));
        benchmark::DoNotOptimize(
            ini.ReadInteger(QStringLiteral("TWEAKS"), QStringLiteral("Lines per page"), 0));
        ini.WriteString(QStringLiteral("TWEAKS"), QStringLiteral("Esc"), QStringLiteral("1"));
    }
}

BENCHMARK(BM_HugeLine)->Arg(50)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

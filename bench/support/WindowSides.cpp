/*
 * Builds the two sides of a window benchmark, the real editor window in a temporary program folder
 * and a bare QTextEdit given that window's area size and font, and times keys and commands in
 * them. A timing posts the event, lets PaintWatch's event filter note when the viewport's paint
 * has actually run, then runs the event loop until it is quiet by both wall and CPU time.
 * RunWindowScenario makes each side new for every round, opens the generated manuscript (written
 * once per size), alternates which side goes first, and gathers figures into static rows that
 * PrintWindowRows prints as medians. The first call to oursArea starts one editor window to learn
 * its area's size and font before any bare side of a scenario is made.
 */
#include "bench/support/WindowSides.h"

#include "bench/support/TextInputs.h"
#include "editor/core/Global.h"
#include "editor/core/MessageBoxes.h"
#include "editor/core/Tools_File.h"
#include "editor/main/Applic.h"
#include "editor/main/Startup.h"
#include "platform/core/ProgramFolder.h"
#include "platform/richedit/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>

namespace {

// Idle: this long without an event, the process using next to no CPU. Longer
// than the pause the editor's background passes wait for after a key.
constexpr int kQuietMs = 400;
// Ten minutes: the bound on every wait here, so a loop that never goes quiet or never paints still
// ends.
constexpr int kIdleLimitMs = 600000;

// Runs the event loop until it is idle; the milliseconds from START to the
// moment the quiet began, and in CPU the process's CPU time then.
double untilIdleFrom(const QElapsedTimer &start, double *cpu = nullptr)
{
    // Each pass arms the guard for one quiet period and processes events until it fires; the pass
    // counts as idle only if it lasted kQuietMs and the process used under an eighth of that in
    // CPU (50 of 400 ms), else a new pass starts from the current moment.
    QTimer guard;
    guard.setSingleShot(true);
    // A coarse timer may fire a little early, which would never count as a
    // whole quiet period.
    guard.setTimerType(Qt::PreciseTimer);
    bool fired = false;
    QObject::connect(&guard, &QTimer::timeout, [&fired] { fired = true; });
    while (start.elapsed() < kIdleLimitMs) {
        const double from = ElapsedMs(start);
        const double cpuFrom = ProcessCpuMs();
        fired = false;
        guard.start(kQuietMs);
        // WaitForMoreEvents blocks until an event arrives, so the wait sleeps instead of spinning
        // and adds no CPU of its own.
        while (!fired)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (ElapsedMs(start) - from >= kQuietMs && ProcessCpuMs() - cpuFrom < kQuietMs / 8.0) {
            if (cpu)
                *cpu = cpuFrom;
            // The start of the quiet pass is returned, so the 400 ms spent proving the quiet is
            // not counted in the figure.
            return from;
        }
    }
    // At the limit the current time and CPU are reported instead of a quiet moment.
    if (cpu)
        *cpu = ProcessCpuMs();
    return ElapsedMs(start);
}

// Posted rather than sent, so press and release go through the event queue as a window system's
// key would; Qt owns and deletes posted events.
void postKey(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
    const QString &text = QString())
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

// The editor as it starts, in a program folder of its own.
class Ours : public Side
{
public:
    Ours()
    {
        // Set before the settings file is written and before the windows are created, so the
        // editor finds that Settings.ini in the folder.
        SetProgramFolder(folder_.path());
        // The editor as a user gets it: its own default font and size. The
        // settings say only that a large file opens without the question.
        QFile settings(folder_.filePath(QStringLiteral("Settings.ini")));
        settings.open(QIODevice::WriteOnly);
        settings.write("[TWEAKS]\r\nWarnings=0\r\n");
        settings.close();
        // Questions are answered yes (remove format asks first).
        SetMessageDialogAnswerer(
            [](const QString &, const QString &, MsgDlgType, MsgDlgButtons buttons,
                const QStringList &) { return (buttons & mbYes) ? mrYes : mrOk; });
        CreateEditorWindows({});
        AppForm->resize(1000, 760);
        ShowAndWait(AppForm);
        AppForm->RichEdit1->setWordWrap(true);
        AppForm->RichEdit1->setFocus();
    }
    // Marking the document saved first keeps a save question from blocking the teardown; the
    // answerer and folder are reset so the next side starts the same way.
    ~Ours() override
    {
        DocumentState = StateSaved; // no save question
        DestroyEditorWindows();
        DocumentFileName.clear();
        SetMessageDialogAnswerer(nullptr);
        SetProgramFolder(QString());
    }
    void open(const QString &file) override { LoadDocument(file); }
    QTextEdit *area() const override { return AppForm->RichEdit1; }
    bool bare() const override { return false; }

private:
    // Constructed before the constructor body, so its path is valid there, and destroyed after the
    // destructor body, once the windows are gone.
    QTemporaryDir folder_;
};

// A QTextEdit that keeps its document's page height at the tallest the
// layout's fixed point holds whenever the text edit has set none (a new
// width, a wrap mode), as our editing area does, and shows its vertical
// scroll bar always.
class PagedTextEdit : public QTextEdit
{
public:
    PagedTextEdit()
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Every relayout that changes the document size rechecks the page height.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            this, [this] { keepPageHeight(); });
    }

protected:
    // The base handler runs first, so a page size it resets on a new width is replaced afterwards.
    void resizeEvent(QResizeEvent *event) override
    {
        QTextEdit::resizeEvent(event);
        keepPageHeight();
    }

private:
    // A negative height means no page height is set; it becomes int max / 64, about 33.5 million
    // px, and a height already set is left alone.
    void keepPageHeight()
    {
        const QSizeF size = document()->pageSize();
        if (size.height() < 0)
            document()->setPageSize(QSizeF(size.width(), std::numeric_limits<int>::max() / 64.0));
    }
};

// Opens a file by reading its bytes as UTF-8 into setPlainText, without the editor's load path; an
// unreadable file leaves the text as it was.
class Bare : public Side
{
public:
    // An area of SIZE showing its text in FONT: the same text laid out in
    // the same lines as ours.
    Bare(QSize size, const QFont &font, bool paged)
        : edit_(paged ? new PagedTextEdit : new QTextEdit)
    {
        edit_->resize(size);
        edit_->setFont(font);
        ShowAndWait(edit_.get());
        edit_->setFocus();
    }
    void open(const QString &file) override
    {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            edit_->setPlainText(QString::fromUtf8(in.readAll()));
    }
    QTextEdit *area() const override { return edit_.get(); }
    bool bare() const override { return true; }

private:
    // Owns the text edit, which goes with the side.
    std::unique_ptr<QTextEdit> edit_;
};

// The size of our editing area and the font it shows a text in.
struct AreaLook
{
    QSize size;
    QFont font;
};

// The first call starts a full editor window, reads its area's size and default font, then
// destroys it; later calls return the cached figures, an empty size standing for not yet measured.
const AreaLook &oursArea()
{
    static AreaLook look;
    if (look.size.isEmpty()) {
        Ours ours;
        look.size = ours.area()->size();
        look.font = ours.area()->document()->defaultFont();
    }
    return look;
}

// One file per size in a temporary folder kept for the whole process, written on first request: 10
// MB asks for 10 << 20 = 10,485,760 characters. The returned reference stays valid since std::map
// nodes do not move.
const QString &manuscriptFile(int mb)
{
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto it = files.find(mb);
    if (it == files.end()) {
        const QString name = dir.filePath(QStringLiteral("manuscript-%1.txt").arg(mb));
        QFile out(name);
        if (out.open(QIODevice::WriteOnly))
            out.write(ManuscriptInput(qsizetype(mb) << 20).toUtf8());
        it = files.emplace(mb, name).first;
    }
    return it->second;
}

// Figures by row: ours, bare and the rounds' ratios.
struct Row
{
    // Grown in step each round; bare and ratio stay empty when the bare side is left out, and a
    // ratio is 0 where bare gave 0.
    std::vector<double> ours, bare, ratio;
};
// Keyed as "title, N MB: figure"; a std::map, so rows print sorted by name.
std::map<std::string, Row> &rows()
{
    static std::map<std::string, Row> r;
    return r;
}

} // namespace

// A sorted copy; an even count averages the two middle values, so {3, 1, 4, 2} gives (2 + 3) / 2 =
// 2.5.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QFont EditorTextFont()
{
    return oursArea().font;
}

QString EditorTextFontOption()
{
    return EditorTextFont().toString();
}

// Polls in slices of up to 50 ms until the window handle is exposed, giving up after 5 s, then one
// more pass delivers what the show left pending.
void ShowAndWait(QWidget *window)
{
    window->show();
    window->activateWindow();
    QElapsedTimer shown;
    shown.start();
    while (
        !(window->windowHandle() && window->windowHandle()->isExposed()) && shown.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
}

PaintWatch::PaintWatch(QWidget *widget)
    : widget_(widget)
{
    widget_->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    widget_->removeEventFilter(this);
}

// Setting start_ arms the filter; -1 comes back if no paint is done before the limit.
double PaintWatch::untilPainted(const QElapsedTimer &start)
{
    painted_ = -1;
    start_ = &start;
    while (painted_ < 0 && start.elapsed() < kIdleLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return painted_;
}

// The paint is sent on to the widget itself with painting_ set, so that nested delivery passes the
// filter; the time is taken after the paint has run, true keeps Qt from delivering it again, and
// clearing start_ lets later paints through.
bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != widget_ || event->type() != QEvent::Paint || !start_ || painting_)
        return false;
    painting_ = true;
    QCoreApplication::sendEvent(widget_, event);
    painting_ = false;
    painted_ = ElapsedMs(*start_);
    cpuPainted_ = ProcessCpuMs();
    start_ = nullptr;
    return true;
}

int BenchRounds()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALVERO_BENCH_ROUNDS", &ok);
    // A value that is not a number, or is zero or negative, gives 3.
    return ok && n > 0 ? n : 3;
}

std::vector<int> BenchSizesMb()
{
    const QString sizes = qEnvironmentVariable("TALVERO_BENCH_SIZES", QStringLiteral("10"));
    std::vector<int> out;
    // Empty entries are skipped, so "10,,50" gives 10 and 50; an entry that is not a number
    // becomes 0.
    for (const QString &s : sizes.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(s.toInt());
    return out;
}

double ProcessCpuMs()
{
    timespec t {};
    // The CPU time of every thread of the process, not of this thread alone.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ElapsedMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void RunWindowScenario(
    benchmark::State &state, const std::string &title, const Scenario &scenario, bool withBare)
{
    // For a profile of our side alone.
    if (qEnvironmentVariable("TALVERO_BENCH_SIDES") == QLatin1String("ours"))
        withBare = false;
    // One library iteration runs every size and round; its time is set to 1 because the figures go
    // out through rows, not the library's timing.
    for (auto _ : state) {
        for (const int mb : BenchSizesMb()) {
            const std::string prefix = title + ", " + std::to_string(mb) + " MB";
            for (int round = 0; round < BenchRounds(); ++round) {
                std::map<std::string, double> ours, bare;
                const auto runOurs = [&] {
                    Ours side;
                    side.open(manuscriptFile(mb));
                    scenario(side, ours);
                };
                const auto runBare = [&] {
                    Bare side(oursArea().size, oursArea().font, false);
                    side.open(manuscriptFile(mb));
                    scenario(side, bare);
                };
                // Even rounds run ours first and odd rounds bare first, so a drift in the
                // machine's load falls on both sides alike.
                if (round % 2 == 0 || !withBare) {
                    runOurs();
                    if (withBare)
                        runBare();
                } else {
                    runBare();
                    runOurs();
                }
                // Rows follow the names our side filled; bare[name] inserts 0 where the bare side
                // filled no such figure.
                for (const auto &[name, value] : ours) {
                    Row &row = rows()[prefix + ": " + name];
                    row.ours.push_back(value);
                    if (withBare) {
                        row.bare.push_back(bare[name]);
                        row.ratio.push_back(bare[name] > 0 ? value / bare[name] : 0);
                    }
                    std::printf("%s: %s round %d: ours %.1f ms", prefix.c_str(), name.c_str(),
                        round + 1, value);
                    if (withBare)
                        std::printf(", bare %.1f ms, ratio %.2f", bare[name], value / bare[name]);
                    std::printf("\n");
                }
                std::printf("  load %s\n", qPrintable(LoadAverage()));
                std::fflush(stdout);
            }
        }
        state.SetIterationTime(1);
    }
}

Timing Side::key(int key, Qt::KeyboardModifiers mods, const QString &text, bool wait)
{
    // The watch is installed and the CPU baseline taken before the key is posted, so the paint it
    // causes cannot slip by; without WAIT the idle fields stay 0.
    PaintWatch watch(area()->viewport());
    const double cpu = ProcessCpuMs();
    QElapsedTimer t;
    t.start();
    postKey(area(), key, mods, text);
    Timing timing;
    timing.painted = watch.untilPainted(t);
    timing.cpuPainted = watch.cpuPainted() - cpu;
    if (wait) {
        double cpuIdle = 0;
        timing.idle = untilIdleFrom(t, &cpuIdle);
        timing.cpuIdle = cpuIdle - cpu;
    }
    return timing;
}

Timing Side::command(const std::function<void()> &run)
{
    PaintWatch watch(area()->viewport());
    const double cpu = ProcessCpuMs();
    QElapsedTimer t;
    t.start();
    // A zero timer runs RUN from inside the event loop that untilPainted is already waiting in, so
    // its paint is caught.
    QTimer::singleShot(0, run);
    Timing timing;
    timing.painted = watch.untilPainted(t);
    timing.cpuPainted = watch.cpuPainted() - cpu;
    double cpuIdle = 0;
    timing.idle = untilIdleFrom(t, &cpuIdle);
    timing.cpuIdle = cpuIdle - cpu;
    return timing;
}

void Side::settle()
{
    QElapsedTimer t;
    t.start();
    untilIdleFrom(t);
}

std::unique_ptr<Side> MakeBareSide(QSize size, const QFont &font)
{
    return std::make_unique<Bare>(size, font, false);
}

std::unique_ptr<Side> MakePagedBareSide(QSize size, const QFont &font)
{
    return std::make_unique<Bare>(size, font, true);
}

std::unique_ptr<Side> MakeOursSide()
{
    return std::make_unique<Ours>();
}

double UntilIdle(const QElapsedTimer &start)
{
    return untilIdleFrom(start);
}

void PutTiming(std::map<std::string, double> &out, const std::string &name, const Timing &t)
{
    // An empty name gives the bare keys "to paint", "to idle" and so on.
    const std::string prefix = name.empty() ? std::string() : name + " ";
    out[prefix + "to paint"] = t.painted;
    out[prefix + "to idle"] = t.idle;
    out[prefix + "to paint, CPU"] = t.cpuPainted;
    out[prefix + "to idle, CPU"] = t.cpuIdle;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The nearest rank, rounded: 30 values at p 0.9 give 0.9 × 29 + 0.5 = 26.6, index 26; the min
    // clamps p above 1 to the largest.
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void PrintWindowRows()
{
    std::printf("\nIn the main window beside a bare QTextEdit (medians; ratio: median of the "
                "rounds' ratios)\n");
    for (const auto &[name, row] : rows()) {
        std::printf("  %-62s ours %9.1f ms", name.c_str(), Median(row.ours));
        if (!row.bare.empty())
            std::printf("   bare %9.1f ms   ratio %.2f", Median(row.bare), Median(row.ratio));
        std::printf("\n");
    }
}

QString LoadAverage()
{
    // The first three space-separated fields of /proc/loadavg; where the file cannot be opened, as
    // off Linux, the result is empty.
    QFile in(QStringLiteral("/proc/loadavg"));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(in.readAll()).section(QLatin1Char(' '), 0, 2);
}

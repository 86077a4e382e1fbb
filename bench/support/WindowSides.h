#pragma once

// The real main window of the editor and a bare QTextEdit as the two sides
// of a benchmark: what a user waits for, timed in both in turn. The bare
// QTextEdit has the size of our editing area and its font (the editor's
// default font, as the window starts without settings of its own), so that
// both lay the text out in the same lines. Every key is
// posted as the window system delivers it and timed twice: until the editing
// area has painted, and until the event loop is idle again (no event for a
// while and the CPU quiet: the background layout and counting are done).
//
// Each time comes as wall time and as the CPU time the process spent
// meanwhile: on a machine busy with other work the CPU time is the steadier
// figure. Every round prints the machine's load.
//
// The sizes come from TALVERO_BENCH_SIZES (megabytes, "10,50"; default 10)
// and the rounds from TALVERO_BENCH_ROUNDS (default 3); TALVERO_BENCH_SIDES=ours
// leaves the bare side out (for a profile).

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>
#include <Qt>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QFont;
class QTextEdit;
class QWidget;
namespace benchmark {
class State;
}

struct Timing
{
    double painted = 0; // milliseconds from the key until the area painted
    double idle = 0; // until the event loop was idle again
    double cpuPainted = 0; // CPU milliseconds of the process until the paint
    double cpuIdle = 0; // until idle
};

// One side: the real main window or a bare QTextEdit.
class Side
{
public:
    virtual ~Side() = default;
    virtual void open(const QString &file) = 0;
    virtual QTextEdit *area() const = 0;
    // True for the bare QTextEdit.
    virtual bool bare() const = 0;

    // Posts a key and times it (without WAIT only until the paint).
    Timing key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
        const QString &text = QString(), bool wait = true);
    // Runs RUN from the event loop and times it.
    Timing command(const std::function<void()> &run);
    // Until the event loop is idle.
    void settle();
};

// The real main window, new, shown and with an empty document: for a
// benchmark that runs each side in a process of its own.
std::unique_ptr<Side> MakeOursSide();

// A bare QTextEdit of SIZE showing its text in FONT, shown and focused.
std::unique_ptr<Side> MakeBareSide(QSize size, const QFont &font);
// The same with the page height our editing area gives its document (the
// tallest the layout's fixed point holds) and its vertical scroll bar always
// shown: a bare QTextEdit that settles on a text taller than 8.4 M px. Without
// a page height Qt's layout never ends there, and above 21.5 M px the scroll
// range overflows, the bar hides and the layout starts again.
std::unique_ptr<Side> MakePagedBareSide(QSize size, const QFont &font);

// Notes when a widget has painted itself: the paint done, not merely asked.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget);
    ~PaintWatch() override;
    PaintWatch(const PaintWatch &) = delete;
    PaintWatch &operator=(const PaintWatch &) = delete;

    // Milliseconds from START until the next paint of the widget is done.
    double untilPainted(const QElapsedTimer &start);
    // The process's CPU time when that paint was done.
    double cpuPainted() const { return cpuPainted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *widget_;
    const QElapsedTimer *start_ = nullptr;
    double painted_ = -1;
    double cpuPainted_ = 0;
    bool painting_ = false;
};

// The font a newly started main window shows its text in (its default font
// and size), which a bare side is given so that both lay out the same lines;
// as QFont::toString gives it, to pass to a side's process.
QFont EditorTextFont();
QString EditorTextFontOption();

// Shows WINDOW and waits until the window system has exposed it.
void ShowAndWait(QWidget *window);

double Median(std::vector<double> v);

// The rounds and the sizes in MB a run asks for: TALVERO_BENCH_ROUNDS
// (3 unless set) and TALVERO_BENCH_SIZES (a comma list, 10 unless set).
int BenchRounds();
std::vector<int> BenchSizesMb();

// The process's CPU time, and the time since T, in milliseconds.
double ProcessCpuMs();
double ElapsedMs(const QElapsedTimer &t);

// Runs the event loop until it is idle; the milliseconds from START to the
// moment the quiet began.
double UntilIdle(const QElapsedTimer &start);

double Percentile(std::vector<double> v, double p);

// The figures of T under NAME: "NAME to paint", "NAME to idle" and their CPU
// times.
void PutTiming(std::map<std::string, double> &out, const std::string &name, const Timing &t);

// One round of a scenario fills the figures of one side by name. Runs it for
// every size and round, ours and bare in turn (ours alone unless WITHBARE),
// each side new and with the manuscript of that size just opened.
using Scenario = std::function<void(Side &, std::map<std::string, double> &)>;
void RunWindowScenario(benchmark::State &state, const std::string &title, const Scenario &scenario,
    bool withBare = true);

// Prints the medians of every row, ours beside bare, and the median of the
// rounds' ratios.
void PrintWindowRows();

// The machine's load average (1, 5, 15 minutes); empty where it is unknown.
QString LoadAverage();

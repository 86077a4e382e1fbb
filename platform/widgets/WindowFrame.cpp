#include "platform/widgets/WindowFrame.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {
FrameMarginsReport &Report()
{
    static FrameMarginsReport report;
    return report;
}

bool IsOnScreen(const QWidget *Window)
{
    const QWindow *handle = Window->windowHandle();
    return handle && handle->isExposed();
}

// The watch of one window: a timer of the window's own, so it ends with it.
class FrameWatcher : public QTimer
{
    Q_OBJECT

public:
    explicit FrameWatcher(QWidget *Window)
        : QTimer(Window)
        , window_(Window)
    {
        setObjectName(QStringLiteral("FrameWatch"));
        setInterval(25);
        connect(this, &QTimer::timeout, this, &FrameWatcher::look);
    }

    void watch(std::function<bool()> Check, std::function<void()> GiveUp)
    {
        check_ = std::move(Check);
        giveUp_ = std::move(GiveUp);
        looksOnScreen_ = 0;
        looks_ = 0;
        start();
    }

private:
    // About two seconds on the screen; a minute in all.
    static constexpr int MaxLooksOnScreen = 80;
    static constexpr int MaxLooks = 2400;

    void look()
    {
        if (check_()) {
            stop();
            return;
        }
        if (IsOnScreen(window_))
            ++looksOnScreen_;
        if (++looks_ < MaxLooks && looksOnScreen_ < MaxLooksOnScreen)
            return;
        stop();
        if (giveUp_)
            giveUp_();
    }

    QWidget *window_;
    std::function<bool()> check_;
    std::function<void()> giveUp_;
    int looksOnScreen_ = 0;
    int looks_ = 0;
};
} // namespace

QMargins FrameMargins(const QWidget *Window)
{
    if (Report())
        return Report()(Window);
    const QWindow *handle = Window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect OuterBounds(const QWidget *Window)
{
    return Window->geometry().marginsAdded(FrameMargins(Window));
}

QRect ContentsFor(const QRect &Outer, const QMargins &Frame)
{
    return QRect(Outer.left() + Frame.left(), Outer.top() + Frame.top(),
        std::max(0, Outer.width() - Frame.left() - Frame.right()),
        std::max(0, Outer.height() - Frame.top() - Frame.bottom()));
}

void MoveContentsTo(QWidget *Window, const QPoint &Contents)
{
    if (!Window->testAttribute(Qt::WA_WState_Created)) {
        // Moved now, the window's frame would be put there once it is made.
        Window->setGeometry(QRect(Contents, Window->size()));
        return;
    }
    // The toolkit puts the frame it last saw where the window is moved to.
    Window->move(Contents + Window->pos() - Window->geometry().topLeft());
}

void WatchFrame(QWidget *Window, std::function<bool()> Check, std::function<void()> GiveUp)
{
    auto *watcher = Window->findChild<FrameWatcher *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watcher)
        watcher = new FrameWatcher(Window); // owned by the window
    watcher->watch(std::move(Check), std::move(GiveUp));
}

void SetFrameMarginsReport(FrameMarginsReport NewReport)
{
    Report() = std::move(NewReport);
}

#include "WindowFrame.moc"

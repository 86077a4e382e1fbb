#include "editor/core/Tools_Mainform.h"

#include "editor/core/Global.h"
#include "editor/core/SettingsFile.h"
#include "platform/core/SilentAbort.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

// --- Window placement -------------------------------------------------------

QRect DefaultWindowBounds(const QSize &Screen)
{
    return QRect(Screen.width() / 2 - 320, Screen.height() / 2 - 240, 640, 480);
}

int StoredCoordinate(int Value)
{
    return std::clamp(Value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

int StoredLength(int Value)
{
    return std::clamp(Value, 0, QWIDGETSIZE_MAX);
}

QRect FitIntoScreens(const QRect &Bounds, const QList<QRect> &Screens, const QRect &Home)
{
    // The screen the window is shown on: the one it overlaps most.
    const QRect *area = nullptr;
    qint64 overlap = 0;
    for (const QRect &screen : Screens) {
        const QRect common = screen.intersected(Bounds);
        const qint64 size = qint64(common.width()) * common.height();
        if (!common.isEmpty() && size > overlap) {
            overlap = size;
            area = &screen;
        }
    }
    const QRect &target = area ? *area : Home;
    const QSize size(std::clamp(Bounds.width(), 0, target.width()),
        std::clamp(Bounds.height(), 0, target.height()));
    QRect fitted(QPoint(), size);
    if (!area) {
        fitted.moveCenter(Home.center());
        return fitted;
    }
    fitted.moveTopLeft(QPoint(
        std::clamp(Bounds.left(), target.left(), target.left() + target.width() - size.width()),
        std::clamp(Bounds.top(), target.top(), target.top() + target.height() - size.height())));
    return fitted;
}

WindowPlacement PlacementToStore(const WindowPlacement &Current, bool InFullScreen,
    const WindowPlacement &BeforeFullScreen, int Offset)
{
    WindowPlacement placement = InFullScreen ? BeforeFullScreen : Current;
    placement.Bounds.translate(Offset, Offset);
    return placement;
}

void WindowBoundsHistory::note(const QRect &Frame)
{
    if (!noted_.empty() && noted_.back() == Frame)
        return;
    constexpr std::size_t kept = 8;
    if (noted_.size() == kept)
        noted_.erase(noted_.begin());
    noted_.push_back(Frame);
}

QRect WindowBoundsHistory::beforeMaximize(const QRect &Current, const QList<QRect> &Screens) const
{
    const auto fillsAScreen = [&Screens](const QRect &bounds) {
        return std::any_of(Screens.begin(), Screens.end(), [&bounds](const QRect &screen) {
            return bounds.width() >= screen.width() && bounds.height() >= screen.height();
        });
    };
    for (auto it = noted_.rbegin(); it != noted_.rend(); ++it)
        if (!fillsAScreen(*it))
            return *it;
    return Current;
}

std::optional<QRect> WindowBoundsHistory::settle(const QRect &Inner, const QMargins &Frame)
{
    if (expected_.isNull() || Frame.isNull())
        return std::nullopt;
    constexpr int tries = 3;
    if (Inner.marginsAdded(Frame) == expected_ || tries_ == tries) {
        expect(QRect());
        return std::nullopt;
    }
    ++tries_;
    return ContentsFor(expected_, Frame);
}

namespace {
constexpr Qt::WindowStates NotNormal
    = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

QRect HomeArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

QSize ScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(640, 480);
}

// Bounds read from the settings file, as they are shown.
QRect OnScreen(const QRect &Bounds)
{
    return FitIntoScreens(Bounds, ScreenAreas(), HomeArea());
}

bool IsMaximized()
{
    return App.window->windowState() & Qt::WindowMaximized;
}

bool IsNormal()
{
    return !(App.window->windowState() & NotNormal);
}

// The main window's outer bounds in its normal state: those asked for
// until it shows them.
QRect NormalBounds()
{
    return App.Bounds->expecting() ? App.Bounds->expected() : OuterBounds(App.window);
}

void SetWindowStateNormal()
{
    App.window->setWindowState(App.window->windowState() & ~NotNormal);
}

void SetWindowStateMaximized()
{
    App.window->setWindowState(
        (App.window->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen))
        | Qt::WindowMaximized);
}

// Set while this unit maximizes the window itself, which has stored the
// bounds before it already.
bool Maximizing = false;

bool StaysOnTop()
{
    if (const QWindow *handle = App.window->windowHandle())
        return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return App.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Keeps the main window above other windows, or no longer.
void SetStayOnTop(bool On)
{
    QWidget *window = App.window;
    if (StaysOnTop() == On)
        return;
    // The shown window keeps its frame, place and state: a change of the
    // widget's own flags would make a new window of it.
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, On);
    else
        window->setWindowFlag(Qt::WindowStaysOnTopHint, On);
}

QAction *StayOnTopAction()
{
    return App.action(ActionId::Action_View_Stayontop);
}

// Gives the main window the bounds expected once it shows itself framed in
// its normal state; true when there is nothing (more) to do for now. A
// maximized window waits for its restore, which watches again.
bool SettleWindowBounds()
{
    QWidget *window = App.window;
    if (!App.Bounds->expecting() || !IsNormal())
        return true;
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        return false;
    if (const auto contents = App.Bounds->settle(window->geometry(), FrameMargins(window)))
        window->setGeometry(*contents);
    return !App.Bounds->expecting();
}

void WatchWindowBounds()
{
    // A window system that frames nothing shows the bounds as asked.
    WatchFrame(App.window, SettleWindowBounds, [] { App.Bounds->expect(QRect()); });
}

// The main window's bounds set to OUTER as soon as it shows itself in its
// normal state with its frame, when the window system does not bring them
// back by itself.
void ExpectWindowBounds(const QRect &Outer)
{
    if (!Outer.isValid())
        return;
    App.Bounds->expect(Outer);
    App.Bounds->note(Outer);
    WatchWindowBounds();
}
} // namespace

void SetWindowBounds(QWidget *Window, const QRect &Outer)
{
    if (!Window || !Outer.isValid())
        return;
    const QMargins frame = FrameMargins(Window);
    if (!frame.isNull()) {
        Window->setGeometry(ContentsFor(Outer, frame));
    } else {
        Window->resize(Outer.size());
        // A window placed before it was first shown asks the window manager
        // to put its frame, not its contents, where it is moved to.
        Window->move(Outer.topLeft());
    }
    if (Window != App.window)
        return;
    // The window system may report the new bounds late, or not at all to a
    // window still being shown.
    if (IsNormal())
        App.Bounds->note(Outer);
    // Once it has framed the window they are asked for again.
    App.Bounds->expect(frame.isNull() ? Outer : QRect());
    if (frame.isNull())
        WatchWindowBounds();
}

void NoteWindowBounds()
{
    QWidget *window = App.window;
    if (!window->isVisible() || !IsNormal())
        return;
    // Bounds on their way to those asked for are not the window's: they are
    // looked at again once the window system's reports have come to rest.
    if (App.Bounds->expecting()) {
        WatchWindowBounds();
        return;
    }
    App.Bounds->note(OuterBounds(window));
}

void NoteWindowStateChange(Qt::WindowStates OldState)
{
    // A maximize from the caption button, the window menu or a double click
    // on the caption keeps the bounds from before it.
    if (!Maximizing && IsMaximized() && !(OldState & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        SaveRestoredBounds();
    // Restored, by F12 or by the window system, the window takes the bounds
    // it had before the maximize: a window manager brings back what it saw,
    // which for a window that started maximized is not framed bounds.
    if (IsNormal() && (OldState & Qt::WindowMaximized) && !(OldState & Qt::WindowFullScreen))
        ExpectWindowBounds(App.Bounds->beforeMaximize(OuterBounds(App.window), ScreenAreas()));
    else if (IsNormal() && App.Bounds->expecting())
        WatchWindowBounds();
}

void SaveRestoredBounds()
{
    QRect bounds = NormalBounds();
    if (!IsNormal())
        bounds = App.Bounds->beforeMaximize(OuterBounds(App.window), ScreenAreas());
    IniBatch batch;
    const QString section = QStringLiteral("SETTINGS");
    batch.WriteInteger(section, QStringLiteral("Width before maximize"), bounds.width());
    batch.WriteInteger(section, QStringLiteral("Height before maximize"), bounds.height());
    batch.WriteInteger(section, QStringLiteral("Left before maximize"), bounds.left());
    batch.WriteInteger(section, QStringLiteral("Top before maximize"), bounds.top());
    SettingsOperation([&batch](IniFile &ini) { ini.Write(batch); });
}

void LoadRestoredBounds()
{
    const QRect current = NormalBounds();
    QRect bounds = current;
    SettingsOperation([&](IniFile &ini) {
        const QString section = QStringLiteral("SETTINGS");
        bounds.setWidth(StoredLength(
            ini.ReadInteger(section, QStringLiteral("Width before maximize"), current.width())));
        bounds.setHeight(StoredLength(
            ini.ReadInteger(section, QStringLiteral("Height before maximize"), current.height())));
        bounds.moveLeft(StoredCoordinate(
            ini.ReadInteger(section, QStringLiteral("Left before maximize"), current.left())));
        bounds.moveTop(StoredCoordinate(
            ini.ReadInteger(section, QStringLiteral("Top before maximize"), current.top())));
    });
    // Also when nothing is stored: from here on the window's position is
    // that of its frame.
    SetWindowBounds(App.window, OnScreen(bounds));
}

void SaveWindowPlacement(int Offset)
{
    const WindowPlacement current {
        IsNormal() ? NormalBounds() : OuterBounds(App.window), IsMaximized()};
    const WindowPlacement beforeFullScreen {BoundsBeforeFullScreen, MaximizedBeforeFullScreen};
    const WindowPlacement placement
        = PlacementToStore(current, FullScreen, beforeFullScreen, Offset);
    IniBatch batch;
    const QString section = QStringLiteral("SETTINGS");
    batch.WriteInteger(section, QStringLiteral("Width"), placement.Bounds.width());
    batch.WriteInteger(section, QStringLiteral("Height"), placement.Bounds.height());
    batch.WriteInteger(section, QStringLiteral("Left"), placement.Bounds.left());
    batch.WriteInteger(section, QStringLiteral("Top"), placement.Bounds.top());
    batch.WriteBool(section, QStringLiteral("Window state"), placement.Maximized);
    SettingsOperation([&batch](IniFile &ini) { ini.Write(batch); });
}

void LoadWindowPlacement()
{
    bool maximized = false;
    QRect bounds = DefaultWindowBounds(ScreenSize());
    SettingsOperation([&](IniFile &ini) {
        maximized = ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("Window state"), false);
        if (maximized)
            return;
        const QString section = QStringLiteral("SETTINGS");
        bounds.setWidth(StoredLength(ini.ReadInteger(section, QStringLiteral("Width"), 640)));
        bounds.setHeight(StoredLength(ini.ReadInteger(section, QStringLiteral("Height"), 480)));
        bounds.moveLeft(
            StoredCoordinate(ini.ReadInteger(section, QStringLiteral("Left"), bounds.left())));
        bounds.moveTop(
            StoredCoordinate(ini.ReadInteger(section, QStringLiteral("Top"), bounds.top())));
    });
    if (maximized) {
        const bool wasMaximizing = std::exchange(Maximizing, true);
        SetWindowStateMaximized();
        Maximizing = wasMaximizing;
        return;
    }
    SetWindowStateNormal();
    SetWindowBounds(App.window, OnScreen(bounds));
}

void ToggleMaximized()
{
    if (IsMaximized()) {
        SetWindowStateNormal();
        return;
    }
    SaveRestoredBounds();
    Maximizing = true;
    SetWindowStateMaximized();
    Maximizing = false;
}

void ToggleFullScreen()
{
    const int selStart = App.RichEdit1->selStart();
    const int selLength = App.RichEdit1->selLength();
    QAction *maximizeRestore = App.action(ActionId::Action_View_MaximizeRestore);
    if (!FullScreen) {
        FullScreen = true;
        maximizeRestore->setEnabled(false);
        // Noted first: what is written from now on until full screen ends
        // is the placement from before it.
        MaximizedBeforeFullScreen = IsMaximized();
        BoundsBeforeFullScreen = IsNormal() ? NormalBounds() : OuterBounds(App.window);
        SaveWindowPlacement(0);
        if (App.Panel1->isVisible())
            SaveEditorLayout();
        // Shortcuts of the menu's commands keep working without it.
        App.MainMenu1->hide();
        App.window->setWindowState(
            (App.window->windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    } else {
        FullScreen = false;
        maximizeRestore->setEnabled(true);
        App.MainMenu1->show();
        if (MaximizedBeforeFullScreen) {
            SetWindowStateMaximized();
        } else {
            SetWindowStateNormal();
            // The bounds noted on entering, whatever New window wrote since;
            // asked for once the window is framed again.
            ExpectWindowBounds(BoundsBeforeFullScreen);
            LoadEditorLayout();
        }
    }
    App.RichEdit1->setSelStart(selStart);
    App.RichEdit1->setSelLength(selLength);
    App.RichEdit1->setFocus();
}

void SaveStayOnTopSetting()
{
    const bool on = StayOnTopAction()->isChecked();
    SettingsOperation([on](IniFile &ini) {
        ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Stay on top"), on);
    });
}

void LoadStayOnTopSetting()
{
    bool on = false;
    SettingsOperation([&on](IniFile &ini) {
        on = ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Stay on top"), false);
    });
    if (on)
        SetStayOnTop(true);
    StayOnTopAction()->setChecked(on);
}

void ToggleStayOnTop()
{
    SaveWindowPlacement(0);
    if (App.Panel1->isVisible())
        SaveEditorLayout();
    // The check mark shows the window's state; a menu click has already
    // moved the mark.
    const bool on = !StaysOnTop();
    SetStayOnTop(on);
    StayOnTopAction()->setChecked(on);
    SaveStayOnTopSetting();
}

// --- Writers-mode column -------------------------------------------------------

bool ApplyColumnCommand(ColumnCommand Command, int WindowWidth, EditorColumn &Column)
{
    // 64-bit sums: stored widths may be anything the layout can hold.
    const auto fit
        = [](qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 0, QWIDGETSIZE_MAX)); };
    const auto left = [&fit](qint64 v) { return std::max(MinimumEditorLeft, fit(v)); };
    switch (Command) {
    case ColumnCommand::Increase:
        if (Column.Right <= 45)
            return false;
        Column.Width = fit(qint64(Column.Width) + 20);
        return true;
    case ColumnCommand::Decrease:
        if (Column.Width <= 30)
            return false;
        Column.Width = fit(qint64(Column.Width) - 20);
        return true;
    case ColumnCommand::Maximize:
        Column.Left = MinimumEditorLeft;
        Column.Width = fit(qint64(WindowWidth) - 76);
        return true;
    case ColumnCommand::MoveLeft:
        if (Column.Left <= 30)
            return false;
        Column.Left = left(qint64(Column.Left) - 20);
        return true;
    case ColumnCommand::MoveRight:
        if (Column.Right <= 45)
            return false;
        Column.Left = left(qint64(Column.Left) + 20);
        return true;
    case ColumnCommand::Center:
        if (WindowWidth < Column.Width)
            return false;
        Column.Left = left((qint64(WindowWidth) - Column.Width) / 2 - 8);
        return true;
    }
    return false;
}

void SettleLayout()
{
    if (QLayout *row = App.Panel1->parentWidget()->layout())
        row->activate();
}

namespace {
bool WritersLayoutShown()
{
    return !App.Splitter2->isHidden();
}

void RunColumnCommand(ColumnCommand Command)
{
    if (!WritersLayoutShown())
        Abort();
    EditorColumn column = CurrentEditorColumn();
    const int windowWidth = OuterBounds(App.window).width();
    if (ApplyColumnCommand(Command, windowWidth, column))
        SetEditorColumn(column.Left, column.Width);
}
} // namespace

EditorColumn CurrentEditorColumn()
{
    SettleLayout();
    EditorColumn column;
    column.Left = App.Panel1->width();
    column.Width = App.RichEdit1->width();
    column.Right = App.Panel3->isHidden() ? 0 : App.Panel3->width();
    return column;
}

void SetEditorColumnWidth(int Width)
{
    if (WritersLayoutShown())
        App.RichEdit1->setFixedWidth(std::clamp(Width, 0, QWIDGETSIZE_MAX));
    SettleLayout();
}

void SetEditorColumn(int Left, int Width)
{
    App.Panel1->setFixedWidth(std::clamp(Left, MinimumEditorLeft, QWIDGETSIZE_MAX));
    SetEditorColumnWidth(Width);
}

void IncreaseEditorWidth()
{
    RunColumnCommand(ColumnCommand::Increase);
}

void DecreaseEditorWidth()
{
    RunColumnCommand(ColumnCommand::Decrease);
}

void MaximizeEditorWidth()
{
    RunColumnCommand(ColumnCommand::Maximize);
}

void MoveEditorLeft()
{
    RunColumnCommand(ColumnCommand::MoveLeft);
}

void MoveEditorRight()
{
    RunColumnCommand(ColumnCommand::MoveRight);
}

void CenterEditor()
{
    RunColumnCommand(ColumnCommand::Center);
}

EditorColumn EditorColumnToLoad(int Width, int Left, int BuiltLeft, int ScreenWidth)
{
    EditorColumn column;
    column.Width = Width > 0 ? Width : DefaultEditorWidth;
    column.Left = Left < ScreenWidth ? Left : BuiltLeft;
    column.Left = std::clamp(column.Left, MinimumEditorLeft, std::max(MinimumEditorLeft, ScreenWidth - 1));
    return column;
}

void SaveEditorLayout()
{
    IniBatch batch;
    batch.WriteInteger(
        QStringLiteral("SETTINGS"), QStringLiteral("Editor width"), App.RichEdit1->width());
    batch.WriteInteger(
        QStringLiteral("SETTINGS"), QStringLiteral("Editor left"), App.Panel1->width());
    SettingsOperation([&batch](IniFile &ini) { ini.Write(batch); });
}

void LoadEditorLayout()
{
    int width = 480;
    int left = App.Panel1->width();
    SettingsOperation([&](IniFile &ini) {
        width = ini.ReadInteger(
            QStringLiteral("SETTINGS"), QStringLiteral("Editor width"), DefaultEditorWidth);
        left = ini.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("Editor left"), left);
    });
    const QScreen *screen = App.window->screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
    const EditorColumn column = EditorColumnToLoad(width, left, App.Panel1->width(), screenWidth);
    SetEditorColumnWidth(column.Width);
    App.Panel1->setFixedWidth(column.Left);
    SettleLayout();
}

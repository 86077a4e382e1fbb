#include "editor/core/Tools_Mainform.h"

// The window opens at its built-in size until placements are kept; full
// screen and stay on top arrive with window placement.

void LoadRestoredBounds() { }
void SaveRestoredBounds() { }
void LoadWindowPlacement() { }
void SaveWindowPlacement(int) { }
void LoadStayOnTopSetting() { }
void ToggleMaximized() { }
void ToggleFullScreen() { }
void ToggleStayOnTop() { }

// --- Writers-mode column -------------------------------------------------------

#include "editor/core/Global.h"
#include "editor/core/Tools_Other.h"
#include "platform/core/SilentAbort.h"
#include "platform/ini/IniFile.h"
#include "platform/richedit/RichEdit.h"

#include <QAction>
#include <QLayout>
#include <QWidget>

#include <algorithm>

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
    QWidget *row = App.Panel1 ? App.Panel1->parentWidget() : nullptr;
    if (row && row->layout())
        row->layout()->activate();
}

namespace {
bool WritersLayoutShown()
{
    return App.Splitter2 && !App.Splitter2->isHidden();
}

void RunColumnCommand(ColumnCommand Command)
{
    if (!WritersLayoutShown())
        Abort();
    EditorColumn column = CurrentEditorColumn();
    const int windowWidth = App.window ? App.window->frameGeometry().width() : 0;
    if (ApplyColumnCommand(Command, windowWidth, column))
        SetEditorColumn(column.Left, column.Width);
}
} // namespace

EditorColumn CurrentEditorColumn()
{
    SettleLayout();
    EditorColumn column;
    if (App.Panel1)
        column.Left = App.Panel1->width();
    if (App.RichEdit1)
        column.Width = App.RichEdit1->width();
    if (App.Panel3)
        column.Right = App.Panel3->isHidden() ? 0 : App.Panel3->width();
    return column;
}

void SetEditorColumnWidth(int Width)
{
    if (App.RichEdit1 && WritersLayoutShown())
        App.RichEdit1->setFixedWidth(std::clamp(Width, 0, QWIDGETSIZE_MAX));
    SettleLayout();
}

void SetEditorColumn(int Left, int Width)
{
    if (App.Panel1)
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

void SaveEditorLayout()
{
    if (!App.RichEdit1 || !App.Panel1)
        return;
    IniBatch batch;
    batch.WriteInteger(
        QStringLiteral("SETTINGS"), QStringLiteral("Editor width"), App.RichEdit1->width());
    batch.WriteInteger(
        QStringLiteral("SETTINGS"), QStringLiteral("Editor left"), App.Panel1->width());
    SettingsOperation([&batch](IniFile &ini) { ini.Write(batch); });
}

void LoadEditorLayout()
{
    if (!App.RichEdit1 || !App.Panel1)
        return;
    int width = 480;
    int left = App.Panel1->width();
    SettingsOperation([&](IniFile &ini) {
        width = ini.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("Editor width"), 480);
        left = ini.ReadInteger(QStringLiteral("SETTINGS"), QStringLiteral("Editor left"), left);
    });
    SetEditorColumnWidth(width);
    App.Panel1->setFixedWidth(std::clamp(left, MinimumEditorLeft, QWIDGETSIZE_MAX));
    SettleLayout();
}

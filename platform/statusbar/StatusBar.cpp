/*
 * Lays out a row of QLabel panels with kMarginX/kMarginY around the row and kSpacing between
 * panels. Each Panel keeps its given minimumWidth, a width of at least that and at least its
 * text's need, and that need as measured by PanelWidthForText. fit refreshes these values when the
 * text, the given width or the font changes, then calls arrange. arrange asks FitPanelWidths for
 * widths that suit the bar's current width and places the labels left to right. resizeEvent
 * rearranges the panels.
 */
#include "platform/statusbar/StatusBar.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

#include <algorithm>

// Example: a 30 px text in a label 100 px wide with a 90 px contents rect, margin 0 and indent 0
// needs 30 + 10 + 0 + 1 = 41.
int PanelWidthForText(const QLabel *label, const QString &text)
{
    if (text.isEmpty())
        return 0;
    // What lies around the text: the frame and the margins.
    const int around = label->width() - label->contentsRect().width() + 2 * label->margin();
    // A label with a frame and no indent of its own indents its text by
    // half an "x" (QLabel::indent).
    int indent = label->indent();
    // A negative indent means the default.
    if (indent < 0)
        indent = label->frameWidth() > 0
            ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
            : 0;
    // One pixel more for the rounding of the advance and a glyph's overhang.
    return label->fontMetrics().horizontalAdvance(text) + around + indent + 1;
}

namespace {
// Room around the row of panels and between two panels.
constexpr int kMarginX = 2;
constexpr int kMarginY = 1;
constexpr int kSpacing = 2;
} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize StatusBar::sizeHint() const
{
    // Each panel adds its width plus one spacing. The height is the tallest of the bar's font and
    // the labels' hints.
    int width = 2 * kMarginX;
    int height = fontMetrics().height();
    for (const Panel &panel : panels_) {
        width += panel.width + kSpacing;
        height = std::max(height, panel.label->sizeHint().height());
    }
    return QSize(width, height + 2 * kMarginY);
}

QSize StatusBar::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Example: widths [100,80,60], needs [50,70,30], room 200, spacing 2. The total is 244, so the
// excess is 44. The right panel gives 30 and becomes 30, the middle gives 10 and becomes 70, and
// the left gives 4 and becomes 96, for exactly 200.
std::vector<int> FitPanelWidths(
    const std::vector<int> &Widths, const std::vector<int> &Needs, int Room, int Spacing)
{
    std::vector<int> result = Widths;
    const auto total = [&Spacing](const std::vector<int> &w) {
        // Sums in qint64 so large widths cannot overflow int.
        qint64 sum = 0;
        for (const int x : w)
            sum += x;
        if (!w.empty())
            sum += qint64(Spacing) * qint64(w.size() - 1);
        return sum;
    };
    qint64 excess = total(result) - Room;
    std::vector<int> needs(result.size(), 0);
    for (size_t i = 0; i < needs.size() && i < Needs.size(); ++i)
        needs[i] = std::min(result[i], std::max(0, Needs[i]));
    // If even the needs overflow, nothing shrinks and arrange cuts the row off at the right edge.
    if (excess <= 0 || total(needs) > Room)
        return result;
    for (size_t i = result.size(); i-- > 0 && excess > 0;) {
        const qint64 give = std::min<qint64>(excess, result[i] - needs[i]);
        result[i] -= static_cast<int>(give);
        excess -= give;
    }
    return result;
}

void StatusBar::arrange()
{
    std::vector<int> widths;
    std::vector<int> needs;
    for (const Panel &panel : panels_) {
        widths.push_back(panel.width);
        needs.push_back(panel.need);
    }
    widths = FitPanelWidths(widths, needs, width() - 2 * kMarginX, kSpacing);
    int x = kMarginX;
    // Clamped so a bar shorter than its margins gives no negative height.
    const int height = std::max(0, this->height() - 2 * kMarginY);
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i].label->setGeometry(x, kMarginY, widths[i], height);
        x += widths[i] + kSpacing;
    }
}

int StatusBar::addPanel(int width, const QString &text)
{
    // The label is a child of the bar, so Qt deletes it with the bar.
    auto *label = new QLabel(text, this);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    // A narrow margin and no indent: the panel's room is for its text.
    label->setContentsMargins(2, 0, 2, 0);
    label->setIndent(0);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("Panel%1").arg(panels_.size()));
    // A new font of the bar reaches every panel, which then fits again.
    label->installEventFilter(this);
    // width and need start at 0, so the fit below always computes them.
    panels_.push_back({label, std::max(0, width), 0, 0});
    fit(panels_.back());
    label->show();
    return static_cast<int>(panels_.size()) - 1;
}

void StatusBar::fit(Panel &panel)
{
    const int need = PanelWidthForText(panel.label, panel.label->text());
    const int width = std::max(panel.minimumWidth, need);
    const bool grown = width != panel.width;
    // Returns early only if width and need are unchanged and the label is no wider than the
    // panel's width.
    if (!grown && need == panel.need && panel.label->width() <= width)
        return;
    panel.width = width;
    panel.need = need;
    // A shorter text may leave room a neighbour is short of.
    arrange();
    if (grown)
        updateGeometry();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        for (Panel &panel : panels_) {
            if (panel.label == watched)
                fit(panel);
        }
    }
    // The event is not consumed, so the label handles its font change as usual.
    return QWidget::eventFilter(watched, event);
}

QString StatusBar::panelText(int index) const
{
    if (index < 0 || index >= panelCount())
        return {};
    return panels_[static_cast<size_t>(index)].label->text();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= panelCount())
        return;
    Panel &panel = panels_[static_cast<size_t>(index)];
    // Identical text skips refitting.
    if (panel.label->text() == text)
        return;
    panel.label->setText(text);
    fit(panel);
}

int StatusBar::panelWidth(int index) const
{
    if (index < 0 || index >= panelCount())
        return 0;
    // The label's real width, which FitPanelWidths may have made smaller than panel.width.
    return panels_[static_cast<size_t>(index)].label->width();
}

int StatusBar::panelMinimumWidth(int index) const
{
    if (index < 0 || index >= panelCount())
        return 0;
    return panels_[static_cast<size_t>(index)].minimumWidth;
}

void StatusBar::setPanelWidth(int index, int width)
{
    if (index < 0 || index >= panelCount())
        return;
    Panel &panel = panels_[static_cast<size_t>(index)];
    // A negative width counts as 0. fit then keeps the panel at least as wide as its text.
    panel.minimumWidth = std::max(0, width);
    fit(panel);
}

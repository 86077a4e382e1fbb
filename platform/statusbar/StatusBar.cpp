#include "platform/statusbar/StatusBar.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

#include <algorithm>

int PanelWidthForText(const QLabel *label, const QString &text)
{
    if (text.isEmpty())
        return 0;
    // What lies around the text: the frame and the margins.
    const int around = label->width() - label->contentsRect().width() + 2 * label->margin();
    // A label with a frame and no indent of its own indents its text by
    // half an "x" (QLabel::indent).
    int indent = label->indent();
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
    int width = 2 * kMarginX;
    int height = fontMetrics().height();
    for (const Panel &panel : panels_) {
        width += panel.label->width() + kSpacing;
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

void StatusBar::arrange()
{
    int x = kMarginX;
    const int height = std::max(0, this->height() - 2 * kMarginY);
    for (const Panel &panel : panels_) {
        panel.label->setGeometry(x, kMarginY, panel.label->width(), height);
        x += panel.label->width() + kSpacing;
    }
}

int StatusBar::addPanel(int width, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(3, 0, 3, 0);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("Panel%1").arg(panels_.size()));
    // A new font of the bar reaches every panel, which then fits again.
    label->installEventFilter(this);
    panels_.push_back({label, std::max(0, width)});
    fit(panels_.back());
    label->show();
    return static_cast<int>(panels_.size()) - 1;
}

void StatusBar::fit(const Panel &panel)
{
    const int width
        = std::max(panel.minimumWidth, PanelWidthForText(panel.label, panel.label->text()));
    if (panel.label->minimumWidth() == width && panel.label->maximumWidth() == width
        && panel.label->width() == width)
        return;
    panel.label->setFixedWidth(width);
    panel.label->resize(width, panel.label->height());
    arrange();
    updateGeometry();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        for (const Panel &panel : panels_) {
            if (panel.label == watched)
                fit(panel);
        }
    }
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
    const Panel &panel = panels_[static_cast<size_t>(index)];
    if (panel.label->text() == text)
        return;
    panel.label->setText(text);
    fit(panel);
}

int StatusBar::panelWidth(int index) const
{
    if (index < 0 || index >= panelCount())
        return 0;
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
    panel.minimumWidth = std::max(0, width);
    fit(panel);
}

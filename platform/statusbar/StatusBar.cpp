#include "platform/statusbar/StatusBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
    , layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(2, 1, 2, 1);
    layout_->setSpacing(2);
    layout_->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int StatusBar::addPanel(int width, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(3, 0, 3, 0);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(width);
    label->setObjectName(QStringLiteral("Panel%1").arg(panels_.size()));
    // Panels stand before the stretch at the end of the row.
    layout_->insertWidget(static_cast<int>(panels_.size()), label);
    panels_.push_back(label);
    return static_cast<int>(panels_.size()) - 1;
}

QString StatusBar::panelText(int index) const
{
    if (index < 0 || index >= panelCount())
        return {};
    return panels_[static_cast<size_t>(index)]->text();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= panelCount())
        return;
    QLabel *label = panels_[static_cast<size_t>(index)];
    if (label->text() != text)
        label->setText(text);
}

int StatusBar::panelWidth(int index) const
{
    if (index < 0 || index >= panelCount())
        return 0;
    return panels_[static_cast<size_t>(index)]->width();
}

void StatusBar::setPanelWidth(int index, int width)
{
    if (index < 0 || index >= panelCount())
        return;
    panels_[static_cast<size_t>(index)]->setFixedWidth(width);
}

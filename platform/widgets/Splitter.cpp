/*
 * A left press records the pointer's global x and the control's width; each move sets the width to
 * that start plus the distance moved, not below the minimum, and emits moved; release ends the
 * drag.
 */
#include "platform/widgets/Splitter.h"

#include <QMouseEvent>

#include <algorithm>

Splitter::Splitter(QWidget *resized, QWidget *parent)
    : QWidget(parent)
    , resized_(resized)
{
    setFixedWidth(4);
    setCursor(Qt::SplitHCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void Splitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !resized_)
        return;
    // Global x, because the bar itself moves with the width: a press at 500 with a width of 200
    // and a move to 530 give 230.
    pressX_ = static_cast<int>(event->globalPosition().x());
    startWidth_ = resized_->width();
}

void Splitter::mouseMoveEvent(QMouseEvent *event)
{
    if (pressX_ < 0 || !resized_)
        return;
    const int dx = static_cast<int>(event->globalPosition().x()) - pressX_;
    resized_->setFixedWidth(std::max(minimumWidth_, startWidth_ + dx));
    Q_EMIT moved();
}

void Splitter::mouseReleaseEvent(QMouseEvent *)
{
    pressX_ = -1;
}

#pragma once

#include <QWidget>

// Keeps a widget from repainting while it lives (a whole new text going in),
// and restores its painting on every way out.
class UpdatesSuspended
{
public:
    explicit UpdatesSuspended(QWidget *widget)
        : widget_(widget)
        , wasEnabled_(widget->updatesEnabled())
    {
        widget_->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() { widget_->setUpdatesEnabled(wasEnabled_); }
    UpdatesSuspended(const UpdatesSuspended &) = delete;
    UpdatesSuspended &operator=(const UpdatesSuspended &) = delete;

private:
    QWidget *widget_;
    bool wasEnabled_;
};

#pragma once

#include <QWidget>

// A thin bar between two controls of a row. Dragging it resizes the control
// on its left (live); the control on its right takes up the difference.
class Splitter : public QWidget
{
    Q_OBJECT

public:
    explicit Splitter(QWidget *resized, QWidget *parent = nullptr);

    // The smallest width the resized control may get.
    void setMinimumResizedWidth(int width) { minimumWidth_ = width; }

Q_SIGNALS:
    void moved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *resized_;
    int minimumWidth_ = 0;
    int pressX_ = -1;
    int startWidth_ = 0;
};

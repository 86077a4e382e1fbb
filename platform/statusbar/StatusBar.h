#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QHBoxLayout;

// A status bar of panels with fixed widths in pixels, each showing one text;
// the last panel takes the rest of the width.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel of WIDTH pixels and returns its index.
    int addPanel(int width, const QString &text = QString());
    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    int panelWidth(int index) const;
    void setPanelWidth(int index, int width);

private:
    std::vector<QLabel *> panels_;
    QHBoxLayout *layout_ = nullptr;
};

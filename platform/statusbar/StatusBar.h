#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

// A status bar of panels, each showing one text; the last panel takes the
// rest of the width. A panel is at least the width it was given in pixels
// and grows to show its whole text in its font, so no text is ever cut.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel of at least WIDTH pixels and returns its index.
    int addPanel(int width, const QString &text = QString());
    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    // The width the panel has now: its given width, or more for its text.
    int panelWidth(int index) const;
    // The width the panel was given.
    int panelMinimumWidth(int index) const;
    void setPanelWidth(int index, int width);

    // The bar never holds its window wider than the window is made: panels
    // beyond the right edge are cut off there.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Panel
    {
        QLabel *label = nullptr;
        int minimumWidth = 0;
    };
    void fit(const Panel &panel);
    // Places the panels side by side at their widths from the left edge;
    // what does not fit is cut off at the right, never squeezed.
    void arrange();

    std::vector<Panel> panels_;
};

// The width in pixels LABEL needs to show TEXT whole in its font: the
// text's advance with the label's frame, margins and indent.
int PanelWidthForText(const QLabel *label, const QString &text);

#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

// A status bar of panels, each showing one text; the last panel takes the
// rest of the width. A panel is the width it was given in pixels, or wider
// to show its whole text in its font. When the bar is too narrow for the
// panels at those widths but wide enough for their texts, panels give up
// the room their texts leave free, the rightmost first, so every text shows
// whole; only a bar narrower than the texts need cuts panels at its right
// edge.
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
    // The width the panel has now: its given width, more for its text, or
    // less when a neighbour needs the room its text leaves free.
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
        int minimumWidth = 0; // as given
        int width = 0; // as given, or wider for its text
        int need = 0; // what its text needs
    };
    void fit(Panel &panel);
    // Places the panels side by side at their widths from the left edge;
    // what does not fit is cut off at the right, never squeezed.
    void arrange();

    std::vector<Panel> panels_;
};

// The widths of panels of WIDTHS side by side, SPACING apart, in ROOM
// pixels: unchanged while they fit or while even NEEDS (what each text
// needs) would not; otherwise panels from the right give up what they hold
// beyond their need until the row fits.
std::vector<int> FitPanelWidths(
    const std::vector<int> &Widths, const std::vector<int> &Needs, int Room, int Spacing);

// The width in pixels LABEL needs to show TEXT whole in its font: the
// text's advance with the label's frame, margins and indent.
int PanelWidthForText(const QLabel *label, const QString &text);

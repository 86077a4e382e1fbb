#pragma once

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QTextOption>

#include <vector>

class QTextBlockFormat;

// A document layout for texts taller than the toolkit's own layout can place:
// that one keeps its y positions in 26.6 fixed point and so places nothing
// past 33,554,431 pixels. Here every paragraph's QTextLayout sits at y 0 and
// its real place is kept in doubles, in a tree of the paragraphs' heights
// (a Fenwick tree: prefix sums and the search by y take a logarithmic number
// of steps); each paragraph is drawn with the painter moved to its place.
//
// It lays out what the editor's documents hold: paragraphs with their
// margins, indents, alignment, direction, tabs, line height and background,
// and pictures (QTextImageFormat with the document's image resources). No
// tables, lists or floating frames.
//
// The layout is lazy: a paragraph not laid out yet counts with a height
// estimated from its formats and its length. Paragraphs are laid out when
// asked for (drawing, hit tests, blockBoundingRect) and in the background,
// a slice at a time from the top, until all are.
class TallTextLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)

public:
    explicit TallTextLayout(QTextDocument *document);
    ~TallTextLayout() override;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    // The size with the estimates of the paragraphs not laid out yet.
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    // Lays BLOCK out when it is not yet.
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return cursorWidth_; }
    void setCursorWidth(int width) { cursorWidth_ = width; }

    // Whether every paragraph is laid out; layOutAll() lays out the rest now.
    bool laidOutCompletely() const;
    void layOutAll() const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    void timerEvent(QTimerEvent *event) override;

private:
    struct Geometry
    {
        double pageWidth = 0;
        QMarginsF frame; // root frame margin, border and padding
        QTextOption option;
        QFont font;
        double indentWidth = 0;
        bool operator==(const Geometry &other) const;
    };
    struct Estimate
    {
        double lineHeight = 0;
        double charWidth = 0;
    };

    Geometry currentGeometry() const;
    bool placing() const;
    double left() const { return geometry_.frame.left(); }
    double right() const { return geometry_.pageWidth - geometry_.frame.right(); }

    // Fenwick tree of extent_ (a paragraph's margin above it and its lines).
    void rebuildTree() const;
    void addToTree(int index, double delta) const;
    double heightBefore(int index) const; // sum of the extents of 0 .. INDEX - 1
    int indexAt(double offset) const; // the paragraph whose extent holds OFFSET

    double gapAbove(const QTextBlock &block) const;
    double estimatedExtent(const QTextBlock &block) const;
    void setExtent(int index, double extent) const;
    // Lays out BLOCK (number INDEX) and takes in its height.
    void layOut(int index, const QTextBlock &block) const;
    void ensureLaidOut(int index, const QTextBlock &block) const;
    // The top of the lines of paragraph INDEX.
    double blockTop(int index, const QTextBlock &block) const;
    QTextBlock blockAtY(double y, int *index) const;
    void drawBlock(
        QPainter *painter, const PaintContext &context, const QTextBlock &block, double top) const;
    void scheduleSizeReport() const;
    void reportSize();

    Geometry geometry_;
    mutable std::vector<double> extent_;
    mutable std::vector<double> tree_;
    mutable std::vector<unsigned char> laidOut_;
    mutable int unlaid_ = 0; // paragraphs not laid out
    mutable int frontier_ = 0; // the background layout goes on from here
    mutable double contentsWidth_ = 0;
    mutable QHash<quint64, Estimate> estimates_;
    mutable QBasicTimer layoutTimer_;
    mutable QBasicTimer sizeTimer_;
    mutable double changedFrom_ = -1; // the top of what moved since the last report
    QSizeF reportedSize_;
    int cursorWidth_ = 1;
};

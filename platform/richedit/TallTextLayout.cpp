/*
 * Lays out a QTextDocument as one page of paragraphs. Each paragraph's QTextLayout is placed at y
 * 0, and its real top is kept as a double in a Fenwick tree over the paragraphs' extents (the gap
 * above plus the lines). documentChanged splices the per-paragraph arrays for an edit and gives
 * the changed paragraphs estimated extents. It lays small edits out at once and starts a
 * zero-interval timer that lays the rest out a slice at a time from frontier_. draw, hitTest and
 * blockBoundingRect lay out only the paragraphs they reach, through blockAtY and ensureLaidOut.
 * Every change of an extent goes through setExtent, which updates the tree and batches the size
 * and repaint reports on a second timer.
 */
#include "platform/richedit/TallTextLayout.h"

#include "platform/rtf/PictureHandler.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A background slice lays paragraphs out for about this long; the events
// that came meanwhile (typing) are handled between slices.
constexpr int kSliceMs = 10;
// An edit of at most this many paragraphs is laid out at once, as the
// toolkit's layout does; a larger one (a new text) in the background.
constexpr int kLayOutAtOnce = 64;

// The toolkit's layout works in 26.6 fixed point; rounding the same way
// breaks the lines at the same places.
double Fixed(double value)
{
    // Rounds to the nearest 1/64: 10.3 becomes 659/64, that is 10.296875.
    return std::round(value * 64) / 64;
}

} // namespace

// The text option is compared field by field (wrap mode, flags, alignment, direction, tab distance
// and tabs); any difference makes documentChanged treat the layout as new.
bool TallTextLayout::Geometry::operator==(const Geometry &other) const
{
    return pageWidth == other.pageWidth && frame == other.frame
        && option.wrapMode() == other.option.wrapMode() && option.flags() == other.option.flags()
        && option.alignment() == other.option.alignment()
        && option.textDirection() == other.option.textDirection()
        && option.tabStopDistance() == other.option.tabStopDistance()
        && option.tabs() == other.option.tabs() && font == other.font
        && indentWidth == other.indentWidth;
}

TallTextLayout::TallTextLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    // Image objects are sized and drawn by the picture handler, unless one is registered already.
    UsePictureHandler(*this);
}

TallTextLayout::~TallTextLayout() = default;

TallTextLayout::Geometry TallTextLayout::currentGeometry() const
{
    const QTextDocument *doc = document();
    Geometry g;
    g.pageWidth = doc->pageSize().width();
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // The root frame's margin, border and padding add up on each side, each sum rounded to 1/64,
    // so left() and right() bound the text area.
    const double edge = root.border() + root.padding();
    g.frame = QMarginsF(Fixed(root.leftMargin() + edge), Fixed(root.topMargin() + edge),
        Fixed(root.rightMargin() + edge), Fixed(root.bottomMargin() + edge));
    g.option = doc->defaultTextOption();
    g.font = doc->defaultFont();
    g.indentWidth = doc->indentWidth();
    return g;
}

// A document without a page size (in an area never shown) is not laid out,
// as with the toolkit's layout; nor is one in the middle of an edit that
// added or removed paragraphs (the layout hears of an edit at its end).
bool TallTextLayout::placing() const
{
    const QTextDocument *doc = document();
    return !doc->pageSize().isNull() && int(extent_.size()) == doc->blockCount();
}

// --- The tree of heights ------------------------------------------------------------------

void TallTextLayout::rebuildTree() const
{
    // Builds the 1-based tree in one pass: slot i starts with extent i - 1 and then adds its total
    // to its parent, i plus its lowest set bit (~i + 1 is -i, so i & -i isolates that bit); for i
    // = 6 the parent is 8. tree_ always has one slot more than extent_.
    const size_t n = extent_.size();
    tree_.assign(n + 1, 0.0);
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += extent_[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            tree_[parent] += tree_[i];
    }
}

void TallTextLayout::addToTree(int index, double delta) const
{
    // Walks up from slot index + 1 by the lowest set bit, adding DELTA to each slot whose range
    // covers the paragraph; for index 4 these are slots 5, 6, 8, 16 and so on up to the tree's
    // size.
    for (size_t i = size_t(index) + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] += delta;
}

double TallTextLayout::heightBefore(int index) const
{
    double sum = 0;
    // Strips the lowest set bit each step; for index 7 it adds slots 7, 6 and 4, which cover
    // extents 6, 4 to 5 and 0 to 3. An index past the end is cut to all the paragraphs.
    for (size_t i = std::min(size_t(index), extent_.size()); i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return sum;
}

int TallTextLayout::indexAt(double offset) const
{
    const size_t n = extent_.size();
    if (n == 0)
        return 0;
    // Descends from the largest power of two not above n, taking each slot whose sum still fits in
    // OFFSET; pos ends as the number of paragraphs that end at or before OFFSET. With extents 10,
    // 20 and 30, offset 25 skips slot 2 (30) and takes slot 1 (10), giving paragraph 1; an offset
    // on a boundary goes to the paragraph below it, and zero extents are passed over.
    size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    size_t pos = 0;
    for (; step > 0; step /= 2) {
        if (pos + step <= n && tree_[pos + step] <= offset) {
            pos += step;
            offset -= tree_[pos];
        }
    }
    // A negative offset gives 0, and one at or past the total gives the last paragraph.
    return int(std::min(pos, n - 1));
}

// --- Heights --------------------------------------------------------------------------------

// The space between a paragraph and the one before it: the larger of the two
// margins, as the toolkit's layout has it; none above the first.
double TallTextLayout::gapAbove(const QTextBlock &block) const
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid())
        return 0;
    return Fixed(std::max(block.blockFormat().topMargin(), previous.blockFormat().bottomMargin()));
}

double TallTextLayout::estimatedExtent(const QTextBlock &block) const
{
    // A hidden paragraph takes no room, not even its gap above.
    if (!block.isVisible())
        return 0;
    // Estimates are cached per pair of char and block format indexes, packed into one key, so
    // paragraphs with the same formats share one; documentChanged clears the cache when the
    // geometry changes.
    const quint64 key = (quint64(quint32(block.charFormatIndex())) << 32)
        | quint64(quint32(block.blockFormatIndex()));
    auto it = estimates_.find(key);
    if (it == estimates_.end()) {
        const QFontMetricsF metrics(block.charFormat().font().resolve(geometry_.font));
        Estimate e;
        // The line height the block format asks for, from the font's ascent, descent and leading
        // rounded up, as layOut computes it for real lines.
        e.lineHeight = Fixed(block.blockFormat().lineHeight(
            std::ceil(metrics.ascent() + metrics.descent() + metrics.leading()), 1.0));
        e.charWidth = metrics.averageCharWidth();
        it = estimates_.insert(key, e);
    }
    double lines = 1;
    // The length counts the paragraph separator, which takes no room.
    const int characters = block.length() - 1;
    const QTextOption::WrapMode wrap = geometry_.option.wrapMode();
    const double width = right() - left();
    // Wrapped text takes the characters' average width over the text width, rounded up: 250
    // characters of width 8 in 500 pixels give 4 lines; unwrapped text or a zero width counts one
    // line.
    if (characters > 0 && wrap != QTextOption::NoWrap && wrap != QTextOption::ManualWrap
        && geometry_.pageWidth >= 0 && width > 0)
        lines = std::max(1.0, std::ceil(characters * it->charWidth / width));
    return gapAbove(block) + lines * it->lineHeight;
}

void TallTextLayout::setExtent(int index, double extent) const
{
    // An unchanged extent moves nothing, so it neither touches the tree nor schedules a report.
    const double delta = extent - extent_[size_t(index)];
    if (delta == 0)
        return;
    extent_[size_t(index)] = extent;
    addToTree(index, delta);
    // changedFrom_ keeps the smallest top (the start of a paragraph's gap) that moved since the
    // last report, so one update covers all of them.
    const double top = geometry_.frame.top() + heightBefore(index);
    if (changedFrom_ < 0 || top < changedFrom_)
        changedFrom_ = top;
    scheduleSizeReport();
}

// Lays the paragraph out as the toolkit's layout does (its indents, margins,
// text option and line heights), with its lines placed from y 0.
void TallTextLayout::layOut(int index, const QTextBlock &block) const
{
    // unlaid_ drops only the first time, so laying a paragraph out again keeps the count right.
    if (!laidOut_[size_t(index)]) {
        laidOut_[size_t(index)] = 1;
        --unlaid_;
    }
    double height = 0;
    if (block.isVisible()) {
        QTextLayout *layout = block.layout();
        const QTextBlockFormat format = block.blockFormat();
        const Qt::LayoutDirection direction = block.textDirection();
        double extra = 0;
        // With that flag, room for one separator glyph is kept at the line end, on the side
        // opposite the indent: right for left-to-right text, left for right-to-left.
        if (geometry_.option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
            extra = Fixed(QFontMetricsF(block.charFormat().font().resolve(geometry_.font))
                              .horizontalAdvance(QChar(0x21B5)));
        const double indent = Fixed(format.indent() * geometry_.indentWidth);
        const bool rightToLeft = direction == Qt::RightToLeft;
        const double leftMargin = Fixed(format.leftMargin()) + (rightToLeft ? extra : indent);
        const double rightMargin = Fixed(format.rightMargin()) + (rightToLeft ? indent : extra);

        // x is the frame's left edge; y stays 0, because the paragraph's real top lives only in
        // the tree.
        layout->setPosition(QPointF(left(), 0));
        QTextOption option = geometry_.option;
        option.setTextDirection(direction);
        option.setTabs(format.tabPositions());
        Qt::Alignment alignment = option.alignment();
        // The block's own alignment wins over the document's; visualAlignment turns a leading or
        // trailing one into left or right for the direction.
        if (format.hasProperty(QTextFormat::BlockAlignment))
            alignment = format.alignment();
        option.setAlignment(QStyle::visualAlignment(direction, alignment));
        // Non-breakable lines and a negative page width lay each line out without breaking it by
        // width.
        if (format.nonBreakableLines() || geometry_.pageWidth < 0)
            option.setWrapMode(QTextOption::ManualWrap);
        layout->setTextOption(option);
        const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

        const double l = left() + leftMargin;
        const double r = right() - rightMargin;
        const double textIndent = Fixed(format.textIndent());
        const int heightType = format.lineHeightType();
        double y = 0;
        double bottom = 0;
        bool firstLine = true;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            double lineLeft = l;
            double lineRight = r;
            // The text indent moves the start of the first line only, on its leading side.
            if (firstLine) {
                if (rightToLeft)
                    lineRight -= textIndent;
                else
                    lineLeft += textIndent;
                firstLine = false;
            }
            const double width = lineRight - lineLeft;
            line.setLineWidth(width);
            // If the text still does not fit at this width, a word-or-anywhere layout tries again
            // with breaking anywhere allowed; failing that, the line grows to its natural width
            // and overhangs.
            if (Fixed(line.naturalTextWidth()) > width) {
                line.setLineWidth(width);
                if (Fixed(line.naturalTextWidth()) > width) {
                    if (wordOrAnywhere) {
                        option.setWrapMode(QTextOption::WrapAnywhere);
                        layout->setTextOption(option);
                    }
                    line.setLineWidth(std::max(line.naturalTextWidth(), width));
                    if (wordOrAnywhere) {
                        option.setWrapMode(QTextOption::WordWrap);
                        layout->setTextOption(option);
                    }
                }
            }

            // raw is the font height rounded up; lineHeight is the step to the next line that the
            // block format gives, and lineBottom is the line's own height scaled the same way.
            const double raw = std::ceil(line.ascent() + line.descent() + line.leading());
            const double lineHeight = Fixed(format.lineHeight(raw, 1.0));
            const double lineBottom = Fixed(format.lineHeight(line.height(), 1.0));
            double adjustment = 0;
            // A fixed height puts the baseline at four fifths of the line: with height 20, ascent
            // 12 and no leading the adjustment is 12 - 16 = -4, so the line sits 4 lower with its
            // baseline at 16. A minimum height puts a smaller line at the bottom of its slot:
            // height 15 under a minimum of 20 moves it down 5.
            if (heightType == QTextBlockFormat::FixedHeight)
                adjustment = Fixed(line.ascent() + std::max(line.leading(), 0.0))
                    - std::floor(lineHeight * 64 * 4 / 5) / 64;
            else if (heightType == QTextBlockFormat::MinimumHeight)
                adjustment = Fixed(line.height()) - lineHeight;

            line.setPosition(QPointF(lineLeft - left(), y - adjustment));
            bottom = y + lineBottom;
            y += lineHeight;
            // contentsWidth_ only grows, to the widest line plus its right margin, until a new
            // geometry resets it; documentSize widens to it.
            contentsWidth_
                = std::max(contentsWidth_, line.x() + line.naturalTextWidth() + rightMargin);
        }
        layout->endLayout();
        // Takes the lower of the sum of the line steps and the last line's own bottom.
        height = std::max(y, bottom);
    }
    // A hidden paragraph keeps only its gap above.
    setExtent(index, gapAbove(block) + height);
}

void TallTextLayout::ensureLaidOut(int index, const QTextBlock &block) const
{
    if (!laidOut_[size_t(index)])
        layOut(index, block);
}

double TallTextLayout::blockTop(int index, const QTextBlock &block) const
{
    // The frame top, all extents before this paragraph, then its own gap.
    return geometry_.frame.top() + heightBefore(index) + gapAbove(block);
}

// The paragraph whose place (its lines and the margin above them) holds Y,
// laid out; the first one above the text, the last one below it.
QTextBlock TallTextLayout::blockAtY(double y, int *index) const
{
    const double offset = y - geometry_.frame.top();
    int i = indexAt(offset);
    QTextBlock block = document()->findBlockByNumber(i);
    // Laying a paragraph out may change its height, and with it which
    // paragraph holds Y.
    for (int tries = 0; tries < 1000 && !laidOut_[size_t(i)]; ++tries) {
        layOut(i, block);
        const int next = indexAt(offset);
        if (next != i) {
            i = next;
            block = document()->findBlockByNumber(i);
        }
    }
    *index = i;
    return block;
}

bool TallTextLayout::laidOutCompletely() const
{
    return unlaid_ == 0;
}

void TallTextLayout::layOutAll() const
{
    if (unlaid_ == 0 || !placing())
        return;
    int i = 0;
    // Walks the paragraphs from the first, stopping once none is left to lay out.
    for (QTextBlock b = document()->firstBlock(); b.isValid() && unlaid_ > 0; b = b.next(), ++i)
        ensureLaidOut(i, b);
}

// --- Changes ------------------------------------------------------------------------------

void TallTextLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int count = doc->blockCount();
    const int oldCount = int(extent_.size());
    const Geometry geometry = currentGeometry();
    // The first change after construction (no paragraphs yet) counts as a new geometry, as does
    // any change of page width, frame, option, font or indent width.
    const bool newGeometry = oldCount == 0 || !(geometry == geometry_);
    geometry_ = geometry;
    // The toolkit asks for a new layout of an unchanged text this way (a new
    // page size, default font or text option).
    const bool sameText = from == 0 && charsRemoved == 0 && charsAdded == doc->characterCount()
        && oldCount == count;
    if (sameText && !newGeometry)
        return;
    if (newGeometry) {
        // The heights laid out so far stay as the estimates.
        estimates_.clear();
        contentsWidth_ = 0;
        // Every paragraph goes back to not laid out, and the background pass starts over from the
        // top.
        std::fill(laidOut_.begin(), laidOut_.end(), 0);
        unlaid_ = oldCount;
        frontier_ = 0;
    }

    int first = 0;
    int newSpan = 0;
    if (!sameText) {
        const int end = doc->characterCount() - 1;
        // first and last hold the start and the end of the inserted text, with positions clamped
        // into the document; newSpan counts the paragraphs now covering the edit, oldSpan those it
        // replaced. Pressing Enter in paragraph 5 of 10 gives first 5, last 6, newSpan 2 and, with
        // 11 paragraphs now, oldSpan 1.
        first = doc->findBlock(std::clamp(from, 0, end)).blockNumber();
        const int last = doc->findBlock(std::clamp(from + charsAdded, 0, end)).blockNumber();
        newSpan = last - first + 1;
        int oldSpan = newSpan - (count - oldCount);
        // Spans that do not fit the old arrays redo the whole document.
        if (oldSpan < 0 || first + oldSpan > oldCount) {
            first = 0;
            newSpan = count;
            oldSpan = oldCount;
        }
        // The paragraph behind the change: its margin above may be another.
        if (first + newSpan < count) {
            // In the Enter example the spans become 3 and 2.
            ++newSpan;
            ++oldSpan;
        }
        // Old entries not laid out leave the count; every new entry joins it below as not laid
        // out.
        for (int i = first; i < first + oldSpan; ++i)
            if (!laidOut_[size_t(i)])
                --unlaid_;
        const auto at = [first](auto &v) { return v.begin() + first; };
        // Only the difference is inserted or erased, at first, so the entries behind the span keep
        // their values and shift.
        if (newSpan > oldSpan) {
            extent_.insert(at(extent_), size_t(newSpan - oldSpan), 0.0);
            laidOut_.insert(at(laidOut_), size_t(newSpan - oldSpan), 0);
        } else if (newSpan < oldSpan) {
            extent_.erase(at(extent_), at(extent_) + (oldSpan - newSpan));
            laidOut_.erase(at(laidOut_), at(laidOut_) + (oldSpan - newSpan));
        }
        // Equal spans of at most kLayOutAtOnce paragraphs update the tree slot by slot, taking the
        // difference from the old extent before it is overwritten; any other splice shifts later
        // slots, so the whole tree is rebuilt.
        const bool pointwise = newSpan == oldSpan && newSpan <= kLayOutAtOnce && !tree_.empty();
        QTextBlock b = doc->findBlockByNumber(first);
        for (int i = first; i < first + newSpan && b.isValid(); ++i, b = b.next()) {
            const double extent = estimatedExtent(b);
            if (pointwise)
                addToTree(i, extent - extent_[size_t(i)]);
            extent_[size_t(i)] = extent;
            laidOut_[size_t(i)] = 0;
        }
        unlaid_ += newSpan;
        if (!pointwise)
            rebuildTree();
        // The background pass must come back to the changed paragraphs.
        frontier_ = std::min(frontier_, first);
        // A small edit under an unchanged geometry is laid out at once; placing() can hold now
        // that extent_ matches the paragraph count.
        if (!newGeometry && newSpan <= kLayOutAtOnce && placing()) {
            b = doc->findBlockByNumber(first);
            for (int i = first; i < first + newSpan && b.isValid(); ++i, b = b.next())
                layOut(i, b);
        }
    }
    // The background pass runs from the event loop, between other events.
    if (unlaid_ > 0 && !layoutTimer_.isActive() && placing())
        layoutTimer_.start(0, this);

    // The update below repaints from the edit down, so the moves recorded while laying out need no
    // report of their own; a new geometry repaints everything from 0.
    changedFrom_ = -1;
    const double top = newGeometry ? 0.0 : geometry_.frame.top() + heightBefore(first);
    const QSizeF size = documentSize();
    if (size != reportedSize_) {
        reportedSize_ = size;
        Q_EMIT documentSizeChanged(size);
    }
    // INT_MAX as width and height: everything below top is repainted.
    Q_EMIT update(QRectF(0, top, qreal(INT_MAX), qreal(INT_MAX)));
}

void TallTextLayout::scheduleSizeReport() const
{
    // A zero-interval timer gathers the many setExtent calls of one pass into one report; the
    // const_cast is needed because the timer takes a non-const object to send its event to.
    if (!sizeTimer_.isActive())
        sizeTimer_.start(0, const_cast<TallTextLayout *>(this));
}

void TallTextLayout::reportSize()
{
    // Sends the size only when it differs from the last one sent, then repaints from the smallest
    // moved top and clears it.
    const QSizeF size = documentSize();
    if (size != reportedSize_) {
        reportedSize_ = size;
        Q_EMIT documentSizeChanged(size);
    }
    if (changedFrom_ >= 0) {
        const double top = changedFrom_;
        changedFrom_ = -1;
        Q_EMIT update(QRectF(0, top, qreal(INT_MAX), qreal(INT_MAX)));
    }
}

void TallTextLayout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == layoutTimer_.timerId()) {
        if (!placing()) {
            layoutTimer_.stop();
            return;
        }
        // Lays paragraphs out from frontier_, passing over those laid out already, and checks the
        // clock every 32 paragraphs, stopping once kSliceMs have passed.
        QElapsedTimer slice;
        slice.start();
        const int count = int(extent_.size());
        QTextBlock b = document()->findBlockByNumber(frontier_);
        while (frontier_ < count && b.isValid()) {
            if (!laidOut_[size_t(frontier_)])
                layOut(frontier_, b);
            ++frontier_;
            b = b.next();
            if ((frontier_ & 31) == 0 && slice.elapsed() >= kSliceMs)
                break;
        }
        if (frontier_ >= count) {
            // An edit behind the frontier may have left paragraphs to lay out.
            if (unlaid_ > 0)
                frontier_ = 0;
            else
                layoutTimer_.stop();
        }
        // The slice reports its size and repaint itself, so a pending size report is dropped.
        sizeTimer_.stop();
        reportSize();
    } else if (event->timerId() == sizeTimer_.timerId()) {
        sizeTimer_.stop();
        reportSize();
    } else {
        // Other timers go to the base class.
        QAbstractTextDocumentLayout::timerEvent(event);
    }
}

// --- Questions ----------------------------------------------------------------------------

QSizeF TallTextLayout::documentSize() const
{
    // The height sums every extent, estimated or laid out, so it changes as the background pass
    // goes on.
    const double height
        = geometry_.frame.top() + heightBefore(int(extent_.size())) + geometry_.frame.bottom();
    // The width is at least the page width and grows to the widest line plus the frame margins
    // when lines are wider, as unwrapped text can be.
    const double width
        = std::max(geometry_.pageWidth, left() + contentsWidth_ + geometry_.frame.right());
    return QSizeF(width, height);
}

int TallTextLayout::pageCount() const
{
    // Everything sits on one page.
    return 1;
}

QRectF TallTextLayout::frameBoundingRect(QTextFrame *frame) const
{
    // Only the root frame is known; any other frame gets an empty rectangle.
    if (frame != document()->rootFrame())
        return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF TallTextLayout::blockBoundingRect(const QTextBlock &block) const
{
    // A hidden paragraph, an empty layout or a document not being placed gives an empty rectangle.
    if (!block.isValid() || !block.isVisible() || extent_.empty() || !placing())
        return QRectF();
    const int index = block.blockNumber();
    if (index < 0 || size_t(index) >= extent_.size())
        return QRectF();
    ensureLaidOut(index, block);
    // The layout's box, moved to the text area's left edge and the paragraph's real top.
    QRectF rect = block.layout()->boundingRect();
    rect.moveTopLeft(QPointF(left(), blockTop(index, block)));
    return rect;
}

int TallTextLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    // Returns -1 while nothing can be placed.
    if (extent_.empty() || !placing())
        return -1;
    int index = 0;
    const QTextBlock block = blockAtY(point.y(), &index);
    const QTextLayout *layout = block.layout();
    const double top = blockTop(index, block);
    const QRectF lines = layout->boundingRect();
    bool exact = false;
    int position = block.position();
    if (point.y() - top < lines.top()) {
        // Above its lines (in the margin over it): its start.
    } else if (point.y() - top > lines.bottom()) {
        // Below its lines: where the next one starts.
        position += block.length();
    } else {
        // Within the lines the point is made local to the layout. A line above the point moves the
        // offset to that line's end, so a point in a gap between lines lands at the end of the
        // line above. The line holding the point gives the cursor position, on a character for an
        // exact hit.
        const QPointF local(point.x() - layout->position().x(), point.y() - top);
        int offset = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF r = line.naturalTextRect();
            if (r.top() > local.y()) {
                offset = std::min(offset, line.textStart());
            } else if (r.bottom() <= local.y()) {
                offset = std::max(offset, line.textStart() + line.textLength());
            } else {
                exact = r.left() <= local.x() && r.right() >= local.x();
                offset = line.xToCursor(local.x(),
                    accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                             : QTextLine::CursorBetweenCharacters);
                break;
            }
        }
        position += offset;
    }
    // An exact hit needs the point over a line's text, so a point above or below the lines always
    // gives -1.
    if (accuracy == Qt::ExactHit && !exact)
        return -1;
    // Input method text not yet in the document widens the range by its length.
    int lastPosition = document()->characterCount() - 1;
    if (!layout->preeditAreaText().isEmpty())
        lastPosition += int(layout->preeditAreaText().size());
    return std::clamp(position, 0, lastPosition);
}

// --- Drawing --------------------------------------------------------------------------------

void TallTextLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (extent_.empty() || !placing())
        return;
    // Starts at the paragraph holding the clip's top (or at the first) and stops at the first
    // paragraph whose lines begin below the clip's bottom (or the document's end).
    const bool clipped = context.clip.isValid();
    const double bottom = clipped ? context.clip.bottom() : documentSize().height();
    int index = 0;
    QTextBlock block = blockAtY(clipped ? context.clip.top() : 0.0, &index);
    for (; block.isValid(); block = block.next(), ++index) {
        ensureLaidOut(index, block);
        const double top = blockTop(index, block);
        if (top > bottom)
            break;
        drawBlock(painter, context, block, top);
    }
}

// Draws BLOCK with the painter moved to its TOP, so that the positions the
// text layout works with stay small; the selections and the caret as the
// toolkit's layout draws them.
void TallTextLayout::drawBlock(
    QPainter *painter, const PaintContext &context, const QTextBlock &block, double top) const
{
    if (!block.isVisible())
        return;
    QTextLayout *layout = block.layout();
    // rect is the lines' box in paragraph coordinates, from y 0; adding TOP gives document
    // coordinates for the clip test.
    QRectF rect = layout->boundingRect().translated(layout->position());
    if (context.clip.isValid()
        && (rect.bottom() + top < context.clip.top() || rect.top() + top > context.clip.bottom()))
        return;
    // As the toolkit's layout, the text area's width bounds the drawing (a
    // full-width selection ends there).
    const double contentRight = documentSize().width() - geometry_.frame.right();
    // area spans the text area's width and the lines' height plus 1 above and below; the clip,
    // moved into the paragraph's coordinates, is cut to it.
    const QRectF area(left(), rect.top() - 1, contentRight - left(), rect.height() + 2);
    const QRectF clip = context.clip.isValid() ? context.clip.translated(0, -top) & area : area;

    // The world transform is saved whole and restored at the end, undoing the move to TOP.
    const QTransform transform = painter->worldTransform();
    painter->translate(0, top);
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
        // Without wrapping the paragraph is as wide as its text: its
        // background goes to the right edge of the text area.
        if (geometry_.pageWidth <= 0)
            rect.setRight(contentRight);
        painter->fillRect(rect, background);
    }

    QList<QTextLayout::FormatRange> selections;
    const int start = block.position();
    const int length = block.length();
    // Each selection that overlaps the paragraph becomes a range of offsets from the paragraph's
    // start.
    for (const Selection &range : context.selections) {
        const int from = range.cursor.selectionStart() - start;
        const int to = range.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            QTextLayout::FormatRange o;
            o.start = from;
            o.length = to - from;
            o.format = range.format;
            selections.append(o);
        } else if (!range.cursor.hasSelection()
            && range.format.hasProperty(QTextFormat::FullWidthSelection)
            && block.contains(range.cursor.position())) {
            // A full-width selection needs no selected text, only its line.
            const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
            QTextLayout::FormatRange o;
            o.start = line.textStart();
            o.length = line.textLength();
            if (o.start + o.length == length - 1)
                ++o.length; // with the break
            o.format = range.format;
            selections.append(o);
        }
    }

    const QPen pen = painter->pen();
    // Text is drawn in the palette's text colour; the old pen is put back after.
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, QPointF(), selections, clip);
    int caret = context.cursorPosition;
    // A cursor position below -1 marks a caret in the input method text, with -2 minus the
    // position as its offset there, so -3 puts it one past the preedit start.
    if ((caret >= start && caret < start + length)
        || (caret < -1 && !layout->preeditAreaText().isEmpty())) {
        caret = caret < -1 ? layout->preeditAreaPosition() - (caret + 2) : caret - start;
        layout->drawCursor(painter, QPointF(), caret, cursorWidth_);
    }
    painter->setPen(pen);
    painter->setWorldTransform(transform);
}

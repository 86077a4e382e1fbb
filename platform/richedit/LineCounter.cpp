#include "platform/richedit/LineCounter.h"

#include "platform/richedit/TallTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace {

// A slice of at most this many milliseconds at a time, in batches of blocks:
// a key pressed meanwhile waits for the rest of a slice. An edit larger than
// kLargeEditCharacters is counted with the rest in the background rather
// than at once.
constexpr int kCountSliceMs = 3;
constexpr int kCountBatchBlocks = 8;
constexpr int kLargeEditCharacters = 65536;
// countSoFar() counts a rest of up to this many characters at once.
constexpr int kCountAtOnceCharacters = 262144;
// A lost part of the layout is laid out again in passes of at least this
// many characters, and of a fiftieth of the text when that is more: every
// pass also moves every paragraph behind it, which costs as much as a
// keystroke does. The passes come this many milliseconds apart, the first
// after the edit that lost the part has been shown.
constexpr int kLostPassCharacters = 200000;
constexpr int kLostPassDivisor = 50;
constexpr int kLostDelayMs = 10;
// An edit while the passes are under way holds the next pass back until the
// typing pauses for this many milliseconds, so that keystrokes do not wait
// for passes in between.
constexpr int kLostPauseMs = 250;

// A cursor at the start of BLOCK that moves along with edits. Made from the
// block, not moved there: QTextCursor::setPosition lays the block out and
// shapes its line to find the caret's x, and keeps that shaping in memory.
QTextCursor cursorAt(const QTextBlock &block)
{
    return QTextCursor(block);
}

} // namespace

LineCounter::LineCounter(QTextEdit *edit)
    : QObject(edit)
    , edit_(edit)
    , timer_(new QTimer(this))
    , lostTimer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &LineCounter::countInBackground);
    lostTimer_->setSingleShot(true);
    connect(lostTimer_, &QTimer::timeout, this, &LineCounter::layOutLostPart);
}

bool LineCounter::wrapping() const
{
    return edit_->lineWrapMode() != QTextEdit::NoWrap;
}

QTextDocument *LineCounter::document() const
{
    return edit_->document();
}

// The layout of a tall text lays out only what is asked for, never loses a
// part to an edit, and lays out the rest in the background itself.
const TallTextLayout *LineCounter::tallLayout() const
{
    return qobject_cast<const TallTextLayout *>(document()->documentLayout());
}

void LineCounter::restart()
{
    allDirty_ = true;
    if (wrapping() && !timer_->isActive())
        timer_->start();
}

void LineCounter::noteChange(int from, int removed, int added)
{
    if (!dirty_) {
        dirty_ = true;
        dirtyFrom_ = from;
        dirtyTo_ = from + added;
        return;
    }
    // Keep one range that covers every touched block; covering too much only
    // costs a few more blocks at the next question.
    if (dirtyTo_ > from)
        dirtyTo_ = std::max(from + added, dirtyTo_ - removed + added);
    else
        dirtyTo_ = std::max(dirtyTo_, from + added);
    dirtyFrom_ = std::min(dirtyFrom_, from);
}

// A new text or a new width is laid out lazily, a part at a time, and a
// part lost to an edit in passes: both are completed here at once.
void LineCounter::layOutCompletely() const
{
    if (const TallTextLayout *tall = tallLayout()) {
        tall->layOutAll();
        return;
    }
    const QTextDocument *doc = document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    layOutLostThrough(QTextBlock());
}

void LineCounter::textReplaced()
{
    freshWidth_ = document()->textWidth();
    lostFrom_ = QTextCursor();
}

// Notes a new width, which lays the whole text out again lazily from the
// start: every paragraph loses its lines until it is laid out again, just
// as after a new text, and a part lost before is laid out anew with the rest.
bool LineCounter::syncWidth() const
{
    const double width = document()->textWidth();
    if (width == freshWidth_)
        return false;
    freshWidth_ = width;
    lostFrom_ = QTextCursor();
    return true;
}

void LineCounter::prepareEdit() const
{
    syncWidth();
}

void LineCounter::noteEditDone()
{
    // A large edit is counted in the background, which it starts itself
    // when the count was complete: no question may come to start it.
    if (wrapping() && dirty_ && dirtyTo_ - dirtyFrom_ > kLargeEditCharacters && !timer_->isActive())
        timer_->start();
    // A new width that came with the edit (the vertical scroll bar shown or
    // hidden as the text grew or shrank) lays the whole text out again
    // lazily from the start, after the edit's own layout: nothing is lost,
    // the paragraphs without lines are only not laid out yet.
    if (syncWidth() || tallLayout())
        return;
    const bool underWay = !lostFrom_.isNull();
    if (underWay)
        lostTimer_->start(kLostPauseMs);
    QTextDocument *doc = document();
    const QTextLayout *last = doc->lastBlock().layout();
    // A paragraph not laid out yet has no lines; one the layout went past
    // without laying it out has a place all the same.
    if (!last || last->lineCount() > 0 || last->position() == QPointF())
        return;
    // The paragraphs laid out come first: find the first one that is not.
    // While passes are under way, a layout of the whole text started again
    // meanwhile (aligned text in a new window width without word wrap) may
    // have been lost in front of them.
    int lo = 0;
    int hi = underWay ? doc->findBlock(lostFrom_.position()).blockNumber() : doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const QTextLayout *l = doc->findBlockByNumber(mid).layout();
        if (l && l->lineCount() > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int from = doc->findBlockByNumber(lo).position();
    if (underWay) {
        if (from < lostFrom_.position())
            lostFrom_ = cursorAt(doc->findBlockByNumber(lo));
        return;
    }
    lostFrom_ = cursorAt(doc->findBlockByNumber(lo));
    // Started once the events already posted (the repaint of the edit) are
    // handled.
    QMetaObject::invokeMethod(
        lostTimer_, [this] { lostTimer_->start(kLostDelayMs); }, Qt::QueuedConnection);
}

// Lays out the lost paragraphs through BLOCK (through the end when BLOCK is
// invalid), in one pass of at least a pass's size.
void LineCounter::layOutLostThrough(const QTextBlock &block) const
{
    syncWidth();
    if (lostFrom_.isNull())
        return;
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(lostFrom_.position());
    if (block.isValid() && block.position() < first.position())
        return;
    const int pass = std::max(kLostPassCharacters, doc->characterCount() / kLostPassDivisor);
    QTextBlock last = block.isValid() ? block : doc->lastBlock();
    while (last.next().isValid() && last.position() + last.length() - first.position() < pass)
        last = last.next();
    const int from = first.position();
    doc->markContentsDirty(from, last.position() + last.length() - 1 - from);
    const QTextBlock next = last.next();
    if (next.isValid())
        lostFrom_ = cursorAt(next);
    else
        lostFrom_ = QTextCursor();
}

void LineCounter::layOutLostPart()
{
    if (lostFrom_.isNull())
        return;
    layOutLostThrough(document()->findBlock(lostFrom_.position()));
    if (!lostFrom_.isNull())
        lostTimer_->start(kLostDelayMs);
    if (wrapping() && !frontier_.isNull() && !timer_->isActive())
        timer_->start();
}

QTextBlock LineCounter::frontierBlock() const
{
    if (frontier_.isNull())
        return QTextBlock();
    return document()->findBlock(frontier_.position());
}

void LineCounter::countBlocks(QTextBlock first, const QTextBlock &last) const
{
    if (!first.isValid() || !last.isValid() || last.position() < first.position())
        return;
    if (const TallTextLayout *tall = tallLayout()) {
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            tall->blockBoundingRect(b); // lays B out
            b.setLineCount(std::max(1, b.layout()->lineCount()));
            if (b == last)
                break;
        }
        return;
    }
    document()->documentLayout()->blockBoundingRect(last); // lays out up to LAST
    layOutLostThrough(last);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const QTextLayout *l = b.layout();
        b.setLineCount(std::max(1, l ? l->lineCount() : 1));
        if (b == last)
            break;
    }
}

// Takes in what changed since the last question: a new width or default font
// starts the counting again; the blocks an edit touched before the frontier
// are counted again at once, unless the edit was large, which moves the
// frontier back to it instead.
void LineCounter::sync() const
{
    if (!wrapping())
        return;
    QTextDocument *doc = document();
    const double width = doc->textWidth();
    if (width != countedWidth_) {
        countedWidth_ = width;
        allDirty_ = true;
    }
    if (allDirty_) {
        allDirty_ = false;
        dirty_ = false;
        frontier_ = QTextCursor(doc);
    } else if (dirty_) {
        dirty_ = false;
        const int end = doc->characterCount() - 1;
        const int from = std::clamp(dirtyFrom_, 0, end);
        const int to = std::clamp(dirtyTo_, 0, end);
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock frontier = frontierBlock();
        if (frontier.isValid() && first.position() >= frontier.position()) {
            // Not counted yet anyway.
        } else if (to - from > kLargeEditCharacters) {
            frontier_ = cursorAt(first);
        } else {
            QTextBlock last = doc->findBlock(to);
            if (frontier.isValid() && last.position() >= frontier.position())
                last = frontier.previous();
            countBlocks(first, last);
        }
    }
    if (!frontier_.isNull() && !timer_->isActive())
        timer_->start();
}

// Counts the blocks from the frontier through LAST, or through the end of
// the text when LAST is invalid, and moves the frontier behind them.
void LineCounter::countFromFrontierThrough(const QTextBlock &last) const
{
    const QTextBlock first = frontierBlock();
    if (!first.isValid())
        return;
    const QTextBlock through = last.isValid() ? last : document()->lastBlock();
    if (through.position() < first.position())
        return;
    countBlocks(first, through);
    const QTextBlock next = through.next();
    if (next.isValid())
        frontier_ = cursorAt(next);
    else
        frontier_ = QTextCursor();
}

QTextBlock LineCounter::frontierBatchEnd() const
{
    QTextBlock b = frontierBlock();
    for (int i = 1; i < kCountBatchBlocks && b.next().isValid(); ++i)
        b = b.next();
    return b;
}

void LineCounter::countThrough(const QTextBlock &block) const
{
    sync();
    const QTextBlock first = frontierBlock();
    if (first.isValid() && block.isValid() && block.position() >= first.position())
        countFromFrontierThrough(block);
}

void LineCounter::countThroughLine(int line) const
{
    sync();
    // The frontier's first line number is exact: every block before it is.
    for (QTextBlock f = frontierBlock(); f.isValid() && f.firstLineNumber() <= line;
         f = frontierBlock())
        countFromFrontierThrough(frontierBatchEnd());
}

void LineCounter::countThroughY(double y) const
{
    sync();
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    for (QTextBlock f = frontierBlock(); f.isValid() && layout->blockBoundingRect(f).top() <= y;
         f = frontierBlock())
        countFromFrontierThrough(frontierBatchEnd());
    if (frontier_.isNull())
        layOutCompletely();
}

bool LineCounter::countThroughIfShort(const QTextBlock &block) const
{
    if (!wrapping())
        return true;
    sync();
    const QTextBlock first = frontierBlock();
    if (!first.isValid() || !block.isValid() || block.position() < first.position())
        return true;
    const int end = block.position() + block.length();
    if (end - first.position() > kCountAtOnceCharacters)
        return false;
    syncWidth();
    if (!lostFrom_.isNull() && lostFrom_.position() < end
        && document()->characterCount() > kCountAtOnceCharacters)
        return false;
    countFromFrontierThrough(block);
    return true;
}

void LineCounter::countAll() const
{
    sync();
    countFromFrontierThrough(QTextBlock());
}

// One slice of the background counting; the next slice follows once the
// events that came meanwhile (typing) have been handled.
void LineCounter::countInBackground()
{
    if (!wrapping())
        return;
    sync();
    QElapsedTimer slice;
    slice.start();
    while (!frontier_.isNull() && slice.elapsed() < kCountSliceMs) {
        QTextBlock last = frontierBatchEnd();
        // The lost part is left to its own passes: laying a pass out from
        // here as well would make the slice cost as much as a pass does.
        // Each pass starts the counting again.
        syncWidth();
        if (!lostFrom_.isNull()) {
            const QTextBlock lost = document()->findBlock(lostFrom_.position());
            if (frontierBlock().position() >= lost.position())
                return;
            if (last.position() >= lost.position())
                last = lost.previous();
        }
        countFromFrontierThrough(last);
    }
    if (frontier_.isNull()) {
        timer_->stop();
        Q_EMIT finished();
    } else {
        timer_->start();
    }
}

int LineCounter::storedCount() const
{
    const QTextDocument *doc = document();
    const int lines = wrapping() ? doc->lineCount() : doc->blockCount();
    return lines - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

int LineCounter::count() const
{
    if (wrapping())
        countAll();
    return storedCount();
}

int LineCounter::countSoFar() const
{
    if (wrapping()) {
        sync();
        if (!frontier_.isNull()
            && document()->characterCount() - frontier_.position() <= kCountAtOnceCharacters)
            countFromFrontierThrough(QTextBlock());
    }
    return storedCount();
}

bool LineCounter::counted() const
{
    if (!wrapping())
        return true;
    sync();
    return frontier_.isNull();
}

#pragma once

#include <QObject>
#include <QTextBlock>
#include <QTextCursor>

class QTextEdit;
class QTimer;
class TallTextLayout;

// The display-line count of an editing area while word wrap is on, kept in
// its blocks (QTextBlock::setLineCount) and counted in the background.
//
// Blocks before the counting frontier hold their exact count (the blocks an
// edit touched are counted again); blocks from the frontier on still hold
// the count of their insertion or of an old width. A new width or default
// font puts the frontier back to the start. The frontier moves on in slices
// when the program is idle and whenever a question needs blocks behind it.
// While word wrap is off the counter does nothing: lines are paragraphs.
class LineCounter : public QObject
{
    Q_OBJECT

public:
    // Counts the lines of EDIT's document; a child of EDIT.
    explicit LineCounter(QTextEdit *edit);

    // Everything is to be counted again (new width, font or wrap mode).
    void restart();
    // Takes in an edit of the document (QTextDocument::contentsChange).
    void noteChange(int from, int removed, int added);

    // Makes the counts exact through BLOCK, through the block holding LINE,
    // through the blocks that start at or above Y, or everywhere.
    void countThrough(const QTextBlock &block) const;
    void countThroughLine(int line) const;
    void countThroughY(double y) const;
    void countAll() const;
    // Makes the counts exact through BLOCK when that takes no long layout:
    // BLOCK is counted already, or the uncounted blocks through it are a short
    // rest (countSoFar's) that no lost part of the layout lies in front of.
    // True when BLOCK's count is exact.
    bool countThroughIfShort(const QTextBlock &block) const;

    // The lines as the blocks hold them now; the empty line after a final
    // break is not counted.
    int storedCount() const;
    // The exact count (counting the rest at once).
    int count() const;
    // The count as far as it is known; a short uncounted rest is counted at
    // once rather than shown growing.
    int countSoFar() const;
    // True once every block holds its exact count.
    bool counted() const;
    // The first block not counted yet; invalid when every block is counted.
    QTextBlock frontierBlock() const;

    // Completes the layout of a text still laid out lazily.
    void layOutCompletely() const;

    // A whole new text was put in; the document layout lays it out lazily.
    void textReplaced();
    // Before an edit of the document. The document layout loses the part of
    // a text it has not laid out yet when an edit comes first: it takes those
    // paragraphs for laid out, with no lines and no height. This happens
    // after a new text and after a new width alike, which both lay the text
    // out lazily from the start. Those paragraphs are found after the edit
    // (noteEditDone) and laid out in the background, a part at a time, and
    // wherever a question or a count needs them, so the edit waits for
    // nothing; the background count waits for those passes rather than
    // laying out passes of its own, and further edits hold the next pass back
    // until the typing pauses.
    void prepareEdit() const;
    // After every change of the document (QTextDocument::contentsChanged).
    void noteEditDone();

Q_SIGNALS:
    // The counting has reached the end of the text.
    void finished();

private:
    bool wrapping() const;
    QTextDocument *document() const;
    const TallTextLayout *tallLayout() const;
    void sync() const;
    void countBlocks(QTextBlock first, const QTextBlock &last) const;
    void countFromFrontierThrough(const QTextBlock &last) const;
    QTextBlock frontierBatchEnd() const;
    void countInBackground();
    bool syncWidth() const; // true when the width changed
    void layOutLostThrough(const QTextBlock &block) const;
    void layOutLostPart();

    QTextEdit *edit_;
    QTimer *timer_;
    mutable bool allDirty_ = true;
    mutable bool dirty_ = false;
    mutable int dirtyFrom_ = 0, dirtyTo_ = 0;
    mutable double countedWidth_ = -1;
    mutable QTextCursor frontier_; // null: every block is counted
    // The width the text is laid out at, and the first block of the part the
    // document layout lost (null: nothing lost).
    mutable double freshWidth_ = -1;
    mutable QTextCursor lostFrom_;
    QTimer *lostTimer_;
};

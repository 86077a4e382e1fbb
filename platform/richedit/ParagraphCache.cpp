/*
 * Keeps one entry per document block, in block order, holding that paragraph's counts and, when it
 * has one, a shared capture of its content, plus the running sum of all counts. contentsChange
 * replaces only the entries of the blocks a change spans and falls back to rebuild() whenever the
 * block numbers do not fit. Captures are made as soon as a paragraph changes while capturing is
 * on, and otherwise lazily through captured(). beginWriting lets the next change reuse the
 * captures it writes from instead of capturing again. differenceTo and capture read the captures
 * back, and WriteParagraphs and StreamParagraphs turn them into document content or bytes.
 */
#include "platform/richedit/ParagraphCache.h"

#include "platform/rtf/Rtf.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

// The runs follow the block's fragments in order, so WriteParagraphs can rebuild the text by
// slicing it with their lengths.
ParagraphCapture ParagraphCapture::of(const QTextBlock &block)
{
    ParagraphCapture c;
    c.text = block.text();
    c.blockFormat = block.blockFormat();
    c.blockCharFormat = block.charFormat();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            c.runs.push_back({fragment.length(), fragment.charFormat()});
    }
    return c;
}

// Runs are compared one by one, so the same text and formats split into runs differently compare
// unequal.
bool ParagraphCapture::operator==(const ParagraphCapture &other) const
{
    if (text != other.text || blockFormat != other.blockFormat
        || blockCharFormat != other.blockCharFormat || runs.size() != other.runs.size())
        return false;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].length != other.runs[i].length || runs[i].format != other.runs[i].format)
            return false;
    }
    return true;
}

bool ParagraphCapture::isPlain() const
{
    // Plain means default-constructed formats everywhere; a paragraph with no runs and default
    // block formats counts as plain.
    if (blockFormat != QTextBlockFormat() || blockCharFormat != QTextCharFormat())
        return false;
    return std::all_of(
        runs.begin(), runs.end(), [](const Run &run) { return run.format == QTextCharFormat(); });
}

qint64 ParagraphCapture::memoryUsage() const
{
    // Uses capacities rather than sizes, so reserved but unused space is counted; the formats' own
    // storage is not added.
    return qint64(sizeof(*this)) + qint64(text.capacity()) * qint64(sizeof(QChar))
        + qint64(runs.capacity()) * qint64(sizeof(Run));
}

ParagraphCache *ParagraphCache::of(QTextDocument *document)
{
    if (!document)
        return nullptr;
    // Only direct children are searched, and the new cache is parented to the document, so every
    // later call finds this same cache and it lives as long as the document.
    auto *cache = document->findChild<ParagraphCache *>(QString(), Qt::FindDirectChildrenOnly);
    return cache ? cache : new ParagraphCache(document);
}

ParagraphCache::ParagraphCache(QTextDocument *document)
    : QObject(document)
    , document_(document)
{
    connect(document, &QTextDocument::contentsChange, this, &ParagraphCache::contentsChange);
    // Fills the entries at once so they match the blocks before the first change arrives.
    rebuild();
}

QString ParagraphCache::paragraphText(const QTextBlock &block)
{
    // The editing area's text is the document's raw text with CR LF for
    // every paragraph break.
    return block.text();
}

namespace {
// A sign of -1 takes a part back out of the sum, as contentsChange does for the entries it
// replaces.
void add(TextCounts &sum, const TextCounts &part, int sign)
{
    sum.Characters += sign * part.Characters;
    sum.Words += sign * part.Words;
}
} // namespace

void ParagraphCache::beginWriting(
    int first, const std::vector<SharedParagraph> &paragraphs, size_t from, size_t to, bool plain)
{
    written_ = &paragraphs;
    // A negative first is treated as 0, and TO is capped at the vector's size so the index mapping
    // in setEntry stays inside PARAGRAPHS.
    writtenFirst_ = static_cast<size_t>(std::max(first, 0));
    writtenFrom_ = from;
    writtenTo_ = std::min(to, paragraphs.size());
    writtenPlain_ = plain;
}

void ParagraphCache::endWriting()
{
    written_ = nullptr;
}

void ParagraphCache::setEntry(size_t index, const QTextBlock &block)
{
    Entry &entry = entries_[index];
    entry.capture.reset();
    // Document paragraph INDEX maps to PARAGRAPHS[writtenFrom_ + INDEX - writtenFirst_]; with
    // first 3, from 10 and to 12, paragraphs 3 and 4 take captures 10 and 11, and paragraph 5
    // falls outside.
    if (capturing_ && written_ && index >= writtenFirst_
        && index - writtenFirst_ < writtenTo_ - writtenFrom_) {
        // A paragraph just written from its capture is that capture: written
        // as plain text, only when the capture holds no formats either.
        const SharedParagraph &written = (*written_)[writtenFrom_ + (index - writtenFirst_)];
        // block.length() includes the break, hence the minus one; a capture whose text length
        // differs from the written block is not reused.
        if (written && (!writtenPlain_ || written->isPlain())
            && written->text.size() == block.length() - 1) {
            entry.capture = written;
            entry.counts = CountText(written->text);
            return;
        }
    }
    if (capturing_) {
        // One copy of the text serves the counts and the capture.
        try {
            entry.capture = newCapture(block);
            entry.counts = CountText(entry.capture->text);
            return;
        } catch (const std::bad_alloc &) {
            entry.capture.reset(); // captured when a level asks for it
        }
    }
    // A block of length 1 holds only its break, so its counts are zero without fetching the text.
    entry.counts = block.length() == 1 ? TextCounts() : CountText(paragraphText(block));
}

void ParagraphCache::setCapturing(bool on)
{
    capturing_ = on;
    // Undo levels still holding a dropped capture keep it alive through their shared pointers;
    // only the cache's references go.
    if (!on) {
        for (Entry &entry : entries_)
            entry.capture.reset();
        emptyCapture_.reset();
    }
}

void ParagraphCache::rebuild()
{
    // Every entry, and the sum, starts over from nothing.
    entries_.assign(static_cast<size_t>(document_->blockCount()), Entry {});
    total_ = {};
    size_t i = 0;
    for (QTextBlock block = document_->begin(); block.isValid() && i < entries_.size();
         block = block.next(), ++i) {
        setEntry(i, block);
        add(total_, entries_[i].counts, 1);
    }
}

void ParagraphCache::contentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    // Ignored entirely while switching layouts, so changeCount() does not grow either.
    if (switchingLayout_)
        return;
    ++changes_;
    const int blockCount = document_->blockCount();
    const int oldCount = static_cast<int>(entries_.size());

    // Positions past the end are taken as the last block.
    QTextBlock first = document_->findBlock(position);
    if (!first.isValid())
        first = document_->lastBlock();
    QTextBlock last = document_->findBlock(position + added);
    if (!last.isValid())
        last = document_->lastBlock();
    const int firstNumber = first.blockNumber();
    // Example: ten blocks, and a paste inside block 4 that adds three breaks: blockCount is 13,
    // the change spans blocks 4 to 7, so newBlocks is 4 and oldBlocks is 4 - 3 = 1.
    const int newBlocks = last.blockNumber() - firstNumber + 1;
    // The paragraphs outside the changed range are the same before and
    // after, so the change in the paragraph count is all inside it.
    const int oldBlocks = newBlocks - (blockCount - oldCount);
    // Any block range that cannot fit the old entries means they no longer match the blocks, so
    // everything is counted again.
    if (firstNumber < 0 || newBlocks < 1 || oldBlocks < 0 || firstNumber + oldBlocks > oldCount) {
        rebuild();
        return;
    }

    const auto at = entries_.begin() + firstNumber;
    // The replaced entries leave the sum before they are erased or overwritten.
    for (auto it = at; it != at + oldBlocks; ++it)
        add(total_, it->counts, -1);
    if (newBlocks > oldBlocks)
        entries_.insert(at + oldBlocks, static_cast<size_t>(newBlocks - oldBlocks), Entry {});
    else if (oldBlocks > newBlocks)
        entries_.erase(at + newBlocks, at + oldBlocks);

    QTextBlock block = first;
    for (int k = 0; k < newBlocks && block.isValid(); ++k, block = block.next()) {
        const size_t index = static_cast<size_t>(firstNumber + k);
        setEntry(index, block);
        add(total_, entries_[index].counts, 1);
    }
    // A final mismatch between entries and blocks is repaired by counting everything again.
    if (static_cast<int>(entries_.size()) != blockCount)
        rebuild();
}

TextCounts ParagraphCache::range(int from, int to) const
{
    TextCounts sum;
    if (to <= from)
        return sum;
    // Whole paragraphs use their cached counts; a paragraph the range cuts counts just its slice.
    // A block's break is never part of a slice, since each segment ends at the text's end.
    for (QTextBlock block = document_->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = block.position();
        const int textLength = block.length() - 1;
        const int segmentFrom = std::max(from, start);
        const int segmentTo = std::min(to, start + textLength);
        const size_t index = static_cast<size_t>(block.blockNumber());
        if (segmentFrom == start && segmentTo == start + textLength && index < entries_.size()) {
            add(sum, entries_[index].counts, 1);
        } else if (segmentTo > segmentFrom) {
            const QString text = paragraphText(block);
            // Example: a block at 100 of length 11 with FROM 105 and TO 200 counts text characters
            // 5 to 9.
            add(sum, CountText(QStringView(text).mid(segmentFrom - start, segmentTo - segmentFrom)),
                1);
        }
    }
    return sum;
}

const SharedParagraph &ParagraphCache::captured(size_t index, const QTextBlock &block)
{
    // The entry's own pointer is returned and, when null, filled in place, so the next caller
    // finds the capture already made.
    SharedParagraph &c = entries_[index].capture;
    if (!c)
        c = newCapture(block);
    return c;
}

// Empty paragraphs (a text of many blank lines holds little else) of the
// same formats share one capture.
SharedParagraph ParagraphCache::newCapture(const QTextBlock &block)
{
    // Only the last empty capture is kept, so empty paragraphs whose formats alternate get a new
    // capture each time.
    if (block.length() != 1)
        return std::make_shared<const ParagraphCapture>(ParagraphCapture::of(block));
    if (!emptyCapture_ || emptyCapture_->blockFormat != block.blockFormat()
        || emptyCapture_->blockCharFormat != block.charFormat())
        emptyCapture_ = std::make_shared<const ParagraphCapture>(ParagraphCapture::of(block));
    return emptyCapture_;
}

bool ParagraphCache::differenceTo(
    const std::vector<SharedParagraph> &paragraphs, bool plain, Difference &difference)
{
    difference = {};
    // Child frames (tables, frames) cannot be captured per paragraph.
    if (!document_->rootFrame()->childFrames().isEmpty())
        return false;
    if (static_cast<int>(entries_.size()) != document_->blockCount())
        rebuild();
    // A paragraph of a list is never the same: the level cannot hold one.
    const auto same = [plain](const SharedParagraph &present, const SharedParagraph &level) {
        if (present->blockFormat.objectIndex() != -1)
            return false;
        if (plain)
            return present->text == level->text && present->isPlain();
        return present == level || *present == *level;
    };
    const size_t n = entries_.size();
    const size_t m = paragraphs.size();
    const size_t shorter = std::min(n, m);
    size_t first = 0;
    QTextBlock block = document_->begin();
    while (first < shorter && block.isValid() && same(captured(first, block), paragraphs[first])) {
        ++first;
        block = block.next();
    }
    size_t last = 0; // paragraphs the same at the end
    block = document_->lastBlock();
    // The suffix scan is capped at shorter - first so it never overlaps the prefix: with 5
    // entries, 4 paragraphs and a prefix of 2, at most 2 match at the end, and a suffix of 1 gives
    // presentCount 2 and levelCount 1.
    while (last < shorter - first && block.isValid()
        && same(captured(n - 1 - last, block), paragraphs[m - 1 - last])) {
        ++last;
        block = block.previous();
    }
    difference.first = static_cast<int>(first);
    difference.presentCount = static_cast<int>(n - first - last);
    difference.levelCount = static_cast<int>(m - first - last);
    return true;
}

bool ParagraphCache::capture(std::vector<SharedParagraph> &paragraphs)
{
    paragraphs.clear();
    if (!document_->rootFrame()->childFrames().isEmpty())
        return false;
    if (static_cast<int>(entries_.size()) != document_->blockCount())
        rebuild();
    paragraphs.reserve(entries_.size());
    size_t i = 0;
    for (QTextBlock block = document_->begin(); block.isValid() && i < entries_.size();
         block = block.next(), ++i) {
        const SharedParagraph &c = captured(i, block);
        // A paragraph of a list belongs to an object the capture cannot keep.
        if (c->blockFormat.objectIndex() != -1) {
            // Captures made before the list paragraph stay cached in their entries; only the
            // output is emptied.
            paragraphs.clear();
            return false;
        }
        paragraphs.push_back(c);
    }
    return true;
}

void WriteParagraphs(QTextCursor &cursor, const std::vector<SharedParagraph> &paragraphs,
    size_t from, size_t to, bool plain)
{
    for (size_t i = from; i < to; ++i) {
        const ParagraphCapture &p = *paragraphs[i];
        const QTextBlockFormat blockFormat = plain ? QTextBlockFormat() : p.blockFormat;
        const QTextCharFormat blockCharFormat = plain ? QTextCharFormat() : p.blockCharFormat;
        // The first paragraph takes over the cursor's current block instead of opening one.
        if (i == from) {
            // The paragraph's character format sits on the break before it:
            // setting it when it is the same would touch that paragraph too.
            if (cursor.blockFormat() != blockFormat)
                cursor.setBlockFormat(blockFormat);
            if (cursor.blockCharFormat() != blockCharFormat)
                cursor.setBlockCharFormat(blockCharFormat);
        } else {
            cursor.insertBlock(blockFormat, blockCharFormat);
        }
        if (plain) {
            // Plain text goes in with an empty character format, whatever the capture's runs hold.
            cursor.insertText(p.text, QTextCharFormat());
            continue;
        }
        int at = 0;
        for (const ParagraphCapture::Run &run : p.runs) {
            // Each run takes the next RUN.LENGTH characters of the text, in order.
            cursor.insertText(p.text.mid(at, run.length), run.format);
            at += run.length;
        }
    }
}

QByteArray StreamParagraphs(
    const std::vector<SharedParagraph> &paragraphs, const QFont &font, bool plain)
{
    if (plain) {
        // Paragraphs are joined with CR LF, with no break after the last one.
        QString text;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                text += QLatin1String("\r\n");
            text += paragraphs[i]->text;
        }
        return text.toUtf8();
    }
    // A temporary document without undo is filled through WriteParagraphs, whose first paragraph
    // takes the document's single empty block, and then converted to RTF.
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    WriteParagraphs(cursor, paragraphs, 0, paragraphs.size(), false);
    cursor.endEditBlock();
    return DocumentToRtf(document);
}

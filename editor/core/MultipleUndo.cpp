#include "editor/core/MultipleUndo.h"

#include "editor/core/Global.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/UpdatesSuspended.h"

#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <new>
#include <unordered_set>
#include <vector>

int UndoCapacity = 0;
int UndoHead = 0;
int UndoDepth = 0;
int RedoCount = 0;

namespace {

// One slot of the ring.
struct UndoLevel
{
    bool written = false;
    bool plainText = false; // stored while the editing area was in plain-text mode
    // The document as paragraph captures, or (when the document holds
    // structure the captures cannot keep) as its stream.
    std::vector<SharedParagraph> paragraphs;
    QFont defaultFont;
    bool streamed = false;
    QByteArray stream;
    qint32 firstVisibleLine = 0;
    qint32 selStart = 0;
    qint32 selLength = 0;
};

bool RingBuilt = false;
std::vector<UndoLevel> UndoLevels;
int LevelsStored = 0;

// The editing area a level was last loaded into and its change count right
// after, so that edits made since (which stored no level) are noticed.
QPointer<RichEdit> RestoredEdit;
quint64 RestoredChangeCount = 0;

int slotOf(int index)
{
    index %= UndoCapacity;
    return index < 0 ? index + UndoCapacity : index;
}

bool takeLevel(RichEdit *edit, UndoLevel &level)
{
    try {
        level.plainText = edit->plainTextMode();
        level.defaultFont = edit->document()->defaultFont();
        if (!edit->captureParagraphs(level.paragraphs)) {
            level.stream = edit->streamOut();
            level.streamed = true;
        }
        level.firstVisibleLine = edit->firstVisibleLine();
        level.selStart = edit->selStart();
        level.selLength = edit->selLength();
        level.written = true;
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Writes LEVEL into slot UndoHead and advances the head.
void commitLevel(UndoLevel &&level)
{
    UndoLevels[static_cast<size_t>(UndoHead)] = std::move(level);
    UndoHead = UndoHead == UndoCapacity - 1 ? 0 : UndoHead + 1;
    if (LevelsStored < UndoCapacity)
        ++LevelsStored;
}

// The stream of LEVEL, as the editing area streamed it when it was stored.
QByteArray streamOf(const UndoLevel &level)
{
    if (level.streamed)
        return level.stream;
    return StreamParagraphs(level.paragraphs, level.defaultFont, level.plainText);
}

// Replaces the whole document of EDIT by LEVEL's stream. CHANGE receives
// where the text changed (the whole document when only formats did).
void loadWhole(RichEdit *edit, const UndoLevel &level, UndoChange &change)
{
    const QByteArray data = streamOf(level);
    const QString before = edit->text();
    // A level goes back the way it was stored: a rich level as RTF and a
    // plain level as plain text, whatever the present mode.
    const bool mode = edit->plainTextMode();
    if (mode != level.plainText)
        edit->setPlainTextMode(level.plainText);
    edit->streamIn(data);
    if (mode != level.plainText)
        edit->setPlainTextMode(mode);
    const QString after = edit->text();
    change = ChangedText(before, after);
    if (before == after)
        change = {0, static_cast<int>(after.size())};
}

// The first character (from the start, or with FROMEND from the end) of
// two paragraphs of the same text whose formats differ, counted from that
// end; the paragraph's length when none does.
int firstFormatDifference(const ParagraphCapture &a, const ParagraphCapture &b, bool fromEnd)
{
    const int length = static_cast<int>(a.text.size());
    if (a.blockFormat != b.blockFormat || a.blockCharFormat != b.blockCharFormat)
        return 0;
    const auto run
        = [fromEnd](const ParagraphCapture &p, size_t i) -> const ParagraphCapture::Run & {
        return fromEnd ? p.runs[p.runs.size() - 1 - i] : p.runs[i];
    };
    size_t ia = 0, ib = 0;
    int endA = 0, endB = 0, pos = 0;
    while (ia < a.runs.size() && ib < b.runs.size()) {
        const ParagraphCapture::Run &ra = run(a, ia);
        const ParagraphCapture::Run &rb = run(b, ib);
        if (ra.format != rb.format)
            return pos;
        const int nextA = endA + ra.length;
        const int nextB = endB + rb.length;
        pos = std::min(nextA, nextB);
        if (nextA == pos) {
            endA = nextA;
            ++ia;
        }
        if (nextB == pos) {
            endB = nextB;
            ++ib;
        }
    }
    return length;
}

// The paragraphs around the ones a step replaces, the same before and
// after it: the one before with its break, the break and the one after.
struct Surroundings
{
    QString before;
    QString after;
};

// Where the paragraphs AFTER, standing at position BASE, differ from the
// paragraphs BEFORE that they replace: by their text (seen with the
// paragraphs around them, where a paragraph added or removed next to one
// like it may have been made), or when that is the same, by their formats.
UndoChange changeOfParagraphs(const std::vector<ParagraphCapture> &before,
    const std::vector<SharedParagraph> &after, size_t from, size_t to, int base,
    const Surroundings &around)
{
    QStringList beforeTexts, afterTexts;
    for (const ParagraphCapture &p : before)
        beforeTexts << p.text;
    for (size_t i = from; i < to; ++i)
        afterTexts << after[i]->text;
    const QString joinedBefore = beforeTexts.join(QLatin1String("\r\n"));
    const QString joinedAfter = afterTexts.join(QLatin1String("\r\n"));
    if (joinedBefore != joinedAfter) {
        const int offset = static_cast<int>(around.before.size());
        const UndoChange change = ChangedText(around.before + joinedBefore + around.after,
            around.before + joinedAfter + around.after);
        return {base - offset + change.start, base - offset + change.end};
    }
    // The same paragraphs of text, one for one: the change lies from the
    // first character whose format differs to the last.
    int start = -1, end = -1, paragraphStart = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const ParagraphCapture &a = before[i];
        const ParagraphCapture &b = *after[from + i];
        const int length = static_cast<int>(a.text.size());
        if (a != b) {
            const int first = std::min(firstFormatDifference(a, b, false), length);
            const int last = length - firstFormatDifference(a, b, true);
            if (start < 0)
                start = paragraphStart + first;
            end = paragraphStart + std::max(last, first);
        }
        paragraphStart += length + 2;
    }
    if (start < 0)
        return {base, base + static_cast<int>(joinedAfter.size())};
    return {base + start, base + std::max(start, end)};
}

// Puts LEVEL into EDIT by replacing only the paragraphs that differ from it,
// so that a step costs what the change between the two costs; CHANGE
// receives where the document changed. False when the level has to be
// loaded whole (it was stored as its stream, the document holds structure
// the captures cannot keep, or the default font the level was written with
// has changed).
bool loadChangedParagraphs(RichEdit *edit, const UndoLevel &level, UndoChange &change)
{
    if (edit->isReadOnly() || !level.written || level.streamed || level.paragraphs.empty()
        || edit->document()->defaultFont() != level.defaultFont)
        return false;
    ParagraphCache::Difference d;
    if (!edit->paragraphDifference(level.paragraphs, level.plainText, d))
        return false;
    if (d.presentCount == 0 && d.levelCount == 0) {
        // The same document again; the step is still a change of the text.
        change = {0, edit->textLength()};
        edit->reportChange();
        return true;
    }
    // Paragraphs only added or only removed: the paragraph before (or after)
    // goes along, so that both sides of the replacement hold one.
    if (d.presentCount == 0 || d.levelCount == 0) {
        if (d.first > 0) {
            --d.first;
        }
        ++d.presentCount;
        ++d.levelCount;
    }
    const size_t from = static_cast<size_t>(d.first);
    const size_t to = from + static_cast<size_t>(d.levelCount);
    const QTextDocument *doc = edit->document();
    std::vector<ParagraphCapture> present;
    Surroundings around;
    QTextBlock block = doc->findBlockByNumber(d.first);
    const int base = block.isValid() ? edit->fromDocumentPosition(block.position()) : 0;
    if (block.isValid() && block.previous().isValid())
        around.before = ParagraphCache::paragraphText(block.previous()) + QLatin1String("\r\n");
    for (int i = 0; i < d.presentCount && block.isValid(); ++i, block = block.next())
        present.push_back(ParagraphCapture::of(block));
    if (block.isValid())
        around.after = QLatin1String("\r\n") + ParagraphCache::paragraphText(block);
    if (!edit->replaceParagraphs(
            d.first, d.presentCount, level.paragraphs, from, to, level.plainText))
        return false;
    change = changeOfParagraphs(present, level.paragraphs, from, to, base, around);
    return true;
}

bool loadSlot(RichEdit *edit, int index)
{
    const UndoLevel &level = UndoLevels[static_cast<size_t>(slotOf(index))];
    try {
        // A step is one edit of the document followed by the scroll and the
        // selection, all before the next paint, so the area is drawn once
        // and only where it changed. A whole new document is kept from
        // drawing until it is complete.
        UndoChange change;
        if (!loadChangedParagraphs(edit, level, change)) {
            UpdatesSuspended suspended(edit);
            loadWhole(edit, level, change);
        }
        edit->lineScroll(level.firstVisibleLine - edit->firstVisibleLine());
        int start = 0, length = 0;
        const bool ownSelection
            = SelectionAfterStep(level.selStart, level.selLength, change, start, length);
        edit->setSelStart(start);
        edit->setSelLength(length);
        // Placing the selection may have scrolled the caret into view. The
        // level's view comes back with its selection; with the caret at a
        // change elsewhere, it comes back where it shows the caret.
        if (edit->firstVisibleLine() != level.firstVisibleLine)
            edit->lineScroll(level.firstVisibleLine - edit->firstVisibleLine());
        if (!ownSelection && !edit->viewport()->rect().contains(edit->cursorRect()))
            edit->ensureCursorVisible();
    } catch (const std::bad_alloc &) {
        return false;
    }
    RestoredEdit = edit;
    RestoredChangeCount = edit->changeCount();
    return true;
}

// True when the document was changed after the last undo or redo step
// without storing a level.
bool editedSinceRestore(RichEdit *edit)
{
    if (UndoDepth == 0)
        return false;
    return edit != RestoredEdit || edit->changeCount() != RestoredChangeCount;
}

// An empty ring: nothing stored, nothing undone.
void resetRing(bool built)
{
    RingBuilt = built;
    UndoHead = 0;
    UndoDepth = 0;
    RedoCount = 0;
    LevelsStored = 0;
    RestoredEdit = nullptr;
}

} // namespace

bool InitUndo(int Capacity)
{
    if (Capacity < 1)
        return false;
    FreeUndo();
    try {
        UndoLevels.assign(static_cast<size_t>(Capacity), UndoLevel {});
    } catch (const std::bad_alloc &) {
        UndoLevels.clear();
        return false;
    }
    UndoCapacity = Capacity;
    resetRing(true);
    App.RichEdit1->setOwnUndoEnabled(false);
    App.RichEdit1->setParagraphCapturing(true);
    return true;
}

bool FreeUndo()
{
    if (!RingBuilt)
        return true;
    std::vector<UndoLevel>().swap(UndoLevels);
    resetRing(false);
    App.RichEdit1->setOwnUndoEnabled(true);
    return true;
}

bool SaveUndoLevel(RichEdit *Edit, bool Enabled)
{
    if (!Enabled || !RingBuilt || !Edit)
        return false;
    // A read-only document (the hexadecimal view) cannot change: a level of
    // it would never be gone back to, and would hold a second copy of it.
    if (Edit->isReadOnly())
        return false;
    UndoLevel level;
    if (!takeLevel(Edit, level))
        return false;
    commitLevel(std::move(level));
    UndoDepth = 0;
    RedoCount = 0;
    return true;
}

bool RestoreUndoLevel(RichEdit *Edit, bool IsUndo)
{
    if (!RingBuilt || !Edit)
        return false;
    const bool edited = editedSinceRestore(Edit);

    if (!IsUndo) {
        // Redo after edits that stored no level would throw them away.
        if (UndoDepth == 0 || edited)
            return true;
        if (UndoDepth - 1 == RedoCount) {
            UndoDepth = 1;
            RedoCount = 0;
            return true;
        }
        ++RedoCount;
        return loadSlot(Edit, UndoHead - UndoDepth + RedoCount);
    }

    if (edited) {
        // Keep the edits made since the last step: store the level they
        // started from and then the present state, so this undo goes back to
        // where the edits began and redo brings them back.
        UndoLevel start;
        UndoLevel present;
        try {
            start = UndoLevels[static_cast<size_t>(slotOf(UndoHead - UndoDepth + RedoCount))];
        } catch (const std::bad_alloc &) {
            return false;
        }
        if (!takeLevel(Edit, present))
            return false;
        commitLevel(std::move(start));
        commitLevel(std::move(present));
        UndoDepth = 1;
        RedoCount = 0;
    } else {
        if (RedoCount > 0) {
            UndoDepth -= RedoCount;
            RedoCount = 0;
        }
        if (UndoDepth == 0) {
            if (!SaveUndoLevel(Edit, true))
                return false;
            UndoDepth = 1;
        }
    }
    // The oldest level stored is shown: there is nothing older.
    if (UndoDepth >= UndoCapacity || UndoDepth >= LevelsStored)
        return true;
    ++UndoDepth;
    return loadSlot(Edit, UndoHead - UndoDepth);
}

int UndoLevelsStored()
{
    return LevelsStored;
}

qint64 UndoMemoryUsage()
{
    qint64 bytes = qint64(UndoLevels.capacity()) * qint64(sizeof(UndoLevel));
    std::unordered_set<const ParagraphCapture *> counted;
    for (const UndoLevel &level : UndoLevels) {
        bytes += qint64(level.paragraphs.capacity()) * qint64(sizeof(SharedParagraph));
        bytes += level.stream.capacity();
        for (const SharedParagraph &p : level.paragraphs) {
            if (counted.insert(p.get()).second)
                bytes += p->memoryUsage();
        }
    }
    return bytes;
}

bool IsUndoBoundaryKey(int virtualKey)
{
    switch (virtualKey) {
    case 32: // Space
    case 13: // Enter
    case 8: // Backspace
    case 12: // Clear
    case 46: // Delete
        return true;
    default:
        return false;
    }
}

bool KeyDownStoresLevel(int virtualKey, bool quietPeriod, bool hasSelection)
{
    return IsUndoBoundaryKey(virtualKey) && (!quietPeriod || hasSelection);
}

bool TypedCharacterStoresLevel(QChar character, bool hasSelection)
{
    if (!hasSelection || character == QLatin1Char(' '))
        return false;
    return character.isPrint() || character == QLatin1Char('\t');
}

UndoChange ChangedText(const QString &Before, const QString &After)
{
    const int before = static_cast<int>(Before.size());
    const int after = static_cast<int>(After.size());
    const int shorter = std::min(before, after);
    int prefix = 0;
    while (prefix < shorter && Before.at(prefix) == After.at(prefix))
        ++prefix;
    if (prefix == before && prefix == after)
        return {};
    int suffix = 0;
    while (suffix < shorter && Before.at(before - 1 - suffix) == After.at(after - 1 - suffix))
        ++suffix;
    int start = prefix;
    int end = after - suffix;
    if (prefix + suffix >= shorter) {
        // Text only inserted or only removed, next to text like it ("def "
        // after "abc ", or " def" after "abc"): the common start and the
        // common end overlap, and the span holds every place the change may
        // have been made.
        const int inserted = std::max(0, after - before);
        start = std::max(0, after - inserted - suffix);
        end = std::min(after, prefix + inserted);
    }
    // A change never starts or ends between the two halves of a break or
    // of a surrogate pair.
    const auto joined = [&After](int pos) {
        return pos > 0 && pos < After.size()
            && ((After.at(pos - 1) == QLatin1Char('\r') && After.at(pos) == QLatin1Char('\n'))
                || (After.at(pos - 1).isHighSurrogate() && After.at(pos).isLowSurrogate()));
    };
    if (joined(start))
        --start;
    if (joined(end))
        ++end;
    return {start, std::max(start, end)};
}

bool SelectionAfterStep(int SelStart, int SelLength, UndoChange Change, int &Start, int &Length)
{
    if (SelStart <= Change.end && qint64(SelStart) + SelLength >= Change.start) {
        Start = SelStart;
        Length = SelLength;
        return true;
    }
    Start = Change.end;
    Length = 0;
    return false;
}

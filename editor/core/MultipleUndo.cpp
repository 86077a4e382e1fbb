#include "editor/core/MultipleUndo.h"

#include "editor/core/Global.h"
#include "platform/richedit/RichEdit.h"
#include "platform/widgets/UpdatesSuspended.h"

#include <QFont>
#include <QPointer>
#include <QTextDocument>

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

// Replaces the whole document of EDIT by LEVEL's stream.
void loadWhole(RichEdit *edit, const UndoLevel &level)
{
    const QByteArray data = streamOf(level);
    // A level goes back the way it was stored: a rich level as RTF and a
    // plain level as plain text, whatever the present mode.
    const bool mode = edit->plainTextMode();
    if (mode != level.plainText)
        edit->setPlainTextMode(level.plainText);
    edit->streamIn(data);
    if (mode != level.plainText)
        edit->setPlainTextMode(mode);
}

// Puts LEVEL into EDIT by replacing only the paragraphs that differ from it,
// so that a step costs what the change between the two costs. False when
// the level has to be loaded whole (it was stored as its stream, the
// document holds structure the captures cannot keep, or the default font
// the level was written with has changed).
bool loadChangedParagraphs(RichEdit *edit, const UndoLevel &level)
{
    if (edit->isReadOnly() || !level.written || level.streamed || level.paragraphs.empty()
        || edit->document()->defaultFont() != level.defaultFont)
        return false;
    ParagraphCache::Difference d;
    if (!edit->paragraphDifference(level.paragraphs, level.plainText, d))
        return false;
    if (d.presentCount == 0 && d.levelCount == 0) {
        // The same document again; the step is still a change of the text.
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
    return edit->replaceParagraphs(
        d.first, d.presentCount, level.paragraphs, from, to, level.plainText);
}

bool loadSlot(RichEdit *edit, int index)
{
    const UndoLevel &level = UndoLevels[static_cast<size_t>(slotOf(index))];
    try {
        // A step is one edit of the document followed by the scroll and the
        // selection, all before the next paint, so the area is drawn once
        // and only where it changed. A whole new document is kept from
        // drawing until it is complete.
        if (!loadChangedParagraphs(edit, level)) {
            UpdatesSuspended suspended(edit);
            loadWhole(edit, level);
        }
        edit->lineScroll(level.firstVisibleLine - edit->firstVisibleLine());
        edit->setSelStart(level.selStart);
        edit->setSelLength(level.selLength);
        // Placing the selection may have scrolled the caret into view.
        if (edit->firstVisibleLine() != level.firstVisibleLine)
            edit->lineScroll(level.firstVisibleLine - edit->firstVisibleLine());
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

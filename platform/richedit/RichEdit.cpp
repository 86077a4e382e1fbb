#include "platform/richedit/RichEdit.h"

#include "platform/formats/FontNames.h"
#include "platform/keyboard/Shortcut.h"
#include "platform/richedit/LineCounter.h"
#include "platform/richedit/SelectionMimeData.h"
#include "platform/richedit/TallTextLayout.h"
#include "platform/rtf/PictureHandler.h"
#include "platform/rtf/Rtf.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kPixelsPerPoint = kDocumentPixelsPerPoint;
constexpr int kMaxTabStops = 32;

// Qt's document layout keeps its y positions in 26.6 fixed point and takes a
// document without a page height (-1) for one page 8,388,607 pixels tall: the
// line that would cross that page's bottom starts a new page that does not
// come, over and over, so a text taller than that is never laid out to its
// end (and the event loop never gets back). The tallest page the fixed point
// holds lets the layout go on to the end of any text it can place at all.
constexpr qreal kLayoutPageHeight = std::numeric_limits<int>::max() / 64.0;

// The page height, again after the text edit set the page size for a new
// width or wrap mode (it sets no height, and lays out the visible part of the
// text right after it: the fix comes with the size change the layout reports
// on the way). A document without a page size (an area never shown) is not
// laid out at all and stays so.
void KeepLayoutPageHeight(QTextDocument &document)
{
    const QSizeF size = document.pageSize();
    if (size.height() < 0)
        document.setPageSize(QSizeF(size.width(), kLayoutPageHeight));
}

// A text from this height on is laid out by a layout of our own
// (TallTextLayout, places in doubles), and one under half of it goes back to
// the toolkit's. The toolkit's layout places nothing past INT_MAX/64 pixels
// (26.6 fixed point), and the text edit's scroll range over it overflows
// from INT_MAX/100 pixels on (the height laid out so far times 100 over the
// percentage laid out, in an int): this is half of the latter.
constexpr double kTallTextHeight = std::numeric_limits<int>::max() / 200.0;

// About the least height DOCUMENT lays out to at WIDTH: a line for every
// paragraph, and as many lines as its characters fill at the default font.
// Known before any layout, so that a new tall text is never laid out by the
// toolkit's layout first.
double LeastLaidOutHeight(const QTextDocument &document, double width)
{
    const QFontMetricsF metrics(document.defaultFont());
    const double lines = std::max(double(document.blockCount()),
        width > 0 ? document.characterCount() * metrics.averageCharWidth() / width : 0.0);
    return lines * metrics.lineSpacing();
}

// A paragraph longer than this keeps its layout (its shaping) while the
// caret is in it. Qt frees a paragraph's shaping after every layout and
// paint, so every blink of the caret would analyse the whole paragraph again:
// a 5 MB paragraph keeps a core 80 % busy for ever. The shaping kept costs
// about 33 bytes a character, so a paragraph longer than the upper bound
// (1 GB of it) does not keep it: there the caret does not blink.
constexpr int kKeptLayoutMinCharacters = 1 << 18;
constexpr int kKeptLayoutMaxCharacters = 1 << 25;

const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlternative = QStringLiteral("application/rtf");

QString WithCrLf(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return text;
}

// Pasted text keeps tab and breaks; every other control character goes.
QString WithoutControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 && u != '\t' && u != '\r' && u != '\n')
            continue;
        if (u == 0x7f)
            continue;
        out.append(c);
    }
    return out;
}

QStringList LocalFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

Qt::Alignment HorizontalAlignment(Qt::Alignment a)
{
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        return Qt::AlignJustify;
    if (a & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (a & Qt::AlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

int LineSpacingRule(const QTextBlockFormat &f)
{
    if (!f.hasProperty(QTextFormat::LineHeight))
        return -1;
    if (f.lineHeightType() != QTextBlockFormat::ProportionalHeight)
        return 0;
    const double h = f.lineHeight();
    if (h >= 175)
        return 2;
    if (h >= 125)
        return 1;
    return 0;
}

// Calls VISIT with the start and end of every fragment's part between the
// document positions START and END, and the fragment: what a selection is
// made of.
template<typename Visit>
void ForEachPiece(const QTextDocument *doc, int start, int end, Visit visit)
{
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int fs = std::max(start, fragment.position());
            const int fe = std::min(end, fragment.position() + fragment.length());
            if (fs < fe)
                visit(fs, fe, fragment);
        }
    }
}

} // namespace

// Collects the change and selection-change signals of a programmatic edit
// so that each is emitted at most once, when the edit is complete.
class RichEdit::SignalGuard
{
public:
    explicit SignalGuard(RichEdit *edit)
        : edit_(edit)
    {
        ++edit_->guardDepth_;
    }
    ~SignalGuard()
    {
        if (--edit_->guardDepth_ == 0)
            edit_->flushSignals();
    }
    SignalGuard(const SignalGuard &) = delete;
    SignalGuard &operator=(const SignalGuard &) = delete;

private:
    RichEdit *edit_;
};

RichEdit::EditGroup::EditGroup(RichEdit *edit)
    : edit_(edit)
    , cursor_(edit->document())
{
    edit_->prepareEdit();
    ++edit_->guardDepth_;
    cursor_.beginEditBlock();
}

RichEdit::EditGroup::~EditGroup()
{
    cursor_.endEditBlock();
    if (--edit_->guardDepth_ == 0)
        edit_->flushSignals();
}

RichEdit::RichEdit(QWidget *parent)
    : QTextEdit(parent)
    , longestBlinkingParagraph_(kKeptLayoutMaxCharacters)
{
    ShowSymbolFontTextInUnicodeFace();
    setAcceptRichText(false); // pasting goes through insertFromMimeData
    setTabChangesFocus(false);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
    KeepLayoutPageHeight(*document());
    // The viewport margins of the text inset show the base colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    // With word wrap on, a text that ends a fraction of a pixel past the
    // width (rounding, a line laid out at a former width) leaves nothing to
    // scroll: no horizontal scroll bar for a range of one pixel.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (max == 1 && lineWrapMode() != QTextEdit::NoWrap)
            horizontalScrollBar()->setRange(0, 0);
    });
    connectDocumentLayout();
    connect(
        document(), &QTextDocument::documentLayoutChanged, this, &RichEdit::connectDocumentLayout);
    lineCounter_ = new LineCounter(this);
    connect(lineCounter_, &LineCounter::finished, this, &RichEdit::lineCountChanged);
    connect(document(), &QTextDocument::contentsChange, this, &RichEdit::onContentsChange);
    connect(document(), &QTextDocument::contentsChanged, this, &RichEdit::onContentsChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::checkSelectionChange);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::keepCaretParagraphLayout);
    connect(document(), &QTextDocument::contentsChanged, this, &RichEdit::keepCaretParagraphLayout);
    connect(this, &QTextEdit::selectionChanged, this, &RichEdit::checkSelectionChange);
    lastAnchor_ = textCursor().anchor();
    lastPosition_ = textCursor().position();
    SetDocumentSettings(*document(), RtfDocumentSettings());
    // The text edit's control blinks the caret with a timer of its own.
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl")) {
            textControl_ = child;
            textControl_->installEventFilter(this);
            viewport()->installEventFilter(this);
            break;
        }
    }
}

RichEdit::~RichEdit() = default;

// --- Signals ----------------------------------------------------------------

void RichEdit::onContentsChange(int from, int removed, int added)
{
    // A new document layout reports the whole text as added; nothing changed.
    if (switchingLayout_)
        return;
    textCacheValid_ = false;
    // The cursor signals of this edit come before contentsChanged; the
    // selection change is reported after the change itself.
    inContentChange_ = true;
    lineCounter_->noteChange(from, removed, added);
}

void RichEdit::onContentsChanged()
{
    textCacheValid_ = false;
    inContentChange_ = false;
    if (wantsTallLayout() != isTall())
        chooseDocumentLayoutLater();
    lineCounter_->noteEditDone();
    ++contentSerial_;
    if (guardDepth_ > 0) {
        pendingChange_ = true;
        return;
    }
    Q_EMIT change();
    checkSelectionChange();
}

void RichEdit::keepCaretParagraphLayout()
{
    const QTextBlock block = textCursor().block();
    const bool steady = block.isValid() && block.length() > longestBlinkingParagraph_;
    if (steady != steadyCaret_) {
        steadyCaret_ = steady;
        steadyCaretShown_ = false;
        paintedSinceSteady_ = false;
    }
    const bool keep = block.isValid() && block.length() > kKeptLayoutMinCharacters
        && block.length() <= longestBlinkingParagraph_;
    const QTextBlock kept = keptLayout_.isNull() ? QTextBlock() : keptLayout_.block();
    if (kept.isValid() && kept.layout() && (!keep || kept != block))
        kept.layout()->setCacheEnabled(false); // freed at its next layout
    if (!keep) {
        keptLayout_ = QTextCursor();
        return;
    }
    if (block.layout())
        block.layout()->setCacheEnabled(true);
    // Made from the block: a cursor moved there would lay it out.
    keptLayout_ = QTextCursor(block);
}

// At the first blink held in a paragraph too long to blink in. The caret
// may be in the off half of a blink: setting the cursor shows it, and the
// blinks held from then on leave it shown (without the focus the caret is
// hidden, and the focus shows it).
void RichEdit::showSteadyCaret()
{
    steadyCaretShown_ = true;
    if (hasFocus())
        setTextCursor(textCursor());
}

void RichEdit::setLongestBlinkingParagraph(int characters)
{
    longestBlinkingParagraph_ = characters;
    keepCaretParagraphLayout();
}

// The control runs two timers: the caret's blinks at half the flash time and
// the end of a triple click at the double-click interval. Where both are the
// same the second is held as well, and it stops at its first event let
// through.
bool RichEdit::isCaretBlinkTimer(int timerId) const
{
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher)
        return false;
    const int interval = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    const auto timers = dispatcher->registeredTimers(textControl_);
    return std::any_of(timers.cbegin(), timers.cend(),
        [&](const auto &timer) { return timer.timerId == timerId && timer.interval == interval; });
}

bool RichEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Each blink repaints the caret, and in a paragraph that does not keep
    // its layout that analyses the whole paragraph again.
    if (steadyCaret_ && watched == textControl_ && event->type() == QEvent::Timer
        && isCaretBlinkTimer(static_cast<QTimerEvent *>(event)->timerId())) {
        // Until the area has painted since the caret came into the
        // paragraph, the blinks go on as they do elsewhere: the text is shown
        // once before anything is held back.
        if (!paintedSinceSteady_)
            return false;
        if (!steadyCaretShown_)
            showSteadyCaret();
        return true;
    }
    if (watched == viewport() && event->type() == QEvent::Paint)
        paintedSinceSteady_ = true;
    return QTextEdit::eventFilter(watched, event);
}

void RichEdit::checkSelectionChange()
{
    if (guardDepth_ > 0 || inContentChange_)
        return;
    const QTextCursor c = textCursor();
    if (c.anchor() == lastAnchor_ && c.position() == lastPosition_ && contentSerial_ == lastSerial_)
        return;
    lastAnchor_ = c.anchor();
    lastPosition_ = c.position();
    lastSerial_ = contentSerial_;
    Q_EMIT selectionChange();
}

void RichEdit::flushSignals()
{
    if (pendingChange_) {
        pendingChange_ = false;
        Q_EMIT change();
    }
    checkSelectionChange();
}

// --- Positions --------------------------------------------------------------

int RichEdit::toDocumentPosition(int pos) const
{
    const QTextDocument *doc = document();
    if (pos <= 0)
        return 0;
    const int documentLength = doc->characterCount() - 1;
    const int blocks = doc->blockCount();
    if (pos >= documentLength + blocks - 1)
        return documentLength;
    // The last block whose first rich position (document position + block
    // number) is not behind POS.
    int lo = 0, hi = blocks - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const int offset = pos - (block.position() + lo);
    // A position between CR and LF stands for the break itself.
    return block.position() + std::min(offset, block.length() - 1);
}

int RichEdit::fromDocumentPosition(int documentPos) const
{
    const QTextDocument *doc = document();
    documentPos = std::clamp(documentPos, 0, doc->characterCount() - 1);
    return documentPos + doc->findBlock(documentPos).blockNumber();
}

// --- Text -------------------------------------------------------------------

QString PlainTextOf(QString text, QLatin1String lineEnd)
{
    text.replace(QChar::ParagraphSeparator, lineEnd);
    text.replace(QChar::LineSeparator, lineEnd);
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString NormalizeBreaks(QString text)
{
    const auto needsChange = [](char16_t u) { return u == 0 || u == '\r' || u == 0x2029; };
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = begin + text.size();
    const char16_t *first = std::find_if(begin, end, needsChange);
    if (first == end)
        return text; // nothing to change, nothing copied
    // Rewritten in place: the text only ever gets shorter.
    const qsizetype from = first - begin;
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype out = from;
    for (qsizetype i = from; i < n; ++i) {
        const char16_t u = data[i];
        switch (u) {
        case 0:
            break;
        case '\r':
            data[out++] = '\n';
            if (i + 1 < n && data[i + 1] == '\n')
                ++i;
            break;
        case 0x2029:
            data[out++] = '\n';
            break;
        default:
            data[out++] = u;
        }
    }
    text.truncate(out);
    return text;
}

QString RichEdit::text() const
{
    if (!textCacheValid_) {
        textCache_ = WithCrLf(document()->toRawText());
        textCacheValid_ = true;
    }
    return textCache_;
}

int RichEdit::textLength() const
{
    const QTextDocument *doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

// A whole new text is no step of the control's own undo (it would only keep
// a copy of the old text). Clearing the document inside the edit makes the
// edit one insertion into an empty document, which Qt lays out lazily. The
// control has no caret meanwhile: a caret carried along to the far end would
// make it lay out the whole text at once. A large file thus appears at once.
void RichEdit::replaceAll(const std::function<void(QTextDocument *)> &fill)
{
    SignalGuard guard(this);
    QTextDocument *doc = document();
    setTextCursor(QTextCursor());
    doc->setUndoRedoEnabled(false);
    fill(doc);
    laidOutHeight_ = 0;
    chooseDocumentLayout();
    lineCounter_->textReplaced();
    doc->setUndoRedoEnabled(ownUndo_);
    setTextCursor(QTextCursor(doc));
}

void RichEdit::replaceAll(const QString &normalizedText)
{
    replaceAll([&normalizedText](QTextDocument *doc) { doc->setPlainText(normalizedText); });
}

// The settings the RTF gives (default tab stops, page) replace those of
// the document; those it does not give are kept, so that a snapshot
// written without them comes back with the document's own.
void RichEdit::replaceAllRtf(const QByteArray &rtf)
{
    replaceAll([this, &rtf](QTextDocument *doc) {
        QTextCursor c(doc);
        c.beginEditBlock();
        doc->clear();
        const RtfReadResult result = InsertRtf(c, rtf);
        c.endEditBlock();
        MergeDocumentSettings(*doc, result.settings);
        droppedParts_ = result.droppedParts;
    });
}

// A new text starts a new document: no settings of the old one stay.
void RichEdit::setText(QString text)
{
    if (isReadOnly())
        return;
    replaceAll(NormalizeBreaks(std::move(text)));
    SetDocumentSettings(*document(), RtfDocumentSettings());
    droppedParts_ = 0;
}

void RichEdit::clear()
{
    if (isReadOnly())
        return;
    replaceAll(QString());
    SetDocumentSettings(*document(), RtfDocumentSettings());
    droppedParts_ = 0;
}

// --- Selection --------------------------------------------------------------

int RichEdit::selStart() const
{
    return fromDocumentPosition(textCursor().selectionStart());
}

int RichEdit::selLength() const
{
    const QTextCursor c = textCursor();
    return fromDocumentPosition(c.selectionEnd()) - fromDocumentPosition(c.selectionStart());
}

void RichEdit::setSelStart(int pos)
{
    setSelection(pos, 0);
}

void RichEdit::setSelLength(int length)
{
    setSelection(selStart(), length);
}

void RichEdit::setSelection(int start, int length)
{
    const int total = textLength();
    start = std::clamp(start, 0, total);
    long long end = static_cast<long long>(start) + length;
    if (end < 0)
        end = total;
    end = std::min<long long>(end, total);
    int anchorDoc = toDocumentPosition(start);
    int caretDoc = toDocumentPosition(static_cast<int>(end));
    // An end inside a CR LF pair takes the whole break.
    if (end > start && fromDocumentPosition(caretDoc) < end)
        caretDoc = std::min(caretDoc + 1, document()->characterCount() - 1);
    else if (end < start && fromDocumentPosition(anchorDoc) < start)
        anchorDoc = std::min(anchorDoc + 1, document()->characterCount() - 1);
    QTextCursor c(document());
    c.setPosition(anchorDoc);
    c.setPosition(caretDoc, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichEdit::selText() const
{
    return WithCrLf(textCursor().selectedText());
}

void RichEdit::selectAll()
{
    QTextEdit::selectAll();
}

void RichEdit::insertAtCursor(QTextCursor &cursor, const QString &normalizedText)
{
    cursor.beginEditBlock();
    if (normalizedText.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(normalizedText);
    cursor.endEditBlock();
}

void RichEdit::replaceSelection(const QString &text)
{
    if (isReadOnly())
        return;
    prepareEdit();
    SignalGuard guard(this);
    QTextCursor c = textCursor();
    insertAtCursor(c, NormalizeBreaks(text));
    setTextCursor(c);
}

bool RichEdit::replaceParagraphs(int first, int count,
    const std::vector<SharedParagraph> &paragraphs, size_t from, size_t to, bool plain)
{
    if (isReadOnly() || first < 0 || count < 1 || from > to || to > paragraphs.size())
        return false;
    QTextDocument *doc = document();
    const QTextBlock fromBlock = doc->findBlockByNumber(first);
    const QTextBlock toBlock = doc->findBlockByNumber(first + count - 1);
    if (!fromBlock.isValid() || !toBlock.isValid())
        return false;
    prepareEdit();
    SignalGuard guard(this);
    QTextCursor c(doc);
    c.setPosition(fromBlock.position());
    c.setPosition(toBlock.position() + toBlock.length() - 1, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    c.removeSelectedText();
    WriteParagraphs(c, paragraphs, from, to, plain);
    // The paragraphs written keep the captures they were written from.
    ParagraphCache *cache = paragraphCache();
    cache->beginWriting(first, paragraphs, from, to, plain);
    c.endEditBlock();
    cache->endWriting();
    return true;
}

// --- Replace all -------------------------------------------------------------

namespace {

// The end of each slice costs the area a pass over the whole document as
// well, so a slice goes on replacing for this long.
constexpr qint64 kSliceMilliseconds = 150;

// Document positions a replacement by TEXT takes (a CR LF break is one).
int documentLength(const QString &text)
{
    return static_cast<int>(text.size()) - static_cast<int>(text.count(QLatin1String("\r\n")));
}

} // namespace

int RichEdit::replaceInParagraphs(const std::function<QVector<int>(const QString &)> &hitsOf,
    int length, const QString &text, const std::function<bool()> &stop, int *end)
{
    if (isReadOnly() || length <= 0)
        return 0;
    const int replacementLength = documentLength(text);
    QTextDocument *doc = document();
    QTextCursor cursor(doc);
    int count = 0;
    int lastEnd = -1; // document position behind the last replacement
    bool inSlice = false;
    bool firstSlice = true;
    QElapsedTimer timer;
    for (QTextBlock block = doc->firstBlock(); block.isValid();) {
        // Taken before the change: a replacement with breaks adds paragraphs
        // in front of it, which are not searched.
        const QTextBlock next = block.next();
        const QVector<int> hits = hitsOf(block.text());
        if (!hits.isEmpty()) {
            if (inSlice && (firstSlice || timer.elapsed() >= kSliceMilliseconds)) {
                cursor.endEditBlock();
                inSlice = false;
                firstSlice = false;
            }
            if (!inSlice) {
                if (count == 0)
                    prepareEdit();
                if (stop && stop())
                    break;
                timer.start();
                if (count == 0)
                    cursor.beginEditBlock();
                else
                    cursor.joinPreviousEditBlock();
                inSlice = true;
            }
            const int base = block.position();
            int shift = 0;
            for (const int hit : hits) {
                cursor.setPosition(base + hit + shift);
                cursor.setPosition(base + hit + length + shift, QTextCursor::KeepAnchor);
                cursor.insertText(text);
                shift += replacementLength - length;
                ++count;
            }
            lastEnd = cursor.position();
        }
        block = next;
    }
    if (inSlice)
        cursor.endEditBlock();
    if (end)
        *end = count > 0 ? fromDocumentPosition(lastEnd) : -1;
    return count;
}

int RichEdit::replaceRanges(
    const QVector<int> &starts, int length, const QString &text, const std::function<bool()> &stop)
{
    if (isReadOnly() || starts.isEmpty() || length <= 0)
        return 0;
    prepareEdit();
    QTextDocument *doc = document();
    // Document positions of every range and the paragraph each begins and
    // ends in, before the first change. A slice ends only where the next
    // range begins in a later paragraph than the one the previous range
    // ended in, so that each paragraph changes in one slice and is laid out
    // once; ranges that join paragraphs may end a slice anywhere.
    const int n = static_cast<int>(starts.size());
    QVector<int> from(n), to(n), firstBlock(n), lastBlock(n);
    for (int i = 0; i < n; ++i) {
        from[i] = toDocumentPosition(starts[i]);
        to[i] = toDocumentPosition(starts[i] + length);
        firstBlock[i] = doc->findBlock(from[i]).blockNumber();
        lastBlock[i] = doc->findBlock(to[i]).blockNumber();
    }
    const bool spansParagraphs = lastBlock[0] > firstBlock[0];
    const int replacementLength = documentLength(text);
    QTextCursor cursor(doc);
    int count = 0;
    int shift = 0;
    bool firstSlice = true;
    QElapsedTimer timer;
    while (count < n) {
        if (stop && stop())
            break;
        timer.start();
        if (count == 0)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        const int sliceStart = count;
        for (; count < n; ++count) {
            // The first slice is the first paragraph, so that STOP is asked
            // again soon; the others end at the first paragraph after their
            // time.
            if (count > sliceStart && (spansParagraphs || firstBlock[count] > lastBlock[count - 1])
                && (firstSlice || timer.elapsed() >= kSliceMilliseconds))
                break;
            cursor.setPosition(from[count] + shift);
            cursor.setPosition(to[count] + shift, QTextCursor::KeepAnchor);
            cursor.insertText(text);
            shift += replacementLength - (to[count] - from[count]);
        }
        cursor.endEditBlock();
        firstSlice = false;
    }
    return count;
}

bool RichEdit::isParagraphBreak(int pos) const
{
    if (pos < 0 || pos >= textLength())
        return false;
    const int d = toDocumentPosition(pos);
    return fromDocumentPosition(d) == pos
        && document()->characterAt(d) == QChar::ParagraphSeparator;
}

// --- Paragraph statistics and captures ----------------------------------------

ParagraphCache *RichEdit::paragraphCache() const
{
    return ParagraphCache::of(document());
}

TextCounts RichEdit::textCounts() const
{
    return paragraphCache()->total();
}

TextCounts RichEdit::textCounts(int start, int length) const
{
    if (length <= 0)
        return {};
    return paragraphCache()->range(toDocumentPosition(start), toDocumentPosition(start + length));
}

uint RichEdit::characterCode(int pos) const
{
    if (pos < 0 || pos >= textLength())
        return 0;
    const int d = toDocumentPosition(pos);
    // The second position of a paragraph break is its LF.
    if (fromDocumentPosition(d) != pos)
        return 10;
    const QTextDocument *doc = document();
    const QChar c = doc->characterAt(d);
    if (c == QChar::ParagraphSeparator)
        return 13;
    if (c.isHighSurrogate()) {
        const QChar low = doc->characterAt(d + 1);
        if (low.isLowSurrogate())
            return QChar::surrogateToUcs4(c, low);
    }
    return c.unicode();
}

bool RichEdit::captureParagraphs(std::vector<SharedParagraph> &paragraphs) const
{
    return paragraphCache()->capture(paragraphs);
}

bool RichEdit::paragraphDifference(const std::vector<SharedParagraph> &paragraphs, bool plain,
    ParagraphCache::Difference &difference) const
{
    return paragraphCache()->differenceTo(paragraphs, plain, difference);
}

void RichEdit::setParagraphCapturing(bool on)
{
    paragraphCache()->setCapturing(on);
}

quint64 RichEdit::changeCount() const
{
    return paragraphCache()->changeCount();
}

void RichEdit::reportChange()
{
    ++contentSerial_;
    if (guardDepth_ > 0) {
        pendingChange_ = true;
        return;
    }
    Q_EMIT change();
    checkSelectionChange();
}

// --- Lines ------------------------------------------------------------------

void RichEdit::layOutCompletely() const
{
    lineCounter_->layOutCompletely();
}

void RichEdit::prepareEdit() const
{
    KeepLayoutPageHeight(*document());
    lineCounter_->prepareEdit();
}

int RichEdit::lineCount() const
{
    return lineCounter_->count();
}

int RichEdit::lineCountSoFar() const
{
    return lineCounter_->countSoFar();
}

bool RichEdit::linesCounted() const
{
    return lineCounter_->counted();
}

int RichEdit::lineOfDocumentPosition(int documentPos) const
{
    const QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(documentPos);
    if (!wordWrap())
        return block.blockNumber();
    lineCounter_->countThrough(block);
    const QTextLayout *l = block.layout();
    int inBlock = 0;
    if (l && l->lineCount() > 0) {
        const QTextLine line = l->lineForTextPosition(documentPos - block.position());
        inBlock = line.isValid() ? line.lineNumber() : l->lineCount() - 1;
    }
    return block.firstLineNumber() + inBlock;
}

int RichEdit::lineFromChar(int pos) const
{
    if (pos < 0)
        return lineOfDocumentPosition(textCursor().selectionStart());
    return lineOfDocumentPosition(toDocumentPosition(pos));
}

bool RichEdit::lineAndColumnSoFar(int pos, int &line, int &column) const
{
    const int documentPos = toDocumentPosition(pos);
    const QTextBlock block = document()->findBlock(documentPos);
    if (!wordWrap() || lineCounter_->countThroughIfShort(block)) {
        line = lineOfDocumentPosition(documentPos);
        column = pos - lineIndex(line);
        return true;
    }
    line = block.firstLineNumber();
    column = pos - fromDocumentPosition(block.position());
    return false;
}

// The document range of LINE; false when there is no such line. The empty
// line after a final break counts here, so that its start can be asked.
bool RichEdit::lineRange(int line, int &documentStart, int &documentLength) const
{
    const QTextDocument *doc = document();
    if (line < 0)
        return false;
    if (!wordWrap()) {
        const QTextBlock b = doc->findBlockByNumber(line);
        if (!b.isValid())
            return false;
        documentStart = b.position();
        documentLength = b.length() - 1;
        return true;
    }
    lineCounter_->countThroughLine(line);
    if (line >= doc->lineCount())
        return false;
    const QTextBlock b = doc->findBlockByLineNumber(line);
    if (!b.isValid())
        return false;
    const QTextLayout *l = b.layout();
    const int k = line - b.firstLineNumber();
    if (!l || k >= l->lineCount()) {
        documentStart = b.position();
        documentLength = b.length() - 1;
        return true;
    }
    const QTextLine tl = l->lineAt(k);
    documentStart = b.position() + tl.textStart();
    documentLength = std::min(tl.textLength(), b.length() - 1 - tl.textStart());
    return true;
}

int RichEdit::lineIndex(int line) const
{
    if (line == -1)
        line = lineOfDocumentPosition(textCursor().position());
    int start = 0, length = 0;
    if (!lineRange(line, start, length))
        return -1;
    return fromDocumentPosition(start);
}

int RichEdit::lineLength(int line) const
{
    if (line == -1)
        line = lineOfDocumentPosition(textCursor().position());
    int start = 0, length = 0;
    if (!lineRange(line, start, length))
        return 0;
    return length;
}

QString RichEdit::line(int line) const
{
    int start = 0, length = 0;
    if (!lineRange(line, start, length) || length <= 0)
        return QString();
    const QTextBlock b = document()->findBlock(start);
    return b.text().mid(start - b.position(), length);
}

QStringList RichEdit::lines() const
{
    QStringList out;
    const QTextDocument *doc = document();
    const int count = lineCount();
    out.reserve(count);
    if (!wordWrap()) {
        QTextBlock b = doc->firstBlock();
        for (int i = 0; i < count && b.isValid(); ++i, b = b.next())
            out << b.text();
        return out;
    }
    for (QTextBlock b = doc->firstBlock(); b.isValid() && out.size() < count; b = b.next()) {
        const QString t = b.text();
        const QTextLayout *l = b.layout();
        const int n = l ? l->lineCount() : 0;
        if (n == 0) {
            out << t;
            continue;
        }
        for (int k = 0; k < n && out.size() < count; ++k) {
            const QTextLine tl = l->lineAt(k);
            out << t.mid(tl.textStart(), tl.textLength());
        }
    }
    return out;
}

double RichEdit::lineTop(int line) const
{
    int start = 0, length = 0;
    if (!lineRange(line, start, length))
        return 0;
    const QTextBlock b = document()->findBlock(start);
    const QTextLayout *l = b.layout();
    if (!l)
        return 0;
    double top = document()->documentLayout()->blockBoundingRect(b).top();
    if (wordWrap() && l->lineCount() > 0) {
        const QTextLine tl = l->lineForTextPosition(start - b.position());
        if (tl.isValid())
            top += tl.y();
    }
    return top;
}

int RichEdit::firstVisibleLine() const
{
    const QTextDocument *doc = document();
    const double y = verticalScrollBar()->value();
    // Only the blocks down to the top of the view need their places.
    lineCounter_->countThroughY(y);
    const QTextBlock frontier = lineCounter_->frontierBlock();
    // The last block that starts at or above the top of the view.
    int lo = 0,
        hi = frontier.isValid() ? std::max(0, frontier.blockNumber() - 1) : doc->blockCount() - 1;
    const QAbstractTextDocumentLayout *layout = doc->documentLayout();
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (layout->blockBoundingRect(doc->findBlockByNumber(mid)).top() <= y)
            lo = mid;
        else
            hi = mid - 1;
    }
    QTextBlock b = doc->findBlockByNumber(lo);
    const QTextLayout *l = b.layout();
    int result = wordWrap() ? b.firstLineNumber() : b.blockNumber();
    if (l && l->lineCount() > 0) {
        const double top = layout->blockBoundingRect(b).top();
        const int n = l->lineCount();
        int k = 0;
        while (k < n && top + l->lineAt(k).y() + l->lineAt(k).height() <= y)
            ++k;
        if (k == n && b.next().isValid())
            result = wordWrap() ? b.next().firstLineNumber() : b.blockNumber() + 1;
        else if (wordWrap())
            result += std::min(k, n - 1);
    }
    return std::max(0, result);
}

void RichEdit::lineScroll(int lines)
{
    if (lines == 0)
        return;
    layOutCompletely(); // every place known
    const int last = std::max(0, lineCount() - 1);
    const int target = std::clamp(firstVisibleLine() + lines, 0, last);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(target == 0 ? 0 : static_cast<int>(std::ceil(lineTop(target))));
}

QPoint RichEdit::caretPoint() const
{
    return cursorRect().topLeft();
}

// --- Modes ------------------------------------------------------------------

void RichEdit::setPlainTextMode(bool on)
{
    plainTextMode_ = on;
}

bool RichEdit::wordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}

void RichEdit::setWordWrap(bool on)
{
    if (on == wordWrap())
        return;
    setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    KeepLayoutPageHeight(*document());
    lineCounter_->restart();
    // Without wrapping the lines are the paragraphs, known at once; with it
    // the count tells when it has gone through the text again.
    if (!on)
        Q_EMIT lineCountChanged();
}

bool RichEdit::modified() const
{
    return document()->isModified();
}

void RichEdit::setModified(bool on)
{
    document()->setModified(on);
}

void RichEdit::setOwnUndoEnabled(bool on)
{
    ownUndo_ = on;
    document()->setUndoRedoEnabled(on);
}

void RichEdit::setTextInset(int left, int top, int right, int bottom)
{
    setViewportMargins(
        std::max(0, left), std::max(0, top), std::max(0, right), std::max(0, bottom));
    lineCounter_->restart();
}

QMargins RichEdit::textInset() const
{
    return viewportMargins();
}

void RichEdit::connectDocumentLayout()
{
    UsePictureHandler(*document()->documentLayout());
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &RichEdit::onDocumentSizeChanged, Qt::UniqueConnection);
}

void RichEdit::onDocumentSizeChanged(const QSizeF &size)
{
    KeepLayoutPageHeight(*document());
    laidOutHeight_ = size.height();
    // Reported from inside the layout: it is not replaced before it is done.
    if (wantsTallLayout() != isTall())
        chooseDocumentLayoutLater();
}

bool RichEdit::isTall() const
{
    return qobject_cast<const TallTextLayout *>(document()->documentLayout()) != nullptr;
}

// From about as tall as the toolkit's layout can place on (or once its
// height has wrapped around), until the text is short again.
bool RichEdit::wantsTallLayout() const
{
    const QTextDocument *doc = document();
    const double least = LeastLaidOutHeight(*doc, viewport()->width());
    if (const auto *tall = qobject_cast<const TallTextLayout *>(doc->documentLayout()))
        return std::max(least, tall->documentSize().height()) >= kTallTextHeight / 2;
    return laidOutHeight_ < 0 || std::max(least, laidOutHeight_) >= kTallTextHeight;
}

void RichEdit::chooseDocumentLayoutLater()
{
    if (layoutChoicePending_)
        return;
    layoutChoicePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            layoutChoicePending_ = false;
            chooseDocumentLayout();
        },
        Qt::QueuedConnection);
}

// Puts the layout the text wants in place. The text, its formats, the caret,
// the selection, the undo steps and the modified flag stay as they are; the
// view keeps the caret in sight if it was, and else the paragraph at its top.
void RichEdit::chooseDocumentLayout()
{
    const bool tall = wantsTallLayout();
    if (tall == isTall())
        return;
    QTextDocument *doc = document();
    QScrollBar *bar = verticalScrollBar();
    const bool caretShown = viewport()->rect().intersects(cursorRect());
    QTextBlock top;
    double offset = 0;
    if (isTall() || (laidOutHeight_ >= 0 && laidOutHeight_ < kLayoutPageHeight)) {
        top = cursorForPosition(QPoint(0, 0)).block();
        offset = bar->value() - doc->documentLayout()->blockBoundingRect(top).top();
    }
    // Without a layout the document makes the toolkit's own.
    switchingLayout_ = true;
    paragraphCache()->setSwitchingLayout(true);
    doc->setDocumentLayout(tall ? new TallTextLayout(doc) : nullptr);
    doc->documentLayout();
    paragraphCache()->setSwitchingLayout(false);
    switchingLayout_ = false;
    lineCounter_->textReplaced();
    lineCounter_->restart();
    keepCaretParagraphLayout(); // the paragraphs' layouts are new
    QMetaObject::invokeMethod(this, "_q_adjustScrollbars", Qt::DirectConnection);
    if (caretShown || !top.isValid())
        ensureCursorVisible();
    else
        bar->setValue(
            int(std::lround(doc->documentLayout()->blockBoundingRect(top).top() + offset)));
    viewport()->update();
}

void RichEdit::resizeEvent(QResizeEvent *event)
{
    // A new width of a wrapped text: the text edit would set the page size
    // with no height and lay the text out, then the page height would lay it
    // out once more (for a text of one paragraph, the whole text twice; the
    // widget and its viewport both report the new width). The page size is
    // set here once, with its height, and the scroll bars follow it.
    if (lineWrapMode() == QTextEdit::WidgetWidth
        && event->oldSize().width() != event->size().width()) {
        const QSizeF page(viewport()->width(), kLayoutPageHeight);
        if (document()->pageSize() != page)
            document()->setPageSize(page);
        QMetaObject::invokeMethod(this, "_q_adjustScrollbars", Qt::DirectConnection);
        return;
    }
    QTextEdit::resizeEvent(event);
    KeepLayoutPageHeight(*document());
}

void RichEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && lineCounter_)
        lineCounter_->restart();
    QTextEdit::changeEvent(event);
}

// --- Streaming --------------------------------------------------------------

QByteArray RichEdit::streamOut(bool selectionOnly) const
{
    if (plainTextMode_)
        return (selectionOnly ? selText() : text()).toUtf8();
    return rtf(selectionOnly);
}

void RichEdit::streamIn(const QByteArray &bytes, bool selectionOnly)
{
    if (isReadOnly())
        return;
    if (!plainTextMode_ && LooksLikeRtf(bytes)) {
        setRtf(bytes, selectionOnly);
        return;
    }
    const QString plain = NormalizeBreaks(QString::fromUtf8(bytes));
    if (!selectionOnly) {
        replaceAll(plain);
        return;
    }
    prepareEdit();
    SignalGuard guard(this);
    QTextCursor c = textCursor();
    insertAtCursor(c, plain);
    setTextCursor(c);
}

QByteArray RichEdit::rtf(bool selectionOnly) const
{
    if (selectionOnly)
        return SelectionToRtf(textCursor());
    return DocumentToRtf(*document());
}

void RichEdit::setRtf(const QByteArray &rtf, bool selectionOnly)
{
    if (isReadOnly())
        return;
    if (!selectionOnly) {
        replaceAllRtf(rtf);
        return;
    }
    prepareEdit();
    SignalGuard guard(this);
    QTextCursor c = textCursor();
    c.beginEditBlock();
    InsertRtf(c, rtf);
    c.endEditBlock();
    setTextCursor(c);
}

// --- Character format -------------------------------------------------------

RichEdit::CharAttributes RichEdit::selAttributes() const
{
    const QFont base = document()->defaultFont();
    auto read = [&base](const QTextCharFormat &f) {
        CharAttributes a;
        const QFont font = f.font().resolve(base);
        const QStringList families = f.fontFamilies().toStringList();
        a.fontName = families.isEmpty() ? font.family() : families.first();
        a.size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : font.pointSizeF();
        a.bold = font.weight() >= QFont::DemiBold;
        a.italic = font.italic();
        a.underline = font.underline();
        a.strikeOut = font.strikeOut();
        a.superscript = f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
        a.subscript = f.verticalAlignment() == QTextCharFormat::AlignSubScript;
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            a.color = f.foreground().color();
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            a.background = f.background().color();
        return a;
    };

    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return read(currentCharFormat());

    const int start = c.selectionStart(), end = c.selectionEnd();
    CharAttributes result;
    bool first = true;
    const QTextDocument *doc = document();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int fs = fragment.position(), fe = fs + fragment.length();
            if (fe <= start || fs >= end)
                continue;
            const CharAttributes a = read(fragment.charFormat());
            if (first) {
                result = a;
                first = false;
                continue;
            }
            result.fontNameConsistent &= a.fontName == result.fontName;
            result.sizeConsistent &= a.size == result.size;
            result.boldConsistent &= a.bold == result.bold;
            result.italicConsistent &= a.italic == result.italic;
            result.underlineConsistent &= a.underline == result.underline;
            result.strikeOutConsistent &= a.strikeOut == result.strikeOut;
            result.superscriptConsistent &= a.superscript == result.superscript;
            result.subscriptConsistent &= a.subscript == result.subscript;
            result.colorConsistent &= a.color == result.color;
            result.backgroundConsistent &= a.background == result.background;
        }
    }
    if (first)
        return read(c.charFormat());
    return result;
}

namespace {

void ApplyCharFields(QTextCharFormat &f, const RichEdit::CharAttributes &a, unsigned fields)
{
    if (fields & RichEdit::FieldFontName)
        f.setFontFamilies(QStringList {a.fontName});
    if (fields & RichEdit::FieldSize)
        f.setFontPointSize(std::max(1.0, a.size));
    if (fields & RichEdit::FieldBold)
        f.setFontWeight(a.bold ? QFont::Bold : QFont::Normal);
    if (fields & RichEdit::FieldItalic)
        f.setFontItalic(a.italic);
    if (fields & RichEdit::FieldUnderline)
        f.setFontUnderline(a.underline);
    if (fields & RichEdit::FieldStrikeOut)
        f.setFontStrikeOut(a.strikeOut);
    if (fields & (RichEdit::FieldSuperscript | RichEdit::FieldSubscript)) {
        const QTextCharFormat::VerticalAlignment now = f.verticalAlignment();
        bool super = now == QTextCharFormat::AlignSuperScript;
        bool sub = now == QTextCharFormat::AlignSubScript;
        if (fields & RichEdit::FieldSuperscript) {
            super = a.superscript;
            sub = sub && !super;
        }
        if (fields & RichEdit::FieldSubscript) {
            sub = a.subscript;
            super = super && !sub;
        }
        f.setVerticalAlignment(super ? QTextCharFormat::AlignSuperScript
                : sub                ? QTextCharFormat::AlignSubScript
                                     : QTextCharFormat::AlignNormal);
        // An offset as read would move the character on.
        f.clearProperty(RtfRaise);
        f.clearProperty(QTextFormat::TextBaselineOffset);
    }
    if (fields & RichEdit::FieldColor) {
        if (a.color.isValid())
            f.setForeground(a.color);
        else
            f.clearForeground();
    }
    if (fields & RichEdit::FieldBackground) {
        if (a.background.isValid())
            f.setBackground(a.background);
        else
            f.clearBackground();
    }
}

} // namespace

void RichEdit::setSelAttributes(const CharAttributes &attrs, unsigned fields, bool wordAtCaret)
{
    if (isReadOnly())
        return;
    prepareEdit();
    QTextCursor c = textCursor();
    if (!c.hasSelection() && wordAtCaret)
        c.select(QTextCursor::WordUnderCursor);
    if (!c.hasSelection()) {
        QTextCharFormat f = currentCharFormat();
        ApplyCharFields(f, attrs, fields);
        setCurrentCharFormat(f);
        return;
    }
    SignalGuard guard(this);
    const int start = c.selectionStart(), end = c.selectionEnd();
    struct Piece
    {
        int start, end;
        QTextCharFormat format;
    };
    QList<Piece> pieces;
    ForEachPiece(document(), start, end, [&pieces](int fs, int fe, const QTextFragment &f) {
        pieces.append({fs, fe, f.charFormat()});
    });
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (Piece &p : pieces) {
        ApplyCharFields(p.format, attrs, fields);
        edit.setPosition(p.start);
        edit.setPosition(p.end, QTextCursor::KeepAnchor);
        edit.setCharFormat(p.format);
    }
    edit.endEditBlock();
    // Text typed next at the caret continues in the new format. With text
    // selected the typing format is the selection's own, changed above:
    // setting it would give the whole selection the format of one character.
    if (!textCursor().hasSelection()) {
        QTextCharFormat typing = currentCharFormat();
        ApplyCharFields(typing, attrs, fields);
        setCurrentCharFormat(typing);
    }
}

void RichEdit::setDefaultFont(const QString &name, double points)
{
    QFont font(name);
    if (points > 0)
        font.setPointSizeF(points);
    // The same font again changes nothing; setting it would lay the whole
    // text out again.
    if (font == this->font() && font == document()->defaultFont())
        return;
    setFont(font);
    document()->setDefaultFont(font);
    lineCounter_->restart();
}

// --- Paragraph format -------------------------------------------------------

RichEdit::ParaAttributes RichEdit::paraAttributes() const
{
    const QTextDocument *doc = document();
    const QTextBlock b = doc->findBlock(textCursor().selectionStart());
    const QTextBlockFormat f = b.blockFormat();
    ParaAttributes a;
    a.alignment = HorizontalAlignment(f.alignment());
    const double left = f.leftMargin() + f.indent() * doc->indentWidth();
    a.offset = -f.textIndent() / kPixelsPerPoint;
    a.startIndent = (left + f.textIndent()) / kPixelsPerPoint;
    a.rightIndent = f.rightMargin() / kPixelsPerPoint;
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    for (const QTextOption::Tab &t : tabs) {
        if (a.tabs.size() >= kMaxTabStops)
            break;
        a.tabs << t.position / kPixelsPerPoint;
    }
    a.lineSpacingRule = LineSpacingRule(f);
    a.spaceBefore = f.topMargin() / kPixelsPerPoint;
    a.spaceAfter = f.bottomMargin() / kPixelsPerPoint;
    return a;
}

void RichEdit::setParaAttributes(const ParaAttributes &attrs, unsigned fields)
{
    if (isReadOnly())
        return;
    prepareEdit();
    SignalGuard guard(this);
    QTextDocument *doc = document();
    const QTextCursor sel = textCursor();
    const QTextBlock first = doc->findBlock(sel.selectionStart());
    const QTextBlock last = doc->findBlock(sel.selectionEnd());
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (fields & ParaAlignment)
            f.setAlignment(
                StatedAlignment(HorizontalAlignment(attrs.alignment), f.layoutDirection()));
        if (fields & (ParaStartIndent | ParaOffset)) {
            const double left = f.leftMargin() + f.indent() * doc->indentWidth();
            double offset = -f.textIndent();
            double start = left + f.textIndent();
            if (fields & ParaStartIndent)
                start = attrs.startIndent * kPixelsPerPoint;
            if (fields & ParaOffset)
                offset = attrs.offset * kPixelsPerPoint;
            f.setIndent(0);
            f.setLeftMargin(start + offset);
            f.setTextIndent(-offset);
        }
        if (fields & ParaRightIndent)
            f.setRightMargin(attrs.rightIndent * kPixelsPerPoint);
        if (fields & ParaTabs) {
            QList<double> stops = attrs.tabs.mid(0, kMaxTabStops);
            std::sort(stops.begin(), stops.end());
            QList<QTextOption::Tab> tabs;
            for (const double t : stops)
                tabs << QTextOption::Tab(std::max(0.0, t) * kPixelsPerPoint, QTextOption::LeftTab);
            f.setTabPositions(tabs);
        }
        if ((fields & ParaLineSpacing) && attrs.lineSpacingRule >= 0) {
            static const double heights[] = {100, 150, 200};
            f.setLineHeight(
                heights[std::min(attrs.lineSpacingRule, 2)], QTextBlockFormat::ProportionalHeight);
        }
        if (fields & ParaSpaceBefore)
            f.setTopMargin(std::max(0.0, attrs.spaceBefore) * kPixelsPerPoint);
        if (fields & ParaSpaceAfter)
            f.setBottomMargin(std::max(0.0, attrs.spaceAfter) * kPixelsPerPoint);
        edit.setPosition(b.position());
        edit.setBlockFormat(f);
        if (b == last)
            break;
    }
    edit.endEditBlock();
}

void RichEdit::applyLineSpacingKey(int rule)
{
    ParaAttributes a;
    a.lineSpacingRule = rule;
    setParaAttributes(a, ParaLineSpacing);
}

// --- Edits that keep the formatting -----------------------------------------

void RichEdit::replaceSelectionInPlace(const QString &text)
{
    if (isReadOnly())
        return;
    const QTextCursor selection = textCursor();
    const int start = selection.selectionStart(), end = selection.selectionEnd();
    const QString replacement = NormalizeBreaks(text);
    if (replacement.size() != end - start)
        return;
    prepareEdit();
    SignalGuard guard(this);
    struct Piece
    {
        int start, end;
        QTextCharFormat format;
    };
    QList<Piece> pieces;
    QTextDocument *doc = document();
    ForEachPiece(doc, start, end, [&](int fs, int fe, const QTextFragment &fragment) {
        const QString old = fragment.text().mid(fs - fragment.position(), fe - fs);
        if (old.contains(QChar::ObjectReplacementCharacter))
            return; // a picture stays as it is
        if (QStringView(replacement).mid(fs - start, fe - fs) != old)
            pieces.append({fs, fe, fragment.charFormat()});
    });
    if (pieces.isEmpty())
        return;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (const Piece &p : pieces) {
        edit.setPosition(p.start);
        edit.setPosition(p.end, QTextCursor::KeepAnchor);
        edit.insertText(replacement.mid(p.start - start, p.end - p.start), p.format);
    }
    edit.endEditBlock();
    // The text kept its length: the same positions select it again.
    QTextCursor restored(doc);
    restored.setPosition(selection.anchor());
    restored.setPosition(selection.position(), QTextCursor::KeepAnchor);
    setTextCursor(restored);
}

void RichEdit::insertAt(QList<int> positions, const QString &text)
{
    if (isReadOnly() || positions.isEmpty() || text.isEmpty())
        return;
    prepareEdit();
    SignalGuard guard(this);
    for (int &p : positions)
        p = toDocumentPosition(p);
    // From the end backwards, so the positions still ahead stay valid.
    std::sort(positions.begin(), positions.end(), std::greater<int>());
    const QString normalized = NormalizeBreaks(text);
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const int p : positions) {
        edit.setPosition(p);
        edit.insertText(normalized);
    }
    edit.endEditBlock();
}

void RichEdit::removeAt(QList<int> positions, int length)
{
    if (isReadOnly() || positions.isEmpty() || length <= 0)
        return;
    prepareEdit();
    SignalGuard guard(this);
    for (int &p : positions)
        p = toDocumentPosition(p);
    std::sort(positions.begin(), positions.end(), std::greater<int>());
    QTextDocument *doc = document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (const int p : positions) {
        const QTextBlock b = doc->findBlock(p);
        const int blockEnd = b.position() + b.length() - 1;
        const int to = std::min(p + length, blockEnd);
        if (to <= p)
            continue;
        edit.setPosition(p);
        edit.setPosition(to, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    edit.endEditBlock();
}

bool RichEdit::exchangeCharacters(int pos)
{
    if (isReadOnly() || pos < 0 || pos + 2 > textLength())
        return false;
    QTextDocument *doc = document();
    const int first = toDocumentPosition(pos);
    const QTextBlock b = doc->findBlock(first);
    // Both characters stand in the text of one paragraph, not on its break.
    if (fromDocumentPosition(first) != pos || first + 2 > b.position() + b.length() - 1)
        return false;
    prepareEdit();
    SignalGuard guard(this);
    QTextCursor edit(doc);
    edit.setPosition(first + 2);
    const QTextCharFormat secondFormat = edit.charFormat(); // of the character before
    const QChar second = doc->characterAt(first + 1);
    edit.beginEditBlock();
    edit.setPosition(first + 1);
    edit.setPosition(first + 2, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    edit.setPosition(first);
    edit.insertText(QString(second), secondFormat);
    edit.endEditBlock();
    return true;
}

// --- Keys -------------------------------------------------------------------

void RichEdit::typeCharacter(QChar character)
{
    if (isReadOnly())
        return;
    if (character == QLatin1Char('\r') || character == QLatin1Char('\n')) {
        SignalGuard guard(this);
        QTextCursor c = textCursor();
        c.beginEditBlock();
        c.removeSelectedText();
        c.insertBlock();
        c.endEditBlock();
        setTextCursor(c);
        ensureCursorVisible();
        return;
    }
    if (!character.isPrint() && character != QLatin1Char('\t'))
        return;
    // A plain key event of the character: the control types it as its own
    // (overwrite mode and the typing format included).
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QTextEdit::keyPressEvent(&typed);
}

void RichEdit::keyPressEvent(QKeyEvent *event)
{
    prepareEdit();
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    int vk = VirtualKeyFromQt(key);
    if (vk != 0 && onKeyDown) {
        onKeyDown(vk, mods);
        if (vk == 0) {
            event->accept();
            return;
        }
    }

    const Qt::KeyboardModifiers plainMods = mods & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && plainMods == 0;

    if (key == Qt::Key_Insert && (mods & ~Qt::KeypadModifier) == 0) {
        setOverwriteMode(!overwriteMode());
        event->accept();
        Q_EMIT typingModeChange();
        return;
    }
    // The control's own line-spacing keys.
    if ((mods & ~Qt::KeypadModifier) == Qt::ControlModifier
        && (key == Qt::Key_1 || key == Qt::Key_2 || key == Qt::Key_5)) {
        applyLineSpacingKey(key == Qt::Key_1 ? 0 : key == Qt::Key_5 ? 1 : 2);
        event->accept();
        return;
    }

    QChar ch;
    if (enter)
        ch = QLatin1Char('\r');
    else if (event->text().size() == 1)
        ch = event->text().at(0);

    if (ch.isNull()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // Alt with a character is a menu key, never typing (with Ctrl it is
    // AltGr on some keyboards, which types).
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !enter) {
        event->ignore();
        return;
    }
    const QChar original = ch;
    if (onKeyPress) {
        onKeyPress(ch);
        if (ch.isNull()) {
            event->accept();
            return;
        }
    }
    if (ch != original || enter) {
        // Enter (with or without Shift) is always a paragraph break.
        typeCharacter(ch);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// --- Clipboard and drops ----------------------------------------------------

QMimeData *RichEdit::createMimeDataFromSelection() const
{
    // Owned by the caller (clipboard or drag); each format is made when
    // asked for.
    return new SelectionMimeData(textCursor());
}

bool RichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    if (!source)
        return false;
    return source->hasText() || source->hasFormat(kRtfMime)
        || source->hasFormat(kRtfMimeAlternative) || !LocalFiles(source).isEmpty();
}

void RichEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    prepareEdit();
    QByteArray rtfData;
    if (!plainTextMode_) {
        if (source->hasFormat(kRtfMime))
            rtfData = source->data(kRtfMime);
        else if (source->hasFormat(kRtfMimeAlternative))
            rtfData = source->data(kRtfMimeAlternative);
    }
    SignalGuard guard(this);
    QTextCursor c = textCursor();
    unsigned leftOut = 0;
    if (!rtfData.isEmpty()) {
        c.beginEditBlock();
        leftOut = InsertRtf(c, rtfData).droppedParts;
        c.endEditBlock();
    } else if (source->hasText()) {
        insertAtCursor(c, NormalizeBreaks(WithoutControlCharacters(source->text())));
    } else if (source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlternative)) {
        // RTF alone, in plain-text mode: its text.
        QTextDocument rich;
        QTextCursor at(&rich);
        leftOut = InsertRtf(
            at, source->data(source->hasFormat(kRtfMime) ? kRtfMime : kRtfMimeAlternative))
                      .droppedParts;
        insertAtCursor(c, NormalizeBreaks(WithoutControlCharacters(rich.toPlainText())));
    } else {
        return;
    }
    setTextCursor(c);
    ensureCursorVisible();
    // Told once the paste (or drop) is over, so that the receiver may show a
    // message.
    if (leftOut)
        QMetaObject::invokeMethod(
            this, [this, leftOut] { Q_EMIT insertLeftOut(leftOut); }, Qt::QueuedConnection);
}

void RichEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void RichEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void RichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    prepareEdit();
    QTextEdit::inputMethodEvent(event);
}

void RichEdit::cut()
{
    prepareEdit();
    QTextEdit::cut();
}

void RichEdit::undo()
{
    prepareEdit();
    QTextEdit::undo();
}

void RichEdit::redo()
{
    prepareEdit();
    QTextEdit::redo();
}

void RichEdit::dropEvent(QDropEvent *event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        QTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Reported once the drop is over, so that the receiver may ask questions.
    QMetaObject::invokeMethod(
        this, [this, paths] { Q_EMIT filesDropped(paths); }, Qt::QueuedConnection);
}

QString SelectionToHtml(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    return FragmentToHtml(QTextDocumentFragment(cursor),
                          document ? document->defaultFont() : QTextDocument().defaultFont());
}

bool HoldsParagraphLongerThan(const QTextDocument &document, int longest)
{
    // Most texts are shorter as a whole: no paragraph needs looking at.
    // (Lengths count each paragraph's break.)
    if (document.characterCount() - 1 <= longest)
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() - 1 > longest)
            return true;
    }
    return false;
}

// --- Virtual keys -----------------------------------------------------------

int VirtualKeyFromQt(int qtKey)
{
    return Shortcut::virtualKeyFromQt(qtKey);
}

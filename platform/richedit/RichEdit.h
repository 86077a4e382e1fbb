#pragma once

#include "platform/richedit/ParagraphCache.h"
#include "platform/richedit/TextCounts.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>
#include <QVector>

#include <functional>
#include <vector>

class LineCounter;

// The editing area of the editor and of the text utilities.
//
// Positions follow the rich edit model: a paragraph break counts as two
// positions (CR LF), and text()/selText() return CR LF breaks. Lines are the
// display lines while word wrap is on and paragraphs while it is off; an
// empty last line is not a line. All editor and utility code talks to this
// class, never to QTextDocument positions directly, and every edit of the
// document is one of its methods.
class RichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichEdit(QWidget *parent = nullptr);
    ~RichEdit() override;

    // Several programmatic edits as one edit of the document, for as long
    // as the group lives: the document is laid out once, when the last
    // group ends, and change and selectionChange are sent once after it.
    // Questions about lines or places on screen inside a group see the
    // layout of before the group.
    class EditGroup
    {
    public:
        explicit EditGroup(RichEdit *edit);
        ~EditGroup();
        EditGroup(const EditGroup &) = delete;
        EditGroup &operator=(const EditGroup &) = delete;

    private:
        RichEdit *edit_;
        QTextCursor cursor_;
    };

    // --- Text -------------------------------------------------------------
    QString text() const; // whole text, CR LF breaks
    void setText(QString text); // replaces everything; CR LF, CR or LF
    int textLength() const; // length in positions (CR LF = 2)
    void clear(); // empties the document

    // --- Selection ---------------------------------------------------------
    int selStart() const;
    int selLength() const;
    void setSelStart(int pos); // collapses the selection at POS
    // Keeps the start and puts the caret LENGTH positions behind it; an end
    // before position 0 (a negative result) selects to the end of the text.
    void setSelLength(int length);
    void setSelection(int start, int length);
    QString selText() const;
    void selectAll();
    // Replaces the selection (undoably for the control's own undo) and leaves
    // the caret behind the inserted text. CR LF, CR and LF in TEXT become
    // paragraph breaks. Does nothing while read-only.
    void replaceSelection(const QString &text);

    // Replace all: replaces text in slices of whole paragraphs, each one
    // edit of the document, so that each changed paragraph is laid out
    // once, and asks STOP before the first slice and between slices (after
    // the first paragraph and then after a fraction of a second each): when
    // it answers true the rest stays as it is. The whole command is one
    // step of the control's own undo. Breaks in TEXT (CR LF) become
    // paragraph breaks. Nothing changes while read-only. Both return how
    // many replacements were made.
    //
    // Replaces, paragraph by paragraph, the hits HITSOF finds in each
    // paragraph's text (without its break; offsets in it, left to right,
    // not overlapping), each LENGTH characters, by TEXT. Text a replacement
    // inserts is never searched again. END receives the position behind the
    // last replacement.
    int replaceInParagraphs(const std::function<QVector<int>(const QString &)> &hitsOf, int length,
        const QString &text, const std::function<bool()> &stop, int *end);
    // Replaces the LENGTH positions at each of STARTS (positions before the
    // edit, left to right, not overlapping, none splitting a break) by TEXT.
    int replaceRanges(const QVector<int> &starts, int length, const QString &text,
        const std::function<bool()> &stop);
    // True when POS is the first position of a paragraph break.
    bool isParagraphBreak(int pos) const;

    // --- Paragraph statistics and captures ------------------------------------
    // The counts (CountText) of the whole text and of LENGTH positions from
    // START, kept per paragraph: asking costs what changed since.
    TextCounts textCounts() const;
    TextCounts textCounts(int start, int length) const;
    // The character code at POS: 13 and 10 for the two positions of a
    // paragraph break, a surrogate pair's code point at its first half, 0
    // outside the text.
    uint characterCode(int pos) const;
    // Every paragraph's shared capture in order. False (PARAGRAPHS empty)
    // when the document holds structure a capture cannot keep (tables,
    // frames, lists); a snapshot then needs the stream.
    bool captureParagraphs(std::vector<SharedParagraph> &paragraphs) const;
    // Where the document differs from PARAGRAPHS (see
    // ParagraphCache::differenceTo). False when it has to be replaced whole.
    bool paragraphDifference(const std::vector<SharedParagraph> &paragraphs, bool plain,
        ParagraphCache::Difference &difference) const;
    // Replaces the paragraphs FIRST .. FIRST + COUNT - 1 (COUNT at least 1)
    // in one edit by PARAGRAPHS[FROM .. TO - 1] (with PLAIN by their text
    // alone). The other paragraphs keep their text, formats, layout and
    // lines. False, with nothing changed, while read-only or when the
    // paragraphs are not there.
    bool replaceParagraphs(int first, int count, const std::vector<SharedParagraph> &paragraphs,
        size_t from, size_t to, bool plain);
    // While on, a paragraph is captured as soon as it changes (an undo ring
    // will ask for it); turning it off drops the captures held.
    void setParagraphCapturing(bool on);
    // Grows with every change of the content or the formats.
    quint64 changeCount() const;
    // The change signal of an edit that left the text as it was.
    void reportChange();

    // Conversion between rich edit positions and QTextDocument positions.
    int toDocumentPosition(int pos) const;
    int fromDocumentPosition(int documentPos) const;

    // --- Lines -------------------------------------------------------------
    // The empty line after a final break (and the empty document's line) is
    // not counted, but lineFromChar() gives its number (lineCount()) and
    // lineIndex() its position; lines beyond it have index -1.
    //
    // While word wrap is on, the lines of a new text or of a new width are
    // counted in the background, a slice at a time when the program is idle;
    // every question below works out at once what it needs of them.
    int lineCount() const;
    // The count as far as it is known: exact once linesCounted() is true;
    // before that, paragraphs not yet counted count one line each (or their
    // lines at the old width). A short uncounted rest is counted at once. lineCountChanged() tells
    // when the counting is done.
    int lineCountSoFar() const;
    bool linesCounted() const;
    int lineFromChar(int pos) const; // line holding POS (-1 = selection start)
    // The line holding POS and POS's column in it (both from 0) as far as the
    // lines are counted, without laying out more than a short rest of the
    // text: exact, and true, once POS's paragraph is counted; before that,
    // the first line of the paragraph where the counts so far put it and the
    // column from the paragraph's start. lineCountChanged() tells when the
    // counting is done.
    bool lineAndColumnSoFar(int pos, int &line, int &column) const;
    int lineIndex(int line) const; // first position of LINE (-1 = caret line)
    int lineLength(int line) const; // characters of LINE without its break (-1 = caret line)
    QString line(int line) const; // LINE without its CR LF, never cut
    QStringList lines() const;
    int firstVisibleLine() const;
    void lineScroll(int lines); // scrolls by LINES (negative: up)
    QPoint caretPoint() const; // caret position in viewport coordinates

    // --- Modes -------------------------------------------------------------
    // Plain-text mode: loads, saves and snapshots use plain text, not RTF.
    bool plainTextMode() const { return plainTextMode_; }
    void setPlainTextMode(bool on);
    bool wordWrap() const;
    void setWordWrap(bool on);
    // Read-only is QTextEdit's flag; every programmatic edit here honours it.
    bool modified() const;
    void setModified(bool on);
    // Completes the layout of a text still laid out in the background.
    void layOutCompletely() const;
    // The control's own commands, completing the layout first.
    void cut();
    void undo();
    void redo();
    // Qt's own undo stack: off while the editor's undo ring is in use.
    // Replacing the whole text (setText, whole streamIn/setRtf) empties it.
    void setOwnUndoEnabled(bool on);
    bool ownUndoEnabled() const { return ownUndo_; }

    // Text inset (formatting rectangle) as viewport margins; never changes
    // the document nor its modified flag.
    void setTextInset(int left, int top = 0, int right = 0, int bottom = 0);
    QMargins textInset() const;

    // The longest paragraph in which the caret blinks (32 M characters).
    // A longer paragraph cannot keep its layout while the caret is in it, and
    // every blink would analyse the whole paragraph again: there the caret is
    // shown steadily. Lowered by tests.
    void setLongestBlinkingParagraph(int characters);

    // --- Streaming ----------------------------------------------------------
    // RTF, or UTF-8 plain text in plain-text mode; CR LF breaks in plain text.
    QByteArray streamOut(bool selectionOnly = false) const;
    // Replaces everything (or the selection) with BYTES, read as RTF when it
    // starts with "{\rtf" and the area is not in plain-text mode, else as
    // plain text. Honours read-only.
    void streamIn(const QByteArray &bytes, bool selectionOnly = false);
    QByteArray rtf(bool selectionOnly = false) const;
    void setRtf(const QByteArray &rtf, bool selectionOnly = false);
    // The parts of the document (RtfDroppedPart flags) that the last RTF
    // load of the whole area had to leave out; 0 after a new or plain text.
    unsigned droppedParts() const { return droppedParts_; }

    // --- Character format of the selection ----------------------------------
    struct CharAttributes
    {
        QString fontName;
        double size = 10; // points
        bool bold = false, italic = false, underline = false, strikeOut = false;
        bool superscript = false, subscript = false;
        QColor color; // invalid: automatic (window text)
        QColor background; // invalid: none
        // Per attribute: does the whole selection share it?
        bool fontNameConsistent = true, sizeConsistent = true, boldConsistent = true,
             italicConsistent = true, underlineConsistent = true, strikeOutConsistent = true,
             colorConsistent = true, backgroundConsistent = true, superscriptConsistent = true,
             subscriptConsistent = true;
    };
    enum CharField : unsigned {
        FieldFontName = 1,
        FieldSize = 2,
        FieldBold = 4,
        FieldItalic = 8,
        FieldUnderline = 16,
        FieldStrikeOut = 32,
        FieldColor = 64,
        FieldBackground = 128,
        // Superscript and subscript exclude each other: setting one clears
        // the other.
        FieldSuperscript = 256,
        FieldSubscript = 512,
        FieldAll = 1023
    };
    CharAttributes selAttributes() const;
    // Applies the FIELDS of ATTRS to the selection (or to the typing format
    // at the caret; with WORDATCARET to the word at the caret when there is
    // one). Honours read-only.
    void setSelAttributes(const CharAttributes &attrs, unsigned fields, bool wordAtCaret = false);
    // Default font of the whole area (applied to an empty document).
    void setDefaultFont(const QString &name, double points);

    // --- Paragraph format of the selection's paragraphs ----------------------
    struct ParaAttributes
    {
        Qt::Alignment alignment = Qt::AlignLeft;
        double startIndent = 0; // points, from the left edge to the first line
        double offset = 0; // points, from the first line to the following lines
        double rightIndent = 0; // points
        QList<double> tabs; // points, at most 32
        // 0 single, 1 one and a half, 2 double. Reads -1 for a paragraph whose
        // spacing was never set; -1 leaves the spacing as it is when applied.
        int lineSpacingRule = 0;
        double spaceBefore = 0; // points
        double spaceAfter = 0; // points
    };
    enum ParaField : unsigned {
        ParaAlignment = 1,
        ParaStartIndent = 2,
        ParaOffset = 4,
        ParaRightIndent = 8,
        ParaTabs = 16,
        ParaLineSpacing = 32,
        ParaSpaceBefore = 64,
        ParaSpaceAfter = 128,
        ParaAll = 255
    };
    // The format of the first paragraph the selection touches.
    ParaAttributes paraAttributes() const;
    // Applies the FIELDS of ATTRS to every paragraph the selection touches;
    // a paragraph keeps the fields not given (a new start indent keeps the
    // paragraph's own offset). Honours read-only.
    void setParaAttributes(const ParaAttributes &attrs, unsigned fields = ParaAll);

    // --- Edits that keep the formatting -------------------------------------
    // Replaces the selected text by TEXT of the same length, character for
    // character (CR LF where the selection has its breaks): every character
    // keeps the format of the one it replaces, breaks and pictures stay, and
    // so does the selection. One edit. Does nothing when TEXT has another
    // length, and while read-only.
    void replaceSelectionInPlace(const QString &text);
    // Inserts TEXT at each of POSITIONS (positions before the edit), in one
    // edit. Text inserted at the start of a paragraph takes the format of the
    // paragraph's first character. Honours read-only.
    void insertAt(QList<int> positions, const QString &text);
    // Removes up to LENGTH characters at each of POSITIONS (positions before
    // the edit), in one edit; a removal never reaches into a paragraph break.
    // Honours read-only.
    void removeAt(QList<int> positions, int length);
    // Exchanges the characters at POS and POS + 1, each keeping its format.
    // False, and nothing changes, when either is (part of) a paragraph break
    // or lies outside the text, and while read-only.
    bool exchangeCharacters(int pos);

Q_SIGNALS:
    // The content changed (typing, a command, a load).
    void change();
    // The caret moved or the selection changed, typing included; also after
    // every other content change, so that counts shown beside the text follow.
    void selectionChange();
    // Files dropped on the area; the path is never pasted as text.
    void filesDropped(const QStringList &paths);
    // A paste or drop of RTF had to leave out PARTS (RtfDroppedPart flags);
    // sent once it is over.
    void insertLeftOut(unsigned parts);
    // The typing mode switched between insert and overwrite (the Insert key).
    void typingModeChange();
    // The background counting of the lines has reached the end of the text.
    void lineCountChanged();

public:
    // Key hooks of the owning window: the virtual-key code may be changed,
    // and a character may be changed or set to 0 to swallow it.
    std::function<void(int &virtualKey, Qt::KeyboardModifiers modifiers)> onKeyDown;
    std::function<void(QChar &character)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    class SignalGuard;
    friend class SignalGuard;

    void onContentsChange(int from, int removed, int added);
    // The layout's size so far, for the page height and the choice of the
    // layout.
    void onDocumentSizeChanged(const QSizeF &size);
    void connectDocumentLayout();
    // A text taller than the toolkit's layout can place gets a layout of our
    // own (TallTextLayout) and gives it back when it is short again.
    bool isTall() const;
    bool wantsTallLayout() const;
    void chooseDocumentLayout();
    void chooseDocumentLayoutLater();
    void onContentsChanged();
    void checkSelectionChange();
    // Lets the layout of the caret's paragraph keep its shaping when the
    // paragraph is long, and the paragraph the caret left free it again; in
    // a paragraph too long for that the caret stops blinking.
    void keepCaretParagraphLayout();
    void showSteadyCaret();
    // Whether TIMERID is the control's blink timer.
    bool isCaretBlinkTimer(int timerId) const;
    void flushSignals();
    void replaceAll(const std::function<void(QTextDocument *)> &fill);
    void replaceAll(const QString &normalizedText);
    void replaceAllRtf(const QByteArray &rtf);
    void insertAtCursor(QTextCursor &cursor, const QString &normalizedText);
    void typeCharacter(QChar character);
    void applyLineSpacingKey(int rule);

    // Makes the layout safe for an edit; every edit of the document does it
    // first. An edit during the background layout would leave the rest of
    // the text without lines: that rest is laid out again in the background
    // after the edit.
    void prepareEdit() const;
    ParagraphCache *paragraphCache() const;

    int lineOfDocumentPosition(int documentPos) const;
    bool lineRange(int line, int &documentStart, int &documentLength) const;
    double lineTop(int line) const;

    bool plainTextMode_ = false;
    bool ownUndo_ = true;
    unsigned droppedParts_ = 0;

    mutable QString textCache_;
    mutable bool textCacheValid_ = false;

    LineCounter *lineCounter_ = nullptr; // child

    int guardDepth_ = 0;
    bool pendingChange_ = false;
    bool inContentChange_ = false;
    quint64 contentSerial_ = 0;
    int lastAnchor_ = -1, lastPosition_ = -1;
    quint64 lastSerial_ = 0;
    double laidOutHeight_ = 0;
    bool layoutChoicePending_ = false;
    bool switchingLayout_ = false;
    QTextCursor keptLayout_; // in the paragraph whose layout keeps its shaping
    QObject *textControl_ = nullptr; // the text edit's control, whose blinks are held
    int longestBlinkingParagraph_;
    bool steadyCaret_ = false; // the caret's paragraph is too long to blink in
    bool steadyCaretShown_ = false; // and the caret was shown there
    bool paintedSinceSteady_ = false; // the area painted since
};

// The virtual-key code the program tests for a Qt key (Return and keypad
// Enter 13, Space 32, Backspace 8, Delete 46, Insert 45, letters 'A'..'Z',
// digits '0'..'9', F1 112 ...); 0 for keys without one. A shifted symbol
// gives the code of its key on a US layout ('>' the code of '.', 190).
int VirtualKeyFromQt(int qtKey);

// The cursor's selection as HTML, as a copy offers it to other programs:
// pictures carry their data.
QString SelectionToHtml(const QTextCursor &cursor);

// The longest paragraph the toolkit's text shaping takes: for a longer one
// its glyph buffers would pass 2 GiB, and it lays out nothing of it (no
// line, no height), so the paragraph is kept but cannot be seen.
constexpr int kLongestShownParagraph = 68'000'000;

// True when DOCUMENT holds a paragraph of more than LONGEST characters.
bool HoldsParagraphLongerThan(const QTextDocument &document, int longest);

// TEXT with CR LF, lone CR, lone LF and the Unicode paragraph separator as
// LF (one paragraph break each) and NUL removed. The line separator U+2028
// stays: it is a line break inside the paragraph.
QString NormalizeBreaks(QString text);

// The area's TEXT as a plain-text file holds it: each paragraph break
// (U+2029) and each line break inside a paragraph (U+2028) is LINE_END, and
// a picture (U+FFFC) leaves nothing. Copies and Text saves both use it.
QString PlainTextOf(QString text, QLatin1String lineEnd);

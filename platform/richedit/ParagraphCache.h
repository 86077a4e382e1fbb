#pragma once

// Per-paragraph knowledge of an editing area's document, kept up to date
// from the document's contentsChange (the editing area's own; other code
// reaches it through RichEdit): the character and word counts of every
// paragraph with their sum, and a shared, immutable capture of every
// paragraph's content for the undo ring. A change costs only the paragraphs
// it touched; unchanged paragraphs keep their counts and share one capture
// between every undo level that holds them.

#include "platform/richedit/TextCounts.h"

#include <QObject>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <memory>
#include <vector>

class QFont;
class QTextBlock;
class QTextCursor;
class QTextDocument;

// The content of one paragraph: its text (without the break), its block
// formats and its runs of character formats.
struct ParagraphCapture
{
    struct Run
    {
        int length = 0;
        QTextCharFormat format;
    };
    QString text;
    QTextBlockFormat blockFormat;
    QTextCharFormat blockCharFormat;
    std::vector<Run> runs;

    static ParagraphCapture of(const QTextBlock &block);
    // Same text, block formats and runs.
    bool operator==(const ParagraphCapture &other) const;
    bool operator!=(const ParagraphCapture &other) const { return !(*this == other); }
    // True when the paragraph carries no formats at all, as a paragraph of
    // a text loaded as plain text does.
    bool isPlain() const;
    // Bytes held by this capture (text and run table).
    qint64 memoryUsage() const;
};
using SharedParagraph = std::shared_ptr<const ParagraphCapture>;

class ParagraphCache : public QObject
{
    Q_OBJECT

public:
    // The cache of DOCUMENT, created on first use and owned by the document.
    static ParagraphCache *of(QTextDocument *document);

    // Counts of the whole document, paragraph breaks counting as CR LF.
    TextCounts total() const { return total_; }
    // Counts of the document positions FROM to TO (QTextDocument positions).
    TextCounts range(int from, int to) const;

    // Every paragraph's capture in order into PARAGRAPHS; paragraphs changed
    // since they were last captured are captured now. False (and nothing
    // delivered) when the document holds structure a paragraph capture
    // cannot keep (tables, frames, lists); a snapshot then needs the stream.
    bool capture(std::vector<SharedParagraph> &paragraphs);

    // Where the document differs from PARAGRAPHS (a level's captures): the
    // document's paragraphs first .. first + presentCount - 1 stand where
    // PARAGRAPHS has first .. first + levelCount - 1, and the paragraphs
    // before and after are the same in both. Both counts are 0 when nothing
    // differs. With PLAIN, PARAGRAPHS stand for their text alone, so a
    // document paragraph is the same only when it has that text and no
    // formats. False when the document holds structure a capture cannot
    // keep; it then has to be replaced whole.
    struct Difference
    {
        int first = 0;
        int presentCount = 0;
        int levelCount = 0;
    };
    bool differenceTo(
        const std::vector<SharedParagraph> &paragraphs, bool plain, Difference &difference);

    // While capturing, a paragraph is captured as soon as it changes (the
    // undo ring is in use and will ask for it); otherwise only when asked,
    // and turning capturing off drops the captures the cache holds.
    void setCapturing(bool on);

    // The next change writes PARAGRAPHS[FROM .. TO - 1] (WriteParagraphs,
    // with PLAIN as given) as the document's paragraphs FIRST on: while
    // capturing, those paragraphs keep these captures rather than being
    // captured again, so that the text is held once. Until endWriting().
    void beginWriting(int first, const std::vector<SharedParagraph> &paragraphs, size_t from,
        size_t to, bool plain);
    void endWriting();

    // While on, the changes the document reports are not taken in: a new
    // document layout reports the whole text as added, and nothing changed.
    void setSwitchingLayout(bool on) { switchingLayout_ = on; }

    // Grows by one with every change of the document's content or formats.
    quint64 changeCount() const { return changes_; }

    // The text a paragraph contributes to the editing area's text, without
    // its break.
    static QString paragraphText(const QTextBlock &block);

private:
    explicit ParagraphCache(QTextDocument *document);
    void contentsChange(int position, int removed, int added);
    void rebuild();
    void setEntry(size_t index, const QTextBlock &block);
    const SharedParagraph &captured(size_t index, const QTextBlock &block);
    SharedParagraph newCapture(const QTextBlock &block);

    struct Entry
    {
        TextCounts counts;
        SharedParagraph capture; // null: changed since last captured
    };
    QTextDocument *document_;
    std::vector<Entry> entries_;
    TextCounts total_;
    quint64 changes_ = 0;
    bool capturing_ = false;
    // The capture of the last empty paragraph captured, which every empty
    // paragraph of the same formats shares.
    SharedParagraph emptyCapture_;
    bool switchingLayout_ = false;
    // The paragraphs being written (beginWriting), null when none.
    const std::vector<SharedParagraph> *written_ = nullptr;
    size_t writtenFirst_ = 0, writtenFrom_ = 0, writtenTo_ = 0;
    bool writtenPlain_ = false;
};

// Writes PARAGRAPHS[FROM .. TO - 1] at CURSOR, which stands in an empty
// paragraph: the first takes that paragraph, every further one opens a new
// one. With PLAIN a paragraph is its text alone, as loading it as plain
// text gives it.
void WriteParagraphs(QTextCursor &cursor, const std::vector<SharedParagraph> &paragraphs,
    size_t from, size_t to, bool plain);

// PARAGRAPHS as the editing area streams a document of them with the
// default font FONT: RTF, or with PLAIN the text with CR LF breaks in UTF-8.
QByteArray StreamParagraphs(
    const std::vector<SharedParagraph> &paragraphs, const QFont &font, bool plain);

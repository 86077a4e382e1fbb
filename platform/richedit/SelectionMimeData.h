#pragma once

#include <QFont>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QTextFormat>

class QTextCursor;

// What a copy or a drag offers: the selection's RTF, HTML and plain text.
// Each is made when a program asks for it, from a copy of the selection
// taken at the copy, so that later edits (or the editor's end) change
// nothing of what is offered. Each is the same as SelectionToRtf,
// SelectionToHtml and SelectionToPlainText give for the selection.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT
public:
    explicit SelectionMimeData(const QTextCursor &selection);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    void makeRtf();
    void makeHtml();
    void makeText();

    QTextDocumentFragment fragment_;
    QTextBlockFormat firstBlockFormat_;
    QTextCharFormat firstMarkFormat_;
    QFont defaultFont_;
    qreal indentWidth_ = 0;
    bool rtfMade_ = false;
    bool htmlMade_ = false;
    bool textMade_ = false;
};

// The selection's plain text as a copy offers it: PlainTextOf its text, with
// '\n' at each break.
QString SelectionToPlainText(const QTextCursor &cursor);

// The plain text of a selection, made from the fragment taken of it: as
// SelectionToPlainText gives it.
QString FragmentToPlainText(const QTextDocumentFragment &fragment);

// The RTF of a selection, made from the fragment taken of it: as
// SelectionToRtf gives it for the selection in a document with that default
// font and indent width. The formats of the first paragraph (its own and
// that of its mark) are given apart, for a fragment that starts inside a
// paragraph does not carry them.
QByteArray FragmentToRtf(const QTextDocumentFragment &fragment, const QTextBlockFormat &firstBlock,
    const QTextCharFormat &firstMark, const QFont &defaultFont, qreal indentWidth);
// The HTML of a selection, made from the fragment taken of it: as
// SelectionToHtml gives it.
QString FragmentToHtml(const QTextDocumentFragment &fragment, const QFont &defaultFont);

/*
 * Builds what a copy or drag offers from a selection. The constructor keeps a fragment of the
 * selection, the formats of the paragraph it starts in, and the source document's default font and
 * indent width. retrieveData makes the asked-for format on first request, stores it through
 * QMimeData's own setters, and lets the base class return it. FragmentToRtf and FragmentToHtml
 * both rebuild a scratch document from the fragment before writing it out.
 */
#include "platform/richedit/SelectionMimeData.h"

#include "platform/richedit/RichEdit.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

// The three types offered, in the order formats() lists them; retrieveData makes data only for
// these.
const QString kSelectionRtfMime = QStringLiteral("text/rtf");
const QString kSelectionHtmlMime = QStringLiteral("text/html");
const QString kSelectionTextMime = QStringLiteral("text/plain");

// A document holding the fragment alone, with the default font of the one it
// was taken from.
void FillWith(QTextDocument &copy, const QTextDocumentFragment &fragment, const QFont &defaultFont)
{
    copy.setDefaultFont(defaultFont);
    QTextCursor at(&copy);
    at.insertFragment(fragment);
}

} // namespace

SelectionMimeData::SelectionMimeData(const QTextCursor &selection)
    : fragment_(selection)
{
    // A collapsed cursor at the selection start reads the formats of the paragraph the selection
    // begins in, which the fragment does not carry when the selection starts inside a paragraph.
    QTextCursor first = selection;
    first.setPosition(selection.selectionStart());
    firstBlockFormat_ = first.blockFormat();
    firstMarkFormat_ = first.blockCharFormat();
    // Without a document the default font and the indent width (0) keep their initial values.
    if (const QTextDocument *document = selection.document()) {
        defaultFont_ = document->defaultFont();
        indentWidth_ = document->indentWidth();
    }
}

QStringList SelectionMimeData::formats() const
{
    return {kSelectionRtfMime, kSelectionHtmlMime, kSelectionTextMime};
}

bool SelectionMimeData::hasFormat(const QString &mimeType) const
{
    // Any type other than the three is reported absent.
    return formats().contains(mimeType);
}

QVariant SelectionMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    // Made once, then kept like any other data (the clipboard asks for its
    // data through const calls).
    auto *self = const_cast<SelectionMimeData *>(this);
    if (mimeType == kSelectionRtfMime)
        self->makeRtf();
    else if (mimeType == kSelectionHtmlMime)
        self->makeHtml();
    else if (mimeType == kSelectionTextMime)
        self->makeText();
    // The base class returns what the make call stored; for any other type nothing was stored.
    return QMimeData::retrieveData(mimeType, type);
}

void SelectionMimeData::makeRtf()
{
    if (rtfMade_)
        return;
    // The flag is set before the data is made, so later requests reuse the stored data.
    rtfMade_ = true;
    setData(kSelectionRtfMime,
        FragmentToRtf(fragment_, firstBlockFormat_, firstMarkFormat_, defaultFont_, indentWidth_));
}

void SelectionMimeData::makeHtml()
{
    if (htmlMade_)
        return;
    htmlMade_ = true;
    setHtml(FragmentToHtml(fragment_, defaultFont_));
}

void SelectionMimeData::makeText()
{
    if (textMade_)
        return;
    textMade_ = true;
    setText(FragmentToPlainText(fragment_));
}

QString SelectionToPlainText(const QTextCursor &cursor)
{
    return PlainTextOf(cursor.selectedText(), QLatin1String("\n"));
}

QString FragmentToPlainText(const QTextDocumentFragment &fragment)
{
    // The characters as the selection holds them (the fragment's own plain
    // text makes no-break spaces spaces).
    return PlainTextOf(fragment.toRawText(), QLatin1String("\n"));
}

QByteArray FragmentToRtf(const QTextDocumentFragment &fragment, const QTextBlockFormat &firstBlock,
    const QTextCharFormat &firstMark, const QFont &defaultFont, qreal indentWidth)
{
    QTextDocument copy;
    copy.setIndentWidth(indentWidth);
    FillWith(copy, fragment, defaultFont);
    // The scratch document's first paragraph takes the saved formats, restoring what the fragment
    // left out.
    QTextCursor first(&copy);
    first.setBlockFormat(firstBlock);
    first.setBlockCharFormat(firstMark);
    // characterCount includes the final paragraph mark every document holds, so it is left out:
    // for "ab" the count is 3 and the range ends at 2.
    return WriteRtf(copy, 0, qMax(0, copy.characterCount() - 1), false);
}

QString FragmentToHtml(const QTextDocumentFragment &fragment, const QFont &defaultFont)
{
    // The pictures carry their own data, for the receiver knows nothing of
    // the document's resources.
    QTextDocument copy;
    FillWith(copy, fragment, defaultFont);
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            const QTextCharFormat format = part.charFormat();
            // Only image fragments that carry picture data are rewritten; other text and pictures
            // without data stay as they are.
            const QByteArray data = format.property(RtfPictureData).toByteArray();
            if (!format.isImageFormat() || data.isEmpty())
                continue;
            // Any picture kind other than PNG is labelled JPEG.
            const bool png = format.intProperty(RtfPictureKind) == RtfPicturePng;
            QTextImageFormat image = format.toImageFormat();
            image.setName(QLatin1String(png ? "data:image/png;base64," : "data:image/jpeg;base64,")
                + QString::fromLatin1(data.toBase64()));
            // The cursor spans exactly this fragment, so only the picture takes the new format.
            QTextCursor picture(&copy);
            picture.setPosition(part.position());
            picture.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
            picture.setCharFormat(image);
        }
    }
    return copy.toHtml();
}

/*
 * Connects the program to the RTF reader and writer. InsertRtf sends data that opens with "{\rtf"
 * to the reader and inserts anything else as decoded plain text, in one edit block. The settings a
 * document says of itself are kept as a seven-int list in a dynamic property of the QTextDocument.
 * SetDocumentSettings also turns the default tab into the document's tab stop distance, and
 * MergeDocumentSettings reads, overlays and writes back through it. DocumentToRtf and
 * SelectionToRtf hand position ranges to WriteRtf.
 */
#include "platform/rtf/Rtf.h"

#include "platform/formats/TextEncoding.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVariant>

namespace {

// Dynamic property that DocumentSettings and SetDocumentSettings share; it holds a QList<int> in
// the struct's field order.
const char *const kSettingsProperty = "rtfDocumentSettings";

// Plain text as the port reads it (UTF-8 when valid, else Windows-1252);
// CR LF, CR and LF all end a paragraph.
void InsertPlainText(QTextCursor &cursor, const QByteArray &data)
{
    QString text = DecodeAnsiText(data);
    // CR LF must go before lone CR: the other order would turn "a\r\nb" into "a\n\nb", an empty
    // paragraph between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The document's own frame marks must not enter as text.
    text.replace(QChar(0xFDD0), QChar::ReplacementCharacter);
    text.replace(QChar(0xFDD1), QChar::ReplacementCharacter);
    cursor.insertText(text);
}

} // namespace

Qt::Alignment StatedAlignment(Qt::Alignment alignment, Qt::LayoutDirection direction)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    // Only left and right are pinned with AlignAbsolute; centre and justify read the same either
    // way. For example, AlignRight in a right-to-left paragraph becomes AlignRight |
    // AlignAbsolute.
    if (direction == Qt::RightToLeft
        && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight))
        return alignment | Qt::AlignAbsolute;
    return alignment;
}

bool LooksLikeRtf(const QByteArray &data)
{
    return data.startsWith("{\\rtf");
}

RtfReadResult InsertRtf(QTextCursor &cursor, const QByteArray &rtf)
{
    if (LooksLikeRtf(rtf))
        return ReadRtf(cursor, rtf.constData(), rtf.size());
    // The edit block makes the plain-text insertion one undo step, as a read is.
    cursor.beginEditBlock();
    InsertPlainText(cursor, rtf);
    cursor.endEditBlock();
    // A plain-text insertion reports all settings as -1 and nothing dropped.
    return {};
}

RtfDocumentSettings DocumentSettings(const QTextDocument &document)
{
    RtfDocumentSettings s;
    const QList<int> v = document.property(kSettingsProperty).value<QList<int>>();
    // A missing property or a list of any other length leaves every field -1.
    if (v.size() == 7) {
        s.defaultTab = v[0];
        s.paperWidth = v[1];
        s.paperHeight = v[2];
        s.marginLeft = v[3];
        s.marginRight = v[4];
        s.marginTop = v[5];
        s.marginBottom = v[6];
    }
    return s;
}

void SetDocumentSettings(QTextDocument &document, const RtfDocumentSettings &s)
{
    // All -1 clears the property, so such a document and a new one look alike.
    if (s == RtfDocumentSettings())
        document.setProperty(kSettingsProperty, QVariant());
    else
        document.setProperty(kSettingsProperty,
            QVariant::fromValue(QList<int> {s.defaultTab, s.paperWidth, s.paperHeight, s.marginLeft,
                s.marginRight, s.marginTop, s.marginBottom}));
    QTextOption option = document.defaultTextOption();
    // For example, the default 720 twips times 96/72/20 gives 48 pixels.
    const double distance
        = (s.defaultTab > 0 ? s.defaultTab : kDefaultTabTwips) * kDocumentPixelsPerTwip;
    // The option is set only when the distance differs, leaving an unchanged document's option
    // alone.
    if (option.tabStopDistance() != distance) {
        option.setTabStopDistance(distance);
        document.setDefaultTextOption(option);
    }
}

void MergeDocumentSettings(QTextDocument &document, const RtfDocumentSettings &given)
{
    RtfDocumentSettings s = DocumentSettings(document);
    auto merge = [](int &kept, int value) {
        // Only negative values keep the document's value; zero is a value given.
        if (value >= 0)
            kept = value;
    };
    merge(s.defaultTab, given.defaultTab);
    merge(s.paperWidth, given.paperWidth);
    merge(s.paperHeight, given.paperHeight);
    merge(s.marginLeft, given.marginLeft);
    merge(s.marginRight, given.marginRight);
    merge(s.marginTop, given.marginTop);
    merge(s.marginBottom, given.marginBottom);
    SetDocumentSettings(document, s);
}

QByteArray DocumentToRtf(const QTextDocument &document)
{
    // characterCount() counts the final paragraph separator, so one less is the end of the text;
    // qMax keeps the end at 0 for a count of 0.
    return WriteRtf(document, 0, qMax(0, document.characterCount() - 1), true);
}

QByteArray SelectionToRtf(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    // A cursor without a document gives the RTF of a new, empty document.
    if (!document) {
        QTextDocument empty;
        return WriteRtf(empty, 0, 0, false);
    }
    // Without a selection the range is empty at the cursor's position.
    if (!cursor.hasSelection())
        return WriteRtf(*document, cursor.position(), cursor.position(), false);
    return WriteRtf(*document, cursor.selectionStart(), cursor.selectionEnd(), false);
}

#include "platform/rtf/Rtf.h"

#include "platform/formats/TextEncoding.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Plain text as the port reads it (UTF-8 when valid, else Windows-1252);
// CR LF, CR and LF all end a paragraph.
void InsertPlainText(QTextCursor &cursor, const QByteArray &data)
{
    QString text = DecodeAnsiText(data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The document's own frame marks must not enter as text.
    text.replace(QChar(0xFDD0), QChar::ReplacementCharacter);
    text.replace(QChar(0xFDD1), QChar::ReplacementCharacter);
    cursor.insertText(text);
}

} // namespace

bool LooksLikeRtf(const QByteArray &data)
{
    return data.startsWith("{\\rtf");
}

void InsertRtf(QTextCursor &cursor, const QByteArray &rtf)
{
    if (LooksLikeRtf(rtf)) {
        ReadRtf(cursor, rtf.constData(), rtf.size());
    } else {
        cursor.beginEditBlock();
        InsertPlainText(cursor, rtf);
        cursor.endEditBlock();
    }
}

QByteArray DocumentToRtf(const QTextDocument &document)
{
    return WriteRtf(document, 0, qMax(0, document.characterCount() - 1));
}

QByteArray SelectionToRtf(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    if (!document) {
        QTextDocument empty;
        return WriteRtf(empty, 0, 0);
    }
    if (!cursor.hasSelection())
        return WriteRtf(*document, cursor.position(), cursor.position());
    return WriteRtf(*document, cursor.selectionStart(), cursor.selectionEnd());
}

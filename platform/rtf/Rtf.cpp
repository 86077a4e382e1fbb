#include "platform/rtf/Rtf.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Plain text as the port reads it: UTF-8 when it is valid UTF-8 (a byte
// order mark is skipped), else Windows-1252; CR LF, CR and LF all end a
// paragraph.
void InsertPlainText(QTextCursor &cursor, const QByteArray &data)
{
    QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text.resize(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = Windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
    }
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

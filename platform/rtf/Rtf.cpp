#include "platform/rtf/Rtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

// Placeholder streaming until the real reader and writer land: plain text in
// both directions.

bool LooksLikeRtf(const QByteArray &data)
{
    return data.startsWith("{\\rtf");
}

void InsertRtf(QTextCursor &cursor, const QByteArray &rtf)
{
    cursor.insertText(QString::fromUtf8(rtf));
}

QByteArray DocumentToRtf(const QTextDocument &document)
{
    return document.toPlainText().toUtf8();
}

QByteArray SelectionToRtf(const QTextCursor &cursor)
{
    return cursor.selection().toPlainText().toUtf8();
}

#include "platform/wordimport/WordHtml.h"

#include "platform/rtf/Rtf.h"

#include <QRegularExpression>
#include <QString>
#include <QTextDocument>

namespace {
// The body between its tags; the whole text when there are none.
QString bodyOf(const QString &html)
{
    static const QRegularExpression open(
        QStringLiteral("<body\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = open.match(html);
    const qsizetype from = start.hasMatch() ? start.capturedEnd() : 0;
    qsizetype to = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (to < from)
        to = html.size();
    return html.mid(from, to - from);
}
} // namespace

void WordHtmlToDocument(const QByteArray &html, QTextDocument &document)
{
    QString body = bodyOf(QString::fromUtf8(html));
    // Each section opens with a comment and a line break of its own.
    static const QRegularExpression sectionStart(
        QStringLiteral("<!--Section Begins-->\\s*(<br>)?"));
    body.remove(sectionStart);
    body.remove(QStringLiteral("<!--Section Ends-->"));
    // Every paragraph comes as "<p><div ...><p ...>text</p></div>": the
    // first, empty paragraph and the division are only wrapping (the inner
    // paragraph states the alignment again).
    static const QRegularExpression wrapper(
        QStringLiteral("<p>\\s*<div\\b[^>]*>|</div>"), QRegularExpression::CaseInsensitiveOption);
    body.remove(wrapper);
    // The line breaks of the source around a paragraph's text are layout of
    // the HTML, not spaces of the document.
    static const QRegularExpression afterOpen(
        QStringLiteral("(<p\\b[^>]*>)\\s+"), QRegularExpression::CaseInsensitiveOption);
    body.replace(afterOpen, QStringLiteral("\\1"));
    static const QRegularExpression afterBlock(
        QStringLiteral("</p>\\s+"), QRegularExpression::CaseInsensitiveOption);
    body.replace(afterBlock, QStringLiteral("</p>"));
    static const QRegularExpression beforeClose(
        QStringLiteral("[\\r\\n]+</p>"), QRegularExpression::CaseInsensitiveOption);
    body.replace(beforeClose, QStringLiteral("</p>"));
    // An empty paragraph of the document is one too, as Qt marks it.
    static const QRegularExpression empty(
        QStringLiteral("<p style=\"([^\"]*)\"></p>"), QRegularExpression::CaseInsensitiveOption);
    body.replace(empty, QStringLiteral("<p style=\"-qt-paragraph-type:empty; \\1\"></p>"));
    // A tab stays a tab character; HTML would make it a space.
    body.replace(QLatin1Char('\t'), QLatin1String("<span style=\"white-space: pre\">\t</span>"));
    document.setHtml(QLatin1String("<html><body>") + body + QLatin1String("</body></html>"));
}

QByteArray WordHtmlToRtf(const QByteArray &html)
{
    QTextDocument document;
    WordHtmlToDocument(html, document);
    return DocumentToRtf(document);
}

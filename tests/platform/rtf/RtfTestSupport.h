#pragma once

#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cctype>
#include <string>

// A readable account of a document: one line per paragraph with its format,
// then its runs with the attributes the reader and writer carry. Two
// documents that describe alike show the same text in the same formats.
inline QString DescribeCharFormat(const QTextDocument &document, const QTextCharFormat &f)
{
    QString family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
    if (family.isEmpty())
        family = document.defaultFont().family();
    const double points
        = f.fontPointSize() > 0 ? f.fontPointSize() : document.defaultFont().pointSizeF();
    QString out = QStringLiteral("%1 %2").arg(family).arg(points);
    if (f.fontWeight() > QFont::Medium)
        out += QLatin1String(" b");
    if (f.fontItalic())
        out += QLatin1String(" i");
    if (f.fontUnderline())
        out += QLatin1String(" u");
    if (f.fontStrikeOut())
        out += QLatin1String(" s");
    if (f.foreground().style() != Qt::NoBrush)
        out += QLatin1String(" fg") + f.foreground().color().name();
    if (f.background().style() != Qt::NoBrush)
        out += QLatin1String(" bg") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += QLatin1String(" super");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += QLatin1String(" sub");
    if (const int raise = f.intProperty(RtfRaise))
        out += QStringLiteral(" raise=%1").arg(raise);
    if (f.fontCapitalization() == QFont::SmallCaps)
        out += QLatin1String(" smallcaps");
    if (f.fontCapitalization() == QFont::AllUppercase)
        out += QLatin1String(" caps");
    if (f.hasProperty(QTextFormat::FontLetterSpacing))
        out += QStringLiteral(" spacing=%1").arg(f.fontLetterSpacing());
    if (f.isAnchor())
        out += QLatin1String(" href=") + f.anchorHref();
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        out += QStringLiteral(" picture=%1:%2x%3:%4")
                   .arg(image.intProperty(RtfPictureKind))
                   .arg(qRound(image.width() * 15))
                   .arg(qRound(image.height() * 15))
                   .arg(QString::fromLatin1(
                       image.property(RtfPictureData).toByteArray().toHex().left(16)));
    }
    return out;
}

inline QString DescribeBlockFormat(const QTextBlockFormat &f)
{
    QString out;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    out += a & Qt::AlignHCenter ? QLatin1String("center")
        : a & Qt::AlignJustify  ? QLatin1String("justify")
        : a & Qt::AlignRight    ? QLatin1String("right")
                                : QLatin1String("left");
    if (f.leftMargin())
        out += QStringLiteral(" left=%1").arg(f.leftMargin());
    if (f.rightMargin())
        out += QStringLiteral(" right=%1").arg(f.rightMargin());
    if (f.textIndent())
        out += QStringLiteral(" first=%1").arg(f.textIndent());
    if (f.topMargin())
        out += QStringLiteral(" before=%1").arg(f.topMargin());
    if (f.bottomMargin())
        out += QStringLiteral(" after=%1").arg(f.bottomMargin());
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += QLatin1String(" pagebreak");
    if (f.layoutDirection() == Qt::RightToLeft)
        out += QLatin1String(" rtl");
    if (f.hasProperty(QTextFormat::LineHeight))
        out += QStringLiteral(" line=%1/%2").arg(f.lineHeight()).arg(f.lineHeightType());
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    if (!tabs.isEmpty()) {
        out += QLatin1String(" tabs=");
        for (const QTextOption::Tab &t : tabs)
            out += QStringLiteral("%1:%2,").arg(t.position).arg(t.type);
    }
    return out;
}

inline QString Describe(const QTextDocument &document)
{
    const RtfDocumentSettings settings = DocumentSettings(document);
    QString out = QStringLiteral("deftab=%1 paper=%2x%3 margins=%4,%5,%6,%7\n")
                      .arg(settings.defaultTab)
                      .arg(settings.paperWidth)
                      .arg(settings.paperHeight)
                      .arg(settings.marginLeft)
                      .arg(settings.marginRight)
                      .arg(settings.marginTop)
                      .arg(settings.marginBottom);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += QLatin1Char('[') + DescribeBlockFormat(block.blockFormat()) + QLatin1String("]");
        if (block.length() == 1)
            out += QLatin1String(" <") + DescribeCharFormat(document, block.charFormat())
                + QLatin1Char('>');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            out += QLatin1String(" {") + DescribeCharFormat(document, fragment.charFormat())
                + QLatin1String("}\"") + fragment.text() + QLatin1Char('"');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// Reads RTF into a fresh document, as the whole document: its settings
// are kept with it. Returns the parts the reader left out.
inline unsigned LoadRtf(QTextDocument &document, const QByteArray &rtf)
{
    QTextCursor cursor(&document);
    const RtfReadResult result = InsertRtf(cursor, rtf);
    MergeDocumentSettings(document, result.settings);
    return result.droppedParts;
}

// The document's characters as stored (no-break spaces and line breaks
// kept), paragraphs joined by "\n".
inline QString PlainTextOfRtf(const QByteArray &rtf)
{
    QTextDocument document;
    LoadRtf(document, rtf);
    return document.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// IMAGE as a PNG file.
inline QByteArray PngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Test names from the cases' names: letters and digits, the rest as '_'.
struct CaseName
{
    template<class Info> std::string operator()(const Info &caseInfo) const
    {
        std::string name;
        for (const char *c = caseInfo.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    }
};

// Reads INPUT, writes the result and reads that again: the second document
// must describe exactly like the first. Returns an empty string when it
// does, else what differs. The fuzzer and the corpus test share it.
inline std::string CheckRereadsIdentically(const QByteArray &input)
{
    QTextDocument first;
    LoadRtf(first, input);
    const QByteArray written = DocumentToRtf(first);
    QTextDocument second;
    LoadRtf(second, written);
    const QString a = Describe(first);
    const QString b = Describe(second);
    if (a == b)
        return {};
    return "read:\n" + a.toStdString() + "reread:\n" + b.toStdString() + "written:\n"
        + written.toStdString();
}

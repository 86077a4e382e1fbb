/*
 * Turns a range of a QTextDocument into an RTF byte string. write() walks the blocks that overlap
 * the range. For each block it writes the paragraph properties, cached per block format index, and
 * then each fragment's clipped text. Before each fragment, switchTo() writes only the character
 * control words that differ from the state last written. Fonts, colours and link addresses get
 * table indexes the first time they are met. The font and colour tables are therefore built after
 * the body and put in front of it. A link is opened as a field group by switchTo() and closed by
 * switchTo() or endParagraph(), which restore the state saved in outsideLink_.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/formats/FontNames.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfCharState.h"
#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfPictures.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Every length is converted with this factor; for example, a 10-pixel margin becomes 150 twips.
constexpr double kTwipsPerPixel = 15.0;

using CharProps = RtfCharState;

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundToInt(double value)
{
    return static_cast<int>(std::lround(value));
}

// The parameter follows the word with no delimiter, so ("\\fs", 24) gives \fs24; the caller must
// end the word with a space or another control word.
void appendNumber(QByteArray &out, const char *word, int value)
{
    out += word;
    out += QByteArray::number(value);
}

// Appends TEXT escaped for RTF: specials as control symbols or words,
// Windows-1252 characters as \'hh, everything else (control characters
// too) as \uN with \'3f, a question mark, for readers without Unicode; a
// form feed is a page break. SEMICOLONS is false inside the font table,
// where a semicolon would end the name.
void appendEscaped(QByteArray &out, QStringView text, bool semicolons = true)
{
    static const char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Printable ASCII is written as it stands, except that a backslash or brace gets a leading
        // backslash and a semicolon is dropped when SEMICOLONS is false.
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            if (c != ';' || semicolons)
                out += char(c);
            continue;
        }
        switch (c) {
        case '\t':
            out += "\\tab ";
            continue;
        case 0x2028:
            out += "\\line ";
            continue;
        case 0x0C:
            out += "\\page ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case 0xFDD0:
        case 0xFDD1:
        case 0xFFFC:
            continue; // frame marks and objects carry no text
        default:
            break;
        }
        const int byte = c < 0x20 ? -1 : UnicodeToWindows1252(c);
        if (byte >= 0) {
            out += "\\'";
            out += hex[byte >> 4];
            out += hex[byte & 15];
            continue;
        }
        // Surrogate pairs are written as their two halves, each one a
        // signed 16-bit number as the format has it.
        appendNumber(out, "\\u", static_cast<qint16>(c));
        out += "\\'3f";
    }
}

// Appends TEXT inside a field instruction, where only characters count:
// ASCII as it stands (RTF's specials escaped), everything else as \uN.
void appendInstruction(QByteArray &out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80) {
            if (u == '\\' || u == '{' || u == '}')
                out += '\\';
            out += char(u);
        } else {
            appendNumber(out, "\\u", static_cast<qint16>(u));
            out += "\\'3f";
        }
    }
}

// Gathers one RTF output. WriteRtf builds a fresh instance per call, and the tables, caches and
// body are never cleared during its life.
class Writer
{
public:
    explicit Writer(const QTextDocument &document);
    QByteArray write(int from, int to, bool withSettings);

private:
    const CharProps &charProps(int formatIndex, const QTextFormat &format);
    CharProps makeCharProps(const QTextCharFormat &format);
    const QByteArray &paraProps(int formatIndex, const QTextBlockFormat &format);
    int fontIndex(const QString &family);
    int colorIndex(const QBrush &brush);
    int linkIndex(const QString &address);
    void switchTo(const CharProps &props);
    void endParagraph();
    bool appendPicture(const QTextCharFormat &format);
    QByteArray settings() const;

    const QTextDocument &document_;
    // The body is written first because writing it fills the font, colour and link tables that the
    // header must list.
    QByteArray body_;
    // A font's position in this list is its \fN number.
    QStringList fonts_;
    QHash<QString, int> fontIndexes_;
    // Colour table entries 1 and up, in order of first use; entry 0 is the automatic colour.
    QList<QRgb> colors_;
    QHash<QRgb, int> colorIndexes_;
    QStringList links_; // link 1 is links_[0]
    QHash<QString, int> linkIndexes_;
    CharProps outsideLink_; // the state around the open link's group
    // Keyed by the document's character format index. makeCharProps therefore runs once per
    // distinct format, and font, colour and link indexes are registered in order of first
    // appearance.
    QHash<int, CharProps> charCache_;
    QHash<int, QByteArray> paraCache_;
    // The character state a reader would have at the current end of body_; switchTo() writes only
    // the differences from it.
    CharProps written_;
    QString defaultFamily_;
    // Used when neither the fragment format nor the document font gives a positive point size, for
    // example with a pixel-sized font.
    double defaultPoints_ = 12;
};

// Registering the default family first gives it index 0, as \deff0 says. Setting written_.font to
// 0 means a fragment in the default font writes no \f word.
Writer::Writer(const QTextDocument &document)
    : document_(document)
{
    const QFont font = document.defaultFont();
    defaultFamily_ = FontFamilyName(font.family());
    if (font.pointSizeF() > 0)
        defaultPoints_ = font.pointSizeF();
    // Font 0 is the document's default font, which \deff0 names.
    fontIndex(defaultFamily_);
    written_.font = 0;
}

// Indexes are dense and follow the order of first use; a family seen again gets its existing
// index.
int Writer::fontIndex(const QString &family)
{
    const auto found = fontIndexes_.constFind(family);
    if (found != fontIndexes_.constEnd())
        return *found;
    const int index = int(fonts_.size());
    fonts_.append(family);
    fontIndexes_.insert(family, index);
    return index;
}

// No brush, or a fully transparent colour, maps to 0, the automatic colour. Any other alpha is
// dropped by rgb(), so half-transparent red is written as opaque red. The index is taken after the
// append, so the first colour gets 1.
int Writer::colorIndex(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush || brush.color().alpha() == 0)
        return 0;
    const QRgb rgb = brush.color().rgb();
    const auto found = colorIndexes_.constFind(rgb);
    if (found != colorIndexes_.constEnd())
        return *found;
    colors_.append(rgb);
    const int index = int(colors_.size()); // entry 0 is the automatic colour
    colorIndexes_.insert(rgb, index);
    return index;
}

// Link numbers start at 1, so 0 in CharProps::link can mean no link; number N is links_[N - 1].
int Writer::linkIndex(const QString &address)
{
    const auto found = linkIndexes_.constFind(address);
    if (found != linkIndexes_.constEnd())
        return *found;
    links_.append(address);
    const int index = int(links_.size());
    linkIndexes_.insert(address, index);
    return index;
}

// The first entry of FontFamilies wins, and FontFamily is used only when that list is empty. Bold
// starts above Medium, so DemiBold and heavier weights are bold. The RtfRaise property reads as 0
// when it is absent. Letter spacing is taken only when it is absolute; percentage spacing is not
// written. An anchor without an href gets no link.
CharProps Writer::makeCharProps(const QTextCharFormat &format)
{
    CharProps props;
    QString family = format.property(QTextFormat::FontFamilies).toStringList().value(0);
    if (family.isEmpty())
        family = format.property(QTextFormat::FontFamily).toString();
    // The family alone: a foundry in brackets is no name another program knows.
    props.font = fontIndex(family.isEmpty() ? defaultFamily_ : FontFamilyName(family));
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPoints_;
    // Half points are rounded with a floor of 1: 10.5 pt gives 21, and 0.2 pt gives 1 instead of
    // 0.
    props.halfPoints = qMax(1, roundToInt(points * 2));
    props.bold = format.fontWeight() > QFont::Medium;
    props.italic = format.fontItalic();
    props.underline = format.fontUnderline();
    props.strike = format.fontStrikeOut();
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        props.script = CharProps::Super;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        props.script = CharProps::Sub;
    props.raise = format.intProperty(RtfRaise);
    if (format.fontCapitalization() == QFont::SmallCaps)
        props.capitals = CharProps::SmallCapitals;
    else if (format.fontCapitalization() == QFont::AllUppercase)
        props.capitals = CharProps::AllCapitals;
    if (format.hasProperty(QTextFormat::FontLetterSpacing)
        && format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        props.spacing = roundToInt(format.fontLetterSpacing() * kTwipsPerPixel);
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        props.link = linkIndex(format.anchorHref());
    props.foreground = colorIndex(format.foreground());
    props.background = colorIndex(format.background());
    return props;
}

// The first call for a format index builds and stores the properties; later calls return the
// stored value.
const CharProps &Writer::charProps(int formatIndex, const QTextFormat &format)
{
    auto found = charCache_.find(formatIndex);
    if (found == charCache_.end())
        found = charCache_.insert(formatIndex, makeCharProps(format.toCharFormat()));
    return *found;
}

// Starts with \pard, which resets every paragraph property, so each cached string is complete on
// its own. After that it adds only the properties that are set or nonzero, and ends with a space.
const QByteArray &Writer::paraProps(int formatIndex, const QTextBlockFormat &format)
{
    auto found = paraCache_.find(formatIndex);
    if (found != paraCache_.end())
        return *found;

    QByteArray out = "\\pard";
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    // Alignment flags are tested in this order; left or leading alignment writes nothing, as that
    // is the default after \pard.
    if (alignment & Qt::AlignHCenter)
        out += "\\qc";
    else if (alignment & Qt::AlignJustify)
        out += "\\qj";
    else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        out += "\\qr";
    // The left indent is the margin plus the indent level times the document's indent width. For
    // example, a margin of 10, level 2 and width 40 give 90 px, which is 1350 twips.
    const double left = format.leftMargin() + format.indent() * document_.indentWidth();
    // A value that rounds to 0 twips is left out, so a margin of 0.02 px writes no \li.
    if (const int twips = roundToInt(left * kTwipsPerPixel))
        appendNumber(out, "\\li", twips);
    if (const int twips = roundToInt(format.rightMargin() * kTwipsPerPixel))
        appendNumber(out, "\\ri", twips);
    if (const int twips = roundToInt(format.textIndent() * kTwipsPerPixel))
        appendNumber(out, "\\fi", twips);
    if (const int twips = roundToInt(format.topMargin() * kTwipsPerPixel))
        appendNumber(out, "\\sb", twips);
    if (const int twips = roundToInt(format.bottomMargin() * kTwipsPerPixel))
        appendNumber(out, "\\sa", twips);
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += "\\pagebb";
    if (format.layoutDirection() == Qt::RightToLeft)
        out += "\\rtlpar";
    if (format.hasProperty(QTextFormat::LineHeight)) {
        const double height = format.lineHeight();
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // A proportional height is a percentage, and 240 is single spacing under \slmult1, so
            // 150% gives \sl360.
            appendNumber(out, "\\sl", roundToInt(height * 240.0 / 100.0));
            out += "\\slmult1";
            break;
        case QTextBlockFormat::FixedHeight:
            // A negative \sl means exactly this height, so a fixed 20 px gives \sl-300; a positive
            // value (next case) means at least.
            appendNumber(out, "\\sl", -roundToInt(height * kTwipsPerPixel));
            out += "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            appendNumber(out, "\\sl", roundToInt(height * kTwipsPerPixel));
            out += "\\slmult0";
            break;
        // Any other height type, single height included, writes no spacing words.
        default:
            break;
        }
    }
    // The alignment word, if any, must come before its \tx; a left tab has none.
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        appendNumber(out, "\\tx", roundToInt(tab.position * kTwipsPerPixel));
    }
    // Ends the last control word so that text starting with a letter or digit is not read as part
    // of it.
    out += ' ';
    return *paraCache_.insert(formatIndex, out);
}

// Writes the control words that turn the written character state into
// PROPS. A link is a HYPERLINK field whose result is the linked text; the
// state returns to what it was before the field once its group closes.
void Writer::switchTo(const CharProps &props)
{
    // The closing "}}" ends the result group and the field group. The reader then returns to the
    // state from before the field, so written_ is reset to outsideLink_ to match.
    if (props.link != written_.link) {
        if (written_.link) {
            body_ += "}}";
            written_ = outsideLink_;
        }
        if (props.link) {
            // Saved so that closing this link can restore the state the reader will return to.
            outsideLink_ = written_;
            // A place in the document is a bookmark (\l), anything else an
            // address; a quote would end the argument, and a backslash in
            // it is doubled.
            QString address = links_.value(props.link - 1);
            address.replace(QLatin1Char('"'), QLatin1String("%22"));
            address.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            // A lone "#" is written as an address, not as a bookmark. For "#top", the instruction
            // reads \l "top", with the backslash escaped in RTF.
            const bool bookmark = address.size() > 1 && address.startsWith(QLatin1Char('#'));
            body_ += "{\\field{\\*\\fldinst HYPERLINK ";
            body_ += bookmark ? "\\\\l \"" : "\"";
            appendInstruction(body_, bookmark ? QStringView(address).mid(1) : QStringView(address));
            // The result group is left open, so the control words below and the following text
            // land inside the link.
            body_ += "\"}{\\fldrslt ";
            written_.link = props.link;
        }
    }
    // Used to append the delimiting space only when at least one control word was written.
    const qsizetype before = body_.size();
    if (props.font != written_.font)
        appendNumber(body_, "\\f", props.font);
    if (props.halfPoints != written_.halfPoints)
        appendNumber(body_, "\\fs", props.halfPoints);
    if (props.bold != written_.bold)
        body_ += props.bold ? "\\b" : "\\b0";
    if (props.italic != written_.italic)
        body_ += props.italic ? "\\i" : "\\i0";
    if (props.underline != written_.underline)
        body_ += props.underline ? "\\ul" : "\\ulnone";
    if (props.strike != written_.strike)
        body_ += props.strike ? "\\strike" : "\\strike0";
    if (props.script != written_.script)
        body_ += props.script == CharProps::Super ? "\\super"
            : props.script == CharProps::Sub      ? "\\sub"
                                                  : "\\nosupersub";
    // A negative raise is written as \dn with its magnitude, so -6 gives \dn6.
    if (props.raise != written_.raise) {
        if (props.raise >= 0)
            appendNumber(body_, "\\up", props.raise);
        else
            appendNumber(body_, "\\dn", -props.raise);
    }
    // Small caps and all caps are separate toggles, so the old one is switched off before the new
    // one is switched on.
    if (props.capitals != written_.capitals) {
        if (written_.capitals == CharProps::SmallCapitals)
            body_ += "\\scaps0";
        else if (written_.capitals == CharProps::AllCapitals)
            body_ += "\\caps0";
        if (props.capitals == CharProps::SmallCapitals)
            body_ += "\\scaps";
        else if (props.capitals == CharProps::AllCapitals)
            body_ += "\\caps";
    }
    if (props.spacing != written_.spacing) {
        // Quarter points for older readers, then the exact twips.
        appendNumber(body_, "\\expnd", props.spacing / 5);
        appendNumber(body_, "\\expndtw", props.spacing);
    }
    if (props.foreground != written_.foreground)
        appendNumber(body_, "\\cf", props.foreground);
    if (props.background != written_.background)
        appendNumber(body_, "\\highlight", props.background);
    if (body_.size() != before)
        body_ += ' ';
    // The link number is copied too, so the next call compares against the field that is now open.
    written_ = props;
}

// A paragraph's mark ends the link it is in, and a raised or lowered
// paragraph end goes back to the baseline: other readers take the
// paragraph format that follows as ending neither and lose text.
void Writer::endParagraph()
{
    // Closes any open field before \par and restores the state from before it.
    if (written_.link) {
        body_ += "}}";
        written_ = outsideLink_;
    }
    if (written_.script != CharProps::Normal || written_.raise != 0) {
        CharProps props = written_;
        props.script = CharProps::Normal;
        props.raise = 0;
        switchTo(props);
    }
}

// An inline picture as \pict with its data and its size: the pixels as
// \picw and \pich, the size shown as the goal in twips. False for an object
// that is no picture we read.
bool Writer::appendPicture(const QTextCharFormat &format)
{
    // Only image formats that carry stored PNG or JPEG data are written; anything else returns
    // false, and write() escapes the character instead.
    if (!format.isImageFormat())
        return false;
    const QTextImageFormat image = format.toImageFormat();
    const QByteArray data = image.property(RtfPictureData).toByteArray();
    const int kind = image.intProperty(RtfPictureKind);
    if (data.isEmpty() || (kind != RtfPicturePng && kind != RtfPictureJpeg))
        return false;
    // The pixel size as read, or from the header of the data itself (a
    // picture is never decoded to be written).
    QSize pixels(image.intProperty(RtfPicturePixelWidth), image.intProperty(RtfPicturePixelHeight));
    // A zero stored size is replaced by the size read from the data's header.
    if (pixels.isEmpty())
        pixels = PicturePixelSize(data);
    // If even the header gives no size, the shown size, rounded, stands in for the pixel size.
    const int width = pixels.isEmpty() ? roundToInt(image.width()) : pixels.width();
    const int height = pixels.isEmpty() ? roundToInt(image.height()) : pixels.height();
    body_ += "{\\pict";
    body_ += kind == RtfPicturePng ? "\\pngblip" : "\\jpegblip";
    appendNumber(body_, "\\picw", width);
    appendNumber(body_, "\\pich", height);
    // A scale as read stays, the goal size giving the rest of the size shown.
    const int scaleX = image.hasProperty(RtfPictureScaleX)
        ? std::clamp(image.intProperty(RtfPictureScaleX), 1, 10000)
        : 100;
    const int scaleY = image.hasProperty(RtfPictureScaleY)
        ? std::clamp(image.intProperty(RtfPictureScaleY), 1, 10000)
        : 100;
    const double shownWidth = image.width() > 0 ? image.width() : width;
    const double shownHeight = image.height() > 0 ? image.height() : height;
    // The goal is the shown size divided by the scale. A picture shown 200 px wide at scale 50
    // gets \picwgoal6000, which at 50% displays as 3000 twips, or 200 px.
    appendNumber(body_, "\\picwgoal", roundToInt(shownWidth * kTwipsPerPixel * 100 / scaleX));
    appendNumber(body_, "\\pichgoal", roundToInt(shownHeight * kTwipsPerPixel * 100 / scaleY));
    // Scale words are written only when a scale differs from 100.
    if (scaleX != 100 || scaleY != 100) {
        appendNumber(body_, "\\picscalex", scaleX);
        appendNumber(body_, "\\picscaley", scaleY);
    }
    body_ += '\n';
    static const char hex[] = "0123456789abcdef";
    // Each byte becomes two lowercase hex digits, with a line break after every 64 bytes (128
    // digits).
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        body_ += hex[byte >> 4];
        body_ += hex[byte & 15];
        if (i % 64 == 63)
            body_ += '\n';
    }
    body_ += "}";
    return true;
}

// The document's own settings as it was read: default tab stops, page size
// and margins.
QByteArray Writer::settings() const
{
    // A negative value means the setting is absent, and its word is left out; the trailing newline
    // is added only when something was written.
    const RtfDocumentSettings s = DocumentSettings(document_);
    QByteArray out;
    const std::pair<const char *, int> words[] = {{"\\deftab", s.defaultTab},
        {"\\paperw", s.paperWidth}, {"\\paperh", s.paperHeight}, {"\\margl", s.marginLeft},
        {"\\margr", s.marginRight}, {"\\margt", s.marginTop}, {"\\margb", s.marginBottom}};
    for (const auto &[word, value] : words) {
        if (value >= 0)
            appendNumber(out, word, value);
    }
    if (!out.isEmpty())
        out += '\n';
    return out;
}

QByteArray Writer::write(int from, int to, bool withSettings)
{
    // Only a starting capacity, at two bytes per character plus room for the header words.
    body_.reserve((to - from) * 2 + 256);
    QByteArray lastPara;
    // Starts at the block that contains FROM, even when FROM falls in the middle of it.
    QTextBlock block = document_.findBlock(from);
    while (block.isValid()) {
        const QByteArray &para = paraProps(block.blockFormatIndex(), block.blockFormat());
        // The comparison is on bytes, so two block formats that produce the same words do not
        // repeat \pard.
        if (para != lastPara) {
            body_ += para;
            lastPara = para;
        }
        bool empty = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position();
            const int end = start + fragment.length();
            // Each fragment is clipped to [from, to). For example, a fragment at 10..20 with a
            // range of 15..30 gives characters 5..10 of its text. A fragment that lies wholly
            // outside the range is skipped.
            const int first = qMax(start, from);
            const int last = qMin(end, to);
            if (first >= last)
                continue;
            switchTo(charProps(fragment.charFormatIndex(), fragment.charFormat()));
            const QString text = fragment.text();
            const QStringView part = QStringView(text).mid(first - start, last - first);
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                for (const QChar c : part) {
                    // Each object replacement character tries to become a picture. When that
                    // fails, appendEscaped drops U+FFFC, so an object that is not a picture writes
                    // no text.
                    if (c != QChar::ObjectReplacementCharacter || !appendPicture(format))
                        appendEscaped(body_, QStringView(&c, 1));
                }
            } else {
                appendEscaped(body_, part);
            }
            empty = false;
        }
        // An empty paragraph keeps the format of its mark (its height and
        // what typing in it gives).
        if (empty) {
            // A copy of the paragraph mark's properties with the link cleared, so an empty
            // paragraph never opens a field.
            CharProps mark = charProps(block.charFormatIndex(), block.charFormat());
            mark.link = 0;
            switchTo(mark);
        } else {
            endParagraph();
        }
        body_ += "\\par\n";
        // position + length - 1 is where the block's paragraph mark is. For a block at 0 of length
        // 6 and TO = 5, the mark at 5 ends the loop after that block's \par.
        if (block.position() + block.length() - 1 >= to)
            break;
        block = block.next();
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        appendNumber(out, "{\\f", i);
        out += "\\fnil\\fcharset0 ";
        // Semicolons are dropped from font names, because a semicolon ends the table entry.
        appendEscaped(out, fonts_[i], false);
        out += ";}";
    }
    // The lone ";" is entry 0, the automatic colour, which is why colorIndex() numbers from 1.
    out += "}\n{\\colortbl ;";
    for (const QRgb rgb : qAsConst(colors_)) {
        appendNumber(out, "\\red", qRed(rgb));
        appendNumber(out, "\\green", qGreen(rgb));
        appendNumber(out, "\\blue", qBlue(rgb));
        out += ';';
    }
    out += "}\n";
    if (withSettings)
        out += settings();
    out += body_;
    out += "}\n";
    return out;
}

} // namespace

// A TO before FROM is raised to FROM. An empty range still writes the block at FROM: all its
// fragments are skipped, so it becomes one empty paragraph with the mark's format and a \par.
QByteArray WriteRtf(const QTextDocument &document, int from, int to, bool settings)
{
    Writer writer(document);
    return writer.write(from, qMax(from, to), settings);
}

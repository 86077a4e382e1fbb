#include "platform/wordimport/WordFile.h"

#include "platform/wordimport/CompoundFile.h"
#include "platform/wordimport/LittleEndian.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_set>

namespace {
constexpr quint16 kFibMagic = 0xA5EC;
// Word's formatting pages are 512 bytes wherever the compound file's
// sectors lie.
constexpr qsizetype kPageSize = 512;
// What is read of the file information block: every Word's lies in it.
constexpr qsizetype kFibSize = 4096;
// Word's page margins when its section states none, and the converter's.
constexpr int kWordDefaultSideMargin = 1800;
constexpr int kWordDefaultTopBottomMargin = 1440;
constexpr int kOneInch = 1440;
// Styles followed from one to the one it is based on.
constexpr int kMaxStyleDepth = 16;
constexpr int kNoStyle = 0xFFF;
// Levels of drawing records looked into: Word nests shapes in groups.
constexpr int kMaxDrawingDepth = 16;

// The formatting entries (sprms) of GRPPRL from BEGIN to END, each handed to
// VISIT with its code and operand; an entry that runs past the end ends it.
void forEachSprm(const QByteArray &grpprl, qsizetype begin, qsizetype end,
    const std::function<void(quint16, const QByteArray &)> &visit)
{
    end = std::min(end, grpprl.size());
    qsizetype at = begin;
    while (at >= 0 && at + 2 <= end) {
        const quint16 sprm = Little16At(grpprl, at);
        at += 2;
        qsizetype length = 0;
        switch (sprm >> 13) {
        case 0:
        case 1:
            length = 1;
            break;
        case 2:
        case 4:
        case 5:
            length = 2;
            break;
        case 3:
            length = 4;
            break;
        case 7:
            length = 3;
            break;
        default: // the operand's size comes first
            if (at >= end)
                return;
            if (sprm == 0xD608) // table definitions count in two bytes
                length = qsizetype(Little16At(grpprl, at)) + 1;
            else if (sprm == 0xC615 && ByteAt(grpprl, at) == 255)
                return; // tab changes of a form not needed here
            else
                length = qsizetype(ByteAt(grpprl, at)) + 1;
            break;
        }
        if (at + length > end)
            return;
        visit(sprm, grpprl.mid(at, length));
        at += length;
    }
}

// What is read of one Word 97 document.
class WordDocumentReader
{
public:
    WordDocumentReader(CompoundFile &compound, const CompoundFile::Stream &document)
        : compound_(compound)
        , document_(document)
    { }

    unsigned parts()
    {
        fib_ = compound_.read(document_, 0, kFibSize);
        if (WordVersionOfFib(fib_) != WordVersion::Word97)
            return 0;
        const quint16 flags = Little16At(fib_, 0x0A);
        const QString table = flags & 0x0200 ? QStringLiteral("1Table") : QStringLiteral("0Table");
        if (!compound_.findStream(table, table_))
            return 0;
        // The file information block's parts come one after the other, each
        // after its count: 16-bit words, 32-bit words, offset-length pairs.
        const qsizetype words = Little16At(fib_, 32);
        const qsizetype longsAt = 34 + 2 * words + 2;
        const qsizetype longs = Little16At(fib_, 34 + 2 * words);
        pairsAt_ = longsAt + 4 * longs + 2;
        if (longs < 11 || pairsAt_ > fib_.size())
            return 0;
        // Only the pairs in the bytes read count.
        pairs_ = int(std::min<qsizetype>(
            Little16At(fib_, longsAt + 4 * longs), (fib_.size() - pairsAt_) / 8));

        unsigned parts = 0;
        if (flags & 0x0008)
            parts |= WordInlinePictures;
        if (Little32At(fib_, longsAt + 4 * 9) > 0) // characters of text-box stories
            parts |= WordTextBoxes;
        if (pairLength(40) > 0 && holdsDrawings()) // shapes anchored in the text
            parts |= WordDrawings;
        parts |= formattingParts();
        if (marginsOtherThanAnInch())
            parts |= WordPageMarginsOtherThanAnInch;
        return parts;
    }

private:
    quint32 pairOffset(int index) const
    {
        return index < pairs_ ? Little32At(fib_, pairsAt_ + 8 * qsizetype(index)) : 0;
    }
    quint32 pairLength(int index) const
    {
        return index < pairs_ ? Little32At(fib_, pairsAt_ + 8 * qsizetype(index) + 4) : 0;
    }
    QByteArray tableBytes(int index)
    {
        return compound_.read(table_, pairOffset(index), qsizetype(pairLength(index)));
    }

    // Whether the main text's drawing holds a shape other than pictures and
    // text boxes (groups, the page background and deleted shapes aside).
    bool holdsDrawings()
    {
        const QByteArray art = tableBytes(50);
        if (art.size() < 8)
            return false;
        // The drawing group's container first, then each drawing after the
        // byte that says whose it is (0: the main text's, 1: the headers').
        qsizetype at = 8 + qsizetype(Little32At(art, 4));
        while (at + 9 <= art.size()) {
            const bool mainText = ByteAt(art, at) == 0;
            const qsizetype end = at + 9 + qsizetype(Little32At(art, at + 5));
            if (end > art.size() || end <= at)
                return false;
            if (mainText && containsDrawing(art, at + 1, end, 0))
                return true;
            at = end;
        }
        return false;
    }

    static bool containsDrawing(const QByteArray &art, qsizetype at, qsizetype end, int depth)
    {
        if (depth > kMaxDrawingDepth)
            return false;
        while (at + 8 <= end) {
            const quint16 versionAndInstance = Little16At(art, at);
            const quint16 type = Little16At(art, at + 2);
            const quint64 length = Little32At(art, at + 4);
            if (length > quint64(end - at - 8))
                return false;
            if (type == 0xF00A && length >= 8) { // a shape: its kind and flags
                const quint16 kind = versionAndInstance >> 4;
                const quint32 flags = Little32At(art, at + 12);
                const bool apart = flags & (0x1 | 0x4 | 0x8 | 0x400);
                if (!apart && kind != 75 && kind != 202)
                    return true;
            }
            if ((versionAndInstance & 0xF) == 0xF
                && containsDrawing(art, at + 8, at + 8 + qsizetype(length), depth + 1))
                return true;
            at += 8 + qsizetype(length);
        }
        return false;
    }

    // The formatting pages the table at INDEX lists, each read once.
    std::vector<QByteArray> formattingPages(int index)
    {
        const QByteArray plc = tableBytes(index);
        const qsizetype count = (plc.size() - 4) / 8;
        std::vector<QByteArray> pages;
        std::unordered_set<quint32> seen;
        const quint64 available = document_.size / quint64(kPageSize);
        for (qsizetype i = 0; i < count; ++i) {
            const quint32 page = Little32At(plc, 4 * (count + 1) + 4 * i) & 0x3FFFFF;
            if (page >= available || !seen.insert(page).second)
                continue;
            QByteArray bytes = compound_.read(document_, quint64(page) * kPageSize, kPageSize);
            if (bytes.size() == kPageSize)
                pages.push_back(std::move(bytes));
        }
        return pages;
    }

    // The formatting a style gives and the style it is based on.
    struct Style
    {
        int base = kNoStyle;
        QByteArray paragraph; // entries of a paragraph style
        QByteArray character; // entries of a paragraph or character style
    };

    // The style sheet's styles by number.
    std::vector<Style> styles()
    {
        const QByteArray sheet = tableBytes(1);
        const qsizetype infoSize = Little16At(sheet, 0);
        const int count = Little16At(sheet, 2);
        const qsizetype baseSize = Little16At(sheet, 4);
        std::vector<Style> styles;
        qsizetype at = 2 + infoSize;
        for (int i = 0; i < count && at + 2 <= sheet.size(); ++i) {
            const qsizetype start = at + 2;
            const qsizetype end = start + Little16At(sheet, at);
            if (end > sheet.size())
                break;
            at = end;
            Style style;
            if (end > start) {
                const quint16 kindAndBase = Little16At(sheet, start + 2);
                const int kind = kindAndBase & 0xF; // 1 paragraph, 2 character style
                style.base = kindAndBase >> 4;
                const int parts = Little16At(sheet, start + 4) & 0xF;
                // The name (a count and 16-bit characters with a zero after
                // them), then each part after its size, at even offsets.
                qsizetype part = start + baseSize;
                part += 2 + 2 * qsizetype(Little16At(sheet, part)) + 2;
                for (int n = 0; n < parts; ++n) {
                    part += (part - start) % 2;
                    const qsizetype size = Little16At(sheet, part);
                    if (part + 2 + size > end)
                        break;
                    const QByteArray bytes = sheet.mid(part + 2, size);
                    if (kind == 1 && n == 0)
                        style.paragraph = bytes.mid(2); // after the style's number
                    else if ((kind == 1 && n == 1) || (kind == 2 && n == 0))
                        style.character = bytes;
                    part += 2 + size;
                }
            }
            styles.push_back(style);
        }
        return styles;
    }

    unsigned formattingParts()
    {
        unsigned parts = 0;
        std::unordered_set<int> usedStyles;
        const auto character = [&parts, &usedStyles](quint16 sprm, const QByteArray &operand) {
            const auto value = ByteAt(operand, 0);
            if (sprm == 0x083A && (value == 1 || value == 0x81))
                parts |= WordSmallCapitals;
            else if (sprm == 0x8840 && Little16At(operand, 0) != 0)
                parts |= WordLetterSpacing;
            else if (sprm == 0x4A30) // a character style
                usedStyles.insert(Little16At(operand, 0));
        };
        for (const QByteArray &fkp : formattingPages(12)) {
            const int runs = ByteAt(fkp, kPageSize - 1);
            for (int i = 0; i < runs; ++i) {
                const qsizetype at = 2 * qsizetype(ByteAt(fkp, 4 * (runs + 1) + i));
                if (at == 0 || at >= kPageSize - 1)
                    continue; // no formatting of its own
                const qsizetype size = ByteAt(fkp, at);
                forEachSprm(fkp, at + 1, at + 1 + size, character);
            }
        }
        const auto paragraph = [&parts](quint16 sprm, const QByteArray &operand) {
            switch (sprm) {
            case 0x845E: // left
            case 0x840F:
            case 0x845D: // right
            case 0x840E:
            case 0x8460: // first line
            case 0x8411:
                if (Little16At(operand, 0) != 0)
                    parts |= WordParagraphIndents;
                break;
            default:
                break;
            }
        };
        for (const QByteArray &fkp : formattingPages(13)) {
            const int paragraphs = ByteAt(fkp, kPageSize - 1);
            for (int i = 0; i < paragraphs; ++i) {
                const qsizetype entry = 4 * (paragraphs + 1) + 13 * qsizetype(i);
                if (entry >= kPageSize - 1)
                    break;
                const qsizetype at = 2 * qsizetype(ByteAt(fkp, entry));
                if (at == 0 || at >= kPageSize - 2) {
                    usedStyles.insert(0); // the default paragraph
                    continue;
                }
                // A count of 0 says the count of 16-bit words comes next.
                qsizetype start = at + 1;
                qsizetype size = 2 * qsizetype(ByteAt(fkp, at)) - 1;
                if (size < 0) {
                    start = at + 2;
                    size = 2 * qsizetype(ByteAt(fkp, at + 1));
                }
                usedStyles.insert(Little16At(fkp, start));
                forEachSprm(fkp, start + 2, start + size, paragraph); // after the style
            }
        }
        // What the styles in use give, through the styles they are based on.
        const std::vector<Style> sheet = styles();
        const std::vector<int> used(usedStyles.begin(), usedStyles.end());
        for (int style : used) {
            for (int level = 0; level < kMaxStyleDepth && style >= 0 && style < int(sheet.size());
                 ++level) {
                const Style &s = sheet[size_t(style)];
                forEachSprm(s.paragraph, 0, s.paragraph.size(), paragraph);
                forEachSprm(s.character, 0, s.character.size(), character);
                style = s.base;
            }
        }
        return parts;
    }

    // The first section's margins, as the converter gives them: one inch.
    bool marginsOtherThanAnInch()
    {
        const QByteArray plc = tableBytes(6);
        const qsizetype count = (plc.size() - 4) / 16;
        if (count < 1)
            return false;
        int margins[4] = {kWordDefaultSideMargin, kWordDefaultSideMargin,
            kWordDefaultTopBottomMargin, kWordDefaultTopBottomMargin};
        const quint32 at = Little32At(plc, 4 * (count + 1) + 2);
        if (at != 0xFFFFFFFF) {
            const QByteArray size = compound_.read(document_, at, 2);
            const QByteArray grpprl
                = compound_.read(document_, quint64(at) + 2, Little16At(size, 0));
            forEachSprm(grpprl, 0, grpprl.size(), [&margins](quint16 sprm, const QByteArray &op) {
                const int value = static_cast<qint16>(Little16At(op, 0));
                if (sprm == 0xB021)
                    margins[0] = value;
                else if (sprm == 0xB022)
                    margins[1] = value;
                else if (sprm == 0x9023)
                    margins[2] = std::abs(value); // negative: kept clear of the header
                else if (sprm == 0x9024)
                    margins[3] = std::abs(value);
            });
        }
        for (const int margin : margins) {
            if (margin != kOneInch)
                return true;
        }
        return false;
    }

    CompoundFile &compound_;
    const CompoundFile::Stream &document_;
    CompoundFile::Stream table_;
    QByteArray fib_;
    qsizetype pairsAt_ = 0;
    int pairs_ = 0;
};
} // namespace

WordVersion WordVersionOfFib(const QByteArray &fib)
{
    if (Little16At(fib, 0) != kFibMagic)
        return WordVersion::None;
    const quint16 nFib = Little16At(fib, 2);
    if (nFib >= 101 && nFib <= 105)
        return WordVersion::Word6or95;
    if (nFib >= 193)
        return WordVersion::Word97;
    return WordVersion::None;
}

WordVersion WordFileVersion(QIODevice &file)
{
    const std::unique_ptr<CompoundFile> compound = CompoundFile::open(file);
    CompoundFile::Stream document;
    if (!compound || !compound->findStream(QStringLiteral("WordDocument"), document))
        return WordVersion::None;
    if (document.size < 4)
        return WordVersion::None;
    return WordVersionOfFib(compound->read(document, 0, 4));
}

WordVersion WordFileVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WordVersion::None;
    return WordFileVersion(file);
}

unsigned WordDocumentParts(QIODevice &file)
{
    const std::unique_ptr<CompoundFile> compound = CompoundFile::open(file);
    CompoundFile::Stream document;
    if (!compound || !compound->findStream(QStringLiteral("WordDocument"), document))
        return 0;
    return WordDocumentReader(*compound, document).parts();
}

unsigned WordDocumentParts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return WordDocumentParts(file);
}

#include "platform/rtf/RtfReader.h"

#include "platform/formats/TextEncoding.h"
#include "platform/rtf/RtfCharState.h"
#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfLists.h"
#include "platform/rtf/RtfPictures.h"
#include "platform/rtf/RtfTokenizer.h"

#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Limits that keep hostile input harmless. Groups nested deeper than this
// are read with the state of the deepest kept group.
constexpr int kMaxDepth = 1000;
constexpr int kMaxTabs = 32;
constexpr int kMaxTwips = 31680; // 22 inches
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxRaise = 3276; // half points
constexpr int kMaxPageTwips = 31680 * 2;
constexpr int kMaxScale = 10000; // percent
constexpr int kMaxFieldInstruction = 8192; // characters looked at
constexpr int kMaxLinkAddress = 2000; // characters of a link's address kept
constexpr int kMaxSpacing = 31680; // twips of letter spacing
constexpr int kMaxLinks = 100000; // distinct link addresses kept
constexpr double kPixelsPerTwip = kDocumentPixelsPerTwip;
constexpr qsizetype kKeptRunCapacity = 1 << 16; // characters of a run's buffer kept for the next

enum class Destination : unsigned char {
    Text, // document text
    Skip, // everything up to the end of the group is dropped
    FontTable, // font entries
    ColorTable, // colour entries
    Alternate, // \upr: the 8-bit text is dropped, its \ud part is read
    Picture, // \pict: hexadecimal picture data
    FieldInstruction, // \fldinst: the field's kind (and a link's address) is read
    ListLabel, // \listtext, \pntext: a list item's label, kept when it shows something
    Lists, // \listtable, \listoverridetable, \pn: read by the list reader
    Shape // \shp: dropped, but what it holds is looked at to name it
};

using CharState = RtfCharState;

struct TabStop
{
    int position = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int lineSpacing = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool lineMultiple = false;
    bool pageBreakBefore = false;
    bool rightToLeft = false;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int tabCount = 0;
    std::array<TabStop, kMaxTabs> tabs {};

    bool operator==(const ParaState &o) const
    {
        if (alignment != o.alignment || left != o.left || right != o.right || first != o.first
            || lineSpacing != o.lineSpacing || lineMultiple != o.lineMultiple
            || spaceBefore != o.spaceBefore || spaceAfter != o.spaceAfter
            || pageBreakBefore != o.pageBreakBefore || rightToLeft != o.rightToLeft
            || tabCount != o.tabCount)
            return false;
        for (int i = 0; i < tabCount; ++i) {
            if (tabs[i].position != o.tabs[i].position || tabs[i].type != o.tabs[i].type)
                return false;
        }
        return true;
    }
    bool operator!=(const ParaState &o) const { return !(*this == o); }
};

// The list a paragraph belongs to: \ls and \ilvl, or the older numbering.
struct ListState
{
    int override = 0;
    int level = 0;
    int legacy = -1; // an index into the document's older numberings
};

struct GroupState
{
    CharState chars;
    ParaState para;
    ListState list;
    int unicodeSkip = 1;
    bool hidden = false; // \v: hidden text, left out
    bool deleted = false; // \deleted: a tracked deletion, left out
    bool formula = false; // inside \mmath: the formula's own groups are read for their text
    bool field = false; // inside \field: an instruction's link applies to the field's result
    Destination destination = Destination::Text;
    Destination outsideAlternate = Destination::Text;
};

class Reader;

// What a control word's handler is given.
struct ControlWordCall
{
    const RtfToken &token;
    int argument; // the word's row's
    int param; // the word's parameter, or the row's argument when it has none
    bool on; // no parameter or a nonzero one: the word turns its format on
};

using ControlWordHandler = void (Reader::*)(GroupState &, const ControlWordCall &);

struct ControlWordEntry
{
    std::string_view name;
    ControlWordHandler handler;
    int argument;
};

int clampTwips(int value)
{
    return std::clamp(value, -kMaxTwips, kMaxTwips);
}

bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Control characters, the document's own frame marks and object
// placeholders never enter as text.
bool isTextCharacter(char16_t c)
{
    return (c >= 0x20 && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC && c != 0xFFFE && c != 0xFFFF)
        || c == '\t';
}

// Appends the text characters of TEXT to OUT, a stretch between two left-out
// characters at a time.
void appendTextCharacters(QString &out, QStringView text)
{
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    while (p < end) {
        const QChar *const start = p;
        while (p < end && isTextCharacter(p->unicode()))
            ++p;
        if (p > start)
            out.append(start, p - start);
        while (p < end && !isTextCharacter(p->unicode()))
            ++p;
    }
}

// The same for ASCII text, which is Latin-1 as it stands.
void appendTextCharacters(QString &out, QLatin1String text)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *const start = p;
        while (p < end && isTextCharacter(static_cast<unsigned char>(*p)))
            ++p;
        if (p > start)
            out.append(QLatin1String(start, p - start));
        while (p < end && !isTextCharacter(static_cast<unsigned char>(*p)))
            ++p;
    }
}

// The character of a Windows-1252 byte.
char16_t DecodeWindows1252Byte(unsigned char byte)
{
    static const std::array<char16_t, 256> characters = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        const QString text = DecodeWindows1252(bytes);
        std::array<char16_t, 256> out {};
        for (int b = 0; b < 256; ++b)
            out[size_t(b)] = text.at(b).unicode();
        return out;
    }();
    return characters[byte];
}

// The address a HYPERLINK field instruction names: its first argument, with
// the bookmark of a \l switch as its fragment; empty when it names none.
QString HyperlinkAddress(QStringView instruction)
{
    instruction = instruction.mid(9); // "HYPERLINK"
    QString address;
    QString bookmark;
    bool bookmarkNext = false;
    bool skipNext = false;
    qsizetype i = 0;
    while (i < instruction.size()) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        QString argument;
        bool quoted = false;
        if (instruction[i] == QLatin1Char('"')) {
            quoted = true;
            for (++i; i < instruction.size() && instruction[i] != QLatin1Char('"'); ++i) {
                // A doubled backslash in quotes stands for one.
                if (instruction[i] == QLatin1Char('\\') && i + 1 < instruction.size()
                    && instruction[i + 1] == QLatin1Char('\\'))
                    ++i;
                argument += instruction[i];
            }
            ++i;
        } else {
            for (; i < instruction.size() && !instruction[i].isSpace(); ++i)
                argument += instruction[i];
        }
        if (!quoted && argument.startsWith(QLatin1Char('\\'))) {
            const QString name = argument.mid(1);
            bookmarkNext = name == QLatin1String("l");
            skipNext = name == QLatin1String("o") || name == QLatin1String("t");
            continue;
        }
        if (skipNext)
            skipNext = false;
        else if (bookmarkNext) {
            bookmark = argument;
            bookmarkNext = false;
        } else if (address.isEmpty()) {
            address = argument;
        }
    }
    if (!bookmark.isEmpty())
        address += QLatin1Char('#') + bookmark;
    // A quote cannot stand in a written address; a very long one is cut.
    address.replace(QLatin1Char('"'), QLatin1String("%22"));
    return address.left(kMaxLinkAddress).trimmed();
}

struct FontEntry
{
    QString name;
    int charset = -1;
    int codePage = 0; // from \cpg; 0 when not given
};

// A picture being read: its kind, sizes as given and its data.
struct PictureState
{
    int kind = 0; // RtfPicturePng, RtfPictureJpeg or 0 for any other
    int width = 0, height = 0; // \picw, \pich
    int goalWidth = 0, goalHeight = 0; // \picwgoal, \pichgoal (twips)
    int scaleX = 100, scaleY = 100; // percent
    QByteArray data;
    int nibble = -1; // the first half of a byte, when one was read
};

class Reader
{
public:
    explicit Reader(QTextCursor &cursor);
    RtfReadResult read(const char *data, qsizetype size);

private:
    GroupState &state() { return stack_.back(); }

    void controlWord(const RtfToken &token);
    void controlSymbol(char symbol);
    void textBytes(std::string_view bytes);
    void hexByte(unsigned char byte);
    void groupStart();
    bool groupEnd();

    // Control words: controlWord finds the word's row in the table below
    // and calls its handler with the word's parameter.
    friend struct ControlWordTable;
    void shapeWord(std::string_view name);
    void unknownWord(GroupState &s, std::string_view name);
    bool enterDestination(GroupState &s, Destination destination);

    // Destinations and groups.
    void skip(GroupState &s, const ControlWordCall &w);
    void skipPart(GroupState &s, const ControlWordCall &w);
    void ignore(GroupState &s, const ControlWordCall &w);
    void fieldInstruction(GroupState &s, const ControlWordCall &w);
    void field(GroupState &s, const ControlWordCall &w);
    void formula(GroupState &s, const ControlWordCall &w);
    void shape(GroupState &s, const ControlWordCall &w);
    void fontTable(GroupState &s, const ControlWordCall &w);
    void colorTable(GroupState &s, const ControlWordCall &w);
    void alternate(GroupState &s, const ControlWordCall &w);
    void unicodeAlternate(GroupState &s, const ControlWordCall &w);
    // Pictures.
    void picture(GroupState &s, const ControlWordCall &w);
    void pictureKind(GroupState &s, const ControlWordCall &w);
    void pictureSize(GroupState &s, const ControlWordCall &w);
    void pictureScale(GroupState &s, const ControlWordCall &w);
    // Lists.
    void listLabel(GroupState &s, const ControlWordCall &w);
    void lists(GroupState &s, const ControlWordCall &w);
    void listParagraph(GroupState &s, const ControlWordCall &w);
    // Character formats.
    void plain(GroupState &s, const ControlWordCall &w);
    void charSwitch(GroupState &s, const ControlWordCall &w);
    void doubleUnderline(GroupState &s, const ControlWordCall &w);
    void underlineNone(GroupState &s, const ControlWordCall &w);
    void capitals(GroupState &s, const ControlWordCall &w);
    void script(GroupState &s, const ControlWordCall &w);
    void noScript(GroupState &s, const ControlWordCall &w);
    void raise(GroupState &s, const ControlWordCall &w);
    void spacing(GroupState &s, const ControlWordCall &w);
    void fontSize(GroupState &s, const ControlWordCall &w);
    void font(GroupState &s, const ControlWordCall &w);
    void foreground(GroupState &s, const ControlWordCall &w);
    void background(GroupState &s, const ControlWordCall &w);
    void hidden(GroupState &s, const ControlWordCall &w);
    void deleted(GroupState &s, const ControlWordCall &w);
    void revised(GroupState &s, const ControlWordCall &w);
    // Paragraph formats.
    void pard(GroupState &s, const ControlWordCall &w);
    void align(GroupState &s, const ControlWordCall &w);
    void direction(GroupState &s, const ControlWordCall &w);
    void paraTwips(GroupState &s, const ControlWordCall &w);
    void spaceBefore(GroupState &s, const ControlWordCall &w);
    void spaceAfter(GroupState &s, const ControlWordCall &w);
    void lineMultiple(GroupState &s, const ControlWordCall &w);
    void pageBreakBefore(GroupState &s, const ControlWordCall &w);
    void tabType(GroupState &s, const ControlWordCall &w);
    void tabPosition(GroupState &s, const ControlWordCall &w);
    void barTab(GroupState &s, const ControlWordCall &w);
    // Document-level settings, the font and colour tables.
    void documentSetting(GroupState &s, const ControlWordCall &w);
    void codePageName(GroupState &s, const ControlWordCall &w);
    void ansiCodePage(GroupState &s, const ControlWordCall &w);
    void defaultFont(GroupState &s, const ControlWordCall &w);
    void fontCharset(GroupState &s, const ControlWordCall &w);
    void fontCodePage(GroupState &s, const ControlWordCall &w);
    void colorPart(GroupState &s, const ControlWordCall &w);
    // Parts the area cannot hold, reported.
    void border(GroupState &s, const ControlWordCall &w);
    void shading(GroupState &s, const ControlWordCall &w);
    void columns(GroupState &s, const ControlWordCall &w);
    void pageNumber(GroupState &s, const ControlWordCall &w);
    // Special characters and breaks.
    void character(GroupState &s, const ControlWordCall &w);
    void lineBreak(GroupState &s, const ControlWordCall &w);
    void specialCharacter(int c);
    void par(GroupState &s, const ControlWordCall &w);
    void cell(GroupState &s, const ControlWordCall &w);
    void row(GroupState &s, const ControlWordCall &w);
    void sectionPageBreak(GroupState &s, const ControlWordCall &w);
    void unicode(GroupState &s, const ControlWordCall &w);
    void unicodeSkip(GroupState &s, const ControlWordCall &w);

    void decodeBytes();
    int codePageOf(int font) const;
    void appendText(QStringView text);
    // QStringView or, for ASCII, QLatin1String.
    template<class Text> void appendRun(Text text);
    void appendCharacter(char32_t c);
    void appendControl(char16_t c);
    void openRun();
    void appendUnicode(int value);
    bool textDropped();
    void pictureBytes(std::string_view bytes);
    void insertPicture();
    void fieldInstructionDone();
    void listLabelDone();
    void listWord(const RtfToken &token);
    void listCharacterBytes(std::string_view bytes);
    void listItemStarts();
    void shapeDone();
    void emitPendingHigh();
    void report(unsigned parts);
    void instructionCharacter(char16_t c);
    int runCodePage() const;
    void pushBytes(std::string_view bytes, bool raw);
    void takeTrailByte(RtfTokenizer &tokenizer);

    void commitFont();
    void commitColor();

    void flushText();
    void newBlock();
    void paragraphMark();
    void applyToBlock(const ParaState &para, const CharState &chars);
    void finish();

    const QTextCharFormat &charFormat(const CharState &chars);
    const QTextBlockFormat &blockFormat(const ParaState &para);

    QTextCursor &cursor_;
    RtfReadResult result_;
    PictureState picture_;
    QString fieldInstruction_;
    int fieldLink_ = 0; // the link of the instruction that just ended
    std::vector<QString> links_ {QString()}; // addresses; entry 0 is no link
    QHash<QString, int> linkIndexes_;
    QString listLabel_;
    RtfListNumbering lists_;
    RtfListReader listReader_ {lists_};
    bool listItemCounted_ = false; // the paragraph's list label was decided
    bool listItemLabelled_ = false; // ... the document gave one
    bool shapeText_ = false; // the shape being read holds text
    bool shapePicture_ = false; // ... or a picture
    bool sectionBreak_ = false; // a section just ended, no text since
    bool leadPending_ = false; // the undecoded bytes end in half a character
    bool leadRaw_ = false; // ... whose lead byte was written as it stands
    std::vector<GroupState> stack_;
    int overflowDepth_ = 0;
    bool ignorable_ = false; // \* seen: an unknown next word skips the group
    int skipCount_ = 0; // fallback characters still to skip after \u

    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    int fontIndex_ = -1; // the font table entry being read
    FontEntry font_;
    std::vector<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;

    CodePageDecoder decoder_;
    std::string bytes_; // undecoded bytes of the current run
    char16_t pendingHigh_ = 0;

    QString text_; // text not yet inserted, all in textState_
    CharState textState_;
    bool cellTab_ = false;

    bool pendingPar_ = false;
    int createdBlocks_ = 0;
    ParaState markPara_;
    CharState markChars_;
    std::optional<ParaState> blockPara_;
    std::optional<CharState> blockChars_;
    bool startAtBlockStart_ = false;
    bool tailEmpty_ = false;
    QTextBlockFormat originalBlockFormat_;
    QTextCharFormat originalBlockCharFormat_;

    // The character formats made lately, with the states they were made of
    // (text often takes turns between a few); forgotten when what they are
    // made of changes (the font or colour table, the default font).
    struct MadeCharFormat
    {
        CharState chars;
        QTextCharFormat format;
    };
    static constexpr size_t kKeptCharFormats = 16;
    std::vector<MadeCharFormat> charFormats_;
    size_t nextReplaced_ = 0; // the entry a new one replaces once all are taken
    std::optional<ParaState> lastPara_;
    QTextBlockFormat lastBlockFormat_;
};

Reader::Reader(QTextCursor &cursor)
    : cursor_(cursor)
{
    stack_.reserve(64);
    stack_.emplace_back();
    charFormats_.reserve(kKeptCharFormats);
}

// Every control word the reader acts on, by what it sets: its handler and
// the argument the handler is given (a default parameter, a character, or
// which of a few alike fields the word sets). Words not listed are ignored
// (or, after \*, skip their group). Adding a word is adding its row.
struct ControlWordTable
{
    static constexpr ControlWordEntry words[] = {
        // Destinations and groups.
        {"annotation", &Reader::skipPart, RtfDroppedComments},
        {"atnauthor", &Reader::skipPart, RtfDroppedComments},
        {"atnid", &Reader::skipPart, RtfDroppedComments},
        {"author", &Reader::skip, 0},
        {"bkmkend", &Reader::skip, 0},
        {"bkmkstart", &Reader::skip, 0},
        {"buptim", &Reader::skip, 0},
        {"colortbl", &Reader::colorTable, 0},
        {"comment", &Reader::skip, 0},
        {"creatim", &Reader::skip, 0},
        {"do", &Reader::skipPart, RtfDroppedDrawings},
        {"doccomm", &Reader::skip, 0},
        {"field", &Reader::field, 0},
        {"fldinst", &Reader::fieldInstruction, 0},
        {"fldrslt", &Reader::ignore, 0}, // a field's result is its text, starred or not
        {"fonttbl", &Reader::fontTable, 0},
        {"footer", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"footerf", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"footerl", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"footerr", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"footnote", &Reader::skipPart, RtfDroppedFootnotes},
        {"ftncn", &Reader::skip, 0},
        {"ftnsep", &Reader::skip, 0},
        {"ftnsepc", &Reader::skip, 0},
        {"header", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"headerf", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"headerl", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"headerr", &Reader::skipPart, RtfDroppedHeadersFooters},
        {"info", &Reader::skip, 0},
        {"keywords", &Reader::skip, 0},
        {"mmath", &Reader::formula, 0},
        {"mmathPict", &Reader::skip, 0},
        {"nonesttables", &Reader::skip, 0},
        {"nonshppict", &Reader::skip, 0},
        {"object", &Reader::skipPart, RtfDroppedPictures},
        {"operator", &Reader::skip, 0},
        {"pnseclvl", &Reader::skip, 0},
        {"printim", &Reader::skip, 0},
        {"revtim", &Reader::skip, 0},
        {"rxe", &Reader::skip, 0},
        {"shp", &Reader::shape, 0},
        {"shppict", &Reader::ignore, 0},
        {"shprslt", &Reader::skip, 0},
        {"stylesheet", &Reader::skip, 0},
        {"subject", &Reader::skip, 0},
        {"tc", &Reader::skip, 0},
        {"template", &Reader::skip, 0},
        {"title", &Reader::skip, 0},
        {"txe", &Reader::skip, 0},
        {"ud", &Reader::unicodeAlternate, 0},
        {"upr", &Reader::alternate, 0},
        {"xe", &Reader::skip, 0},

        // Pictures.
        {"jpegblip", &Reader::pictureKind, RtfPictureJpeg},
        {"pich", &Reader::pictureSize, 1},
        {"pichgoal", &Reader::pictureSize, 3},
        {"picscalex", &Reader::pictureScale, 0},
        {"picscaley", &Reader::pictureScale, 1},
        {"pict", &Reader::picture, 0},
        {"picw", &Reader::pictureSize, 0},
        {"picwgoal", &Reader::pictureSize, 2},
        {"pngblip", &Reader::pictureKind, RtfPicturePng},

        // Lists.
        {"ilvl", &Reader::listParagraph, 1},
        {"listoverridetable", &Reader::lists, RtfListReader::OverrideTable},
        {"listtable", &Reader::lists, RtfListReader::ListTable},
        {"listtext", &Reader::listLabel, 0},
        {"ls", &Reader::listParagraph, 0},
        {"pn", &Reader::lists, RtfListReader::Numbering},
        {"pntext", &Reader::listLabel, 0},

        // Character formats.
        {"b", &Reader::charSwitch, 0},
        {"caps", &Reader::capitals, RtfCharState::AllCapitals},
        {"cb", &Reader::background, 0},
        {"cf", &Reader::foreground, 0},
        {"chcbpat", &Reader::background, 0},
        {"deleted", &Reader::deleted, 0},
        {"dn", &Reader::raise, -6},
        {"expnd", &Reader::spacing, 5}, // quarter points
        {"expndtw", &Reader::spacing, 1},
        {"f", &Reader::font, 0},
        {"fs", &Reader::fontSize, 0},
        {"highlight", &Reader::background, 0},
        {"i", &Reader::charSwitch, 1},
        {"nosupersub", &Reader::noScript, 0},
        {"plain", &Reader::plain, 0},
        {"revised", &Reader::revised, 0},
        {"scaps", &Reader::capitals, RtfCharState::SmallCapitals},
        {"strike", &Reader::charSwitch, 3},
        {"striked", &Reader::charSwitch, 3},
        {"sub", &Reader::script, RtfCharState::Sub},
        {"super", &Reader::script, RtfCharState::Super},
        {"ul", &Reader::charSwitch, 2},
        {"uld", &Reader::charSwitch, 2},
        {"uldash", &Reader::charSwitch, 2},
        {"uldashd", &Reader::charSwitch, 2},
        {"uldashdd", &Reader::charSwitch, 2},
        {"uldb", &Reader::doubleUnderline, 0},
        {"ulhwave", &Reader::charSwitch, 2},
        {"ulldash", &Reader::charSwitch, 2},
        {"ulnone", &Reader::underlineNone, 0},
        {"ulth", &Reader::charSwitch, 2},
        {"ulthd", &Reader::charSwitch, 2},
        {"ulthdash", &Reader::charSwitch, 2},
        {"ululdbwave", &Reader::charSwitch, 2},
        {"ulw", &Reader::charSwitch, 2},
        {"ulwave", &Reader::charSwitch, 2},
        {"up", &Reader::raise, 6},
        {"v", &Reader::hidden, 0},

        // Paragraph formats.
        {"fi", &Reader::paraTwips, 2},
        {"li", &Reader::paraTwips, 0},
        {"ltrpar", &Reader::direction, 0},
        {"pagebb", &Reader::pageBreakBefore, 0},
        {"pard", &Reader::pard, 0},
        {"qc", &Reader::align, Qt::AlignHCenter},
        {"qj", &Reader::align, Qt::AlignJustify},
        {"ql", &Reader::align, Qt::AlignLeft},
        {"qr", &Reader::align, Qt::AlignRight},
        {"ri", &Reader::paraTwips, 1},
        {"rtlpar", &Reader::direction, 1},
        {"sa", &Reader::spaceAfter, 0},
        {"sb", &Reader::spaceBefore, 0},
        {"sl", &Reader::paraTwips, 3},
        {"slmult", &Reader::lineMultiple, 0},
        {"tb", &Reader::barTab, 0},
        {"tqc", &Reader::tabType, QTextOption::CenterTab},
        {"tqdec", &Reader::tabType, QTextOption::DelimiterTab},
        {"tqr", &Reader::tabType, QTextOption::RightTab},
        {"tx", &Reader::tabPosition, 0},

        // Document-level settings, the font and colour tables.
        {"ansi", &Reader::codePageName, 1252},
        {"ansicpg", &Reader::ansiCodePage, 0},
        {"blue", &Reader::colorPart, 2},
        {"cpg", &Reader::fontCodePage, 0},
        {"deff", &Reader::defaultFont, 0},
        {"deftab", &Reader::documentSetting, 0},
        {"fcharset", &Reader::fontCharset, 0},
        {"green", &Reader::colorPart, 1},
        {"mac", &Reader::codePageName, 10000},
        {"margb", &Reader::documentSetting, 6},
        {"margl", &Reader::documentSetting, 3},
        {"margr", &Reader::documentSetting, 4},
        {"margt", &Reader::documentSetting, 5},
        {"paperh", &Reader::documentSetting, 2},
        {"paperw", &Reader::documentSetting, 1},
        {"pc", &Reader::codePageName, 437},
        {"pca", &Reader::codePageName, 850},
        {"red", &Reader::colorPart, 0},

        // Parts the area cannot hold, reported.
        {"box", &Reader::border, 0},
        {"brdrb", &Reader::border, 0},
        {"brdrbar", &Reader::border, 0},
        {"brdrbtw", &Reader::border, 0},
        {"brdrl", &Reader::border, 0},
        {"brdrr", &Reader::border, 0},
        {"brdrt", &Reader::border, 0},
        {"cbpat", &Reader::shading, 0},
        {"chbrdr", &Reader::border, 0},
        {"chpgn", &Reader::pageNumber, 0},
        {"chshdng", &Reader::shading, 0},
        {"cols", &Reader::columns, 0},
        {"shading", &Reader::shading, 0},

        // Special characters and breaks.
        {"bullet", &Reader::character, 0x2022},
        {"cell", &Reader::cell, 0},
        {"emdash", &Reader::character, 0x2014},
        {"emspace", &Reader::character, 0x2003},
        {"endash", &Reader::character, 0x2013},
        {"enspace", &Reader::character, 0x2002},
        {"ldblquote", &Reader::character, 0x201C},
        {"line", &Reader::lineBreak, 0x2028},
        {"lquote", &Reader::character, 0x2018},
        {"nestcell", &Reader::cell, 0},
        {"nestrow", &Reader::row, 0},
        {"page", &Reader::character, 0x0C},
        {"par", &Reader::par, 0},
        {"rdblquote", &Reader::character, 0x201D},
        {"row", &Reader::row, 0},
        {"rquote", &Reader::character, 0x2019},
        {"sbkpage", &Reader::sectionPageBreak, 0},
        {"sect", &Reader::row, 1},
        {"tab", &Reader::lineBreak, '\t'},
        {"u", &Reader::unicode, 0},
        {"uc", &Reader::unicodeSkip, 1},
        {"zwj", &Reader::character, 0x200D},
        {"zwnj", &Reader::character, 0x200C},
    };
};

constexpr bool wordsUnique()
{
    const auto &words = ControlWordTable::words;
    for (size_t i = 0; i < std::size(words); ++i) {
        for (size_t j = i + 1; j < std::size(words); ++j) {
            if (words[i].name == words[j].name)
                return false;
        }
    }
    return true;
}
static_assert(wordsUnique(), "a control word has one row");

constexpr size_t kControlWordSlots = 1024; // a power of two, well above the words' count
static_assert(std::size(ControlWordTable::words) * 3 < kControlWordSlots);

size_t controlWordHash(std::string_view name)
{
    size_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash & (kControlWordSlots - 1);
}

// Every control word of the input is looked up here: a hash table of the
// words (open addressing), built once.
const ControlWordEntry *findControlWord(std::string_view name)
{
    static const std::array<const ControlWordEntry *, kControlWordSlots> slots = [] {
        std::array<const ControlWordEntry *, kControlWordSlots> table {};
        for (const ControlWordEntry &entry : ControlWordTable::words) {
            size_t i = controlWordHash(entry.name);
            while (table[i])
                i = (i + 1) & (kControlWordSlots - 1);
            table[i] = &entry;
        }
        return table;
    }();
    for (size_t i = controlWordHash(name); slots[i]; i = (i + 1) & (kControlWordSlots - 1)) {
        if (slots[i]->name == name)
            return slots[i];
    }
    return nullptr;
}

RtfReadResult Reader::read(const char *data, qsizetype size)
{
    cursor_.beginEditBlock();
    if (cursor_.hasSelection())
        cursor_.removeSelectedText();
    startAtBlockStart_ = cursor_.atBlockStart();
    tailEmpty_ = cursor_.atBlockEnd();
    originalBlockFormat_ = cursor_.blockFormat();
    originalBlockCharFormat_ = cursor_.blockCharFormat();

    RtfTokenizer tokenizer(data, size);
    bool done = false;
    while (!done) {
        const RtfToken token = tokenizer.next();
        if (token.type == RtfToken::End)
            break;
        if (token.type != RtfToken::Text && token.type != RtfToken::HexByte && !bytes_.empty())
            decodeBytes();
        if (token.type != RtfToken::ControlSymbol || token.symbol != '*')
            ignorable_ = ignorable_ && token.type == RtfToken::ControlWord;

        if (skipCount_ > 0) {
            switch (token.type) {
            case RtfToken::GroupStart:
            case RtfToken::GroupEnd:
                skipCount_ = 0;
                break;
            case RtfToken::Text:
                if (token.text.size() <= size_t(skipCount_)) {
                    skipCount_ -= int(token.text.size());
                    continue;
                } else {
                    const std::string_view rest = token.text.substr(size_t(skipCount_));
                    skipCount_ = 0;
                    textBytes(rest);
                    takeTrailByte(tokenizer);
                    continue;
                }
            default:
                --skipCount_;
                continue;
            }
        }

        switch (token.type) {
        case RtfToken::GroupStart:
            groupStart();
            break;
        case RtfToken::GroupEnd:
            done = groupEnd();
            break;
        case RtfToken::ControlWord:
            controlWord(token);
            break;
        case RtfToken::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case RtfToken::HexByte:
            hexByte(token.byte);
            break;
        case RtfToken::Text:
            textBytes(token.text);
            takeTrailByte(tokenizer);
            break;
        case RtfToken::Binary:
            if (state().destination == Destination::Picture)
                picture_.data.append(token.text.data(), qsizetype(token.text.size()));
            break;
        case RtfToken::End:
            break;
        }
    }
    if (!bytes_.empty())
        decodeBytes();
    // A picture or field instruction cut off by the end of the input.
    if (state().destination == Destination::Picture)
        insertPicture();
    else if (state().destination == Destination::FieldInstruction)
        fieldInstructionDone();
    finish();
    cursor_.endEditBlock();
    return result_;
}

void Reader::groupStart()
{
    if (int(stack_.size()) >= kMaxDepth) {
        ++overflowDepth_;
        return;
    }
    if (state().destination == Destination::Lists)
        listReader_.groupStart();
    stack_.push_back(stack_.back());
}

// True when the outermost group closed: the document ends there.
bool Reader::groupEnd()
{
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return false;
    }
    const Destination closing = state().destination;
    const bool last = stack_.size() <= 2;
    const Destination outside = last ? Destination::Text : stack_[stack_.size() - 2].destination;
    const int legacyNumbering = closing == Destination::Lists ? listReader_.groupEnd() : -1;
    if (closing == Destination::Picture && outside != Destination::Picture)
        insertPicture();
    else if (closing == Destination::FieldInstruction && outside != Destination::FieldInstruction)
        fieldInstructionDone();
    else if (closing == Destination::ListLabel && outside != Destination::ListLabel)
        listLabelDone();
    else if (closing == Destination::Shape && outside != Destination::Shape)
        shapeDone();
    // The outermost group keeps its state for the end of the document.
    if (last)
        return true;
    stack_.pop_back();
    // The older numbering belongs to the paragraph the group stands in.
    if (legacyNumbering >= 0)
        state().list.legacy = legacyNumbering;
    // A link's instruction gives the field's result its address.
    if (fieldLink_ && state().field)
        state().chars.link = fieldLink_;
    fieldLink_ = 0;
    if (closing == Destination::FontTable && fontIndex_ >= 0
        && state().destination != Destination::FontTable)
        commitFont();
    return false;
}

void Reader::controlWord(const RtfToken &token)
{
    GroupState &s = state();
    if (s.destination == Destination::Shape) {
        shapeWord(token.text);
        return;
    }
    if (s.destination == Destination::Lists && token.text != "uc") {
        listWord(token);
        ignorable_ = false;
        return;
    }
    const ControlWordEntry *entry = findControlWord(token.text);
    if (!entry) {
        unknownWord(s, token.text);
        return;
    }
    ignorable_ = false;
    if (s.destination == Destination::Skip)
        return;
    const ControlWordCall call {token, entry->argument,
        token.hasParameter ? token.parameter : entry->argument,
        !token.hasParameter || token.parameter != 0};
    (this->*entry->handler)(s, call);
}

// Only what a shape holds is of interest: text or a picture.
void Reader::shapeWord(std::string_view name)
{
    if (name == "shptxt")
        shapeText_ = true;
    else if (name == "pict")
        shapePicture_ = true;
    ignorable_ = false;
}

void Reader::unknownWord(GroupState &s, std::string_view name)
{
    // A formula's own groups hold its text; only their properties
    // (\m...Pr) are dropped.
    if (s.formula) {
        if (name.size() > 3 && name.front() == 'm' && name.substr(name.size() - 2) == "Pr")
            s.destination = Destination::Skip;
    } else if (ignorable_) {
        s.destination = Destination::Skip;
    }
    ignorable_ = false;
}

// A destination opens in the document's text only; anywhere else its group
// is skipped. True when it opened.
bool Reader::enterDestination(GroupState &s, Destination destination)
{
    if (s.destination != Destination::Text) {
        s.destination = Destination::Skip;
        return false;
    }
    s.destination = destination;
    return true;
}

// Destinations and groups.

void Reader::skip(GroupState &s, const ControlWordCall &)
{
    s.destination = Destination::Skip;
}

// A part the area cannot hold: skipped and reported.
void Reader::skipPart(GroupState &s, const ControlWordCall &w)
{
    if (s.destination == Destination::Text)
        result_.droppedParts |= unsigned(w.argument);
    s.destination = Destination::Skip;
}

// A destination whose content is read as it stands.
void Reader::ignore(GroupState &, const ControlWordCall &) { }

void Reader::fieldInstruction(GroupState &s, const ControlWordCall &)
{
    if (enterDestination(s, Destination::FieldInstruction))
        fieldInstruction_.clear();
}

void Reader::field(GroupState &s, const ControlWordCall &)
{
    s.field = true;
}

void Reader::formula(GroupState &s, const ControlWordCall &)
{
    if (s.destination == Destination::Text) {
        s.formula = true;
        report(RtfDroppedFormulas);
    } else {
        s.destination = Destination::Skip;
    }
}

void Reader::shape(GroupState &s, const ControlWordCall &)
{
    if (enterDestination(s, Destination::Shape)) {
        shapeText_ = false;
        shapePicture_ = false;
    }
}

void Reader::fontTable(GroupState &s, const ControlWordCall &)
{
    s.destination = Destination::FontTable;
    fontIndex_ = -1;
}

void Reader::colorTable(GroupState &s, const ControlWordCall &)
{
    s.destination = Destination::ColorTable;
    red_ = green_ = blue_ = -1;
}

void Reader::alternate(GroupState &s, const ControlWordCall &)
{
    s.outsideAlternate = s.destination;
    s.destination = Destination::Alternate;
}

void Reader::unicodeAlternate(GroupState &s, const ControlWordCall &)
{
    if (s.destination == Destination::Alternate)
        s.destination = s.outsideAlternate;
}

// Pictures.

void Reader::picture(GroupState &s, const ControlWordCall &)
{
    if (enterDestination(s, Destination::Picture))
        picture_ = PictureState();
}

void Reader::pictureKind(GroupState &s, const ControlWordCall &w)
{
    if (s.destination == Destination::Picture)
        picture_.kind = w.argument;
}

void Reader::pictureSize(GroupState &s, const ControlWordCall &w)
{
    if (s.destination != Destination::Picture)
        return;
    int *const sizes[]
        = {&picture_.width, &picture_.height, &picture_.goalWidth, &picture_.goalHeight};
    *sizes[w.argument] = std::clamp(w.param, 0, kMaxPictureTwips);
}

void Reader::pictureScale(GroupState &s, const ControlWordCall &w)
{
    if (s.destination != Destination::Picture)
        return;
    int *const scales[] = {&picture_.scaleX, &picture_.scaleY};
    *scales[w.argument] = std::clamp(w.token.hasParameter ? w.token.parameter : 100, 1, kMaxScale);
}

// Lists.

void Reader::listLabel(GroupState &s, const ControlWordCall &)
{
    if (enterDestination(s, Destination::ListLabel))
        listLabel_.clear();
}

void Reader::lists(GroupState &s, const ControlWordCall &w)
{
    if (enterDestination(s, Destination::Lists))
        listReader_.start(RtfListReader::Part(w.argument));
}

void Reader::listParagraph(GroupState &s, const ControlWordCall &w)
{
    if (w.argument == 0)
        s.list.override = w.param;
    else
        s.list.level = std::clamp(w.param, 0, kRtfListLevels - 1);
}

// Character formats.

void Reader::plain(GroupState &s, const ControlWordCall &)
{
    // The text of a link stays in the link.
    const int link = s.chars.link;
    s.chars = CharState();
    s.chars.link = link;
    s.hidden = false;
    s.deleted = false;
}

// Bold, italic, underline or strike-through; the row's argument picks it.
void Reader::charSwitch(GroupState &s, const ControlWordCall &w)
{
    static constexpr bool CharState::*switches[]
        = {&CharState::bold, &CharState::italic, &CharState::underline, &CharState::strike};
    s.chars.*switches[w.argument] = w.on;
}

void Reader::doubleUnderline(GroupState &s, const ControlWordCall &w)
{
    s.chars.underline = w.on;
    if (w.on)
        report(RtfDroppedDoubleUnderline);
}

void Reader::underlineNone(GroupState &s, const ControlWordCall &)
{
    s.chars.underline = false;
}

void Reader::capitals(GroupState &s, const ControlWordCall &w)
{
    const auto capitals = RtfCharState::Capitals(w.argument);
    if (w.on)
        s.chars.capitals = capitals;
    else if (s.chars.capitals == capitals)
        s.chars.capitals = RtfCharState::NoCapitals;
}

void Reader::script(GroupState &s, const ControlWordCall &w)
{
    s.chars.script = w.on ? RtfCharState::Script(w.argument) : RtfCharState::Normal;
}

void Reader::noScript(GroupState &s, const ControlWordCall &)
{
    s.chars.script = RtfCharState::Normal;
}

void Reader::raise(GroupState &s, const ControlWordCall &w)
{
    s.chars.raise = std::clamp(w.token.hasParameter ? w.token.parameter : 6, 0, kMaxRaise)
        * (w.argument < 0 ? -1 : 1);
}

// The row's argument is the word's unit in twips.
void Reader::spacing(GroupState &s, const ControlWordCall &w)
{
    s.chars.spacing
        = int(std::clamp(qint64(w.token.hasParameter ? w.token.parameter : 0) * w.argument,
            qint64(-kMaxSpacing), qint64(kMaxSpacing)));
}

void Reader::fontSize(GroupState &s, const ControlWordCall &w)
{
    s.chars.halfPoints = w.token.hasParameter && w.param > 0
        ? std::clamp(w.param, kMinHalfPoints, kMaxHalfPoints)
        : CharState().halfPoints;
}

// \f names the text's font, or in the font table starts an entry.
void Reader::font(GroupState &s, const ControlWordCall &w)
{
    if (s.destination != Destination::FontTable) {
        s.chars.font = w.param;
        return;
    }
    if (fontIndex_ >= 0)
        commitFont();
    fontIndex_ = w.param;
    font_ = FontEntry();
}

void Reader::foreground(GroupState &s, const ControlWordCall &w)
{
    s.chars.foreground = w.param;
}

void Reader::background(GroupState &s, const ControlWordCall &w)
{
    s.chars.background = w.param;
}

void Reader::hidden(GroupState &s, const ControlWordCall &w)
{
    s.hidden = w.on;
}

void Reader::deleted(GroupState &s, const ControlWordCall &w)
{
    s.deleted = w.on;
}

void Reader::revised(GroupState &s, const ControlWordCall &w)
{
    if (w.on && s.destination == Destination::Text)
        result_.droppedParts |= RtfDroppedTrackedChanges;
}

// Paragraph formats.

void Reader::pard(GroupState &s, const ControlWordCall &)
{
    s.para = ParaState();
    s.list = ListState();
}

void Reader::align(GroupState &s, const ControlWordCall &w)
{
    s.para.alignment = Qt::Alignment(w.argument);
}

void Reader::direction(GroupState &s, const ControlWordCall &w)
{
    s.para.rightToLeft = w.argument != 0;
}

// The indents and the line spacing; the row's argument picks one. Without
// a parameter it is 0.
void Reader::paraTwips(GroupState &s, const ControlWordCall &w)
{
    static constexpr int ParaState::*fields[]
        = {&ParaState::left, &ParaState::right, &ParaState::first, &ParaState::lineSpacing};
    s.para.*fields[w.argument] = clampTwips(w.token.hasParameter ? w.token.parameter : 0);
}

void Reader::spaceBefore(GroupState &s, const ControlWordCall &w)
{
    s.para.spaceBefore = std::clamp(w.param, 0, kMaxTwips);
}

void Reader::spaceAfter(GroupState &s, const ControlWordCall &w)
{
    s.para.spaceAfter = std::clamp(w.param, 0, kMaxTwips);
}

void Reader::lineMultiple(GroupState &s, const ControlWordCall &w)
{
    s.para.lineMultiple = w.on;
}

void Reader::pageBreakBefore(GroupState &s, const ControlWordCall &w)
{
    s.para.pageBreakBefore = w.on;
}

// The kind of the tab stop the next \tx sets.
void Reader::tabType(GroupState &s, const ControlWordCall &w)
{
    s.para.nextTabType = QTextOption::TabType(w.argument);
}

void Reader::tabPosition(GroupState &s, const ControlWordCall &w)
{
    if (s.para.tabCount < kMaxTabs) {
        s.para.tabs[size_t(s.para.tabCount)] = {clampTwips(w.param), s.para.nextTabType};
        ++s.para.tabCount;
    }
    s.para.nextTabType = QTextOption::LeftTab;
}

void Reader::barTab(GroupState &s, const ControlWordCall &)
{
    s.para.nextTabType = QTextOption::LeftTab;
}

// Document-level settings, the font and colour tables.

// Page size, margins and the default tab distance; the row's argument
// picks the setting.
void Reader::documentSetting(GroupState &s, const ControlWordCall &w)
{
    if (s.destination != Destination::Text || !w.token.hasParameter)
        return;
    const int twips = std::clamp(w.param, 0, kMaxPageTwips);
    RtfDocumentSettings &d = result_.settings;
    int *const fields[] = {&d.defaultTab, &d.paperWidth, &d.paperHeight, &d.marginLeft,
        &d.marginRight, &d.marginTop, &d.marginBottom};
    *fields[w.argument] = twips;
    if (w.argument == 0 && twips == 0)
        d.defaultTab = -1; // no distance: the default one
}

void Reader::codePageName(GroupState &, const ControlWordCall &w)
{
    documentCodePage_ = w.argument;
}

void Reader::ansiCodePage(GroupState &, const ControlWordCall &w)
{
    if (w.param > 0)
        documentCodePage_ = w.param;
}

void Reader::defaultFont(GroupState &, const ControlWordCall &w)
{
    defaultFont_ = w.param;
    charFormats_.clear();
}

void Reader::fontCharset(GroupState &s, const ControlWordCall &w)
{
    if (s.destination == Destination::FontTable)
        font_.charset = w.param;
}

void Reader::fontCodePage(GroupState &s, const ControlWordCall &w)
{
    if (s.destination == Destination::FontTable)
        font_.codePage = w.param;
}

// \red, \green or \blue of a colour table entry; the row's argument picks
// the part.
void Reader::colorPart(GroupState &, const ControlWordCall &w)
{
    int *const parts[] = {&red_, &green_, &blue_};
    *parts[w.argument] = std::clamp(w.token.hasParameter ? w.token.parameter : 0, 0, 255);
}

// Parts the area cannot hold, reported.

void Reader::border(GroupState &, const ControlWordCall &)
{
    report(RtfDroppedBorders);
}

void Reader::shading(GroupState &, const ControlWordCall &w)
{
    if (w.token.hasParameter && w.param > 0)
        report(RtfDroppedShading);
}

void Reader::columns(GroupState &, const ControlWordCall &w)
{
    if (w.param > 1)
        report(RtfDroppedColumns);
}

void Reader::pageNumber(GroupState &s, const ControlWordCall &)
{
    if (!s.hidden && !s.deleted)
        report(RtfDroppedPageNumbers);
}

// Special characters and breaks.

// A character a word stands for; the list reader takes these as text.
void Reader::character(GroupState &, const ControlWordCall &w)
{
    specialCharacter(w.argument);
}

// \tab and \line, which the list reader reads as words of its own.
void Reader::lineBreak(GroupState &, const ControlWordCall &w)
{
    specialCharacter(w.argument);
}

void Reader::specialCharacter(int c)
{
    if (c < 0x20 && c != '\t')
        appendControl(char16_t(c));
    else
        appendCharacter(char32_t(c));
}

void Reader::par(GroupState &s, const ControlWordCall &)
{
    if (s.destination == Destination::Text)
        paragraphMark();
}

void Reader::cell(GroupState &s, const ControlWordCall &)
{
    // A cell ends in a tab unless it is the last of its row; the tab is
    // written once the next cell brings text or ends itself.
    if (s.destination != Destination::Text)
        return;
    result_.droppedParts |= RtfDroppedTables;
    if (cellTab_) {
        cellTab_ = false;
        appendCharacter('\t');
    }
    cellTab_ = true;
}

// \row (argument 0), \sect (1).
void Reader::row(GroupState &s, const ControlWordCall &w)
{
    // Rows, pages and sections each end a paragraph; a page or section
    // break right after a paragraph mark adds none.
    if (s.destination != Destination::Text)
        return;
    if (w.argument == 0 || !pendingPar_) {
        cellTab_ = false;
        paragraphMark();
    }
    if (w.argument == 1)
        sectionBreak_ = true;
}

void Reader::sectionPageBreak(GroupState &s, const ControlWordCall &)
{
    // A section that starts on a new page: a page break, as \page.
    if (s.destination == Destination::Text && sectionBreak_) {
        sectionBreak_ = false;
        appendControl(0x0C);
    }
}

void Reader::unicode(GroupState &s, const ControlWordCall &w)
{
    if (w.token.hasParameter
        && (s.destination == Destination::Text || s.destination == Destination::FontTable
            || s.destination == Destination::ListLabel)) {
        appendUnicode(w.param);
        skipCount_ = s.unicodeSkip;
    } else if (s.destination == Destination::FieldInstruction) {
        if (w.token.hasParameter)
            instructionCharacter(char16_t(w.param));
        skipCount_ = s.unicodeSkip;
    }
}

void Reader::unicodeSkip(GroupState &s, const ControlWordCall &w)
{
    s.unicodeSkip = std::clamp(w.param, 0, kMaxUnicodeSkip);
}

void Reader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        ignorable_ = true;
        break;
    case '\\':
    case '{':
    case '}':
        textBytes(std::string_view(&symbol, 1));
        break;
    case '~':
        appendCharacter(0x00A0);
        break;
    case '-':
        appendCharacter(0x00AD);
        break;
    case '_':
        appendCharacter(0x2011);
        break;
    case '\t':
        appendCharacter('\t');
        break;
    case '\n':
        if (state().destination == Destination::Text)
            paragraphMark();
        break;
    default:
        break;
    }
}

void Reader::textBytes(std::string_view bytes)
{
    const Destination destination = state().destination;
    switch (destination) {
    case Destination::Skip:
    case Destination::Alternate:
    case Destination::Shape:
        return;
    case Destination::Picture:
        pictureBytes(bytes);
        return;
    case Destination::Lists:
        listCharacterBytes(bytes);
        return;
    case Destination::FieldInstruction:
        for (const char c : bytes)
            instructionCharacter(DecodeWindows1252Byte(static_cast<unsigned char>(c)));
        return;
    case Destination::ColorTable:
        for (char c : bytes) {
            if (c == ';')
                commitColor();
        }
        return;
    case Destination::FontTable:
        while (!bytes.empty()) {
            const size_t semicolon = bytes.find(';');
            pushBytes(bytes.substr(0, semicolon), true);
            if (semicolon == std::string_view::npos)
                break;
            decodeBytes();
            commitFont();
            bytes = bytes.substr(semicolon + 1);
        }
        return;
    case Destination::Text:
    case Destination::ListLabel:
        break;
    }

    if (bytes_.empty()) {
        // Plain ASCII, the common case, needs no code page (but the Symbol
        // font has its own letters).
        bool ascii = true;
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (ascii && runCodePage() != kSymbolCodePage) {
            appendRun(QLatin1String(bytes.data(), qsizetype(bytes.size())));
            return;
        }
    }
    pushBytes(bytes, true);
}

void Reader::hexByte(unsigned char byte)
{
    const Destination destination = state().destination;
    if (destination == Destination::FieldInstruction) {
        instructionCharacter(DecodeWindows1252Byte(byte));
        return;
    }
    if (destination == Destination::Lists) {
        const char c = char(byte);
        listCharacterBytes(std::string_view(&c, 1));
        return;
    }
    if (destination == Destination::Text || destination == Destination::FontTable
        || destination == Destination::ListLabel) {
        const char c = char(byte);
        pushBytes(std::string_view(&c, 1), false);
    }
}

// A character of a field instruction; control characters carry nothing
// there.
void Reader::instructionCharacter(char16_t c)
{
    if (fieldInstruction_.size() < kMaxFieldInstruction && c >= 0x20 && isTextCharacter(c))
        fieldInstruction_ += QChar(c);
}

// The code page of the undecoded bytes: the font's, or in the font table
// that of the entry being read.
int Reader::runCodePage() const
{
    if (stack_.back().destination == Destination::FontTable) {
        if (font_.codePage > 0)
            return font_.codePage;
        // A symbol font's name is written in letters.
        const int codePage = CodePageForCharset(font_.charset, documentCodePage_);
        return codePage == kSymbolCodePage ? documentCodePage_ : codePage;
    }
    return codePageOf(stack_.back().chars.font);
}

// Undecoded bytes are kept until the run ends. In a double-byte code page
// the reader follows the pairs, so that it knows when the bytes end in a
// lead byte whose trail byte is still to come.
void Reader::pushBytes(std::string_view bytes, bool raw)
{
    bytes_.append(bytes);
    const int codePage = runCodePage();
    if (!IsDoubleByteCodePage(codePage))
        return;
    for (const char c : bytes) {
        if (leadPending_) {
            leadPending_ = false;
        } else if (IsLeadByte(codePage, static_cast<unsigned char>(c))) {
            leadPending_ = true;
            leadRaw_ = raw;
        }
    }
}

// A lead byte written as it stands ends a text token only when its trail
// byte looks like RTF's syntax ({, } or \\): that byte is the trail byte.
void Reader::takeTrailByte(RtfTokenizer &tokenizer)
{
    if (!leadPending_ || !leadRaw_)
        return;
    char c;
    if (tokenizer.takeByte(c))
        pushBytes(std::string_view(&c, 1), true);
}

int Reader::codePageOf(int font) const
{
    const auto found = fonts_.constFind(font < 0 ? defaultFont_ : font);
    if (found == fonts_.constEnd())
        return documentCodePage_;
    if (found->codePage > 0)
        return found->codePage;
    return CodePageForCharset(found->charset, documentCodePage_);
}

void Reader::decodeBytes()
{
    const QString text = decoder_.decode(runCodePage(), bytes_);
    bytes_.clear();
    leadPending_ = false;
    appendText(text);
}

void Reader::appendText(QStringView text)
{
    // A paragraph separator among the characters ends a paragraph.
    for (;;) {
        const qsizetype separator = text.indexOf(QChar(QChar::ParagraphSeparator));
        appendRun(separator < 0 ? text : text.left(separator));
        if (separator < 0)
            return;
        if (state().destination == Destination::Text)
            paragraphMark();
        text = text.mid(separator + 1);
    }
}

template<class Text> void Reader::appendRun(Text text)
{
    GroupState &s = state();
    if (s.destination == Destination::FontTable) {
        appendTextCharacters(font_.name, text);
        return;
    }
    if (s.destination == Destination::ListLabel) {
        if (textDropped())
            return;
        appendTextCharacters(listLabel_, text);
        return;
    }
    if (s.destination != Destination::Text || text.isEmpty() || textDropped())
        return;
    openRun();
    appendTextCharacters(text_, text);
}

// Hidden text and tracked deletions are left out, and reported.
bool Reader::textDropped()
{
    const GroupState &s = state();
    if (s.hidden)
        result_.droppedParts |= RtfDroppedHiddenText;
    if (s.deleted)
        result_.droppedParts |= RtfDroppedTrackedChanges;
    return s.hidden || s.deleted;
}

// A control character from \page or \uN: text that is no printable
// character but that the document holds (a form feed is a page break).
void Reader::appendControl(char16_t c)
{
    if (c == 0 || c == '\n' || c == '\r' || state().destination != Destination::Text
        || textDropped())
        return;
    openRun();
    text_ += QChar(c);
}

// Text enters in the present character state: a broken surrogate, a
// pending paragraph mark and the tab of a cell come first.
void Reader::openRun()
{
    if (pendingHigh_)
        emitPendingHigh();
    if (pendingPar_)
        newBlock();
    sectionBreak_ = false;
    if (!text_.isEmpty() && textState_ != state().chars)
        flushText();
    textState_ = state().chars;
    if (cellTab_) {
        text_ += QLatin1Char('\t');
        cellTab_ = false;
    }
    if (!listItemCounted_)
        listItemStarts();
}

void Reader::pictureBytes(std::string_view bytes)
{
    for (const char c : bytes) {
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            continue;
        if (picture_.nibble < 0) {
            picture_.nibble = value;
        } else {
            picture_.data.append(char(picture_.nibble * 16 + value));
            picture_.nibble = -1;
        }
    }
}

// The picture whose group just closed becomes one character of the text;
// one in a format the area cannot show is left out and reported.
void Reader::insertPicture()
{
    PictureState picture = std::move(picture_);
    picture_ = PictureState();
    if (textDropped())
        return;
    // Only the picture's header is read here: its pixels are decoded when
    // it is painted, at the size it is shown.
    const QSize pixels = picture.kind == 0 ? QSize() : PicturePixelSize(picture.data);
    if (!pixels.isValid()) {
        result_.droppedParts |= RtfDroppedPictures;
        return;
    }
    openRun();
    flushText();
    // The size shown: the goal size (or the pixels at 96 per inch), scaled.
    const QSizeF unscaled
        = PictureUnscaledSize(QSize(picture.goalWidth, picture.goalHeight), pixels);
    const double width = unscaled.width() * picture.scaleX / 100.0;
    const double height = unscaled.height() * picture.scaleY / 100.0;
    const QString name = PictureResourceName(picture.data, QSizeF(width, height));
    KeepPicture(*cursor_.document(), name, picture.data);
    QTextImageFormat format;
    format.merge(charFormat(state().chars));
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    format.setProperty(RtfPictureData, picture.data);
    format.setProperty(RtfPictureKind, picture.kind);
    format.setProperty(RtfPicturePixelWidth, pixels.width());
    format.setProperty(RtfPicturePixelHeight, pixels.height());
    if (picture.scaleX != 100 || picture.scaleY != 100) {
        format.setProperty(RtfPictureScaleX, picture.scaleX);
        format.setProperty(RtfPictureScaleY, picture.scaleY);
    }
    cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

// A field's instruction names its kind: links are kept (their text is the
// result) with their address, every other kind is reported.
void Reader::fieldInstructionDone()
{
    const QString instruction = fieldInstruction_.trimmed();
    fieldInstruction_.clear();
    if (instruction.isEmpty())
        return;
    // A SHAPE field only wraps the shape in its result, which names itself.
    if (instruction.startsWith(QLatin1String("SHAPE"), Qt::CaseInsensitive))
        return;
    if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
        result_.droppedParts |= RtfDroppedFields;
        return;
    }
    const QString address = HyperlinkAddress(instruction);
    if (address.isEmpty())
        return;
    auto found = linkIndexes_.constFind(address);
    if (found == linkIndexes_.constEnd()) {
        if (links_.size() >= size_t(kMaxLinks))
            return;
        found = linkIndexes_.insert(address, int(links_.size()));
        links_.push_back(address);
    }
    fieldLink_ = *found;
}

// A list item's label enters as text unless it shows nothing (the tab
// an unnumbered heading carries).
void Reader::listLabelDone()
{
    QString label;
    std::swap(label, listLabel_);
    if (std::all_of(label.cbegin(), label.cend(), [](QChar c) { return c.isSpace(); }))
        return;
    listItemLabelled_ = true;
    GroupState &s = state();
    s.destination = Destination::Text;
    // The paragraph's list is known only once its own text comes.
    const bool counted = listItemCounted_;
    listItemCounted_ = true;
    appendRun(QStringView(label));
    listItemCounted_ = counted;
    s.destination = Destination::ListLabel;
}

// A control word inside the list table, the override table or the older
// numbering goes to the list reader; a character is handed over as one.
void Reader::listWord(const RtfToken &token)
{
    if (token.text == "u") {
        if (token.hasParameter) {
            const int value = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
            if (value >= 0 && value <= 0xFFFF)
                listReader_.character(char16_t(value));
        }
        skipCount_ = state().unicodeSkip;
        return;
    }
    const ControlWordEntry *entry = findControlWord(token.text);
    if (entry && entry->handler == &Reader::character && entry->argument >= 0x20) {
        listReader_.character(char16_t(entry->argument));
        return;
    }
    listReader_.word(token.text, token.hasParameter, token.parameter, ignorable_);
}

void Reader::listCharacterBytes(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            listReader_.character(char16_t(bytes[i++]));
            continue;
        }
        size_t end = i;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80)
            ++end;
        const QString text = decoder_.decode(documentCodePage_, bytes.substr(i, end - i));
        for (const QChar c : text)
            listReader_.character(c.unicode());
        i = end;
    }
}

// The first text of a paragraph (or its mark, when it has none) decides its
// list label: a paragraph of a list counts on in it, and unless the
// document gave its label, the label the list defines opens its text.
void Reader::listItemStarts()
{
    listItemCounted_ = true;
    const GroupState &s = state();
    RtfListLabel label;
    if (s.list.override != 0 && lists_.hasList(s.list.override)) {
        label = lists_.listLabel(s.list.override, s.list.level);
    } else if (s.list.legacy >= 0) {
        label = lists_.legacyLabel(s.list.legacy);
    } else {
        lists_.unnumberedParagraph();
        return;
    }
    if (listItemLabelled_ || label.text.isEmpty() || s.hidden || s.deleted)
        return;
    RtfLabelFont font = RtfLabelFont::Text;
    const auto found = label.font < 0 ? fonts_.constEnd() : fonts_.constFind(label.font);
    if (found != fonts_.constEnd()) {
        if (found->name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
            font = RtfLabelFont::Wingdings;
        else if (codePageOf(label.font) == kSymbolCodePage)
            font = RtfLabelFont::Symbol;
    }
    // A label belongs to no link.
    CharState chars = s.chars;
    chars.link = 0;
    flushText();
    cursor_.insertText(LabelCharacters(label.text, font), charFormat(chars));
}

// A shape is named after what it held.
void Reader::shapeDone()
{
    result_.droppedParts |= shapeText_ ? RtfDroppedTextBoxes
        : shapePicture_                ? RtfDroppedFloatingPictures
                                       : RtfDroppedDrawings;
    shapeText_ = false;
    shapePicture_ = false;
}

// A format the area cannot hold, met in the text.
void Reader::report(unsigned parts)
{
    if (state().destination == Destination::Text)
        result_.droppedParts |= parts;
}

void Reader::appendCharacter(char32_t c)
{
    if (c == 0x2029) {
        if (state().destination == Destination::Text)
            paragraphMark();
        return;
    }
    if (c > 0xFFFF) {
        const char16_t pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        appendText(QStringView(pair, 2));
        return;
    }
    const char16_t one = char16_t(c);
    appendText(QStringView(&one, 1));
}

void Reader::appendUnicode(int value)
{
    if (value < 0)
        value += 65536;
    char32_t c = value >= 0 ? char32_t(value) : 0xFFFD;
    if (c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x20 && c != '\t') {
        appendControl(char16_t(c));
        return;
    }
    if (isHighSurrogate(c)) {
        if (pendingHigh_)
            emitPendingHigh();
        pendingHigh_ = char16_t(c);
        return;
    }
    if (isLowSurrogate(c)) {
        if (!pendingHigh_) {
            appendCharacter(0xFFFD);
            return;
        }
        const char16_t pair[2] = {pendingHigh_, char16_t(c)};
        pendingHigh_ = 0;
        appendText(QStringView(pair, 2));
        return;
    }
    appendCharacter(c);
}

// A high surrogate that no low one followed stands for a broken character.
void Reader::emitPendingHigh()
{
    pendingHigh_ = 0;
    appendCharacter(0xFFFD);
}

void Reader::commitFont()
{
    if (fontIndex_ >= 0) {
        font_.name = font_.name.trimmed();
        auto existing = fonts_.find(fontIndex_);
        // A second entry of the same number (the Unicode half of an \upr
        // pair) brings the better name but keeps the character set.
        if (existing != fonts_.end()) {
            if (!font_.name.isEmpty())
                existing->name = font_.name;
        } else {
            fonts_.insert(fontIndex_, font_);
        }
        charFormats_.clear();
    }
    fontIndex_ = -1;
    font_ = FontEntry();
}

void Reader::commitColor()
{
    if (red_ < 0 && green_ < 0 && blue_ < 0)
        colors_.emplace_back(); // the automatic colour
    else
        colors_.emplace_back(qMax(red_, 0), qMax(green_, 0), qMax(blue_, 0));
    red_ = green_ = blue_ = -1;
    charFormats_.clear();
}

const QTextCharFormat &Reader::charFormat(const CharState &chars)
{
    for (const MadeCharFormat &made : charFormats_) {
        if (made.chars == chars)
            return made.format;
    }
    QTextCharFormat format;
    const auto found = fonts_.constFind(chars.font < 0 ? defaultFont_ : chars.font);
    if (found != fonts_.constEnd() && !found->name.isEmpty())
        format.setFontFamilies({found->name});
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    if (chars.script == RtfCharState::Super)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.script == RtfCharState::Sub)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chars.raise != 0) {
        format.setProperty(RtfRaise, chars.raise);
        format.setBaselineOffset(chars.raise * 100.0 / chars.halfPoints);
    }
    if (chars.capitals == RtfCharState::SmallCapitals)
        format.setFontCapitalization(QFont::SmallCaps);
    else if (chars.capitals == RtfCharState::AllCapitals)
        format.setFontCapitalization(QFont::AllUppercase);
    if (chars.spacing != 0) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(chars.spacing * kPixelsPerTwip);
    }
    if (chars.link > 0 && size_t(chars.link) < links_.size()) {
        format.setAnchor(true);
        format.setAnchorHref(links_[size_t(chars.link)]);
    }
    auto color = [this](int index) {
        return index > 0 && size_t(index) < colors_.size() ? colors_[size_t(index)] : QColor();
    };
    if (const QColor c = color(chars.foreground); c.isValid())
        format.setForeground(c);
    if (const QColor c = color(chars.background); c.isValid())
        format.setBackground(c);
    if (charFormats_.size() < kKeptCharFormats) {
        charFormats_.push_back({chars, format});
        return charFormats_.back().format;
    }
    MadeCharFormat &replaced = charFormats_[nextReplaced_];
    nextReplaced_ = (nextReplaced_ + 1) % kKeptCharFormats;
    replaced = {chars, format};
    return replaced.format;
}

const QTextBlockFormat &Reader::blockFormat(const ParaState &para)
{
    if (lastPara_ && *lastPara_ == para)
        return lastBlockFormat_;
    QTextBlockFormat format;
    format.setAlignment(
        StatedAlignment(para.alignment, para.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
    if (para.left)
        format.setLeftMargin(para.left * kPixelsPerTwip);
    if (para.right)
        format.setRightMargin(para.right * kPixelsPerTwip);
    if (para.first)
        format.setTextIndent(para.first * kPixelsPerTwip);
    if (para.lineSpacing) {
        const int amount = qAbs(para.lineSpacing);
        if (para.lineMultiple)
            format.setLineHeight(amount * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing < 0)
            format.setLineHeight(amount * kPixelsPerTwip, QTextBlockFormat::FixedHeight);
        else
            format.setLineHeight(amount * kPixelsPerTwip, QTextBlockFormat::MinimumHeight);
    }
    if (para.spaceBefore)
        format.setTopMargin(para.spaceBefore * kPixelsPerTwip);
    if (para.spaceAfter)
        format.setBottomMargin(para.spaceAfter * kPixelsPerTwip);
    if (para.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (para.rightToLeft)
        format.setLayoutDirection(Qt::RightToLeft);
    if (para.tabCount > 0) {
        QList<QTextOption::Tab> tabs;
        tabs.reserve(para.tabCount);
        for (int i = 0; i < para.tabCount; ++i) {
            const TabStop &t = para.tabs[size_t(i)];
            tabs.append(QTextOption::Tab(t.position * kPixelsPerTwip, t.type,
                t.type == QTextOption::DelimiterTab ? QChar('.') : QChar()));
        }
        format.setTabPositions(tabs);
    }
    lastPara_ = para;
    lastBlockFormat_ = format;
    return lastBlockFormat_;
}

void Reader::flushText()
{
    if (text_.isEmpty())
        return;
    cursor_.insertText(text_, charFormat(textState_));
    // The next run reuses the buffer, unless it is large.
    if (text_.capacity() > kKeptRunCapacity)
        text_ = QString();
    else
        text_.resize(0);
}

// Realises a pending paragraph mark: the block it ends takes the formats the
// mark carried, and a new block opens with the present ones.
void Reader::newBlock()
{
    flushText();
    pendingPar_ = false;
    applyToBlock(markPara_, markChars_);
    const GroupState &s = state();
    CharState chars = s.chars;
    chars.link = 0; // typing in the paragraph makes no link
    cursor_.insertBlock(blockFormat(s.para), charFormat(chars));
    blockPara_ = s.para;
    blockChars_ = chars;
    ++createdBlocks_;
}

void Reader::paragraphMark()
{
    if (pendingHigh_)
        emitPendingHigh();
    flushText();
    if (pendingPar_)
        newBlock();
    // An empty list item shows its label too.
    if (!listItemCounted_ && state().destination == Destination::Text)
        listItemStarts();
    listItemCounted_ = false;
    listItemLabelled_ = false;
    markPara_ = state().para;
    markChars_ = state().chars;
    pendingPar_ = true;
    cellTab_ = false;
}

void Reader::applyToBlock(const ParaState &para, const CharState &markChars)
{
    if (!blockPara_ || *blockPara_ != para) {
        cursor_.setBlockFormat(blockFormat(para));
        blockPara_ = para;
    }
    // A paragraph mark belongs to no link.
    CharState chars = markChars;
    chars.link = 0;
    if (!blockChars_ || *blockChars_ != chars) {
        cursor_.setBlockCharFormat(charFormat(chars));
        blockChars_ = chars;
    }
}

// The last block: a mark that was dropped at the end still gives its block
// the formats it carried. When the text behind the insertion point was not
// empty, that text's paragraph keeps its own formats.
void Reader::finish()
{
    if (pendingHigh_)
        emitPendingHigh();
    flushText();
    const ParaState para = pendingPar_ ? markPara_ : state().para;
    const CharState chars = pendingPar_ ? markChars_ : state().chars;
    if (tailEmpty_ && (createdBlocks_ > 0 || startAtBlockStart_)) {
        applyToBlock(para, chars);
    } else if (createdBlocks_ > 0) {
        cursor_.setBlockFormat(originalBlockFormat_);
        cursor_.setBlockCharFormat(originalBlockCharFormat_);
    }
}

} // namespace

RtfReadResult ReadRtf(QTextCursor &cursor, const char *data, qsizetype size)
{
    Reader reader(cursor);
    return reader.read(data, size);
}

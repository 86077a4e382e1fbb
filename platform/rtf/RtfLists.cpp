/*
 * Turns RTF numbering definitions into the text of paragraph labels. RtfListReader receives the
 * control words, characters and group starts and ends of the list table, the list override table
 * and the older per-paragraph numbering groups. It keeps the kind of every open group on a stack
 * and, as groups close, hands finished lists, overrides and older definitions to an
 * RtfListNumbering. RtfListNumbering keeps running counters, so its label calls must come once per
 * numbered paragraph, in document order; each one advances a number and returns the label with its
 * following tab or space. The free functions render numbers as decimal, roman or letters and fill
 * a level's text template.
 */
#include "platform/rtf/RtfLists.h"

#include "platform/rtf/RtfCodePage.h"

#include <algorithm>

namespace {

// Limits that keep hostile input harmless.
constexpr int kMaxNumber = 32767;
// Larger numbers fall back to decimal in FormatListNumber.
constexpr int kMaxRomanNumber = 3999;
constexpr qsizetype kMaxLabelText = 255;
constexpr size_t kMaxLists = 10000; // lists and overrides, each
constexpr size_t kMaxLegacy = 10000; // distinct definitions of the older numbering

// Greedy from the largest value: 1994 takes M (994 left), CM (94), XC (4), IV, giving "MCMXCIV".
QString RomanNumeral(int number, bool upper)
{
    static constexpr struct
    {
        int value;
        const char *upper;
        const char *lower;
    } kNumerals[] = {{1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"}, {400, "CD", "cd"},
        {100, "C", "c"}, {90, "XC", "xc"}, {50, "L", "l"}, {40, "XL", "xl"}, {10, "X", "x"},
        {9, "IX", "ix"}, {5, "V", "v"}, {4, "IV", "iv"}, {1, "I", "i"}};
    QString out;
    for (const auto &numeral : kNumerals) {
        for (; number >= numeral.value; number -= numeral.value)
            out += QLatin1String(upper ? numeral.upper : numeral.lower);
    }
    return out;
}

// An empty label stays empty, tab or space included; follow values other than tab and space add
// nothing.
RtfListLabel WithFollow(QString label, int follow, int font)
{
    if (label.isEmpty())
        return {};
    if (follow == RtfFollowTab)
        label += QLatin1Char('\t');
    else if (follow == RtfFollowSpace)
        label += QLatin1Char(' ');
    return {label, font};
}

// Wingdings' bullets, by byte.
char16_t WingdingsCharacter(unsigned char byte)
{
    switch (byte) {
    case 0x6C:
        return 0x25CF; // black circle
    case 0x6E:
        return 0x25A0; // black square
    case 0x71:
        return 0x2751; // shadowed white square
    case 0x75:
        return 0x29EB; // black lozenge
    case 0x76:
        return 0x2756; // black diamond minus white X
    case 0x9F:
        return 0x2022; // bullet
    case 0xA7:
        return 0x25AA; // small black square
    case 0xA8:
        return 0x25FB; // white medium square
    case 0xD8:
        return 0x27A2; // arrowhead
    case 0xFC:
        return 0x2714; // check mark
    default:
        // Unlisted bytes get the font's private code, U+F000 + byte, as SymbolFontCharacter does
        // for its gaps.
        return char16_t(0xF000 + byte);
    }
}

} // namespace

// Bullets and unnumbered levels give no number text; any format not handled here, decimal
// included, gives decimal.
QString FormatListNumber(int number, int format)
{
    switch (format) {
    case RtfNumberBullet:
    case RtfNumberNone:
        return {};
    case RtfNumberLeadingZero:
        // Only 0 to 9 are padded: 7 gives "07", 12 gives "12", -3 gives "-3".
        return number >= 0 && number < 10 ? QLatin1Char('0') + QString::number(number)
                                          : QString::number(number);
    case RtfNumberUpperRoman:
    case RtfNumberLowerRoman:
        if (number < 1 || number > kMaxRomanNumber)
            return QString::number(number);
        return RomanNumeral(number, format == RtfNumberUpperRoman);
    case RtfNumberUpperLetter:
    case RtfNumberLowerLetter: {
        if (number < 1)
            return QString::number(number);
        // One letter repeated: n is number - 1, the letter is n % 26 and the count n / 26 + 1, so
        // 1 gives "a", 26 "z", 27 "aa", 28 "bb". The cap at kMaxNumber bounds the length at 1261.
        const int n = std::min(number, kMaxNumber) - 1;
        const char first = format == RtfNumberUpperLetter ? 'A' : 'a';
        return QString(n / 26 + 1, QLatin1Char(char(first + n % 26)));
    }
    default:
        return QString::number(number);
    }
}

QString ListLevelLabel(
    const RtfListLevels &levels, int level, const std::array<int, kRtfListLevels> &numbers)
{
    // An out-of-range level is clamped to the nearest one.
    level = std::clamp(level, 0, kRtfListLevels - 1);
    const RtfListLevel &own = levels[size_t(level)];
    QString out;
    for (const QChar c : own.text) {
        const char16_t u = c.unicode();
        // Characters below kRtfListLevels are placeholders for that level's number, so a text of
        // "\0.\1." at level 1 with numbers {3, 2} gives "3.2.". Other control characters except
        // tab are dropped.
        if (u < kRtfListLevels) {
            // A deeper level's number has no value here.
            if (u > level)
                continue;
            // A legal level shows the numbers of the levels above it in decimal, whatever their
            // own format.
            const int format = own.legal && u < level ? int(RtfNumberDecimal) : levels[u].format;
            out += FormatListNumber(numbers[u], format);
        } else if (u >= 0x20 || u == '\t') {
            out += c;
        }
        if (out.size() > kMaxLabelText)
            return out.left(kMaxLabelText);
    }
    return out;
}

// A level text as read, usually a length character, the text and a closing ';'. For example,
// "\x02\x00.;" gives the two characters "\x00.", and "a.;" has no length, so it gives "a.".
QString LevelTextOf(QStringView read)
{
    if (read.isEmpty())
        return {};
    // The first character gives the text's length, unless a writer left
    // it out: a length that could be a letter must match the text.
    const char16_t first = read.front().unicode();
    const bool lengthGiven = (first < 0x20 && first != '\t')
        || (read.endsWith(QLatin1Char(';')) && first == read.size() - 2);
    if (lengthGiven) {
        read = read.mid(1);
        // A stated length longer than what follows falls back to the rest without its length
        // character, minus any ';'.
        if (first <= read.size())
            return read.left(first).toString();
    }
    if (read.endsWith(QLatin1Char(';')))
        read.chop(1);
    return read.toString();
}

// In a symbol or Wingdings label, each character maps back to the byte the font draws: private
// codes U+F020 to U+F0FF directly (U+F0A7 is byte 0xA7), others through Windows-1252. Characters
// with no byte, and control characters, stay as they are.
QString LabelCharacters(const QString &label, RtfLabelFont font)
{
    if (font == RtfLabelFont::Text)
        return label;
    QString out = label;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        int byte = -1;
        if (u >= 0xF020 && u <= 0xF0FF)
            byte = u - 0xF000;
        else if (u >= 0x20)
            byte = UnicodeToWindows1252(u);
        if (byte >= 0x20)
            c = QChar(font == RtfLabelFont::Symbol ? SymbolFontCharacter(uchar(byte))
                                                   : WingdingsCharacter(uchar(byte)));
    }
    return out;
}

// A duplicate id replaces the earlier list; once kMaxLists are held, new ids are ignored but known
// ones can still be replaced.
void RtfListNumbering::addList(int listId, const RtfListLevels &levels)
{
    if (lists_.size() < kMaxLists || lists_.count(listId))
        lists_[listId] = levels;
}

void RtfListNumbering::addOverride(int number, const Override &listOverride)
{
    if (overrides_.size() < kMaxLists || overrides_.count(number))
        overrides_[number] = listOverride;
}

// Only the last definition is compared, so consecutive paragraphs with the same definition share
// one index; -1 when the store is full.
int RtfListNumbering::addLegacy(const RtfLegacyNumbering &numbering)
{
    // Every numbered paragraph repeats its definition.
    if (!legacy_.empty() && legacy_.back() == numbering)
        return int(legacy_.size()) - 1;
    if (legacy_.size() >= kMaxLegacy)
        return -1;
    legacy_.push_back(numbering);
    return int(legacy_.size()) - 1;
}

bool RtfListNumbering::hasList(int override) const
{
    const auto found = overrides_.find(override);
    return found != overrides_.end() && lists_.count(found->second.listId) > 0;
}

// The override's levels are its list's levels with the override's whole-level replacements and
// start values put in.
RtfListLabel RtfListNumbering::listLabel(int override, int level)
{
    const auto found = overrides_.find(override);
    if (found == overrides_.end())
        return {};
    const Override &o = found->second;
    const auto list = lists_.find(o.listId);
    if (list == lists_.end())
        return {};
    RtfListLevels levels = list->second;
    for (size_t k = 0; k < size_t(kRtfListLevels); ++k) {
        if (o.level[k])
            levels[k] = *o.level[k];
        if (o.startAt[k])
            levels[k].startAt = *o.startAt[k];
    }
    // Counters belong to the list id, so every override of one list continues the same numbers.
    Counters &counters = counters_[o.listId];
    bool &used = overridesUsed_[override];
    // Only an override's first use restarts the levels it gives a start for; later uses continue
    // counting.
    if (!used) {
        used = true;
        for (size_t k = 0; k < size_t(kRtfListLevels); ++k) {
            if (o.startAt[k])
                counters.started[k] = false;
        }
    }
    const size_t at = size_t(std::clamp(level, 0, kRtfListLevels - 1));
    // A level's first number is its startAt, each later one the last plus one, capped at
    // kMaxNumber. Deeper levels then restart unless marked noRestart.
    counters.numbers[at] = counters.started[at] ? std::min(counters.numbers[at] + 1, kMaxNumber)
                                                : levels[at].startAt;
    counters.started[at] = true;
    for (size_t k = at + 1; k < size_t(kRtfListLevels); ++k) {
        if (!levels[k].noRestart)
            counters.started[k] = false;
    }
    // Levels above that have not started show their start value: a first paragraph at level 1
    // shows level 0's startAt in its place.
    std::array<int, kRtfListLevels> numbers = counters.numbers;
    for (size_t k = 0; k < at; ++k) {
        if (!counters.started[k])
            numbers[k] = levels[k].startAt;
    }
    return WithFollow(ListLevelLabel(levels, int(at), numbers), levels[at].follow, levels[at].font);
}

// Older numbering: Continue gives no label. Body numbers count on only while the running
// definition equals this one: three body paragraphs starting at 1 give 1, 2, 3. A bullet, an
// outline level, another definition or an unnumbered paragraph in between starts again from
// startAt.
RtfListLabel RtfListNumbering::legacyLabel(int index)
{
    if (index < 0 || size_t(index) >= legacy_.size())
        return {};
    const RtfLegacyNumbering &n = legacy_[size_t(index)];
    QString number;
    switch (n.kind) {
    case RtfLegacyNumbering::Continue:
        return {};
    case RtfLegacyNumbering::Bullet:
        legacyBodyRunning_ = false;
        break;
    case RtfLegacyNumbering::Body:
        // Another definition begins numbers of its own.
        if (legacyBodyRunning_ && legacy_[size_t(legacyBodyIndex_)] == n)
            legacyBody_ = std::min(legacyBody_ + 1, kMaxNumber);
        else
            legacyBody_ = n.startAt;
        legacyBodyRunning_ = true;
        legacyBodyIndex_ = index;
        number = FormatListNumber(legacyBody_, n.format);
        break;
    case RtfLegacyNumbering::Outline: {
        legacyBodyRunning_ = false;
        // Outline levels are 1-based; the counter index is one less.
        const size_t at = size_t(std::clamp(n.level, 1, kRtfListLevels) - 1);
        Counters &c = legacyOutline_;
        c.numbers[at] = c.started[at] ? std::min(c.numbers[at] + 1, kMaxNumber) : n.startAt;
        c.started[at] = true;
        for (size_t k = at + 1; k < size_t(kRtfListLevels); ++k)
            c.started[k] = false;
        // With pnprev the levels above come first, each followed by '.', and an unstarted one as
        // 1. Level 3 after numbers 2 and 4 gives "2.4." before its own number.
        if (n.previous) {
            for (size_t k = 0; k < at; ++k)
                number += QString::number(c.started[k] ? c.numbers[k] : 1) + QLatin1Char('.');
        }
        number += FormatListNumber(c.numbers[at], n.format);
        break;
    }
    }
    // Older labels are always followed by a tab; a bullet's label is its before and after text
    // only.
    return WithFollow((n.before + number + n.after).left(kMaxLabelText), RtfFollowTab, n.font);
}

void RtfListNumbering::unnumberedParagraph()
{
    legacyBodyRunning_ = false;
}

// The Part value indexes kContexts, so their orders must match. Every part starts with a stack of
// one context, and a numbering part also starts a new definition.
void RtfListReader::start(Part part)
{
    static constexpr Context kContexts[]
        = {Context::ListTable, Context::OverrideTable, Context::Numbering};
    contexts_.assign(1, kContexts[part]);
    fresh_ = false;
    if (part == Numbering)
        legacy_ = RtfLegacyNumbering();
}

// A new group takes its enclosing context until its first word says what it is.
void RtfListReader::groupStart()
{
    // What the group is, its first control word says.
    contexts_.push_back(context());
    fresh_ = true;
}

// Returns the addLegacy index when a numbering part's outermost group closes, and -1 otherwise.
int RtfListReader::groupEnd()
{
    if (contexts_.empty())
        return -1;
    const Context closing = contexts_.back();
    contexts_.pop_back();
    fresh_ = false;
    // A group inside one of the same kind (a run of text, say) ends
    // nothing.
    if (!contexts_.empty() && contexts_.back() == closing)
        return -1;
    switch (closing) {
    case Context::List:
        // A list counts only when it closes directly inside the list table.
        if (context() == Context::ListTable)
            numbering_.addList(listId_, levels_);
        break;
    case Context::LevelText:
        level().text = LevelTextOf(levelText_);
        break;
    case Context::OverrideLevel:
        // The k-th lfolevel applies to level k, and any beyond kRtfListLevels are ignored. A whole
        // level is taken only when listoverrideformat is set and a listlevel was read; a start
        // only with listoverridestartat.
        if (overrideLevels_ < kRtfListLevels) {
            const size_t at = size_t(overrideLevels_++);
            if (overrideFormat_ && overrideLevelRead_)
                override_.level[at] = overrideLevel_;
            if (overrideStart_)
                override_.startAt[at] = overrideLevel_.startAt;
        }
        break;
    case Context::Override:
        numbering_.addOverride(overrideNumber_, override_);
        break;
    case Context::Numbering:
        if (contexts_.empty())
            return numbering_.addLegacy(legacy_);
        break;
    default:
        break;
    }
    return -1;
}

void RtfListReader::setContext(Context context)
{
    if (!contexts_.empty())
        contexts_.back() = context;
}

RtfListLevel &RtfListReader::level()
{
    // levelIndex_ -1 stands for the listlevel inside an lfolevel, which writes to overrideLevel_.
    return levelIndex_ >= 0 ? levels_[size_t(levelIndex_)] : overrideLevel_;
}

void RtfListReader::word(std::string_view name, bool hasParameter, int parameter, bool starred)
{
    // A word without a parameter, or with a non-zero one, turns its property on: \levellegal turns
    // it on, \levellegal0 off.
    const bool on = !hasParameter || parameter != 0;
    if (fresh_) {
        // The group's first word names it; a group of any other kind is
        // skipped, one that only sets properties belongs to the group
        // around it.
        fresh_ = false;
        const Context outside
            = contexts_.size() >= 2 ? contexts_[contexts_.size() - 2] : Context::Skip;
        static constexpr std::string_view kDestinations[]
            = {"levelnumbers", "leveltext", "lfolevel", "list", "listlevel", "listname",
                "listoverride", "listpicture", "pict", "pntxta", "pntxtb"};
        // Starred and known destination words skip their group unless a case below recognises them
        // where they stand. Any other first word leaves the group in the context around it.
        Context kind = starred
                || std::find(std::begin(kDestinations), std::end(kDestinations), name)
                    != std::end(kDestinations)
            ? Context::Skip
            : outside;
        if (outside == Context::ListTable && name == "list") {
            kind = Context::List;
            listId_ = 0;
            levels_ = RtfListLevels();
            levelCount_ = 0;
        } else if (outside == Context::List && name == "listlevel") {
            // Levels past kRtfListLevels stay skipped.
            if (levelCount_ < kRtfListLevels) {
                kind = Context::Level;
                levelIndex_ = levelCount_++;
            }
        } else if (outside == Context::OverrideLevel && name == "listlevel") {
            kind = Context::Level;
            levelIndex_ = -1;
            overrideLevelRead_ = true;
        } else if (outside == Context::Level && name == "leveltext") {
            kind = Context::LevelText;
            levelText_.clear();
        } else if (outside == Context::OverrideTable && name == "listoverride") {
            kind = Context::Override;
            overrideNumber_ = 0;
            override_ = RtfListNumbering::Override();
            overrideLevels_ = 0;
        } else if (outside == Context::Override && name == "lfolevel") {
            kind = Context::OverrideLevel;
            overrideStart_ = false;
            overrideFormat_ = false;
            overrideLevelRead_ = false;
            overrideLevel_ = RtfListLevel();
        } else if (outside == Context::Numbering && (name == "pntxtb" || name == "pntxta")) {
            kind = name == "pntxtb" ? Context::TextBefore : Context::TextAfter;
            (kind == Context::TextBefore ? legacy_.before : legacy_.after).clear();
        }
        setContext(kind);
        // When the group became a kind of its own, its first word only named it; otherwise the
        // word is also a property, handled below.
        if (kind != outside)
            return;
    }
    switch (context()) {
    case Context::List:
        if (name == "listid")
            listId_ = parameter;
        break;
    case Context::Level: {
        RtfListLevel &l = level();
        if (name == "levelnfc" || name == "levelnfcn")
            l.format = parameter;
        else if (name == "levelstartat")
            l.startAt = std::clamp(parameter, 0, kMaxNumber);
        else if (name == "levelfollow")
            l.follow = parameter;
        else if (name == "levelnorestart")
            l.noRestart = on;
        else if (name == "levellegal")
            l.legal = on;
        else if (name == "f")
            l.font = parameter;
        break;
    }
    case Context::Override:
        if (name == "listid")
            override_.listId = parameter;
        else if (name == "ls")
            overrideNumber_ = parameter;
        break;
    case Context::OverrideLevel:
        if (name == "listoverridestartat")
            overrideStart_ = on;
        else if (name == "listoverrideformat")
            overrideFormat_ = on;
        else if (name == "levelstartat")
            overrideLevel_.startAt = std::clamp(parameter, 0, kMaxNumber);
        break;
    case Context::Numbering:
        if (name == "pnlvlbody") {
            legacy_.kind = RtfLegacyNumbering::Body;
        } else if (name == "pnlvlblt") {
            legacy_.kind = RtfLegacyNumbering::Bullet;
        } else if (name == "pnlvlcont") {
            legacy_.kind = RtfLegacyNumbering::Continue;
        } else if (name == "pnlvl") {
            legacy_.kind = RtfLegacyNumbering::Outline;
            // Out-of-range outline levels are clamped to 1 to kRtfListLevels.
            legacy_.level = std::clamp(parameter, 1, kRtfListLevels);
        } else if (name == "pndec" || name == "pnord" || name == "pncard" || name == "pnordt") {
            legacy_.format = RtfNumberDecimal;
        } else if (name == "pnucrm") {
            legacy_.format = RtfNumberUpperRoman;
        } else if (name == "pnlcrm") {
            legacy_.format = RtfNumberLowerRoman;
        } else if (name == "pnucltr") {
            legacy_.format = RtfNumberUpperLetter;
        } else if (name == "pnlcltr") {
            legacy_.format = RtfNumberLowerLetter;
        } else if (name == "pnstart") {
            legacy_.startAt = std::clamp(parameter, 0, kMaxNumber);
        } else if (name == "pnf") {
            legacy_.font = parameter;
        } else if (name == "pnprev") {
            legacy_.previous = on;
        }
        break;
    default:
        break;
    }
}

void RtfListReader::character(char16_t c)
{
    fresh_ = false;
    switch (context()) {
    case Context::LevelText:
        // Control characters are kept, as placeholders and the length character, up to
        // kMaxLabelText + 1 characters.
        if (levelText_.size() <= kMaxLabelText)
            levelText_ += QChar(c);
        break;
    case Context::TextBefore:
    case Context::TextAfter: {
        QString &text = context() == Context::TextBefore ? legacy_.before : legacy_.after;
        // Text before and after drops control characters.
        if (text.size() < kMaxLabelText && c >= 0x20)
            text += QChar(c);
        break;
    }
    default:
        break;
    }
}

#pragma once

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

// List numbering as RTF defines it: the list table (\listtable,
// \listoverridetable, a paragraph's \ls and \ilvl) and the older paragraph
// numbering ({\*\pn ...}). A paragraph that names a list but brings no label
// of its own (\listtext, \pntext) gets the label the list defines; the
// reader puts it at the paragraph's start as text, as it does with a label
// the document gives.

constexpr int kRtfListLevels = 9;

// Number formats (\levelnfc); any other value counts in decimal.
enum RtfNumberFormat : int {
    RtfNumberDecimal = 0,
    RtfNumberUpperRoman = 1,
    RtfNumberLowerRoman = 2,
    RtfNumberUpperLetter = 3,
    RtfNumberLowerLetter = 4,
    RtfNumberLeadingZero = 22, // 01, 02, ... 10
    RtfNumberBullet = 23, // the level text shows the bullet, no number
    RtfNumberNone = 255
};

// NUMBER written in FORMAT. Letters go A..Z, AA..ZZ, AAA..; Roman numerals
// and letters need a number above 0 (else decimal). Bullets and none show
// no number.
QString FormatListNumber(int number, int format);

// What follows a label (\levelfollow).
enum RtfLabelFollow : int { RtfFollowTab = 0, RtfFollowSpace = 1, RtfFollowNothing = 2 };

struct RtfListLevel
{
    int format = RtfNumberDecimal;
    int startAt = 1;
    int follow = RtfFollowTab;
    bool noRestart = false; // \levelnorestart: a higher level's number does not restart it
    bool legal = false; // \levellegal: the higher levels' numbers in decimal
    int font = -1; // \f: the label's font, -1 when none is given
    // The level text: characters 0 to 8 stand for the number of that level.
    QString text;
};

using RtfListLevels = std::array<RtfListLevel, kRtfListLevels>;

// The label of a paragraph at LEVEL of a list with LEVELS, whose levels'
// present numbers are NUMBERS; without what follows it.
QString ListLevelLabel(
    const RtfListLevels &levels, int level, const std::array<int, kRtfListLevels> &numbers);

// The level text of a \leveltext group as read (its length character
// first, a ';' at the end): the text it defines.
QString LevelTextOf(QStringView read);

// Older paragraph numbering ({\*\pn ...}).
struct RtfLegacyNumbering
{
    enum Kind : unsigned char { Body, Bullet, Outline, Continue };
    Kind kind = Body;
    int level = 0; // 1 to 9 for an outline level
    int format = RtfNumberDecimal;
    int startAt = 1;
    int font = -1; // \pnf
    bool previous = false; // \pnprev: the higher outline levels' numbers first
    QString before; // \pntxtb
    QString after; // \pntxta

    bool operator==(const RtfLegacyNumbering &o) const
    {
        return kind == o.kind && level == o.level && format == o.format && startAt == o.startAt
            && font == o.font && previous == o.previous && before == o.before && after == o.after;
    }
};

// A label made for a paragraph: its text (what follows included) and the
// font its definition names (-1 for none), which may be a symbol font.
struct RtfListLabel
{
    QString text;
    int font = -1;
};

// The lists of one document and their counting. Numbers count per list
// (the overrides of one list share them), per level; a level's number
// restarts when a higher level's number follows, unless the level says
// otherwise; an override that sets a start restarts its list where it is
// first used. The older numbering counts its body numbers on while
// paragraphs of the same definition follow each other (a continuation keeps
// them going without a label) and its outline levels through the whole
// document.
class RtfListNumbering
{
public:
    struct Override
    {
        int listId = 0;
        std::array<std::optional<int>, kRtfListLevels> startAt;
        std::array<std::optional<RtfListLevel>, kRtfListLevels> level;
    };

    void addList(int listId, const RtfListLevels &levels);
    void addOverride(int number, const Override &listOverride);
    // Keeps a definition of the older numbering; its index for legacyLabel
    // (-1 past a limit of distinct ones; lists and overrides have one too).
    int addLegacy(const RtfLegacyNumbering &numbering);

    // True when OVERRIDE (\ls) names a list of the table.
    bool hasList(int override) const;
    // The next label of a paragraph at LEVEL of the list that OVERRIDE
    // names (hasList must hold).
    RtfListLabel listLabel(int override, int level);
    // The next label of a paragraph numbered by the older definition INDEX.
    RtfListLabel legacyLabel(int index);
    // A paragraph without numbering: the older body numbers stop.
    void unnumberedParagraph();

private:
    struct Counters
    {
        std::array<int, kRtfListLevels> numbers {};
        std::array<bool, kRtfListLevels> started {};
    };

    std::map<int, RtfListLevels> lists_;
    std::map<int, Override> overrides_;
    std::map<int, Counters> counters_; // by list
    std::map<int, bool> overridesUsed_;
    std::vector<RtfLegacyNumbering> legacy_;
    Counters legacyOutline_;
    int legacyBody_ = 0;
    bool legacyBodyRunning_ = false;
    int legacyBodyIndex_ = 0; // the definition of the body numbers running
};

// Reads the groups of the list table, the override table and the older
// numbering into a RtfListNumbering. The reader hands it what such a group
// holds: its inner groups' starts and ends, control words and characters
// (bytes decoded, \uN as its character).
class RtfListReader
{
public:
    enum Part : unsigned char { ListTable, OverrideTable, Numbering };

    explicit RtfListReader(RtfListNumbering &numbering)
        : numbering_(numbering)
    { }

    // The group of PART begins (its control word was just read).
    void start(Part part);
    void groupStart();
    // The index of the older numbering read, when its group just ended;
    // else -1.
    int groupEnd();
    // STARRED: the word came after \*.
    void word(std::string_view name, bool hasParameter, int parameter, bool starred = false);
    void character(char16_t c);

private:
    enum class Context : unsigned char {
        Skip,
        ListTable,
        List,
        Level,
        LevelText,
        OverrideTable,
        Override,
        OverrideLevel,
        Numbering,
        TextBefore,
        TextAfter
    };

    Context context() const { return contexts_.empty() ? Context::Skip : contexts_.back(); }
    void setContext(Context context);
    RtfListLevel &level();

    RtfListNumbering &numbering_;
    std::vector<Context> contexts_; // one per open group
    bool fresh_ = false; // the innermost group has had no control word yet
    int levelIndex_ = 0; // the level being read; -1 for an override's
    // The list, override and level being read.
    int listId_ = 0;
    RtfListLevels levels_ {};
    int levelCount_ = 0;
    int overrideNumber_ = 0;
    RtfListNumbering::Override override_;
    int overrideLevels_ = 0;
    bool overrideStart_ = false;
    bool overrideFormat_ = false;
    RtfListLevel overrideLevel_;
    bool overrideLevelRead_ = false;
    QString levelText_;
    RtfLegacyNumbering legacy_;
};

// A label's characters as they show: in a symbol font (Symbol or
// Wingdings) its bytes and private characters (U+F020 to U+F0FF) stand for
// the symbols that font draws.
enum class RtfLabelFont : unsigned char { Text, Symbol, Wingdings };
QString LabelCharacters(const QString &label, RtfLabelFont font);

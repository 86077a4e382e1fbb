#pragma once

// The character formatting RTF carries, as control-word values: font number
// (-1 for the default font), size in half points, colour-table indexes (0 for
// the automatic colour), the four styles, superscript or subscript and a
// raised or lowered baseline (half points, \up positive, \dn negative),
// capitals, the letter spacing in twips and the link the text belongs to (an
// index into the reader's or writer's list of addresses, 0 for none). The
// reader keeps one per group, the writer the one its output is in.
struct RtfCharState
{
    enum Script : unsigned char { Normal, Super, Sub };
    enum Capitals : unsigned char { NoCapitals, SmallCapitals, AllCapitals };

    int font = -1;
    int halfPoints = 24;
    int foreground = 0;
    int background = 0;
    int raise = 0;
    int spacing = 0;
    int link = 0;
    Script script = Normal;
    Capitals capitals = NoCapitals;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const RtfCharState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && foreground == o.foreground
            && background == o.background && raise == o.raise && script == o.script
            && bold == o.bold && italic == o.italic && underline == o.underline
            && strike == o.strike && spacing == o.spacing && link == o.link
            && capitals == o.capitals;
    }
    bool operator!=(const RtfCharState &o) const { return !(*this == o); }
};

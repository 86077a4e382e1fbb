#pragma once

// The character formatting RTF carries, as control-word values: font number
// (-1 for the default font), size in half points, colour-table indexes (0 for
// the automatic colour) and the four styles. The reader keeps one per group,
// the writer the one its output is in.
struct RtfCharState
{
    int font = -1;
    int halfPoints = 24;
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const RtfCharState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && foreground == o.foreground
            && background == o.background && bold == o.bold && italic == o.italic
            && underline == o.underline && strike == o.strike;
    }
    bool operator!=(const RtfCharState &o) const { return !(*this == o); }
};

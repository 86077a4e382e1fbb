/*
 * Looks up a utility's fixed facts by program name in a constant table of six entries. When the
 * name is not in the table, it builds an entry from the name alone.
 */
#include "utilities/frame/UtilityInfo.h"

#include <array>

namespace {
struct Entry
{
    const char *name;
    const char *version;
    bool singleStart;
};

constexpr std::array<Entry, 6> kUtilities {{
    {"Glyphora", "1.01", true},
    {"Specimo", "1.00", true},
    {"Markora", "1.01", true},
    {"Ventrel", "1.02", true},
    {"Pelago", "1.02", false},
    {"Ordano", "1.00", false},
}};
} // namespace

UtilityInfo FindUtility(const QString &program)
{
    // The match is exact and case-sensitive. The window class is always "TApp_" plus the name as
    // passed, so even an unknown name gets one.
    for (const Entry &e : kUtilities) {
        if (program == QLatin1String(e.name))
            return {program, QStringLiteral("TApp_") + program, QLatin1String(e.version),
                e.singleStart};
    }
    return {program, QStringLiteral("TApp_") + program, QString(), false};
}

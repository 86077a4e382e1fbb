#include "platform/richedit/TextCounts.h"

#include <QChar>

TextCounts CountText(QStringView Text)
{
    TextCounts counts;
    bool separator = true;
    const char16_t *const begin = Text.utf16();
    const char16_t *const end = begin + Text.size();
    for (const char16_t *p = begin; p != end; ++p) {
        const char16_t u = *p;
        if (u >= 0x2028) {
            // Line and paragraph separators are line breaks, like CR and LF.
            if (u == 0x2028 || u == 0x2029) {
                separator = true;
                continue;
            }
            // The second half of a surrogate pair belongs to the first.
            if (QChar::isLowSurrogate(u) && p != begin && QChar::isHighSurrogate(p[-1]))
                continue;
        }
        // Tabs, breaks and the other control codes are no characters; the
        // space is a character but no part of a word.
        const bool inWord = u > 32;
        counts.Characters += u >= 32;
        counts.Words += inWord && separator;
        separator = !inWord;
    }
    return counts;
}

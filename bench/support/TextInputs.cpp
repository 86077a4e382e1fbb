/*
 * Builds deterministic test text of about a requested size from a seeded generator, so every run
 * gets the same input. The sort, prose and tag generators share one word maker and a loop that
 * adds whole pieces until the size is reached. ManuscriptInput uses its own word list and
 * generator and can plant a marker string at a fixed spacing.
 */
#include "bench/support/TextInputs.h"

#include <QRandomGenerator>

#include <iterator>
#include <random>

namespace {
QString word(QRandomGenerator &random)
{
    static const char *const syllables[] = {"ka", "lo", "mer", "sti", "an", "vel", "dor", "pe",
        "ri", "tu", "wen", "ox", "ba", "nil", "gra", "e"};
    QString w;
    // One to four of the sixteen syllables: "ka" + "mer" gives "kamer".
    const int parts = 1 + random.bounded(4);
    for (int i = 0; i < parts; ++i)
        w += QLatin1String(syllables[random.bounded(16)]);
    // One word in twenty is capitalised, one gets a hyphen in its middle ("kamer" becomes
    // "ka-mer", inserted at index 5 / 2 = 2) and one gets "'s".
    switch (random.bounded(20)) {
    case 0:
        w[0] = w[0].toUpper();
        break;
    case 1:
        w.insert(w.size() / 2, u'-');
        break;
    case 2:
        w += QStringLiteral("'s");
        break;
    default:
        break;
    }
    return w;
}

// About SIZE characters made by repeating PIECE, which appends one part.
template<typename Piece> QString generate(quint32 seed, qsizetype size, const Piece &piece)
{
    // Each generator has its own fixed seed (1, 2, 3), so each one always produces the same text.
    QRandomGenerator random(seed);
    QString text;
    // The loop stops only after a whole piece, so the text ends up somewhat past SIZE; the extra
    // reserve covers that overshoot.
    text.reserve(size + 1000);
    while (text.size() < size)
        piece(random, text);
    return text;
}

} // namespace

// Lines of one to eight words, CR LF breaks.
QString SortInput(qsizetype size)
{
    return generate(1, size, [](QRandomGenerator &random, QString &text) {
        const int words = 1 + random.bounded(8);
        for (int i = 0; i < words; ++i) {
            if (i)
                text += u' ';
            text += word(random);
        }
        text += QStringLiteral("\r\n");
    });
}

// Paragraphs of prose, each one long line, with a blank line between them.
QString ProseInput(qsizetype size)
{
    return generate(2, size, [](QRandomGenerator &random, QString &text) {
        // Each paragraph holds 20 to 319 words; about one word in twelve is followed by a comma.
        const int words = 20 + random.bounded(300);
        for (int i = 0; i < words; ++i) {
            if (i)
                text += u' ';
            text += word(random);
            if (random.bounded(12) == 0)
                text += u',';
        }
        text += QStringLiteral(".\r\n\r\n");
    });
}

// HTML-like text: paragraphs, emphasis, links to fifty pages, line breaks,
// a comment now and then, non-breaking spaces.
QString TagInput(qsizetype size)
{
    return generate(3, size, [](QRandomGenerator &random, QString &text) {
        text += QStringLiteral("<p>");
        const int words = 20 + random.bounded(100);
        for (int i = 0; i < words; ++i) {
            text += u' ';
            switch (random.bounded(16)) {
            case 0:
                text += QStringLiteral("<b>") + word(random) + QStringLiteral("</b>");
                break;
            case 1:
                text += QStringLiteral("<i>") + word(random) + QStringLiteral("</i>");
                break;
            case 2:
                // Links point to page0.html through page49.html.
                text += QStringLiteral("<a href=\"page%1.html\">").arg(random.bounded(50))
                    + word(random) + QStringLiteral("</a>");
                break;
            case 3:
                text += word(random) + QStringLiteral("&nbsp;");
                break;
            case 4:
                text += QStringLiteral("<br>\r\n");
                break;
            default:
                text += word(random);
            }
        }
        if (random.bounded(10) == 0)
            text += QStringLiteral("<!-- section %1 -->").arg(random.bounded(20));
        text += QStringLiteral("</p>\r\n");
    });
}

QString ManuscriptInput(qsizetype size, const QString &marker, int markers, QLatin1String lineBreak)
{
    static const char *const words[] = {"the", "night", "was", "long", "and", "she", "walked",
        "through", "quiet", "streets", "of", "a", "city", "that", "never", "slept", "letters",
        "arrived", "from", "distant", "places", "memory", "rain", "window", "old", "house", "river",
        "bridge", "silence", "morning", "promise", "garden"};
    // Fixed seed 42, so the text is the same on every run for equal arguments.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> word(0, int(std::size(words)) - 1);
    std::uniform_int_distribution<int> length(40, 200);
    QString text;
    text.reserve(size + 2048);
    int count = 0;
    int placed = 0;
    while (text.size() < size) {
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                text += QLatin1Char(' ');
            // The count only advances while markers remain; it runs across sentences, so with
            // MARKERS 3 the 22nd, 44th and 66th word slots hold the marker. A marker slot draws no
            // word, which shifts the later random words.
            if (placed < markers && ++count % 22 == 0) {
                text += marker;
                ++placed;
            } else {
                text += QLatin1String(words[word(random)]);
            }
        }
        // Each sentence of 40 to 200 words ends with "." followed by LINEBREAK.
        text += QLatin1Char('.');
        text += lineBreak;
    }
    return text;
}

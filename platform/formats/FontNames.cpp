/*
 * Turns font database family names into plain family names: a trailing bracketed foundry is
 * stripped, and duplicates are dropped by case-folded name with the first spelling kept, then
 * sorted. ShowSymbolFontTextInUnicodeFace runs its check once per process. It adds a substitute
 * for "Symbol" only when none is set and the matched face has no Greek alpha.
 */
#include "platform/formats/FontNames.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QSet>

#include <algorithm>

QString FontFamilyName(const QString &Name)
{
    if (!Name.endsWith(QLatin1Char(']')))
        return Name;
    // The last " [" is taken, so "C059 [urw]" gives "C059". A name such as "[urw]" has no " [" and
    // stays as it is.
    const qsizetype open = Name.lastIndexOf(QLatin1String(" ["));
    if (open <= 0)
        return Name;
    const QString family = Name.left(open).trimmed();
    return family.isEmpty() ? Name : family;
}

QStringList UniqueFontFamilies(const QStringList &Families)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &family : Families) {
        const QString name = FontFamilyName(family);
        const QString key = name.toCaseFolded();
        if (name.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        names.append(name);
    }
    // The sort is stable, so names that compare equal keep the order they were found in.
    std::stable_sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList InstalledFontFamilies()
{
    return UniqueFontFamilies(QFontDatabase::families());
}

void ShowSymbolFontTextInUnicodeFace()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before any check, so an early return also ends every later call.
    done = true;
    const QString symbol = QStringLiteral("Symbol");
    if (!QFont::substitutes(symbol).isEmpty())
        return;
    // Asked with a style strategy of its own, so that the face the text
    // is drawn in is not made yet. Alpha is what the font shows for "a".
    QFont picked(symbol);
    picked.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferMatch));
    if (QRawFont::fromFont(picked).supportsCharacter(QChar(0x03B1)))
        return;
    const QString general
        = FontFamilyName(QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
    // No substitute is added when the general font resolves to the same family as the picked face.
    if (!general.isEmpty() && general != FontFamilyName(QFontInfo(picked).family()))
        QFont::insertSubstitution(symbol, general);
}

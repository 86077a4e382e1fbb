#include "platform/formats/FontNames.h"

#include <QFontDatabase>
#include <QSet>

#include <algorithm>

QString FontFamilyName(const QString &Name)
{
    if (!Name.endsWith(QLatin1Char(']')))
        return Name;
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
    std::stable_sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList InstalledFontFamilies()
{
    return UniqueFontFamilies(QFontDatabase::families());
}

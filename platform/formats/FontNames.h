#pragma once

#include <QString>
#include <QStringList>

// Font family names as other programs know them. The font database tells
// families that several foundries provide apart by the foundry in brackets
// ("C059 [urw]"); a document or a setting names the family alone ("C059").

// NAME without a trailing foundry in brackets; any other name unchanged.
QString FontFamilyName(const QString &Name);

// FAMILIES by their names alone, each once (case ignored, the first
// spelling kept), sorted without regard to case.
QStringList UniqueFontFamilies(const QStringList &Families);

// The installed font families, each once by its name alone, sorted.
QStringList InstalledFontFamilies();

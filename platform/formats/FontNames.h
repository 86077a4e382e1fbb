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

// The face fontconfig picks for "Symbol" is commonly one in the font's own
// encoding, with its Greek letters and signs at the codes of Latin letters
// and none at their Unicode characters; the toolkit draws such a face with
// no fallback to other faces, so the Unicode characters that Symbol text is
// read as show as blanks. Where that is so, text in "Symbol" is shown in
// the face of the general font (which falls back to other faces for what
// it lacks); the text keeps naming "Symbol". Once per process, before any
// text in "Symbol" is drawn: a face once made keeps its choice.
void ShowSymbolFontTextInUnicodeFace();

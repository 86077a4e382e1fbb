#pragma once

#include <QString>

// What the six utilities share about themselves: the name shown as title and
// caption, the window class the single-start look-up uses, the version in the
// about box and whether a second start hands over to the running copy.
struct UtilityInfo
{
    QString name; // "Markora"
    QString windowClass; // "TApp_Markora"
    QString version; // "1.01"
    bool singleStart = false;
};

// The entry of PROGRAM ("Glyphora", "Specimo", "Markora", "Ventrel", "Pelago",
// "Ordano"); an unknown name gives an entry with that name, no version and no
// single start.
UtilityInfo FindUtility(const QString &program);

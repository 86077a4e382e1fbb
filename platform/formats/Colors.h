#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>

// Colours as the settings file stores them: 0x00BBGGRR values with names
// such as "clYellow" or "clWindow", or "$"/"0x" numbers.
using TColor = quint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
// System colours carry the high byte 0xFF and an index in the low byte.
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The colour a value stands for on screen (system colours resolved through
// the application palette).
QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

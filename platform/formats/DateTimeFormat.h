#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Formats MOMENT by a date-time pattern of the settings file. Letters are
// matched without regard to case:
//   d dd            day of the month, without and with a leading zero
//   ddd dddd        short and long day name
//   ddddd dddddd    the locale's short and long date
//   m mm            month, without and with a leading zero; minutes when
//                   the last field before them was an hour ("hh:mm")
//   mmm mmmm        short and long month name
//   yy yyyy         two- and four-digit year
//   h hh            hour (12-hour clock when am/pm follows in the pattern)
//   n nn  s ss      minutes, seconds
//   z zzz           milliseconds
//   t tt            the locale's short and long time
//   c               short date and long time (the time left out at midnight)
//   am/pm a/p       "am" or "pm", "a" or "p", in the pattern's letter case
//   ampm            the locale's designator
//   "..." '...'     literal text
// Every other character, "/" and ":" included, stands for itself. Names
// and the locale formats come from LOCALE.
QString FormatDateTime(
    const QString &Format, const QDateTime &Moment, const QLocale &Locale = QLocale());

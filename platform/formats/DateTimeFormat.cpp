/*
 * Formats a moment in one left-to-right pass over the pattern. Quoted text and characters that are
 * no field letter are copied. Each run of one field letter, counted without regard to case,
 * appends a value taken from the moment or from the locale. afterHour records whether the field
 * just written was an hour, so that a following m run gives minutes. Whether an hour uses the
 * 12-hour clock depends on an am/pm marker later in the pattern.
 */
#include "platform/formats/DateTimeFormat.h"

namespace {

QChar lower(QChar c)
{
    return c.toLower();
}

bool startsWithAt(const QString &format, int pos, QLatin1String text)
{
    return format.mid(pos, text.size()).compare(text, Qt::CaseInsensitive) == 0;
}

// Length of the am/pm marker at POS, 0 when there is none.
int ampmLength(const QString &format, int pos)
{
    if (startsWithAt(format, pos, QLatin1String("am/pm")))
        return 5;
    if (startsWithAt(format, pos, QLatin1String("ampm")))
        return 4;
    if (startsWithAt(format, pos, QLatin1String("a/p")))
        return 3;
    return 0;
}

// True when an am/pm marker stands at or after POS outside quoted text.
bool twelveHourFrom(const QString &format, int pos)
{
    QChar quote;
    // A quote hides markers until the same quote closes it; an unclosed quote hides the rest of
    // the pattern.
    for (int i = pos; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (lower(c) == QLatin1Char('a') && ampmLength(format, i) > 0) {
            return true;
        }
    }
    return false;
}

QString number(int value, int digits)
{
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString FormatDateTime(const QString &Format, const QDateTime &Moment, const QLocale &Locale)
{
    const QDate date = Moment.date();
    const QTime time = Moment.time();
    QString out;
    bool afterHour = false;
    int i = 0;
    const int n = Format.size();
    while (i < n) {
        const QChar c = Format[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote makes the rest of the pattern literal text: "h 'o clock" at 9:00
            // gives "9 o clock".
            const int close = Format.indexOf(c, i + 1);
            const int end = close < 0 ? n : close;
            out += Format.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        const QChar key = lower(c);
        if (key == QLatin1Char('a')) {
            const int length = ampmLength(Format, i);
            if (length == 0) {
                out += c;
                ++i;
                continue;
            }
            const bool pm = time.hour() >= 12;
            QString marker;
            if (length == 4) {
                marker = pm ? Locale.pmText() : Locale.amText();
            } else {
                // The letter case of the pattern's own am or pm part decides.
                const QChar sample = Format[pm ? i + length / 2 + 1 : i];
                marker = length == 5 ? QString::fromLatin1(pm ? "pm" : "am")
                                     : QString::fromLatin1(pm ? "p" : "a");
                if (sample.isUpper())
                    marker = marker.toUpper();
            }
            out += marker;
            afterHour = false;
            i += length;
            continue;
        }
        // Other characters are copied with their case and skip the afterHour update at the loop's
        // end. So a ":" or a blank between hour and minutes still lets the m run be minutes.
        if (!QString::fromLatin1("cdmyhnszt").contains(key)) {
            out += c;
            ++i;
            continue;
        }
        int count = 1;
        // A run may mix cases: "Dd" counts as dd.
        while (i + count < n && lower(Format[i + count]) == key)
            ++count;
        i += count;
        switch (key.unicode()) {
        case u'c':
            out += Locale.toString(date, QLocale::ShortFormat);
            // The time is added only when it is not exactly midnight.
            if (time != QTime(0, 0))
                out += QLatin1Char(' ') + Locale.toString(time, QLocale::LongFormat);
            break;
        case u'd':
            if (count <= 2)
                out += number(date.day(), count);
            else if (count == 3)
                out += Locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (count == 4)
                out += Locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (count == 5)
                out += Locale.toString(date, QLocale::ShortFormat);
            else
                out += Locale.toString(date, QLocale::LongFormat);
            break;
        case u'm':
            // After an hour, any m run is minutes with at most two digits: "h:mmm" gives the
            // minutes, not a month name.
            if (afterHour)
                out += number(time.minute(), qMin(count, 2));
            else if (count <= 2)
                out += number(date.month(), count);
            else if (count == 3)
                out += Locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += Locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case u'y':
            // One or two y give the year modulo 100 in two digits (2024 gives "24"). Three or more
            // give the year padded to four digits.
            out += count <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
            break;
        case u'h': {
            int hour = time.hour();
            // Only a marker after this hour run counts. On the 12-hour clock, 0 becomes 12 and 13
            // becomes 1.
            if (twelveHourFrom(Format, i)) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += number(hour, qMin(count, 2));
            break;
        }
        case u'n':
            out += number(time.minute(), qMin(count, 2));
            break;
        case u's':
            out += number(time.second(), qMin(count, 2));
            break;
        case u'z':
            // One or two z give the milliseconds unpadded (5 ms gives "5"). Three or more pad them
            // to three digits ("005").
            out += number(time.msec(), count >= 3 ? 3 : 1);
            break;
        case u't':
            out += Locale.toString(time, count == 1 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        default:
            break;
        }
        // Every field other than h clears the flag, so in "hh:nn mm" the last run is the month.
        afterHour = key == QLatin1Char('h');
    }
    return out;
}

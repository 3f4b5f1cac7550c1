/*
 * Turns text into a local QDateTime by a layout made of the letters y, M, d, H, m and s. A fast
 * path reads one digit per layout letter. Anything it cannot take goes to Qt's own parser.
 */
#include "time_text.h"

namespace vesk {

QDateTime ReadLocalTime(QStringView text, QStringView layout)
{
    // The fast path needs each layout character to meet exactly one text character. For example,
    // "HH:mm:ss" over "07:30:15" builds hour 7, minute 30 and second 15, digit by digit.
    if (text.size() == layout.size()) {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        bool exact = true;
        for (qsizetype i = 0; exact && i < layout.size(); ++i) {
            const char16_t field = layout[i].unicode();
            const char16_t c = text[i].unicode();
            int* value = field == u'y'   ? &year
                         : field == u'M' ? &month
                         : field == u'd' ? &day
                         : field == u'H' ? &hour
                         : field == u'm' ? &minute
                         : field == u's' ? &second
                                         : nullptr;
            // Any layout character that is not a field letter must appear as itself in the text. A
            // non-digit under a field letter stops the fast path.
            if (!value)
                exact = c == field;
            else if (c >= u'0' && c <= u'9')
                *value = *value * 10 + (c - u'0');
            else
                exact = false;
        }
        if (exact) {
            const QDate date(year, month, day);
            const QTime time(hour, minute, second);
            if (date.isValid() && time.isValid()) {
                QDateTime local(date, time);
                // A local time that does not exist, such as one in a daylight-saving gap, is not
                // returned here but goes on to the fallback.
                if (local.isValid())
                    return local;
            }
        }
    }
    // Reached for text whose length differs from the layout's, for a mismatch, or for an invalid
    // date or time; the result may itself be invalid.
    return QDateTime::fromString(text.toString(), layout.toString());
}

} // namespace vesk

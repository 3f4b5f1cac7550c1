#include "yen_text.h"

#include <QStringBuilder>

namespace vesk {

QString YenText(qint64 yen)
{
    return YenSign % QString::number(yen);
}

QString ThousandsText(qint64 number)
{
    // The magnitude as unsigned, so that the lowest qint64 has one too.
    const quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    QString digits = QString::number(magnitude);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return number < 0 ? u'-' + digits : digits;
}

} // namespace vesk

#include "number_text.h"

#include <cmath>
#include <limits>

namespace vesk {

namespace {

// An input method types full-width digits and signs; they mean the same numbers.
QChar normalizedChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u'0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0D: // FULLWIDTH HYPHEN-MINUS
    case 0x2212: // MINUS SIGN
        return QLatin1Char('-');
    case 0xFF0B:
        return QLatin1Char('+');
    case 0xFF0E:
        return QLatin1Char('.');
    default:
        return c;
    }
}

} // namespace

QString NormalizeDigits(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(normalizedChar(c));
    return out;
}

std::optional<qint64> ParseWholeNumber(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size()) {
        const QChar sign = normalizedChar(text[i]);
        if (sign == QLatin1Char('-') || sign == QLatin1Char('+')) {
            negative = sign == QLatin1Char('-');
            ++i;
        }
    }
    if (i == text.size())
        return std::nullopt; // empty, or a lone sign

    // The magnitude is unsigned, with a limit one higher for a minus sign, so that the
    // most negative value also fits.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = normalizedChar(text[i]);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const unsigned digit = c.unicode() - u'0';
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

std::optional<qint32> ParseInt32(QStringView text)
{
    const auto value = ParseWholeNumber(text);
    if (!value || *value < std::numeric_limits<qint32>::min() ||
        *value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*value);
}

std::optional<double> ParseDecimal(QStringView text)
{
    // Settings hold whole numbers in ASCII ("50", "-10") and every night reads them: up to
    // fifteen digits a double holds them exactly, as toDouble would give them, without a
    // copy of the text.
    {
        qsizetype i = !text.isEmpty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
        const qsizetype first = i;
        qint64 magnitude = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - first < 15)
            magnitude = magnitude * 10 + (text[i++].unicode() - u'0');
        if (i == text.size() && i > first) {
            const double value = double(magnitude);
            return text[0] == u'-' ? -value : value;
        }
    }
    const QString normalized = NormalizeDigits(text);
    qsizetype i = 0;
    if (i < normalized.size() &&
        (normalized[i] == QLatin1Char('-') || normalized[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < normalized.size(); ++i) {
        const QChar c = normalized[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = normalized.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace vesk

// The conversion from typed text to numbers that every dialog field and the settlement use.
// The input is read as UTF-8 text (so full-width digits and signs arrive as typed) and its
// first bytes as a 64-bit integer and a double. Checked: the 32-bit conversion is the whole
// conversion cut to 32 bits; a whole number is also a decimal one of the same value; the
// full-width form of a text means what its ASCII form means; every integer and every finite
// double written in decimal reads back as itself.
#include "core/number_text.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace vesk;

namespace {

QString fullWidth(const QString& ascii)
{
    QString out;
    for (QChar c : ascii) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += QChar(char16_t(0xFF10 + (c.unicode() - u'0')));
        else if (c == QLatin1Char('-'))
            out += QChar(char16_t(0xFF0D));
        else
            out += c;
    }
    return out;
}

void checkText(const QString& text)
{
    const std::optional<qint64> whole = ParseWholeNumber(text);
    const std::optional<qint32> int32 = ParseInt32(text);
    const std::optional<double> decimal = ParseDecimal(text);

    const bool fits = whole && *whole >= std::numeric_limits<qint32>::min() &&
                      *whole <= std::numeric_limits<qint32>::max();
    if (int32.has_value() != fits || (int32 && *int32 != *whole))
        std::abort();
    if (whole && (!decimal || *decimal != double(*whole)))
        std::abort();
    if (decimal && !std::isfinite(*decimal))
        std::abort();

    const QString normalized = NormalizeDigits(text);
    if (normalized.size() != text.size() || ParseWholeNumber(normalized) != whole ||
        ParseDecimal(normalized) != decimal)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));

    if (size >= sizeof(qint64)) {
        qint64 value;
        std::memcpy(&value, data, sizeof value);
        const QString text = QString::number(value);
        if (ParseWholeNumber(text) != value || ParseWholeNumber(fullWidth(text)) != value)
            std::abort();
        const qint32 value32 = qint32(value);
        if (ParseInt32(QString::number(value32)) != value32 ||
            ParseInt32(fullWidth(QString::number(value32))) != value32)
            std::abort();

        double real;
        std::memcpy(&real, data, sizeof real);
        if (std::isfinite(real) &&
            ParseDecimal(QString::number(real, 'f', QLocale::FloatingPointShortest)) != real)
            std::abort();
    }
    return 0;
}

#include "csv.h"

namespace vesk {

QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString TsvField(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

QByteArray CsvFileBytes(const QString& csv, CsvFlavour flavour)
{
    QByteArray bytes = csv.toUtf8();
    if (flavour == CsvFlavour::Excel)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

} // namespace vesk

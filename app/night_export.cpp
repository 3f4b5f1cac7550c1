#include "night_export.h"

#include "formats/csv.h"

#include <QCoreApplication>

namespace vesk {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString scoreText(const HanchanRecord& record, int player)
{
    const qint32 score = record.scores[std::size_t(player - 1)];
    return HanchanRecord::isPresent(score) ? QString::number(score) : QString();
}

} // namespace

QString HanchanHeading(int hanchan)
{
    return QCoreApplication::translate("vesk::ScoreTable", "半荘 %1").arg(hanchan);
}

QString ScoreboardCsv(const Night& night)
{
    const int last = std::max(ShownHanchans, night.lastNumber());
    QString out = QStringLiteral("player,name,balance");
    out.reserve(qsizetype(night.hanchanCount() + 1) * 7 * 8);
    for (int c = 1; c <= last; ++c)
        out += QLatin1Char(',') + QString::number(c);
    out += CrLf;
    for (int p = 1; p <= PlayerCount; ++p) {
        const auto total = night.balance(p);
        out += QString::number(p) + QLatin1Char(',') + CsvField(night.name(p)) + QLatin1Char(',') +
               (total ? QString::number(*total) : QString());
        int column = 0;
        for (int h = 0; h < night.hanchanCount(); ++h) {
            const HanchanRecord& record = night.hanchan(h);
            for (; column < record.number; ++column)
                out += QLatin1Char(',');
            out += scoreText(record, p);
        }
        for (; column < last; ++column)
            out += QLatin1Char(',');
        out += CrLf;
    }
    return out;
}

QString AmountsCsv(const Night& night)
{
    QString out = QStringLiteral("hanchan,1,2,3,4,5,6") + CrLf;
    for (int h = 0; h < night.hanchanCount(); ++h) {
        out += QString::number(night.hanchan(h).number);
        for (const SeatSettlement& seat : night.settlement(h).seats)
            out += QLatin1Char(',') + (seat.present ? QString::number(seat.amount) : QString());
        out += CrLf;
    }
    return out;
}

QString ScoreboardTsv(const Night& night)
{
    const QChar tab = QLatin1Char('\t');
    QString out = QCoreApplication::translate("vesk::ScoreboardTsv", "名前") + tab +
                  QCoreApplication::translate("vesk::ScoreboardTsv", "収支");
    for (int h = 0; h < night.hanchanCount(); ++h)
        out += tab + HanchanHeading(night.hanchan(h).number);
    out += QLatin1Char('\n');
    for (int p = 1; p <= PlayerCount; ++p) {
        if (!night.takesPart(p))
            continue;
        const auto total = night.balance(p);
        out += TsvField(night.displayName(p)) + tab + (total ? QString::number(*total) : QString());
        for (int h = 0; h < night.hanchanCount(); ++h)
            out += tab + scoreText(night.hanchan(h), p);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace vesk

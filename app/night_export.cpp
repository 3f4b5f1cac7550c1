/*
 * Turns a Night into text for other programs: the scoreboard and the per-hanchan amounts as CSV
 * bytes, and the scoreboard or any grid of cells as tab-separated text. The CSV writers ask
 * CsvWriter::cursor() for a line's worst-case room, write raw bytes at the returned pointer, then
 * commit them with filled(), so each reservation must cover everything its loop can write.
 */
#include "night_export.h"

#include "formats/csv.h"

#include <QCoreApplication>

namespace vesk {

namespace {

QString scoreText(const HanchanRecord& record, int player)
{
    // Players count from 1 and seats from 0; an absent score gives an empty cell, not a number.
    const qint32 score = record.scores[std::size_t(player - 1)];
    return HanchanRecord::isPresent(score) ? QString::number(score) : QString();
}

} // namespace

QString HanchanHeading(int hanchan)
{
    // This uses the same context and source text as ScoreTable::HeaderText, so both share one
    // translation.
    return QCoreApplication::translate("vesk::ScoreTable", "半荘 %1").arg(hanchan);
}

QByteArray ScoreboardCsvBytes(const Night& night, CsvFlavour flavour)
{
    // There are at least ShownHanchans columns, and more when the night's highest hanchan number
    // is larger: a night ending at hanchan 12 gets columns 1 … 12.
    const int last = std::max(ShownHanchans, night.lastNumber());
    // A score is at most seven bytes and its comma: room for every cell at once.
    CsvWriter out(flavour, (qsizetype(last) + 8) * (PlayerCount + 1) * 8 + 512);
    out.plain("player,name,balance");
    // Each heading is a comma plus at most eleven bytes of number, and the 2 is CR LF.
    char* heading = out.cursor(qsizetype(last) * 12 + 2);
    for (int c = 1; c <= last; ++c) {
        *heading++ = ',';
        heading = CsvWriter::WriteNumber(heading, c);
    }
    *heading++ = '\r';
    *heading++ = '\n';
    out.filled(heading);
    for (int p = 1; p <= PlayerCount; ++p) {
        const std::size_t seat = std::size_t(p - 1);
        out.number(p);
        out.comma();
        out.text(night.name(p));
        out.comma();
        if (const auto total = night.balance(p))
            out.number(*total);
        // The row's cells at one check of room: a comma for each of the `last` columns, at
        // most eleven bytes for each score, and the line end.
        const int count = night.hanchanCount();
        char* at = out.cursor(qsizetype(count) * 11 + last + 2);
        int column = 0;
        const HanchanRecord* record = night.records().constData() + 1;
        for (int h = 0; h < count; ++h, ++record) {
            // A hanchan's column follows the one before, unless numbers were skipped.
            *at++ = ',';
            // Example: with column at 2 and the next record numbered 5, the comma above opens
            // column 3 and this loop adds two more, so the score lands in column 5 with 3 and 4
            // left empty. This relies on record numbers rising.
            if (++column < record->number) [[unlikely]] {
                for (; column < record->number; ++column)
                    *at++ = ',';
            }
            if (const qint32 score = record->scores[seat]; HanchanRecord::isPresent(score))
                at = CsvWriter::WriteNumber(at, score);
        }
        // The row is padded to `last` columns so that every line has the header's column count.
        for (; column < last; ++column)
            *at++ = ',';
        *at++ = '\r';
        *at++ = '\n';
        out.filled(at);
    }
    return out.take();
}

QString ScoreboardCsv(const Night& night)
{
    return QString::fromUtf8(ScoreboardCsvBytes(night, CsvFlavour::Plain));
}

QByteArray AmountsCsvBytes(const Night& night)
{
    CsvWriter out(CsvFlavour::Plain, qsizetype(night.hanchanCount() + 1) * 56 + 64);
    out.plain("hanchan,1,2,3,4,5,6");
    out.lineEnd();
    const int count = night.hanchanCount();
    for (int h = 0; h < count; ++h) {
        // The number, six commas and amounts, the line end: one check of room a line.
        char* at = out.cursor(11 + PlayerCount * 12 + 2);
        at = CsvWriter::WriteNumber(at, night.hanchan(h).number);
        const SettlementResult& result = night.settlement(h);
#pragma GCC unroll 6
        // Each seat writes one comma, so an absent player leaves an empty cell and every line has
        // the same columns.
        for (const SeatSettlement& seat : result.seats) {
            *at++ = ',';
            if (seat.present)
                at = CsvWriter::WriteNumber(at, seat.amount);
        }
        *at++ = '\r';
        *at++ = '\n';
        out.filled(at);
    }
    return out.take();
}

QString AmountsCsv(const Night& night)
{
    return QString::fromUtf8(AmountsCsvBytes(night));
}

QString ScoreboardTsv(const Night& night)
{
    const QChar tab = QLatin1Char('\t');
    QString out = QCoreApplication::translate("vesk::ScoreboardTsv", "名前") + tab +
                  QCoreApplication::translate("vesk::ScoreboardTsv", "収支");
    // Unlike the CSV, only the night's own hanchans get columns: there is no minimum of ten and no
    // empty column for a skipped number.
    for (int h = 0; h < night.hanchanCount(); ++h)
        out += tab + HanchanHeading(night.hanchan(h).number);
    out += QLatin1Char('\n');
    for (int p = 1; p <= PlayerCount; ++p) {
        if (!night.takesPart(p))
            continue;
        const auto total = night.balance(p);
        // An absent balance leaves the cell empty.
        out += TsvField(night.displayName(p)) + tab + (total ? QString::number(*total) : QString());
        for (int h = 0; h < night.hanchanCount(); ++h)
            out += tab + scoreText(night.hanchan(h), p);
        out += QLatin1Char('\n');
    }
    return out;
}

QString TsvText(const QList<QStringList>& rows)
{
    QString out;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            out += (c > 0 ? QStringLiteral("\t") : QString()) + TsvField(row[c]);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace vesk

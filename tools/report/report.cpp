#include "report.h"

#include "app/night.h"
#include "app/night_export.h"
#include "app/season.h"
#include "formats/yen_text.h"

#include <QStringList>

namespace vesk::report {

namespace {

QString padRight(const QString& text, int width)
{
    return text + QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' '));
}

QString padLeft(const QString& text, int width)
{
    return QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' ')) + text;
}

} // namespace

int DisplayWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6);
        if (c.isLowSurrogate())
            continue;
        width += wide || c.isHighSurrogate() ? 2 : 1;
    }
    return width;
}

QString Standings(const SessionStore& store)
{
    const Night night = ReadNight(store);
    // With a chip or a table fee the balance is the hanchans' money, and the chips, the fee
    // and what each player takes home follow it.
    const bool endOfNight = night.hasChipsOrFee();

    QStringList heads = {QStringLiteral("#"), QStringLiteral("名前"), QStringLiteral("収支")};
    if (endOfNight)
        heads << QStringLiteral("チップ") << QStringLiteral("場代") << QStringLiteral("合計");
    heads << QStringLiteral("半荘数");
    QList<QStringList> rows;
    for (int p = 1; p <= PlayerCount; ++p) {
        const QString& name = night.name(p);
        if (name.isEmpty() && !night.settlesUp(p))
            continue;
        const auto balance = night.balance(p);
        QStringList row = {QString::number(p), name, balance ? YenText(*balance) : QString()};
        if (endOfNight) {
            const bool settles = night.settlesUp(p);
            row << (settles ? YenText(night.chipYen(p)) : QString())
                << (settles ? YenText(-qint64(night.tableFee(p))) : QString())
                << (settles ? YenText(*night.finalTotal(p)) : QString());
        }
        row << QString::number(night.hanchansPlayed(p));
        rows.append(row);
    }
    QList<int> widths;
    for (int c = 0; c < heads.size(); ++c) {
        int w = DisplayWidth(heads[c]);
        for (const QStringList& row : rows)
            w = std::max(w, DisplayWidth(row[c]));
        widths.append(w);
    }
    auto line = [&](const QStringList& cells) {
        // Names left, numbers right.
        QString text;
        for (int c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += QStringLiteral("  ");
            text += c == 1 ? padRight(cells[c], widths[c]) : padLeft(cells[c], widths[c]);
        }
        return text;
    };
    QString out = line(heads).trimmed() + QLatin1Char('\n');
    for (const QStringList& row : rows)
        out += line(row) + QLatin1Char('\n');
    return out;
}

QString ScoreboardCsv(const SessionStore& store)
{
    return vesk::ScoreboardCsv(ReadNight(store));
}

QString AmountsCsv(const SessionStore& store)
{
    return vesk::AmountsCsv(ReadNight(store));
}

std::optional<SeasonArguments> ParseSeasonArguments(const QStringList& args)
{
    SeasonArguments season;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool from = arg == QLatin1String("--from");
        if (from || arg == QLatin1String("--to")) {
            QDate& date = from ? season.from : season.to;
            if (!date.isNull() || i + 1 == args.size())
                return std::nullopt;
            date = QDate::fromString(args[++i], QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid())
                return std::nullopt;
        } else if (season.folder.isEmpty() && !arg.isEmpty() &&
                   !arg.startsWith(QLatin1String("--"))) {
            season.folder = arg;
        } else {
            return std::nullopt;
        }
    }
    if (season.folder.isEmpty())
        return std::nullopt;
    return season;
}

QString SeasonCsv(const SeasonArguments& season)
{
    return vesk::SeasonCsv(
        ReadSeason(season.folder, season.from, season.to, QDateTime::currentDateTime()));
}

} // namespace vesk::report

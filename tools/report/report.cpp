#include "report.h"

#include "settlement/scoreboard.h"

#include <QStringList>

namespace vesk::report {

namespace {

struct Replay {
    ScoreTable scores;
    MoneyTable money;
    std::array<int, PlayerCount> played{};
};

void replay(const SessionStore& store, Replay& out)
{
    const SessionSettings settings = store.ReadSettings();
    const QList<HanchanRecord> records = store.ReadHanchanRecords();
    const SettlementRules rules = SettlementRules::FromSettings(settings);
    for (int p = 1; p <= PlayerCount; ++p) {
        out.scores.setText(p, 0, settings.names[p - 1]);
        out.money.setText(0, p, settings.names[p - 1]);
    }
    for (const HanchanRecord& record : records) {
        if (record.isSentinel())
            continue;
        ShowHanchan(out.scores, out.money, record, rules);
        for (int i = 0; i < PlayerCount; ++i)
            out.played[i] += HanchanRecord::isPresent(record.scores[i]) ? 1 : 0;
    }
    MarkNegativeScores(out.scores);
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, quotes doubled.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString padRight(const QString& text, int width)
{
    return text + QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' '));
}

QString padLeft(const QString& text, int width)
{
    return QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' ')) + text;
}

const QString CrLf = QStringLiteral("\r\n");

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
    Replay r;
    replay(store, r);

    const QStringList heads = {QStringLiteral("#"), QStringLiteral("名前"), QStringLiteral("収支"),
                               QStringLiteral("半荘数")};
    QList<QStringList> rows;
    for (int p = 1; p <= PlayerCount; ++p) {
        const QString name = r.scores.text(p, 0);
        if (name.isEmpty() && r.played[p - 1] == 0)
            continue;
        const auto balance = r.money.balance(p);
        rows.append({QString::number(p), name, balance ? MoneyTable::BalanceText(*balance) : QString(),
                     QString::number(r.played[p - 1])});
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
        return padLeft(cells[0], widths[0]) + QStringLiteral("  ") + padRight(cells[1], widths[1]) +
               QStringLiteral("  ") + padLeft(cells[2], widths[2]) + QStringLiteral("  ") +
               padLeft(cells[3], widths[3]);
    };
    QString out = line(heads).trimmed() + QLatin1Char('\n');
    for (const QStringList& row : rows)
        out += line(row) + QLatin1Char('\n');
    return out;
}

QString ScoreboardCsv(const SessionStore& store)
{
    Replay r;
    replay(store, r);
    const int last = r.scores.columnCount() - 1;

    QString out = QStringLiteral("player,name,balance");
    for (int c = 1; c <= last; ++c)
        out += QLatin1Char(',') + QString::number(c);
    out += CrLf;
    for (int p = 1; p <= PlayerCount; ++p) {
        const auto balance = r.money.balance(p);
        out += QString::number(p) + QLatin1Char(',') + csvField(r.scores.text(p, 0)) +
               QLatin1Char(',') + (balance ? QString::number(*balance) : QString());
        for (int c = 1; c <= last; ++c)
            out += QLatin1Char(',') + r.scores.text(p, c);
        out += CrLf;
    }
    return out;
}

QString AmountsCsv(const SessionStore& store)
{
    const SettlementRules rules = SettlementRules::FromSettings(store.ReadSettings());
    const QList<HanchanRecord> records = store.ReadHanchanRecords();
    QString out = QStringLiteral("hanchan,1,2,3,4,5,6") + CrLf;
    for (const HanchanRecord& record : records) {
        if (record.isSentinel())
            continue;
        const SettlementResult result = SettleHanchan(record.scores, rules);
        out += QString::number(record.number);
        for (const SeatSettlement& seat : result.seats)
            out += QLatin1Char(',') + (seat.present ? QString::number(seat.amount) : QString());
        out += CrLf;
    }
    return out;
}

} // namespace vesk::report

/*
 * Rebuilds a night from its settings and stored records by replaying each hanchan into a score
 * table and a money table of its own. On the way it keeps the records, their settlements and every
 * player's balance after each hanchan. The accessors and the CSV and TSV exports then read only
 * these tables and lists.
 */
#include "night_replay.h"

#include "settlement/scoreboard.h"

#include <QCoreApplication>

namespace vesk {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// RFC 4180: a field with a comma, a quote or a line break is quoted, quotes doubled.
QString csvField(const QString& text)
{
    // Example: a,"b becomes "a,""b"; a name with none of these four characters is returned as it
    // stands.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A spreadsheet would split a cell at a tab or a line break.
QString tsvField(QString text)
{
    // Each tab, CR or LF becomes one space, so the length stays the same.
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

NightReplay::NightReplay(const SessionSettings& settings, const QList<HanchanRecord>& records)
    : settings_(settings), scores_(std::make_unique<ScoreTable>()),
      money_(std::make_unique<MoneyTable>())
{
    const SettlementRules rules = SettlementRules::FromSettings(settings);
    for (int p = 1; p <= PlayerCount; ++p) {
        // The names go in before the replay: column 0 of the score table and row 0 of the money
        // table.
        scores_->setText(p, 0, name(p));
        money_->setText(0, p, name(p));
    }
    hanchans_.reserve(std::size_t(records.size()));
    results_.reserve(std::size_t(records.size()));
    balances_.reserve(std::size_t(records.size()) * PlayerCount);
    for (const HanchanRecord& record : records) {
        // The sentinel is not a hanchan, so it gets no settlement, no balance and no count.
        if (record.isSentinel())
            continue;
        // ShowHanchan adds the hanchan to both tables and returns its settlement, so the balances
        // read below already include it.
        results_.push_back(ShowHanchan(*scores_, *money_, record, rules));
        hanchans_.push_back(record);
        for (int p = 1; p <= PlayerCount; ++p) {
            // The layout is row-major, PlayerCount values per hanchan, as balanceAfter indexes
            // them. A player with no balance yet counts as 0.
            balances_.push_back(money_->balance(p).value_or(0));
            played_[std::size_t(p - 1)] +=
                HanchanRecord::isPresent(record.scores[std::size_t(p - 1)]);
        }
    }
    MarkNegativeScores(*scores_);
}

NightReplay NightReplay::FromStore(const SessionStore& store)
{
    // The settings are read into a local first because two reads passed as arguments of one call
    // could run in either order, and the settings file must be read before the score file.
    const SessionSettings settings = store.ReadSettings();
    return NightReplay(settings, store.ReadHanchanRecords());
}

NightReplay::NightReplay(NightReplay&&) noexcept = default;
NightReplay& NightReplay::operator=(NightReplay&&) noexcept = default;
NightReplay::~NightReplay() = default;

std::optional<qint32> NightReplay::balance(int player) const
{
    return money_->balance(player);
}

QString NightReplay::displayName(int player) const
{
    const QString& n = name(player);
    return n.isEmpty() ? QCoreApplication::translate("vesk", "プレーヤー%1").arg(player) : n;
}

bool NightReplay::takesPart(int player) const
{
    return !name(player).isEmpty() || hanchansPlayed(player) > 0;
}

QString NightReplay::scoreboardCsv() const
{
    // Column 0 holds the names, so the table's width minus one is the last hanchan column.
    const int last = scores_->columnCount() - 1;
    QString out = QStringLiteral("player,name,balance");
    for (int c = 1; c <= last; ++c)
        out += QLatin1Char(',') + QString::number(c);
    out += CrLf;
    for (int p = 1; p <= PlayerCount; ++p) {
        const auto total = balance(p);
        // Only the name is quoted; scores are plain numbers and need no quoting.
        out += QString::number(p) + QLatin1Char(',') + csvField(scores_->text(p, 0)) +
               QLatin1Char(',') + (total ? QString::number(*total) : QString());
        for (int c = 1; c <= last; ++c)
            out += QLatin1Char(',') + scores_->text(p, c);
        out += CrLf;
    }
    return out;
}

QString NightReplay::scoreboardTsv() const
{
    const QChar tab = QLatin1Char('\t');
    QString out = QCoreApplication::translate("vesk", "名前") + tab +
                  QCoreApplication::translate("vesk", "収支");
    for (const HanchanRecord& record : hanchans_)
        out += tab + ScoreTable::HeaderText(record.number);
    out += QLatin1Char('\n');
    for (int p = 1; p <= PlayerCount; ++p) {
        if (!takesPart(p))
            continue;
        const auto total = balance(p);
        out += tsvField(displayName(p)) + tab + (total ? QString::number(*total) : QString());
        for (const HanchanRecord& record : hanchans_)
            out += tab + scores_->text(p, record.number);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace vesk

// Posting settled hanchans onto the scoreboard. Score entry and the replay at start-up
// both go through ShowHanchan, so the balances seen right after entering a hanchan are
// exactly the ones the next start rebuilds from the file. A hanchan is settled and its
// new totals are checked before any cell changes: one that cannot be settled leaves the
// tables as they were.
#include "scoreboard.h"

#include <limits>

namespace vesk {

namespace {

using Totals = std::array<std::optional<qint32>, PlayerCount>;

// The totals after posting; nothing for an absent seat, whose cell stays as it is.
Totals postedTotals(const MoneyTable& money, const Scores& scores, const SettlementResult& result)
{
    Totals totals;
    for (int i = 0; i < PlayerCount; ++i) {
        if (!HanchanRecord::isPresent(scores[i]))
            continue;
        const qint64 total = qint64(money.balance(i + 1).value_or(0)) + result.seats[i].amount;
        if (total < std::numeric_limits<qint32>::min() ||
            total > std::numeric_limits<qint32>::max())
            throw SettlementError(
                QStringLiteral("プレーヤー%1の合計金額が計算できる範囲を超えました").arg(i + 1));
        totals[i] = qint32(total);
    }
    return totals;
}

void applyTotals(MoneyTable& money, const Totals& totals)
{
    for (int i = 0; i < PlayerCount; ++i) {
        if (!totals[i])
            continue;
        const int column = i + 1;
        money.setBalance(column, totals[i]);
        money.setAlignment(1, column, AlignRightCenter);
        money.setForeColour(1, column, *totals[i] < 0 ? ColourRed : ColourBlack);
    }
}

} // namespace

void PostSettlement(MoneyTable& money, const Scores& scores, const SettlementResult& result)
{
    applyTotals(money, postedTotals(money, scores, result));
}

void MarkNegativeScores(ScoreTable& scores)
{
    for (int column = 1; column < scores.columnCount(); ++column)
        for (int row = 1; row <= PlayerCount; ++row)
            scores.setForeColour(row, column,
                                 scores.textStartsWithMinus(row, column) ? ColourRed : ColourBlack);
}

SettlementResult ShowHanchan(ScoreTable& scores, MoneyTable& money, const HanchanRecord& record,
                             const SettlementRules& rules, const QStringList* typed)
{
    const int n = record.number;
    if (n < 1)
        throw SettlementError(QStringLiteral("半荘番号 %1 は表に表示できません").arg(n));

    const SettlementResult result = SettleHanchan(record.scores, rules);
    const Totals totals = postedTotals(money, record.scores, result);

    if (n > 10) {
        // Only ever widened: a file edited by hand with a number out of order must not
        // cut off the columns already shown.
        if (scores.columnCount() < n + 1)
            scores.setColumnCount(n + 1);
        scores.setHanchanHeader(n);
    }
    for (int r = 1; r <= PlayerCount; ++r) {
        const qint32 score = record.scores[r - 1];
        if (typed)
            scores.setText(r, n, typed->value(r - 1));
        else if (HanchanRecord::isPresent(score))
            scores.setNumber(r, n, score);
        else
            scores.setText(r, n, QString());
    }
    applyTotals(money, totals);
    return result;
}

void RebuildScoreboard(const QList<HanchanRecord>& records, const SessionSettings& settings,
                       ScoreTable& scores, MoneyTable& money)
{
    // The settings are converted once, and only when there is a hanchan to settle: an
    // empty session opens whatever its settings hold.
    std::optional<SettlementRules> rules;

    // Widening once to the last column gives the table every replayed hanchan would
    // give it, with one signal for a view instead of one per hanchan.
    int last = 0;
    for (const HanchanRecord& record : records)
        last = qMax(last, int(record.number));
    if (last > 10 && scores.columnCount() < last + 1)
        scores.setColumnCount(last + 1);

    for (const HanchanRecord& record : records) {
        if (record.isSentinel())
            continue;
        if (!rules)
            rules = SettlementRules::FromSettings(settings);
        ShowHanchan(scores, money, record, *rules);
    }
    MarkNegativeScores(scores);
}

void RebuildScoreboard(const SessionStore& store, ScoreTable& scores, MoneyTable& money)
{
    const SessionSettings settings = store.ReadSettings();
    RebuildScoreboard(store.ReadHanchanRecords(), settings, scores, money);
}

} // namespace vesk

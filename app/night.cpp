// The night is built in one pass over the records: each hanchan is settled from cleared
// working values and posted onto the totals of the hanchan before it, exactly the step
// that grows the night by one hanchan when it is recorded. Recording and replaying are
// therefore one road, and what is shown after recording is what the next start rebuilds.
#include "night.h"

#include "settlement/chips_and_fee.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <limits>

namespace vesk {

namespace {

[[noreturn]] void throwTotalOutOfRange(int player)
{
    throw SettlementError(QCoreApplication::translate(
                              "vesk::Night", "プレーヤー%1の合計金額が計算できる範囲を超えました")
                              .arg(player));
}

bool fits(qint64 yen)
{
    return yen >= std::numeric_limits<qint32>::min() && yen <= std::numeric_limits<qint32>::max();
}

// A hanchan number out of order: about the score file, not the settings.
class NumberOrderError : public SettlementError {
public:
    using SettlementError::SettlementError;
};

// Out of line: the replay calls it only for a number that does not follow.
[[noreturn, gnu::noinline]] void refuseNumber(int number, int previous)
{
    if (number < 1)
        throw NumberOrderError(
            QCoreApplication::translate("vesk::Night", "半荘番号 %1 は表に表示できません")
                .arg(number));
    throw NumberOrderError(QCoreApplication::translate(
                               "vesk::Night", "半荘番号 %1 が前の半荘（%2）より大きくありません")
                               .arg(number)
                               .arg(previous));
}

inline void checkNumber(int number, int previous)
{
    if (number < 1 || number <= previous) [[unlikely]]
        refuseNumber(number, previous);
}

// One present seat's amount onto its running total. Throws, naming the player, before the
// total would leave 32 bits.
inline void postSeat(std::optional<qint32>& total, const SeatSettlement& seat, int player)
{
    const qint64 sum = qint64(total.value_or(0)) + seat.amount;
    if (!fits(sum)) [[unlikely]]
        throwTotalOutOfRange(player);
    total = qint32(sum);
}

// The running totals after one more hanchan, in place: every present seat's amount onto
// its total. On a throw the totals may hold part of the hanchan; the caller discards them.
inline void postInPlace(Balances& totals, const SettlementResult& result)
{
    for (int i = 0; i < PlayerCount; ++i) {
        if (result.seats[std::size_t(i)].present)
            postSeat(totals[std::size_t(i)], result.seats[std::size_t(i)], i + 1);
    }
}

} // namespace

Balances PostSettlement(const Balances& before, const SettlementResult& result)
{
    Balances after = before;
    postInPlace(after, result);
    return after;
}

Night::Night() : Night(SessionSettings::NewSession()) {}

Night::Night(SessionSettings settings, HouseRules house)
    : settings_(std::move(settings)), house_(house), records_{HanchanRecord{}}
{
    if (house_.chip != 0) {
        for (int i = 0; i < PlayerCount; ++i)
            chipYen_[std::size_t(i)] = ChipYen(house_, house_.chips[std::size_t(i)]);
        checkEndOfNight(totals_, played_);
    }
}

const SettlementRules& Night::rules() const
{
    if (!rules_)
        rules_ = SettlementRules::FromSettings(settings_, house_);
    return *rules_;
}

void Night::checkEndOfNight(const Balances& totals,
                            const std::array<int, PlayerCount>& played) const
{
    if (!hasChipsOrFee())
        return;
    for (int i = 0; i < PlayerCount; ++i) {
        const qint64 total = qint64(totals[std::size_t(i)].value_or(0)) + chipYen_[std::size_t(i)] -
                             TableFeeYen(house_, played[std::size_t(i)]);
        if (!fits(total))
            throwTotalOutOfRange(i + 1);
    }
}

std::optional<Night::EndOfNightRow> Night::endOfNight(int player) const
{
    if (!settlesUp(player))
        return std::nullopt;
    EndOfNightRow row;
    row.balance = balance(player).value_or(0);
    row.chips = chipYen(player);
    row.fee = -tableFee(player);
    // Checked to fit when the night was built (checkEndOfNight).
    row.total = qint32(qint64(row.balance) + row.chips + row.fee);
    return row;
}

std::array<qint64, PlayerCount> Night::betweenPlayers() const
{
    std::array<qint64, PlayerCount> out{};
    for (int p = 1; p <= PlayerCount; ++p) {
        if (const auto row = endOfNight(p))
            out[std::size_t(p - 1)] = row->betweenPlayers();
    }
    return out;
}

int Night::indexOfNumber(int number) const
{
    // Numbers only grow along the file; in a file written by the program hanchan n stands
    // at line n, so the lookup is usually one comparison.
    if (number >= 1 && number < records_.size() && records_[number].number == number)
        return number - 1;
    const auto first = records_.cbegin() + 1;
    const auto it = std::lower_bound(first, records_.cend(), number,
                                     [](const HanchanRecord& r, int n) { return r.number < n; });
    return it != records_.cend() && it->number == number ? int(it - first) : -1;
}

QString Night::displayName(int player) const
{
    const QString& n = name(player);
    return n.isEmpty() ? QCoreApplication::translate("vesk::Night", "プレーヤー%1").arg(player) : n;
}

void Night::widenScoreRange(const Scores& scores)
{
    for (const qint32 score : scores) {
        if (!HanchanRecord::isPresent(score))
            continue;
        if (!scoreRange_)
            scoreRange_ = ScoreRange{score, score};
        scoreRange_->lowest = std::min(scoreRange_->lowest, score);
        scoreRange_->highest = std::max(scoreRange_->highest, score);
    }
}

Night::Step Night::settle(const HanchanRecord& record) const
{
    checkNumber(record.number, lastNumber());
    Step step{record, SettleHanchan(record.scores, rules()), {}};
    step.after = PostSettlement(totals_, step.result);
    if (hasChipsOrFee()) {
        std::array<int, PlayerCount> played = played_;
        for (int i = 0; i < PlayerCount; ++i)
            played[std::size_t(i)] += step.result.seats[std::size_t(i)].present;
        checkEndOfNight(step.after, played);
    }
    return step;
}

void Night::append(const Step& step)
{
    Q_ASSERT(step.record.number > lastNumber());
    records_.append(step.record);
    results_.push_back(step.result);
    for (int i = 0; i < PlayerCount; ++i) {
        balances_.push_back(step.after[std::size_t(i)].value_or(0));
        played_[std::size_t(i)] += step.result.seats[std::size_t(i)].present;
    }
    totals_ = step.after;
    widenScoreRange(step.record.scores);
}

Night::Shortened Night::withoutLast() const
{
    Q_ASSERT(hanchanCount() > 0);
    const std::size_t last = results_.size() - 1;
    Shortened shortened{{}, played_};
    for (std::size_t i = 0; i < std::size_t(PlayerCount); ++i) {
        shortened.played[i] -= results_[last].seats[i].present;
        // A player's total exists from their first hanchan on.
        if (shortened.played[i] > 0)
            shortened.totals[i] = balances_[(last - 1) * PlayerCount + i];
    }
    if (hasChipsOrFee())
        checkEndOfNight(shortened.totals, shortened.played);
    return shortened;
}

void Night::dropLast(const Shortened& shortened)
{
    const HanchanRecord dropped = records_.takeLast();
    results_.pop_back();
    balances_.resize(balances_.size() - PlayerCount);
    totals_ = shortened.totals;
    played_ = shortened.played;
    // The range narrows only when the dropped hanchan made one of its ends.
    if (!scoreRange_)
        return;
    bool atAnEnd = false;
    for (const qint32 score : dropped.scores) {
        atAnEnd = atAnEnd || (HanchanRecord::isPresent(score) &&
                              (score == scoreRange_->lowest || score == scoreRange_->highest));
    }
    if (!atAnEnd)
        return;
    scoreRange_.reset();
    for (qsizetype k = 1; k < records_.size(); ++k)
        widenScoreRange(records_[k].scores);
}

Night RebuildScoreboard(SessionSettings settings, HouseRules house, QList<HanchanRecord> records)
{
    Night night(std::move(settings), house);
    if (records.isEmpty())
        return night;
    if (!records.constFirst().isSentinel() || records.constFirst().scores != Scores{})
        throw SettlementError(QCoreApplication::translate(
            "vesk::Night", "点数ファイルの最初の行が 0,0,0,0,0,0,0 ではありません"));

    const qsizetype count = records.size() - 1;
    // Room for the rest of the night: a hanchan added to a long night must not copy every
    // list the night holds.
    constexpr qsizetype Room = 256;
    night.results_.reserve(std::size_t(count + Room));
    night.balances_.reserve(std::size_t(count + Room) * PlayerCount);
    night.balances_.resize(std::size_t(count) * PlayerCount);
    const SettlementRules* rules = count > 0 ? &night.rules() : nullptr;
    const HanchanRecord* record = records.constData() + 1;
    qint32* balance = night.balances_.data();
    int previous = 0;
    // The running totals as whole yen, 0 before a player's first hanchan.
    std::array<qint32, PlayerCount> running{};
    std::array<int, PlayerCount>& played = night.played_;
    qint32 lowest = std::numeric_limits<qint32>::max();
    qint32 highest = std::numeric_limits<qint32>::min();
    // Settled straight into its place in the list: a settlement is too big to copy once
    // per hanchan for nothing.
    struct SettledInPlace {
        const HanchanRecord* record;
        const SettlementRules* rules;
        operator SettlementResult() const { return SettleHanchan(record->scores, *rules); }
    };
    try {
        for (qsizetype k = 0; k < count; ++k, ++record) {
            checkNumber(record->number, previous);
            previous = record->number;
            const SettlementResult& result =
                night.results_.emplace_back(SettledInPlace{record, rules});
            // Every seat is posted without a branch (an absent one adds nothing), the night's
            // other counts in the same pass; a total that leaves 32 bits is looked for once
            // the hanchan is done.
            bool outside = false;
#pragma GCC unroll 6
            for (std::size_t i = 0; i < std::size_t(PlayerCount); ++i) {
                const SeatSettlement& seat = result.seats[i];
                const qint32 score = record->scores[i];
                const qint64 sum = qint64(running[i]) + (seat.present ? seat.amount : 0);
                outside |= sum != qint64(qint32(sum));
                running[i] = qint32(sum);
                *balance++ = qint32(sum);
                played[i] += seat.present;
                lowest = std::min(lowest, seat.present ? score : lowest);
                highest = std::max(highest, seat.present ? score : highest);
            }
            if (outside) [[unlikely]] {
                // The first player in seat order whose total does not fit, as posting one
                // seat at a time names them, from the totals of the hanchan before.
                Balances before{};
                for (std::size_t i = 0; k > 0 && i < std::size_t(PlayerCount); ++i)
                    before[i] = balance[i - 2 * PlayerCount];
                PostSettlement(before, result);
            }
        }
    } catch (const NumberOrderError&) {
        throw;
    } catch (const SettlementError& error) {
        const SessionSettings& settings = night.settings_;
        throw SettlementError(
            QCoreApplication::translate(
                "vesk::Night", "第%1半荘を精算できません。%2（レート「%3」、ウマ「%4」・「%5」）")
                .arg(QString::number(record->number), error.message(), settings.rate,
                     settings.umaFirst, settings.umaSecond));
    }
    // A player's total exists from their first hanchan on.
    Balances totals{};
    for (std::size_t i = 0; i < std::size_t(PlayerCount); ++i) {
        if (played[i] > 0)
            totals[i] = running[i];
    }
    night.checkEndOfNight(totals, night.played_);
    if (lowest <= highest)
        night.scoreRange_ = Night::ScoreRange{lowest, highest};
    night.totals_ = totals;
    night.records_ = std::move(records);
    night.records_.reserve(night.records_.size() + Room);
    return night;
}

Night RebuildScoreboardOf(const QString& settingsFile, SessionSettings settings, HouseRules house,
                          QList<HanchanRecord> records)
{
    try {
        return RebuildScoreboard(std::move(settings), house, std::move(records));
    } catch (const SettlementError& error) {
        throw SettlementError(QCoreApplication::translate("vesk::Night", "「%1」の設定では、%2")
                                  .arg(QDir::toNativeSeparators(settingsFile), error.message()));
    }
}

} // namespace vesk

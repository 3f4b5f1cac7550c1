// The money of one hanchan. Every step works on the six seats in seat order and keeps the
// exact arithmetic the players know from paper: points rounded to thousands in double
// precision, yen rounded half to even, the first place taking what the others pay. Sums
// are taken in 64 bits and checked, so an absurd score reports an error instead of
// wrapping around into a plausible-looking balance.
#include "settle_hanchan.h"

#include "store/number_text.h"

#include <cmath>
#include <limits>

namespace vesk {

namespace {

inline qint64 roundHalfEven(double value)
{
    // Outside the 64-bit range (and for NaN) the result saturates: callers that need
    // 32 bits reject it there.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    const double below = std::floor(value);
    const double fraction = value - below;
    double whole = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        whole = below + 1.0;
    return qint64(whole);
}

inline qint32 roundPoints(qint32 score)
{
    if (score >= ReturnPoints)
        return score / 1000 * 1000;
    // The same double expression as on paper, so that the scores just below a
    // hundred boundary round exactly as the players expect.
    return qint32(std::floor(double(score) / 1000.0 + 0.9)) * 1000;
}

constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();

[[noreturn]] void throwOutOfRange(int seat)
{
    throw SettlementError(
        QStringLiteral("プレーヤー%1の金額が計算できる範囲を超えました").arg(seat + 1));
}

qint32 checkedYen(qint64 value, int seat)
{
    if (value < Int32Min || value > Int32Max)
        throwOutOfRange(seat);
    return qint32(value);
}

// A double of whole yen into 32 bits; the range is checked on the double, before any
// conversion that could be undefined.
qint32 roundedYen(double value, int seat)
{
    if (!(value > double(Int32Min) - 1.0 && value < double(Int32Max) + 1.0))
        throwOutOfRange(seat);
    return checkedYen(roundHalfEven(value), seat);
}

qint32 umaValue(const QString& text, const QString& field)
{
    const std::optional<double> value = ParseDecimal(text);
    if (!value)
        throw SettlementError(QStringLiteral("%1の設定「%2」は数ではありません").arg(field, text));
    // The fourth and third places pay the uma negated, so the most negative 32-bit
    // value, whose negation does not fit, is out of range as well.
    const qint64 whole = roundHalfEven(*value);
    if (whole < -Int32Max || whole > Int32Max)
        throw SettlementError(QStringLiteral("%1の設定「%2」は大きすぎます").arg(field, text));
    return qint32(whole);
}

} // namespace

qint64 RoundHalfEven(double value)
{
    return roundHalfEven(value);
}

qint32 RoundPoints(qint32 score)
{
    return roundPoints(score);
}

bool SettlementRules::tieRuleOne() const
{
    if (tieRule == QLatin1String("0") || tieRule == QLatin1String("1"))
        return tieRule == QLatin1String("1");
    const std::optional<double> value = ParseDecimal(tieRule);
    return value && *value == 1.0;
}

SettlementRules SettlementRules::FromSettings(const SessionSettings& settings)
{
    SettlementRules rules;
    const std::optional<double> rate = ParseDecimal(settings.rate);
    if (!rate)
        throw SettlementError(
            QStringLiteral("レートの設定「%1」は数ではありません").arg(settings.rate));
    rules.rate = *rate;
    rules.umaFirst = umaValue(settings.umaFirst, QStringLiteral("ウマ(1位)"));
    rules.umaSecond = umaValue(settings.umaSecond, QStringLiteral("ウマ(2位)"));
    rules.tieRule = settings.tieRule;
    return rules;
}

SettlementResult SettleHanchan(const Scores& scores, const SessionSettings& settings)
{
    return SettleHanchan(scores, SettlementRules::FromSettings(settings));
}

SettlementResult SettleHanchan(const Scores& scores, const SettlementRules& rules)
{
    SettlementResult result;
    auto& seats = result.seats;
    for (int i = 0; i < PlayerCount; ++i)
        seats[i].present = HanchanRecord::isPresent(scores[i]);

    if (!rules.umaOff()) {
        int codeSum = 0;
        for (int i = 0; i < PlayerCount; ++i) {
            if (!seats[i].present)
                continue;
            int code = 0;
            for (int j = 0; j < PlayerCount; ++j)
                if (!seats[j].present || scores[j] < scores[i])
                    ++code;
            seats[i].rankCode = code;
            codeSum += code;
        }

        if (codeSum == 14) {
            for (auto& seat : seats) {
                switch (seat.rankCode) {
                case 5:
                    seat.uma = rules.umaFirst;
                    break;
                case 4:
                    seat.uma = rules.umaSecond;
                    break;
                case 3:
                    seat.uma = -rules.umaSecond;
                    break;
                case 2:
                    seat.uma = -rules.umaFirst;
                    break;
                default:
                    break;
                }
            }
        } else if (rules.tieRuleOne()) {
            int fours = 0;
            int threes = 0;
            for (const auto& seat : seats) {
                fours += seat.rankCode == 4;
                threes += seat.rankCode == 3;
            }
            if (fours == 2)
                result.tieClass = TieClass::SharedFirst;
            else if (threes == 2)
                result.tieClass = TieClass::SharedSecond;

            if (result.tieClass == TieClass::SharedSecond) {
                for (auto& seat : seats) {
                    if (seat.rankCode == 5)
                        seat.uma = rules.umaFirst;
                    else if (seat.rankCode == 2)
                        seat.uma = -rules.umaFirst;
                }
            }
        }
    }

    const bool sharedFirst = result.tieClass == TieClass::SharedFirst;
    auto takesShare = [&](const SeatSettlement& seat) {
        return seat.rankCode == 5 || (sharedFirst && seat.rankCode == 4);
    };

    // Point money of everyone who pays or is paid by the first place; the first place
    // and the tied first places stay 0 until the others are known.
    qint64 total = 0;
    for (int i = 0; i < PlayerCount; ++i) {
        auto& seat = seats[i];
        if (!seat.present)
            continue;
        seat.roundedPoints = roundPoints(scores[i]);
        if (takesShare(seat))
            continue;
        const double thousands = (double(seat.roundedPoints) - ReturnPoints) / 1000.0;
        seat.money = roundedYen(rules.rate * thousands, i);
        total += seat.money;
    }

    // A code 5 and a pair of code 4 in class 1 never meet, so `total` is, for either kind
    // of seat, the sum of the other five seats with the other tied first counted as 0.
    for (int i = 0; i < PlayerCount; ++i) {
        auto& seat = seats[i];
        if (!seat.present || !takesShare(seat))
            continue;
        const qint32 others = checkedYen(total, i);
        seat.money = seat.rankCode == 5 ? checkedYen(-qint64(others), i)
                                        : roundedYen(-0.5 * double(others), i);
    }

    for (int i = 0; i < PlayerCount; ++i) {
        auto& seat = seats[i];
        if (seat.present)
            seat.amount = checkedYen(qint64(seat.money) + seat.uma, i);
    }
    return result;
}

} // namespace vesk

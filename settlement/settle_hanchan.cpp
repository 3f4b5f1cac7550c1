// The money of one hanchan. Every step works on the six seats in seat order and keeps the
// exact arithmetic the players know from paper: points rounded to thousands in double
// precision, yen rounded half to even, the first place taking what the others pay. Sums
// are taken in 64 bits and checked, so an absurd score reports an error instead of
// wrapping around into a plausible-looking balance.
//
// The standard settlement is one template over how points become money: the default
// rules instantiate it with the standard rounding and the fixed return line, so a night
// without house rules runs the same code, no slower, as before they existed; the house
// rules instantiate it with their own rounding, and zero-sum settles in code of its own.
#include "settle_hanchan.h"

#include "core/number_text.h"

#include <QCoreApplication>
#include <algorithm>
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
    // On paper: floor(score / 1000 + 0.9), in double precision. For every 32-bit score below
    // the return line that is exactly floor((score + 900) / 1000), checked over the whole
    // range; the integer form spares a division and a floor on the replay's hottest line.
    const qint64 shifted = qint64(score) + 900;
    const qint64 thousands = shifted >= 0 ? shifted / 1000 : -((999 - shifted) / 1000);
    return qint32(thousands * 1000);
}

constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();

[[noreturn]] void throwOutOfRange(int seat)
{
    throw SettlementError(
        QCoreApplication::translate("vesk::SettleHanchan",
                                    "プレーヤー%1の金額が計算できる範囲を超えました")
            .arg(seat + 1));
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

[[noreturn]] void throwNotANumber(const QString& field, const QString& text)
{
    throw SettlementError(
        QCoreApplication::translate("vesk::SettleHanchan", "%1の設定「%2」は数ではありません")
            .arg(field, text));
}

// `field` is the setting's name, translated only for a message: every night read builds its
// rules.
qint32 umaValue(const QString& text, const char* field)
{
    const std::optional<double> value = ParseDecimal(text);
    if (!value)
        throwNotANumber(QCoreApplication::translate("vesk::SettleHanchan", field), text);
    // The fourth and third places pay the uma negated, so the most negative 32-bit
    // value, whose negation does not fit, is out of range as well.
    const qint64 whole = roundHalfEven(*value);
    if (whole < -Int32Max || whole > Int32Max)
        throw SettlementError(
            QCoreApplication::translate("vesk::SettleHanchan", "%1の設定「%2」は大きすぎます")
                .arg(QCoreApplication::translate("vesk::SettleHanchan", field), text));
    return qint32(whole);
}

// Points to money as the settings alone make it: the standard rounding at 30000.
struct StandardPoints {
    const SettlementRules& rules;

    qint32 rounded(qint32 score, int) const { return roundPoints(score); }
    qint32 money(qint32 rounded, int seat) const
    {
        // Rounded points are whole thousands, so with a whole rate the double expression is
        // an exact integer (far inside 2^53) and rounding it changes nothing: the integer
        // product is the same money without the floating-point detour.
        if (rules.rateIsWhole) [[likely]]
            return checkedYen(rules.wholeRate * ((qint64(rounded) - ReturnPoints) / 1000), seat);
        const double thousands = (double(rounded) - ReturnPoints) / 1000.0;
        return roundedYen(rules.rate * thousands, seat);
    }
};

// Points to money under the house rules' return line and rounding.
struct HousePoints {
    double rate;
    qint32 returnPoints;
    Rounding rounding;

    qint32 rounded(qint32 score, int seat) const
    {
        qint64 points = score;
        if (rounding == Rounding::Standard) {
            // The standard rounding, turning at the return line instead of at 30000.
            if (score >= returnPoints)
                points = score / 1000 * 1000;
            else
                points = qint64(std::floor(double(score) / 1000.0 + 0.9)) * 1000;
        } else if (rounding != Rounding::None) {
            // Whole thousands from the return line, in integers: x = d / 1000 exactly.
            const qint64 d = qint64(score) - returnPoints;
            const qint64 sign = d < 0 ? -1 : 1;
            const qint64 fraction = d % 1000 * sign; // 0 … 999, the size of x's fraction
            qint64 thousands = d / 1000;             // toward zero
            if ((rounding == Rounding::HalfUp && fraction >= 500) ||
                (rounding == Rounding::FiveDown && fraction > 500))
                thousands += sign;
            points = returnPoints + thousands * 1000;
        }
        return checkedYen(points, seat);
    }

    qint32 money(qint32 rounded, int seat) const
    {
        const qint64 d = qint64(rounded) - returnPoints;
        switch (rounding) {
        case Rounding::Standard: // the default expression, so that return=30000 changes nothing
            return roundedYen(rate * ((double(rounded) - returnPoints) / 1000.0), seat);
        case Rounding::None:
            // rate × d is exact for any whole or binary-fraction rate, so a money that is
            // exactly half a yen is seen as one and goes to the even neighbour.
            return roundedYen(rate * double(d) / 1000.0, seat);
        default:
            return roundedYen(rate * double(d / 1000), seat);
        }
    }
};

template <class Points>
SettlementResult settleStandard(const Scores& scores, const SettlementRules& rules,
                                const Points& points)
{
    SettlementResult result;
    auto& seats = result.seats;
    // The present seats in seat order: the loops below visit only them, four of six as a
    // rule, which is the same as visiting all six since an absent seat changes nothing.
    std::array<int, PlayerCount> present;
    int count = 0;
    for (int i = 0; i < PlayerCount; ++i) {
        seats[i].present = HanchanRecord::isPresent(scores[i]);
        if (seats[i].present)
            present[std::size_t(count++)] = i;
    }

    if (!rules.umaOff()) {
        // A seat's code counts the absent seats and the present seats with a lower score.
        std::array<qint32, PlayerCount> presentScores;
        for (int a = 0; a < count; ++a)
            presentScores[std::size_t(a)] = scores[std::size_t(present[std::size_t(a)])];
        int codeSum = 0;
        for (int a = 0; a < count; ++a) {
            const qint32 own = presentScores[std::size_t(a)];
            int code = PlayerCount - count;
            for (int b = 0; b < count; ++b)
                code += presentScores[std::size_t(b)] < own;
            seats[std::size_t(present[std::size_t(a)])].rankCode = code;
            codeSum += code;
        }

        if (codeSum == 14) {
            // By rank code: 5 first, 4 second, 3 third, 2 fourth; 0 and 1 get none.
            const std::array<qint32, PlayerCount> umaByCode{
                0, 0, -rules.umaFirst, -rules.umaSecond, rules.umaSecond, rules.umaFirst};
            for (int a = 0; a < count; ++a) {
                auto& seat = seats[std::size_t(present[std::size_t(a)])];
                seat.uma = umaByCode[std::size_t(seat.rankCode)];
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

    // The seats that take what the others pay: the sole first (code 5), or both tied firsts
    // (code 4) in a hanchan of tie class 1.
    const int sharingCode = result.tieClass == TieClass::SharedFirst ? 4 : 5;
    auto takesShare = [sharingCode](const SeatSettlement& seat) {
        return seat.rankCode == 5 || seat.rankCode == sharingCode;
    };

    // Point money of everyone who pays or is paid by the first place; the first place
    // and the tied first places stay 0 until the others are known.
    qint64 total = 0;
    for (int a = 0; a < count; ++a) {
        const int i = present[std::size_t(a)];
        auto& seat = seats[std::size_t(i)];
        seat.roundedPoints = points.rounded(scores[std::size_t(i)], i);
        if (takesShare(seat))
            continue;
        seat.money = points.money(seat.roundedPoints, i);
        total += seat.money;
    }

    // A code 5 and a pair of code 4 in class 1 never meet, so `total` is, for either kind
    // of seat, the sum of the other five seats with the other tied first counted as 0.
    for (int a = 0; a < count; ++a) {
        const int i = present[std::size_t(a)];
        auto& seat = seats[std::size_t(i)];
        if (takesShare(seat)) {
            const qint32 others = checkedYen(total, i);
            seat.money = seat.rankCode == 5 ? checkedYen(-qint64(others), i)
                                            : roundedYen(-0.5 * double(others), i);
        }
        seat.amount = checkedYen(qint64(seat.money) + seat.uma, i);
    }
    return result;
}

// A split of `total` yen among `count` tied players: each gets `each`, and the tied player
// with the lowest player number also `extra` (0 … count − 1 yen), so the parts add up.
struct Split {
    qint64 each;
    qint64 extra;
};

Split split(qint64 total, int count)
{
    qint64 each = total / count;
    if (total % count != 0 && total < 0)
        --each; // floored, so that what is left over is never negative
    return {each, total - each * count};
}

// Uma of place `place` among `present` players: the first and last pay each other uma for
// first, the second and the one before last uma for second (from four players on), every
// place between them gets 0; the places therefore always sum to zero.
qint64 umaOfPlace(int place, int present, const SettlementRules& rules)
{
    if (present < 2)
        return 0;
    if (place == 1)
        return rules.umaFirst;
    if (place == present)
        return -qint64(rules.umaFirst);
    if (present >= 4 && place == 2)
        return rules.umaSecond;
    if (present >= 4 && place == present - 1)
        return -qint64(rules.umaSecond);
    return 0;
}

SettlementResult settleZeroSum(const Scores& scores, const SettlementRules& rules,
                               const HousePoints& points)
{
    SettlementResult result;
    auto& seats = result.seats;
    int present = 0;
    for (int i = 0; i < PlayerCount; ++i) {
        seats[i].present = HanchanRecord::isPresent(scores[i]);
        present += seats[i].present;
    }

    // For each present seat: how many present players scored higher, how many share its
    // score (itself included), and whether it has the lowest player number among them.
    std::array<int, PlayerCount> higher{};
    std::array<int, PlayerCount> tied{};
    std::array<bool, PlayerCount> lowestOfTie{};
    for (int i = 0; i < PlayerCount; ++i) {
        if (!seats[i].present)
            continue;
        lowestOfTie[i] = true;
        for (int j = 0; j < PlayerCount; ++j) {
            if (!seats[j].present || scores[j] < scores[i]) {
                ++seats[i].rankCode;
            } else if (scores[j] > scores[i]) {
                ++higher[i];
            } else {
                ++tied[i];
                if (j < i)
                    lowestOfTie[i] = false;
            }
        }
    }
    auto share = [&](qint64 total, int i) {
        const Split parts = split(total, tied[i]);
        return checkedYen(parts.each + (lowestOfTie[i] ? parts.extra : 0), i);
    };

    qint64 others = 0;
    for (int i = 0; i < PlayerCount; ++i) {
        auto& seat = seats[i];
        if (!seat.present)
            continue;
        qint64 uma = 0;
        for (int place = higher[i] + 1; place <= higher[i] + tied[i]; ++place)
            uma += umaOfPlace(place, present, rules);
        seat.uma = share(uma, i);
        seat.roundedPoints = points.rounded(scores[i], i);
        if (higher[i] > 0) {
            seat.money = points.money(seat.roundedPoints, i);
            others += seat.money;
        }
    }
    for (int i = 0; i < PlayerCount; ++i) {
        auto& seat = seats[i];
        if (seat.present && higher[i] == 0)
            seat.money = share(-others, i);
        if (seat.present)
            seat.amount = checkedYen(qint64(seat.money) + seat.uma, i);
    }
    return result;
}

// Each present player below 0 points, the first place apart, pays `tobi` to the first
// place; a shared first splits what it receives.
void addTobi(SettlementResult& result, const Scores& scores, qint32 tobi)
{
    auto& seats = result.seats;
    qint32 top = std::numeric_limits<qint32>::min();
    for (int i = 0; i < PlayerCount; ++i)
        if (seats[i].present)
            top = std::max(top, scores[i]);
    int payers = 0;
    int firsts = 0;
    for (int i = 0; i < PlayerCount; ++i) {
        if (!seats[i].present)
            continue;
        if (scores[i] == top)
            ++firsts;
        else if (scores[i] < 0)
            ++payers;
    }
    if (payers == 0)
        return;

    const Split parts = split(qint64(tobi) * payers, firsts);
    bool lowest = true;
    for (int i = 0; i < PlayerCount; ++i) {
        auto& seat = seats[i];
        if (!seat.present)
            continue;
        if (scores[i] == top) {
            seat.tobi = checkedYen(parts.each + (lowest ? parts.extra : 0), i);
            lowest = false;
        } else if (scores[i] < 0) {
            seat.tobi = checkedYen(-qint64(tobi), i);
        }
        seat.amount = checkedYen(qint64(seat.amount) + seat.tobi, i);
    }
}

[[gnu::noinline]] SettlementResult settleHouseRules(const Scores& scores,
                                                    const SettlementRules& rules)
{
    const HousePoints points{rules.rate, rules.returnPoints, rules.rounding};
    SettlementResult result = rules.settle == SettleMode::ZeroSum
                                  ? settleZeroSum(scores, rules, points)
                                  : settleStandard(scores, rules, points);
    if (rules.tobi != 0)
        addTobi(result, scores, rules.tobi);
    return result;
}

// The hanchan nearly every line of a night holds: four players present, four different
// scores, a whole rate and no house rules. The general steps then come down to this: the
// four are ranked by sorting them (codes 5, 4, 3, 2 and the uma by place, or no codes with
// the uma off), the three below the first pay or receive their point money, and the first
// takes what they pay, or its own point money with the uma off. Same arithmetic; anything
// else, an amount outside 32 bits included, returns false with `result` half made, and the
// general steps (which name the player whose money does not fit) take over. A test holds
// it equal to the general steps over millions of hanchans.
bool settleUsualHanchan(const Scores& scores, const SettlementRules& rules,
                        SettlementResult& result)
{
    // Every loop here is unrolled: each runs a fixed four or six times, once a hanchan.
    // The present seats, without a branch each: every seat's index is written at the next
    // free place, and only a present seat moves the place on.
    std::array<int, PlayerCount + 1> seat;
    int count = 0;
#pragma GCC unroll 6
    for (int i = 0; i < PlayerCount; ++i) {
        seat[std::size_t(count)] = i;
        count += HanchanRecord::isPresent(scores[std::size_t(i)]);
    }
    if (count != 4)
        return false;
    // Highest score first. A key is the score with the seat in its three lowest bits, so
    // keys compare as their scores do, and five compare-and-swaps of whole keys (no branch)
    // sort any four; equal scores are left to the general steps below.
    std::array<qint64, 4> key;
#pragma GCC unroll 4
    for (std::size_t a = 0; a < 4; ++a)
        key[a] = qint64(scores[std::size_t(seat[a])]) * 8 + seat[a];
    const auto order = [&key](std::size_t a, std::size_t b) {
        const qint64 high = std::max(key[a], key[b]);
        key[b] = std::min(key[a], key[b]);
        key[a] = high;
    };
    order(0, 1);
    order(2, 3);
    order(0, 2);
    order(1, 3);
    order(1, 2);
    if ((key[0] >> 3) == (key[1] >> 3) || (key[1] >> 3) == (key[2] >> 3) ||
        (key[2] >> 3) == (key[3] >> 3))
        return false;

    const bool umaOn = !rules.umaOff();
    const std::array<qint32, 4> uma{rules.umaFirst, rules.umaSecond, -rules.umaSecond,
                                    -rules.umaFirst};
    // Whether any money or amount left 32 bits; checked once at the end.
    bool outside = false;
    const auto outside32 = [](qint64 yen) { return yen != qint64(qint32(yen)); };
    qint64 others = 0;
#pragma GCC unroll 4
    for (std::size_t place = 0; place < 4; ++place) {
        const auto score = qint32(key[place] >> 3);
        SeatSettlement& s = result.seats[std::size_t(key[place] & 7)];
        // The standard rounding as whole thousands: below the return line floor((score +
        // 900) / 1000), as roundPoints has it, from it on the thousands cut off. Shifted by
        // three thousand million, more than any 32-bit score below zero, the floor is an
        // unsigned division.
        constexpr qint64 Shift = 3000000000;
        const qint64 thousands =
            qint64(quint64(qint64(score) + (score >= ReturnPoints ? 0 : 900) + Shift) / 1000) -
            Shift / 1000;
        s.present = true;
        s.roundedPoints = qint32(thousands * 1000);
        const qint64 money = rules.wholeRate * (thousands - ReturnPoints / 1000);
        s.money = qint32(money);
        if (umaOn) {
            s.rankCode = 5 - int(place); // the absent two, and the present below
            s.uma = uma[place];
            if (place == 0)
                continue; // the first takes the remainder, below
        }
        outside |= outside32(money);
        others += money;
    }
    SeatSettlement& first = result.seats[std::size_t(key[0] & 7)];
    if (umaOn) {
        // -others: the remainder; both it and the sum it negates must fit.
        outside |= others < -Int32Max || others > Int32Max;
        first.money = qint32(-others);
    }
#pragma GCC unroll 4
    for (std::size_t place = 0; place < 4; ++place) {
        SeatSettlement& s = result.seats[std::size_t(key[place] & 7)];
        const qint64 amount = qint64(s.money) + s.uma;
        outside |= outside32(amount);
        s.amount = qint32(amount);
    }
    return !outside;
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

void SettlementRules::setRate(double yenPer1000)
{
    rate = yenPer1000;
    // Below 2^31 the product with any number of thousands of 32-bit points stays exact.
    constexpr double wholeLimit = 2147483648.0;
    rateIsWhole = std::trunc(rate) == rate && std::abs(rate) < wholeLimit;
    wholeRate = rateIsWhole ? qint64(rate) : 0;
}

SettlementRules SettlementRules::FromSettings(const SessionSettings& settings)
{
    SettlementRules rules;
    const std::optional<double> rate = ParseDecimal(settings.rate);
    if (!rate)
        throwNotANumber(QCoreApplication::translate("vesk::SettleHanchan", "レート"),
                        settings.rate);
    rules.setRate(*rate);
    rules.umaFirst =
        umaValue(settings.umaFirst, QT_TRANSLATE_NOOP("vesk::SettleHanchan", "ウマ(1位)"));
    rules.umaSecond =
        umaValue(settings.umaSecond, QT_TRANSLATE_NOOP("vesk::SettleHanchan", "ウマ(2位)"));
    const QString& tie = settings.tieRule;
    if (tie == QLatin1String("0") || tie == QLatin1String("1")) {
        rules.tieRuleIsOne = tie == QLatin1String("1");
    } else {
        const std::optional<double> value = ParseDecimal(tie);
        rules.tieRuleIsOne = value && *value == 1.0;
    }
    return rules;
}

SettlementRules SettlementRules::FromSettings(const SessionSettings& settings,
                                              const HouseRules& house)
{
    SettlementRules rules = FromSettings(settings);
    rules.returnPoints = house.returnPoints;
    rules.rounding = house.rounding;
    rules.settle = house.settle;
    rules.tobi = house.tobi;
    return rules;
}

SettlementResult SettleHanchan(const Scores& scores, const SessionSettings& settings)
{
    return SettleHanchan(scores, SettlementRules::FromSettings(settings));
}

SettlementResult SettleHanchanStepByStep(const Scores& scores, const SettlementRules& rules)
{
    if (rules.houseRulesAtDefault())
        return settleStandard(scores, rules, StandardPoints{rules});
    return settleHouseRules(scores, rules);
}

SettlementResult SettleHanchan(const Scores& scores, const SettlementRules& rules)
{
    // One result, made in the caller's place (a night's list): the general steps, when they
    // are needed, write over what the usual hanchan's left.
    SettlementResult result;
    if (!rules.houseRulesAtDefault() || !rules.rateIsWhole ||
        !settleUsualHanchan(scores, rules, result)) [[unlikely]]
        result = SettleHanchanStepByStep(scores, rules);
    return result;
}

} // namespace vesk

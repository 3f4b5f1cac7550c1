// The settlement of fuzzed scores under fuzzed settings and house rules. It either throws
// SettlementError (a settings value that is not a number, points or money beyond 32 bits)
// or returns a result that holds together: absent seats untouched, amount = money + uma +
// tobi, the same result from the settings and from the rules converted once, a hanchan of
// four players without a tie settles to zero, and so does every zero-sum hanchan. House
// rules at their defaults change nothing, and tobi changes nothing but the tobi. Within the
// range of real sessions and of the house rules' file it never throws.
#include "settlement/settle_hanchan.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <optional>

using namespace vesk;

namespace {

qint32 consumeScore(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return AbsentScore;
    case 1:
        return in.ConsumeIntegral<qint32>();
    case 2: // near a rounding boundary of a real score
        return 100 * in.ConsumeIntegralInRange(-2000, 2000) + in.ConsumeIntegralInRange(-1, 1);
    default:
        return in.ConsumeIntegralInRange(-200000, 200000);
    }
}

// A settings value as the dialog may have saved it.
QString consumeValue(FuzzedDataProvider& in, bool* plausible)
{
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: {
        const int v = in.ConsumeIntegralInRange(-10000, 10000);
        return QString::number(v);
    }
    case 4: { // at the edges of the 32-bit range, where a sign change overflows
        *plausible = false;
        const qint64 edge = in.ConsumeBool() ? std::numeric_limits<qint32>::min()
                                             : std::numeric_limits<qint32>::max();
        return QString::number(edge + in.ConsumeIntegralInRange(-2, 2));
    }
    case 1:
        *plausible = false;
        return QString::number(in.ConsumeIntegral<qint64>());
    case 2: {
        *plausible = false;
        const double v = in.ConsumeFloatingPoint<double>();
        return std::isfinite(v) ? QString::number(v, 'f', QLocale::FloatingPointShortest)
                                : QStringLiteral("inf");
    }
    default:
        *plausible = false;
        return QString::fromStdString(in.ConsumeRandomLengthString(16));
    }
}

HouseRules consumeHouseRules(FuzzedDataProvider& in, bool* plausible)
{
    HouseRules house;
    if (in.ConsumeBool())
        return house; // the night of most groups: no veskrule.ini
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        break;
    case 1:
        house.returnPoints = 1000 * in.ConsumeIntegralInRange(0, 1000);
        break;
    case 2:
        house.returnPoints = in.ConsumeIntegralInRange(0, HouseRules::MaxReturn);
        break;
    default:
        house.returnPoints = in.ConsumeIntegral<qint32>();
        *plausible =
            *plausible && house.returnPoints >= 0 && house.returnPoints <= HouseRules::MaxReturn;
        break;
    }
    house.rounding = Rounding(in.ConsumeIntegralInRange(0, int(Rounding::Down)));
    house.settle = SettleMode(in.ConsumeIntegralInRange(0, int(SettleMode::ZeroSum)));
    if (in.ConsumeBool()) {
        house.tobi = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, HouseRules::MaxYen)
                                      : in.ConsumeIntegral<qint32>();
        *plausible = *plausible && house.tobi >= 0 && house.tobi <= HouseRules::MaxYen;
    }
    return house;
}

void checkHolds(const Scores& scores, const SettlementResult& result)
{
    for (int i = 0; i < PlayerCount; ++i) {
        const SeatSettlement& seat = result.seats[i];
        if (seat.present != (scores[i] != AbsentScore))
            std::abort();
        if (!seat.present && seat != SeatSettlement{})
            std::abort();
        if (qint64(seat.money) + seat.uma + seat.tobi != seat.amount)
            std::abort();
    }
}

qint64 sumOf(const SettlementResult& result, qint32 SeatSettlement::*field)
{
    qint64 sum = 0;
    for (const SeatSettlement& seat : result.seats)
        sum += seat.*field;
    return sum;
}

void checkHouseRules(const Scores& scores, const SessionSettings& settings, const HouseRules& house,
                     bool plausible, const std::optional<SettlementResult>& today)
{
    SettlementResult result;
    try {
        result = SettleHanchan(scores, SettlementRules::FromSettings(settings, house));
    } catch (const SettlementError& e) {
        if (plausible || e.message().isEmpty())
            std::abort();
        return;
    }
    checkHolds(scores, result);
    if (sumOf(result, &SeatSettlement::tobi) != 0)
        std::abort();
    if (house.settle == SettleMode::ZeroSum) {
        if (sumOf(result, &SeatSettlement::amount) != 0 || result.tieClass != TieClass::None)
            std::abort();
        // Tied players get equal amounts, but for the yen left over to the lowest number.
        for (int i = 0; i < PlayerCount; ++i) {
            for (int j = i + 1; j < PlayerCount; ++j) {
                if (!result.seats[i].present || scores[i] != scores[j])
                    continue;
                if (result.seats[i].amount < result.seats[j].amount)
                    std::abort();
            }
        }
    }
    if (!today)
        return;
    if (house.isDefault() && result != *today)
        std::abort();
    if (house.returnPoints == ReturnPoints && house.rounding == Rounding::Standard &&
        house.settle == SettleMode::Standard) {
        for (SeatSettlement& seat : result.seats) {
            seat.amount -= seat.tobi;
            seat.tobi = 0;
        }
        if (result != *today)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Scores scores;
    bool plausible = true;
    for (qint32& score : scores) {
        score = consumeScore(in);
        if (score != AbsentScore && (score < -1000000 || score > 1000000))
            plausible = false;
    }
    SessionSettings settings;
    settings.rate = consumeValue(in, &plausible);
    settings.umaFirst = consumeValue(in, &plausible);
    settings.umaSecond = consumeValue(in, &plausible);
    bool tiePlausible = true;
    settings.tieRule = consumeValue(in, &tiePlausible);
    if (settings.rate.startsWith(QLatin1Char('-')))
        plausible = false;

    bool housePlausible = plausible;
    const HouseRules house = consumeHouseRules(in, &housePlausible);

    std::optional<SettlementResult> today;
    QString refused;
    try {
        today = SettleHanchan(scores, settings);
    } catch (const SettlementError& e) {
        if (plausible || e.message().isEmpty())
            std::abort();
        refused = e.message();
    }

    // The shortcut for the usual hanchan must agree with every step taken in full, down to
    // the player a refusal names.
    try {
        if (const SettlementRules rules = SettlementRules::FromSettings(settings);
            SettleHanchanStepByStep(scores, rules) != today)
            std::abort();
    } catch (const SettlementError& e) {
        if (today || e.message() != refused)
            std::abort();
    }

    if (today) {
        const SettlementResult& result = *today;
        if (SettleHanchan(scores, SettlementRules::FromSettings(settings)) != result)
            std::abort();
        checkHolds(scores, result);
        if (sumOf(result, &SeatSettlement::tobi) != 0)
            std::abort();

        int present = 0;
        int codeSum = 0;
        for (const SeatSettlement& seat : result.seats) {
            present += seat.present;
            codeSum += seat.rankCode;
        }
        if (present == 4 && codeSum == 14 && sumOf(result, &SeatSettlement::amount) != 0)
            std::abort();
    }

    checkHouseRules(scores, settings, house, housePlausible, today);
    return 0;
}

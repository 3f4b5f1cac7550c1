// The settlement of fuzzed scores under fuzzed settings. It either throws SettlementError
// (a settings value that is not a number, money beyond 32 bits) or returns a result that
// holds together: absent seats untouched, amount = money + uma, the same result from the
// settings and from the rules converted once, and a hanchan of four players without a tie
// settles to zero. Within the range of real sessions it never throws.
#include "settlement/settle_hanchan.h"

#include <QLocale>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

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

    SettlementResult result;
    try {
        result = SettleHanchan(scores, settings);
    } catch (const SettlementError& e) {
        if (plausible || e.message().isEmpty())
            std::abort();
        return 0;
    }

    if (SettleHanchan(scores, SettlementRules::FromSettings(settings)) != result)
        std::abort();

    int present = 0;
    qint64 sum = 0;
    for (int i = 0; i < PlayerCount; ++i) {
        const SeatSettlement& seat = result.seats[i];
        if (seat.present != (scores[i] != AbsentScore))
            std::abort();
        if (!seat.present) {
            if (seat != SeatSettlement{})
                std::abort();
            continue;
        }
        ++present;
        sum += seat.amount;
        if (qint64(seat.money) + seat.uma != seat.amount)
            std::abort();
    }

    int codeSum = 0;
    for (const SeatSettlement& seat : result.seats)
        codeSum += seat.rankCode;
    if (present == 4 && codeSum == 14 && sum != 0)
        std::abort();
    return 0;
}

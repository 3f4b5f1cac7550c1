/*
 * Turns chip counts and hanchans played into yen under the house rules, multiplying in 64 bits and
 * throwing a translated SettlementError that names both factors when the product leaves the qint32
 * range.
 */
#include "chips_and_fee.h"

#include "formats/yen_text.h"
#include "settle_hanchan.h"

#include <QCoreApplication>
#include <limits>

namespace vesk {

namespace {

bool fits(qint64 yen)
{
    return yen >= std::numeric_limits<qint32>::min() && yen <= std::numeric_limits<qint32>::max();
}

} // namespace

qint32 ChipYen(const HouseRules& rules, qint32 chips)
{
    // Widening one factor to qint64 keeps the product exact; for example, 100000 chips × 50000 yen
    // is 5,000,000,000, which qint64 holds but qint32 does not, so it throws.
    const qint64 yen = qint64(rules.chip) * chips;
    if (!fits(yen))
        throw SettlementError(
            QCoreApplication::translate("vesk::ChipsAndFee",
                                        "チップ %1 枚 × %2 が計算できる範囲を超えました")
                .arg(QString::number(chips), YenText(rules.chip)));
    return qint32(yen);
}

qint32 TableFeeYen(const HouseRules& rules, int hanchansPlayed)
{
    const qint64 yen = qint64(rules.fee) * hanchansPlayed;
    if (!fits(yen))
        throw SettlementError(
            QCoreApplication::translate("vesk::ChipsAndFee",
                                        "場代 %1 半荘 × %2 が計算できる範囲を超えました")
                .arg(QString::number(hanchansPlayed), YenText(rules.fee)));
    return qint32(yen);
}

} // namespace vesk

#pragma once

#include "hanchan_record.h"

#include <array>

namespace vesk {

// The rules a group plays beyond the settings file: the return line, how points become
// money, a settlement that always sums to zero, tobi, chips and a table fee. They live in
// veskrule.ini beside the two session files, so that veskini.qrl keeps its eleven fields;
// with every value at its default (no file) every result is the one the settings alone give.

enum class Rounding : quint8 {
    Standard, // thousands rounded as the settings alone do, with the return line as threshold
    None,     // no rounding of points: rate × (score − return) / 1000, yen half to even
    HalfUp,   // 四捨五入
    FiveDown, // 五捨六入
    Down,     // 切り捨て
};

enum class SettleMode : quint8 {
    Standard, // rank codes, tie classes and the tie rule of the settings file
    ZeroSum,  // places always ranked, ties share; every hanchan sums to 0 yen
};

struct HouseRules {
    static constexpr qint32 DefaultReturn = 30000;
    static constexpr qint32 MaxReturn = 1000000;
    static constexpr qint32 MaxYen = 100000;  // the limit of tobi, chip and fee
    static constexpr qint32 MaxChips = 99999; // chips of one player, won or lost

    // The most chips one player may hold either way: MaxChips, or fewer when chip is so high
    // that their yen would not fit in 32 bits (精算's boxes stop there too).
    qint32 mostChips() const
    {
        const qint32 fitting = 2147483647 / (chip > 0 ? chip : 1);
        return fitting < MaxChips ? fitting : MaxChips;
    }

    qint32 returnPoints = DefaultReturn;
    Rounding rounding = Rounding::Standard;
    SettleMode settle = SettleMode::Standard;
    qint32 tobi = 0;
    qint32 chip = 0;
    qint32 fee = 0;
    std::array<qint32, PlayerCount> chips{}; // player 1 … 6 at index 0 … 5

    bool isDefault() const { return *this == HouseRules{}; }
    friend bool operator==(const HouseRules&, const HouseRules&) = default;
};

} // namespace vesk

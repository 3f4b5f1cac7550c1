#pragma once

#include "core/house_rules.h"

namespace vesk {

// The two house rules counted once per night rather than per hanchan. Chips move yen
// between the players; the table fee (場代) leaves the players for the house, so the
// players' totals after it no longer sum to zero. Both throw SettlementError when the
// result does not fit in 32 bits.

// What a player's chips are worth: chips × yen per chip; positive for chips won.
qint32 ChipYen(const HouseRules& rules, qint32 chips);

// What a player pays the house for the hanchans they played: fee × hanchans, a positive
// number of yen (0 without a fee). `hanchansPlayed` is not negative.
qint32 TableFeeYen(const HouseRules& rules, int hanchansPlayed);

} // namespace vesk

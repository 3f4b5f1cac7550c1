#pragma once

#include "core/errors.h"
#include "core/hanchan_record.h"
#include "core/house_rules.h"
#include "core/session_settings.h"

#include <array>

namespace vesk {

// The line against which points earn or cost money, and the threshold between the two
// rounding rules.
inline constexpr qint32 ReturnPoints = 30000;

// Number of seats that are absent or have a strictly lower score; 0 for an absent seat.
// Four present seats without a tie give 5, 4, 3, 2 (sum 14).
using RankCode = int;

enum class TieClass {
    None,
    SharedFirst,  // class 1: exactly two seats with rank code 4
    SharedSecond, // class 2: otherwise exactly two seats with rank code 3
};

struct SeatSettlement {
    bool present = false;
    RankCode rankCode = 0;
    qint32 roundedPoints = 0;
    qint32 money = 0; // point money, first-place remainder or tied-first share
    qint32 uma = 0;
    qint32 tobi = 0;   // paid below 0 points (−), or received by the first place (+)
    qint32 amount = 0; // money + uma + tobi; what is posted (present seats only)

    friend bool operator==(const SeatSettlement&, const SeatSettlement&) = default;
};

struct SettlementResult {
    std::array<SeatSettlement, PlayerCount> seats{};
    TieClass tieClass = TieClass::None;

    friend bool operator==(const SettlementResult&, const SettlementResult&) = default;
};

// A settings value the settlement needs is not a number, or a hanchan's money does not
// fit in 32 bits.
class SettlementError : public Error {
public:
    using Error::Error;
};

// The four settings values the settlement uses, converted once: the replay of a long file
// converts them once, not once per hanchan. Beside them the house rules that change a
// hanchan's money (veskrule.ini); at their defaults the settlement is the one of the
// settings alone, through the same code as before there were house rules.
struct SettlementRules {
    double rate = 50;
    qint32 umaFirst = 500;
    qint32 umaSecond = 250;
    bool tieRuleIsOne = false; // the tie rule's text compared as a number with 1
    // The rate as a whole number of yen when it is one (nearly always): the point money is
    // then computed in integers, with exactly the result of the double expression.
    bool rateIsWhole = true;
    qint64 wholeRate = 50;

    qint32 returnPoints = ReturnPoints;
    Rounding rounding = Rounding::Standard;
    SettleMode settle = SettleMode::Standard;
    qint32 tobi = 0; // yen each player below 0 points pays the first place

    // Sets the rate and its whole-number form together: set it only through here.
    void setRate(double yenPer1000);

    bool umaOff() const { return umaFirst == 0 && umaSecond == 0; }
    bool tieRuleOne() const { return tieRuleIsOne; }
    bool houseRulesAtDefault() const
    {
        return returnPoints == ReturnPoints && rounding == Rounding::Standard &&
               settle == SettleMode::Standard && tobi == 0;
    }

    // Throws SettlementError naming the settings field (レート, ウマ(1位), ウマ(2位)) that is
    // not a number, or whose uma does not fit in 32 bits. A tie rule that is not a number
    // is rule "0".
    static SettlementRules FromSettings(const SessionSettings& settings);
    static SettlementRules FromSettings(const SessionSettings& settings, const HouseRules& house);
};

// The money of one hanchan. Pure: reads nothing, keeps nothing between calls. Throws
// SettlementError when a seat's points, money or amount does not fit in 32 bits.
//
// The house rules, where they differ from their defaults, with x = (score − return) / 1000:
// - return: the line points money counts from, and the threshold of the standard rounding.
// - rounding none: rate × x; half-up: x to a whole number, halves away from zero;
//   five-down: halves toward zero, above a half away from zero; down: toward zero. The
//   seat's roundedPoints are then return + 1000 × (x rounded), or the score itself for none.
// - settle zero-sum: places ranked by score whatever the uma; players with equal scores
//   share their places and split the sum of those places' uma; the first place (shared when
//   tied) takes what everyone else's points money leaves. Of n present players the first
//   gets uma for first and the last pays it, the second gets uma for second and the one
//   before last pays it (from four players on), and every place between gets 0. A split
//   is floored, and the yen it leaves go to the tied player with the lowest player number.
//   rankCode is filled as in the standard settlement; tieClass stays none.
// - tobi: each present player below 0 points who is not first pays it; the first place
//   (split the same way when shared) receives it. In either settle mode.
SettlementResult SettleHanchan(const Scores& scores, const SettlementRules& rules);
SettlementResult SettleHanchan(const Scores& scores, const SessionSettings& settings);

// The settlement taken through every step above, never the shortcut SettleHanchan takes for
// the usual hanchan (four players, no tie, a whole rate, no house rules); SettleHanchan must
// always agree with it.
SettlementResult SettleHanchanStepByStep(const Scores& scores, const SettlementRules& rules);

// The two rounding rules of points to thousands (exposed for tests).
qint32 RoundPoints(qint32 score);

// Round half to even, as every conversion of a fraction to whole yen does. Saturates
// outside the 64-bit range; NaN gives 0.
qint64 RoundHalfEven(double value);

} // namespace vesk

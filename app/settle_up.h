#pragma once

#include "store/hanchan_record.h"

#include <QList>
#include <QString>
#include <array>

namespace vesk {

class Night;

// One payment at the end of the night: player `from` hands `yen` to player `to` (1 … 6).
struct Payment {
    int from = 0;
    int to = 0;
    qint64 yen = 0;

    friend bool operator==(const Payment&, const Payment&) = default;
};

// What is left of a player's balance when the balances do not sum to zero (a tie under
// tie rule "0" lets money vanish): `yen` > 0 is owed to the player by no one, `yen` < 0 is
// owed by the player to no one.
struct Unmatched {
    int player = 0;
    qint64 yen = 0;

    friend bool operator==(const Unmatched&, const Unmatched&) = default;
};

struct PaymentPlan {
    QList<Payment> payments;
    QList<Unmatched> unmatched;
    qint64 imbalance = 0; // the sum of all balances
};

// The fewest payments that settle the balances (player 1 … 6 at index 0 … 5): for every
// player, received − paid + unmatched = balance, to the yen; nobody pays themselves.
// The players split into the most groups whose balances cancel, and within a group the
// largest debtor pays the largest creditor until the group is square, which takes one
// payment less than the group has members: no list can be shorter. Balances that do not
// cancel are settled against an outsider, whose part comes back as `unmatched`.
PaymentPlan PlanPayments(const std::array<qint64, PlayerCount>& balances);

// The balances the players settle between them (0 for a player who has not played): the
// hanchans' money plus what the chips are worth. The table fee is not among them: each
// player pays it to the house, apart from the payments.
std::array<qint64, PlayerCount> NightBalances(const Night& night);

// The plan as plain text for a group chat: the balances, then one line per payment
// ("Aさん → Bさん ¥1200"), then a note for every unmatched part. With chips or a table fee
// a balance line gives the hanchans' money, the chips, the fee and the final total, and
// the fees follow the payments.
QString PaymentPlanText(const Night& night, const PaymentPlan& plan);

// "Aさん 収支 ¥1500 チップ ¥300 場代 ¥-200 合計 ¥1600": a player's four columns on one line.
QString EndOfNightText(const Night& night, int player);
// The sum of everyone's table fee: what the house receives.
qint64 TableFeeTotal(const Night& night);

// "Aさん → Bさん ¥1200"
QString PaymentText(const Night& night, const Payment& payment);
// The note for money that has no one to go to, or no one to come from.
QString UnmatchedText(const Night& night, const Unmatched& unmatched, qint64 imbalance);

} // namespace vesk

#pragma once

#include "core/hanchan_record.h"

#include <QList>
#include <QString>
#include <QStringList>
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

struct PaymentPlan {
    QList<Payment> payments;
    qint64 imbalance = 0; // the sum of all balances
};

// The fewest payments that settle the balances (player 1 … 6 at index 0 … 5), to the yen;
// nobody pays themselves, nobody pays more than they owe or receives more than they are
// owed. The players split into the most groups whose balances cancel, and within a group
// the largest debtor pays the largest creditor until the group is square, which takes one
// payment less than the group has members: no list can be shorter. When the balances do
// not cancel, the imbalance is one more party that pays or receives nothing: the
// payments square every balance they can, and what is left over, the imbalance, is no
// player's (see Unallocated).
PaymentPlan PlanPayments(const std::array<qint64, PlayerCount>& balances);

// Why a hanchan's amounts do not add up to zero, as the settlement makes them.
enum class UnallocatedReason {
    TiedFirst,     // first place shared without shares: the others pay, no one takes it
    UmaOff,        // no places, so first place too is paid by its points
    ShareRounding, // the two tied-first shares, each rounded to whole yen
    Other,
};

// Money of one reason that no player pays or receives: `yen` < 0 was paid and is received
// by no one, `yen` > 0 is received and paid by no one.
struct UnallocatedPart {
    UnallocatedReason reason = UnallocatedReason::Other;
    qint64 yen = 0;
    QList<int> hanchans; // the numbers of the hanchans it comes from, in order

    friend bool operator==(const UnallocatedPart&, const UnallocatedPart&) = default;
};

// What the balances of a night leave over: their sum, which belongs to no player, and the
// hanchans it comes from, by reason. Nothing when the balances cancel.
struct Unallocated {
    qint64 yen = 0; // the sum of all balances, and of the parts
    QList<UnallocatedPart> parts;
};
Unallocated UnallocatedMoney(const Night& night);

// The plan as plain text for a group chat: the balances, then one line per payment
// ("Aさん → Bさん ¥1200"), then what belongs to no one. With chips or a table fee a
// balance line gives the hanchans' money, the chips, the fee and the final total, and the
// fees follow the payments.
QString PaymentPlanText(const Night& night, const PaymentPlan& plan,
                        const Unallocated& unallocated);

// "Aさん 収支 ¥1500 チップ ¥300 場代 ¥-200 合計 ¥1600": a player's four columns on one line.
QString EndOfNightText(const Night& night, int player);
// The sum of everyone's table fee: what the house receives.
qint64 TableFeeTotal(const Night& night);

// "Aさん → Bさん ¥1200"
QString PaymentText(const Night& night, const Payment& payment);
// The note on money no player pays or receives: the total, then a line per reason with its
// hanchans; empty when there is none.
QStringList UnallocatedTexts(const Night& night, const Unallocated& unallocated);

} // namespace vesk

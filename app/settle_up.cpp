#include "settle_up.h"

#include "formats/yen_text.h"
#include "night.h"

#include <QCoreApplication>
#include <algorithm>
#include <bit>
#include <vector>

namespace vesk {

namespace {

struct Party {
    int player; // 0: the outsider who takes or gives what does not cancel
    qint64 amount;
};

// Within a group whose amounts cancel: the largest debtor pays the largest creditor the
// smaller of the two, so every payment squares at least one of them and the last squares
// both. Ties go to the lower player number, so the plan is the same on every run.
void settleGroup(std::vector<Party> group, PaymentPlan& plan)
{
    // The group comes in the order it was found in; the outsider goes last.
    std::sort(group.begin(), group.end(), [](const Party& a, const Party& b) {
        return (a.player == 0 ? PlayerCount + 1 : a.player) <
               (b.player == 0 ? PlayerCount + 1 : b.player);
    });
    auto largest = [&group](int sign) {
        std::size_t best = group.size();
        for (std::size_t i = 0; i < group.size(); ++i) {
            const qint64 a = group[i].amount * sign;
            if (a > 0 && (best == group.size() || a > group[best].amount * sign))
                best = i;
        }
        return best;
    };
    for (;;) {
        const std::size_t debtor = largest(-1);
        const std::size_t creditor = largest(+1);
        if (debtor == group.size() || creditor == group.size())
            return;
        const qint64 yen = std::min(-group[debtor].amount, group[creditor].amount);
        group[debtor].amount += yen;
        group[creditor].amount -= yen;
        const int from = group[debtor].player;
        const int to = group[creditor].player;
        // What the outsider would hand over or take is the imbalance: no one's payment.
        if (from != 0 && to != 0)
            plan.payments.append({from, to, yen});
    }
}

} // namespace

PaymentPlan PlanPayments(const std::array<qint64, PlayerCount>& balances)
{
    PaymentPlan plan;
    std::vector<Party> parties;
    for (int p = 1; p <= PlayerCount; ++p) {
        plan.imbalance += balances[std::size_t(p - 1)];
        if (balances[std::size_t(p - 1)] != 0)
            parties.push_back({p, balances[std::size_t(p - 1)]});
    }
    if (plan.imbalance != 0)
        parties.push_back({0, -plan.imbalance});

    // At most seven parties, so every subset can be looked at. groups[mask] is the largest
    // number of cancelling groups the parties in `mask` split into: taking the parties one
    // by one, it counts the subsets on the way that cancel.
    const std::size_t n = parties.size();
    const std::size_t full = (std::size_t(1) << n) - 1;
    std::vector<qint64> sum(full + 1, 0);
    std::vector<int> groups(full + 1, 0);
    for (std::size_t mask = 1; mask <= full; ++mask) {
        const auto low = std::size_t(std::countr_zero(mask));
        sum[mask] = sum[mask & (mask - 1)] + parties[low].amount;
        int best = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (mask & (std::size_t(1) << i))
                best = std::max(best, groups[mask ^ (std::size_t(1) << i)]);
        }
        groups[mask] = best + (sum[mask] == 0 ? 1 : 0);
    }

    // Take the parties off in an order that keeps the best count; read backwards, every
    // prefix that cancels closes a group.
    std::vector<std::size_t> order;
    for (std::size_t mask = full; mask != 0;) {
        const int here = sum[mask] == 0 ? 1 : 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t bit = std::size_t(1) << i;
            if ((mask & bit) && groups[mask ^ bit] + here == groups[mask]) {
                order.push_back(i);
                mask ^= bit;
                break;
            }
        }
    }
    std::reverse(order.begin(), order.end());
    std::size_t prefix = 0;
    std::vector<Party> group;
    for (const std::size_t i : order) {
        prefix |= std::size_t(1) << i;
        group.push_back(parties[i]);
        if (sum[prefix] == 0) {
            settleGroup(group, plan);
            group.clear();
        }
    }
    std::stable_sort(plan.payments.begin(), plan.payments.end(),
                     [](const Payment& a, const Payment& b) {
                         return a.from != b.from ? a.from < b.from : a.to < b.to;
                     });
    return plan;
}

QString EndOfNightText(const Night& night, int player)
{
    const Night::EndOfNightRow row = night.endOfNight(player).value_or(Night::EndOfNightRow{});
    return QCoreApplication::translate("vesk::SettleUp", "%1さん 収支 %2 チップ %3 場代 %4 合計 %5")
        .arg(night.displayName(player), YenText(row.balance), YenText(row.chips), YenText(row.fee),
             YenText(row.total));
}

qint64 TableFeeTotal(const Night& night)
{
    qint64 total = 0;
    for (int p = 1; p <= PlayerCount; ++p)
        total += night.tableFee(p);
    return total;
}

QString PaymentText(const Night& night, const Payment& payment)
{
    return QCoreApplication::translate("vesk::SettleUp", "%1さん → %2さん %3")
        .arg(night.displayName(payment.from), night.displayName(payment.to), YenText(payment.yen));
}

namespace {

// Reads off a hanchan's result why its amounts do not cancel: only the first place's
// remainder squares a hanchan, and it is missing, or split, in these cases.
UnallocatedReason ReasonOf(const SettlementResult& result)
{
    bool anyPlace = false;
    bool soleFirst = false;
    for (const SeatSettlement& seat : result.seats) {
        if (!seat.present)
            continue;
        anyPlace |= seat.rankCode != 0;
        soleFirst |= seat.rankCode == 5;
    }
    if (!anyPlace)
        return UnallocatedReason::UmaOff;
    if (result.tieClass == TieClass::SharedFirst)
        return UnallocatedReason::ShareRounding;
    if (!soleFirst)
        return UnallocatedReason::TiedFirst;
    return UnallocatedReason::Other;
}

// At most this many hanchan numbers are listed in a note; the rest are counted.
constexpr int ListedHanchans = 8;

QString HanchanList(const QList<int>& numbers)
{
    QStringList listed;
    for (int i = 0; i < numbers.size() && i < ListedHanchans; ++i)
        listed << QString::number(numbers[i]);
    QString out = QCoreApplication::translate("vesk::SettleUp", "半荘 %1")
                      .arg(listed.join(QCoreApplication::translate("vesk::SettleUp", "、")));
    if (numbers.size() > ListedHanchans)
        out += QCoreApplication::translate("vesk::SettleUp", " ほか%1半荘")
                   .arg(numbers.size() - ListedHanchans);
    return out;
}

QString ReasonText(const Night& night, UnallocatedReason reason)
{
    switch (reason) {
    case UnallocatedReason::TiedFirst:
        return QCoreApplication::translate(
                   "vesk::SettleUp",
                   "1位が同点のため、同点ルール「%1」では1位の取り分を受け取る人がいません")
            .arg(night.settings().tieRule);
    case UnallocatedReason::UmaOff:
        return QCoreApplication::translate(
            "vesk::SettleUp",
            "ウマなしでは1位も点数どおりに精算するため、支払いと受け取りが釣り合いません");
    case UnallocatedReason::ShareRounding:
        return QCoreApplication::translate("vesk::SettleUp",
                                           "同点1位の2人の取り分を1円単位に丸めた端数です");
    case UnallocatedReason::Other:
        break;
    }
    return QCoreApplication::translate("vesk::SettleUp", "収支の合計が0になりません");
}

} // namespace

Unallocated UnallocatedMoney(const Night& night)
{
    Unallocated out;
    for (int h = 0; h < night.hanchanCount(); ++h) {
        const SettlementResult& result = night.settlement(h);
        qint64 sum = 0;
        for (const SeatSettlement& seat : result.seats)
            sum += seat.present ? seat.amount : 0;
        if (sum == 0)
            continue;
        const UnallocatedReason reason = ReasonOf(result);
        auto part = std::find_if(out.parts.begin(), out.parts.end(),
                                 [reason](const UnallocatedPart& p) { return p.reason == reason; });
        if (part == out.parts.end())
            part = out.parts.insert(out.parts.end(), UnallocatedPart{reason, 0, {}});
        part->yen += sum;
        part->hanchans.append(night.hanchan(h).number);
        out.yen += sum;
    }
    // Parts that cancel each other leave nothing over, and nothing to explain.
    if (out.yen == 0)
        out.parts.clear();
    return out;
}

QStringList UnallocatedTexts(const Night& night, const Unallocated& unallocated)
{
    if (unallocated.yen == 0)
        return {};
    QStringList out;
    out << (unallocated.yen < 0
                ? QCoreApplication::translate(
                      "vesk::SettleUp",
                      "※ 受け取る人のいないお金が %1 あります（誰の分でもありません）")
                : QCoreApplication::translate(
                      "vesk::SettleUp",
                      "※ 払う人のいないお金が %1 あります（誰の分でもありません）"))
               .arg(YenText(std::abs(unallocated.yen)));
    for (const UnallocatedPart& part : unallocated.parts) {
        out << QCoreApplication::translate("vesk::SettleUp", "　%1（%2）：%3")
                   .arg(HanchanList(part.hanchans), YenText(part.yen),
                        ReasonText(night, part.reason));
    }
    return out;
}

QString PaymentPlanText(const Night& night, const PaymentPlan& plan, const Unallocated& unallocated)
{
    QString out = QCoreApplication::translate("vesk::SettleUp", "【収支】") + QLatin1Char('\n');
    for (int p = 1; p <= PlayerCount; ++p) {
        if (night.hasChipsOrFee()) {
            if (night.settlesUp(p))
                out += EndOfNightText(night, p) + QLatin1Char('\n');
        } else if (const auto total = night.balance(p)) {
            out += QCoreApplication::translate("vesk::SettleUp", "%1さん %2")
                       .arg(night.displayName(p), YenText(*total)) +
                   QLatin1Char('\n');
        }
    }
    out += QCoreApplication::translate("vesk::SettleUp", "【精算】") + QLatin1Char('\n');
    if (plan.payments.isEmpty())
        out +=
            QCoreApplication::translate("vesk::SettleUp", "支払いはありません") + QLatin1Char('\n');
    for (const Payment& payment : plan.payments)
        out += PaymentText(night, payment) + QLatin1Char('\n');
    for (const QString& line : UnallocatedTexts(night, unallocated))
        out += line + QLatin1Char('\n');
    if (const qint64 fees = TableFeeTotal(night); fees != 0) {
        out += QCoreApplication::translate("vesk::SettleUp", "【場代】") + QLatin1Char('\n');
        for (int p = 1; p <= PlayerCount; ++p) {
            if (night.tableFee(p) != 0)
                out += QCoreApplication::translate("vesk::SettleUp", "%1さん → 店 %2")
                           .arg(night.displayName(p), YenText(night.tableFee(p))) +
                       QLatin1Char('\n');
        }
        out += QCoreApplication::translate("vesk::SettleUp", "合計 %1").arg(YenText(fees)) +
               QLatin1Char('\n');
    }
    return out;
}

} // namespace vesk

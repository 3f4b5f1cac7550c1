// The examples are a small night of sample hanchans, settled as every night is. The samples
// are chosen so that each rule's values tell apart in its example: in the rounding sample
// the second place is exactly half a thousand above the return line and the third place
// six tenths below it, which the five roundings all treat differently.
#include "rule_examples.h"

#include "app/night.h"
#include "formats/yen_text.h"
#include "settlement/chips_and_fee.h"

#include <QCoreApplication>
#include <QStringList>

namespace vesk::ui {

namespace {

// The four present seats of a sample; each adds up to 100,000 points.
constexpr Scores ReturnSample{41700, 32000, 27500, -1200, AbsentScore, AbsentScore};
constexpr Scores RoundingSample{41100, 32500, 27400, -1000, AbsentScore, AbsentScore};
constexpr Scores TiedFirstSample{35000, 35000, 20000, 10000, AbsentScore, AbsentScore};

// Points from the return line in thousands, signed, with the decimals it needs but at least
// one: "+2.0", "-2.6", "+1.95", "0.0".
QString thousandsText(qint64 points)
{
    const qint64 whole = std::abs(points) / 1000;
    QString fraction = QStringLiteral("%1").arg(std::abs(points) % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.size() > 1 && fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString digits = QString::number(whole) + u'.' + fraction;
    return points > 0 ? u'+' + digits : points < 0 ? u'-' + digits : digits;
}

// "2位 32,500点 → +2.5 → +2.0 → ¥100": the score, x, x as the rounding leaves it (left out
// where the rounding changes nothing), the point money.
QString pointMoneyText(int place, qint32 score, const SeatSettlement& seat,
                       const SettlementRules& rules)
{
    QString text = QCoreApplication::translate("vesk::ui::RuleExamples", "%1位 %2")
                       .arg(place)
                       .arg(PointsText(score));
    text += QStringLiteral(" → ") + thousandsText(qint64(score) - rules.returnPoints);
    if (seat.roundedPoints != score)
        text +=
            QStringLiteral(" → ") + thousandsText(qint64(seat.roundedPoints) - rules.returnPoints);
    return text + QStringLiteral(" → ") + YenText(seat.money);
}

} // namespace

QString PointsText(qint32 points)
{
    return ThousandsText(points) + QCoreApplication::translate("vesk::ui::RuleExamples", "点");
}

RuleExamples WorkRuleExamples(const SessionSettings& settings, const HouseRules& house)
{
    RuleExamples examples;
    try {
        const SettlementRules rules = SettlementRules::FromSettings(settings, house);
        // The samples as a night of three hanchans, settled the one way every night is.
        HouseRules withoutChips = house;
        withoutChips.chips = {};
        const Night samples = RebuildScoreboard(
            settings, withoutChips,
            {HanchanRecord{}, {1, ReturnSample}, {2, RoundingSample}, {3, TiedFirstSample}});

        const SettlementResult& plain = samples.settlement(0);
        examples.returnLine = pointMoneyText(2, ReturnSample[1], plain.seats[1], rules);

        const SettlementResult& rounded = samples.settlement(1);
        examples.rounding = pointMoneyText(2, RoundingSample[1], rounded.seats[1], rules) +
                            QCoreApplication::translate("vesk::ui::RuleExamples", "、") +
                            pointMoneyText(3, RoundingSample[2], rounded.seats[2], rules);

        const SettlementResult& tied = samples.settlement(2);
        QStringList scores;
        QStringList amounts;
        qint64 sum = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            scores << PointsText(TiedFirstSample[i]);
            amounts << YenText(tied.seats[i].amount);
            sum += tied.seats[i].amount;
        }
        examples.settle =
            QCoreApplication::translate("vesk::ui::RuleExamples", "1位が同点 %1 → %2（合計 %3）")
                .arg(scores.join(u' '), amounts.join(u' '), YenText(sum));

        examples.tobi =
            house.tobi == 0
                ? QCoreApplication::translate("vesk::ui::RuleExamples", "飛び賞なし")
                : QCoreApplication::translate("vesk::ui::RuleExamples", "4位 %1 → 1位に %2")
                      .arg(PointsText(ReturnSample[3]), YenText(plain.seats[0].tobi));
        examples.chip = house.chip == 0
                            ? QCoreApplication::translate("vesk::ui::RuleExamples", "チップなし")
                            : QCoreApplication::translate("vesk::ui::RuleExamples",
                                                          "チップ +3枚 → %1、-3枚 → %2")
                                  .arg(YenText(ChipYen(house, 3)), YenText(ChipYen(house, -3)));
        examples.fee =
            house.fee == 0
                ? QCoreApplication::translate("vesk::ui::RuleExamples", "場代なし")
                : QCoreApplication::translate("vesk::ui::RuleExamples", "8半荘打った人 → 店に %1")
                      .arg(YenText(TableFeeYen(house, 8)));
    } catch (const Error& error) {
        examples = RuleExamples{};
        examples.problem = error.message();
    }
    return examples;
}

} // namespace vesk::ui

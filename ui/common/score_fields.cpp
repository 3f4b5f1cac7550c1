/*
 * Turns the text of each player's score field into numbers and messages. ReadScoreFields parses
 * the fields into scores and a sum and stops at the first bad one. CheckTotal compares a sum with
 * four times the starting points. SumLineText builds the running line shown while typing, using
 * the same comparison, so that its "一致" agrees with what CheckTotal accepts. An empty field means
 * absent and adds nothing to the sum.
 */
#include "score_fields.h"

#include "core/number_text.h"
#include "formats/yen_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace vesk::ui {

namespace {

// The row label gives the player number alone when the name is empty, and otherwise adds the name
// in brackets.
QString rowName(int player, const QString& name)
{
    return name.isEmpty()
               ? QCoreApplication::translate("vesk::ui::ScoreFields", "%1人目").arg(player)
               : QCoreApplication::translate("vesk::ui::ScoreFields", "%1人目（%2）")
                     .arg(player)
                     .arg(name);
}

// Points with the thousands separated, as the players say them: 99,000.
QString points(double value)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    // Whole values below 1e15 are exact in both double and qint64, so they go through the integer
    // thousands text. Fractional or larger values use the locale's shortest decimal form.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return ThousandsText(qint64(value));
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

ScoreFields ReadScoreFields(const std::array<QString, PlayerCount>& texts,
                            const std::array<QString, PlayerCount>& names)
{
    ScoreFields out;
    for (int player = 1; player <= PlayerCount; ++player) {
        const QString& text = texts[player - 1];
        // An empty field records the absent marker and adds nothing to the sum.
        if (text.isEmpty()) {
            out.scores[player - 1] = AbsentScore;
            continue;
        }
        const std::optional<qint32> value = ParseInt32(text);
        // The first field that is not a whole qint32 ends the reading with a problem. Players
        // after it are not read, and the sum covers only those before it.
        if (!value) {
            out.problem = {QCoreApplication::translate("vesk::ui::ScoreFields",
                                                       "%1の点数「%2」は整数ではありません。")
                               .arg(rowName(player, names[player - 1]), text),
                           QCoreApplication::translate(
                               "vesk::ui::ScoreFields",
                               "点数は数字だけで入力してください（例：16800、-5000）。")};
            return out;
        }
        // A typed value equal to the absent marker would be read back as absent, so it is refused.
        if (*value == AbsentScore) {
            out.problem = {QCoreApplication::translate("vesk::ui::ScoreFields",
                                                       "%1の点数 999 は記録できません。")
                               .arg(rowName(player, names[player - 1])),
                           QCoreApplication::translate(
                               "vesk::ui::ScoreFields",
                               "999 は不参加の印と区別できないため、点数として使えません。")};
            return out;
        }
        out.scores[player - 1] = *value;
        out.sum += *value;
    }
    return out;
}

FieldProblem CheckTotal(qint64 sum, const QString& startingPoints)
{
    const std::optional<double> start = ParseDecimal(startingPoints);
    if (!start)
        return {QCoreApplication::translate("vesk::ui::ScoreFields",
                                            "持ち点の設定「%1」が数値ではありません。")
                    .arg(startingPoints),
                QCoreApplication::translate("vesk::ui::ScoreFields",
                                            "初期設定で持ち点を確認してください。")};
    // The comparison is exact: a sum of 100000 passes only with starting points of exactly 25000,
    // and any fractional starting points cannot match an integer sum unless four times them is
    // whole.
    if (static_cast<double>(sum) != 4.0 * *start)
        return {QCoreApplication::translate("vesk::ui::ScoreFields", "入力点数に誤りがあります。"),
                QCoreApplication::translate("vesk::ui::ScoreFields", "もう一度確認してください。")};
    return {};
}

QString SumLineText(const std::array<QString, PlayerCount>& texts, const QString& startingPoints)
{
    int filled = 0;
    qint64 sum = 0;
    // Players are numbered from 1, so 0 can stand for "every filled field is a number".
    int notNumber = 0; // the first such row
    for (int player = 1; player <= PlayerCount; ++player) {
        const QString& text = texts[player - 1];
        if (text.isEmpty())
            continue;
        ++filled;
        if (const std::optional<qint32> value = ParseInt32(text))
            sum += *value;
        else if (notNumber == 0)
            notNumber = player;
    }
    const std::optional<double> start = ParseDecimal(startingPoints);
    // A field that is not a number takes precedence over unparsable starting points. When both go
    // wrong, the target shows as "?".
    if (notNumber != 0) {
        return QCoreApplication::translate("vesk::ui::ScoreFields",
                                           "%1人 合計 ？ / %2（%3人目が数字ではありません）")
            .arg(filled)
            .arg(start ? points(4.0 * *start) : QStringLiteral("?"))
            .arg(notNumber);
    }
    if (!start)
        return QCoreApplication::translate("vesk::ui::ScoreFields",
                                           "%1人 合計 %2（持ち点が数値ではありません）")
            .arg(filled)
            .arg(points(double(sum)));

    // The same comparison as the sum check, so "一致" means that OK will accept the sum.
    const double target = 4.0 * *start;
    // A fractional target (starting points such as 25000.3) would show float noise.
    const double missing = std::round((target - double(sum)) * 1e6) / 1e6;
    const QString head = QCoreApplication::translate("vesk::ui::ScoreFields", "%1人 合計 %2 / %3")
                             .arg(filled)
                             .arg(points(double(sum)), points(target));
    // A positive gap shows how much is still wanted. A negative gap shows the excess, made
    // positive.
    if (missing > 0)
        return head + QCoreApplication::translate("vesk::ui::ScoreFields", "（あと %1）")
                          .arg(points(missing));
    if (missing < 0)
        return head + QCoreApplication::translate("vesk::ui::ScoreFields", "（%1 多い）")
                          .arg(points(-missing));
    // Only a gap of exactly zero after rounding reads as a match.
    return head + QCoreApplication::translate("vesk::ui::ScoreFields", "（一致）");
}

} // namespace vesk::ui

#include "score_fields.h"

#include "store/number_text.h"

#include <QCoreApplication>

namespace vesk::ui {

namespace {

QString rowName(int player, const QString& name)
{
    return name.isEmpty() ? QCoreApplication::translate("vesk::ui::ScoreFields", "%1人目").arg(player) : QCoreApplication::translate("vesk::ui::ScoreFields", "%1人目（%2）").arg(player).arg(name);
}

} // namespace

ScoreFields ReadScoreFields(const std::array<QString, PlayerCount>& texts,
                            const std::array<QString, PlayerCount>& names)
{
    ScoreFields out;
    for (int player = 1; player <= PlayerCount; ++player) {
        const QString& text = texts[player - 1];
        if (text.isEmpty()) {
            out.scores[player - 1] = AbsentScore;
            continue;
        }
        const std::optional<qint32> value = ParseInt32(text);
        if (!value) {
            out.problem = {QCoreApplication::translate("vesk::ui::ScoreFields", "%1の点数「%2」は整数ではありません。")
                               .arg(rowName(player, names[player - 1]), text),
                           QCoreApplication::translate("vesk::ui::ScoreFields", "点数は数字だけで入力してください（例：16800、-5000）。")};
            return out;
        }
        if (*value == AbsentScore) {
            out.problem = {QCoreApplication::translate("vesk::ui::ScoreFields", "%1の点数 999 は記録できません。")
                               .arg(rowName(player, names[player - 1])),
                           QCoreApplication::translate("vesk::ui::ScoreFields", "999 は不参加の印と区別できないため、点数として使えません。")};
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
        return {QCoreApplication::translate("vesk::ui::ScoreFields", "持ち点の設定「%1」が数値ではありません。").arg(startingPoints),
                QCoreApplication::translate("vesk::ui::ScoreFields", "初期設定で持ち点を確認してください。")};
    if (static_cast<double>(sum) != 4.0 * *start)
        return {QCoreApplication::translate("vesk::ui::ScoreFields", "入力点数に誤りがあります。"), QCoreApplication::translate("vesk::ui::ScoreFields", "もう一度確認してください。")};
    return {};
}

} // namespace vesk::ui

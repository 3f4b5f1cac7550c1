#pragma once

#include "core/hanchan_record.h"

#include <QString>
#include <array>

namespace vesk::ui {

// What stops a hanchan's six typed scores from being stored: the two texts of the error
// box, or nothing.
struct FieldProblem {
    QString first;
    QString second;
    explicit operator bool() const { return !first.isEmpty(); }
};

struct ScoreFields {
    Scores scores{}; // AbsentScore for an empty field
    qint64 sum = 0;  // of the present scores
    FieldProblem problem;
};

// Reads the six score fields of score entry and the editor alike: an empty field is a
// player who sat out; a field that is not a whole number, or is 999 (which the score file
// reads as a sit-out), is refused naming the player's row. `names` label the rows.
ScoreFields ReadScoreFields(const std::array<QString, PlayerCount>& texts,
                            const std::array<QString, PlayerCount>& names);

// The sum check of both dialogs: the scores must add up to four times the starting points.
FieldProblem CheckTotal(qint64 sum, const QString& startingPoints);

// The line both dialogs show under the six fields while they are typed into: how many are
// filled in and their sum against the target of the sum check, "4人 合計 99,000 / 100,000
// （あと 1,000）", or what is over it; the first field that is not a whole number yet is
// named by its row in place of a sum.
QString SumLineText(const std::array<QString, PlayerCount>& texts, const QString& startingPoints);

} // namespace vesk::ui

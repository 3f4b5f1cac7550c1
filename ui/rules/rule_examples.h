#pragma once

#include "core/house_rules.h"
#include "core/session_settings.h"

#include <QString>

namespace vesk::ui {

// The worked examples of the rules dialog, one line per rule, worked out by the settlement
// itself on small sample hanchans with the session's rate and uma, so an example can never
// tell a different story from the money the night will show.
struct RuleExamples {
    QString returnLine; // "2位 32,000点 → +2.0 → ¥100"
    QString rounding;   // the second and third places of a hanchan with fractions
    QString settle;     // a hanchan with a shared first place
    QString tobi;
    QString chip;
    QString fee;
    QString problem; // why the examples could not be worked out ("" when they could)
};

RuleExamples WorkRuleExamples(const SessionSettings& settings, const HouseRules& rules);

// "32,000点", "-1,200点": points with thousands separators.
QString PointsText(qint32 points);

} // namespace vesk::ui

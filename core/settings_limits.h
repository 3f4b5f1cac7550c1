#pragma once

#include "session_settings.h"

#include <QList>
#include <QString>

namespace vesk {

// What the settings dialog accepts, the one place both it and every reader of veskini.qrl
// take it from. The limits keep the settlement's 32-bit yen from overflowing in a real
// session: with scores within four times the largest starting points a seat's point money is
// at most rate × 4031 yen, the first-place remainder sums at most five of those, and an uma
// comes on top: 5 × 100000 × 4031 + 1000000 < 2^31. Four times the starting points (score
// entry's total) fits as well.
struct SettingsLimits {
    static constexpr qint64 MaxRate = 100000;
    static constexpr qint64 MinStartingPoints = 1;
    static constexpr qint64 MaxStartingPoints = 1000000;
    static constexpr qint64 MaxUma = 1000000;
};

// A value of the settings file that the dialog would not have written (a negative rate, an
// uma beyond its range, a tie rule other than "0" and "1", a number with a fraction). The
// settlement still reads it as it always has; the user is told, so that it gets corrected.
struct SettingsFlag {
    enum class Field { Rate, StartingPoints, UmaFirst, UmaSecond, TieRule };
    Field field;
    QString value; // as it stands in the file
    qint64 min = 0;
    qint64 max = 0;
};

// The flagged values of `settings`, in file order. Uma stored as both "0" is uma off and
// never flagged.
QList<SettingsFlag> FlaggedSettings(const SessionSettings& settings);

// The name of a field as the dialog labels it: "レート", "持点", "１位のウマ" …
QString SettingsFieldName(SettingsFlag::Field field);

// "「FILE」のレート「-50」は、設定画面で入力できる範囲（0～100000）の外です。" and the like,
// ending with how the value is used now.
QString SettingsFlagText(const QString& settingsFile, const SettingsFlag& flag);

} // namespace vesk

#pragma once

#include <QChar>
#include <QString>

namespace vesk {

// How the program writes money and points for people to read; every window, export and
// vesk-report goes through these, so yen looks the same wherever it is shown.

inline constexpr QChar YenSign = QChar(0x00A5);

// "¥" followed by the amount: "¥1500", "¥-1500", "¥0".
QString YenText(qint64 yen);

// The digits in groups of three, as the players say points: "99,000", "-1,200", "0".
QString ThousandsText(qint64 number);

} // namespace vesk

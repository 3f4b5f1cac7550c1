#pragma once

#include <QString>
#include <array>

namespace vesk {

// The eleven text fields of the settings file, in file order. Values stay text until
// arithmetic needs them, exactly as the user typed them in the settings dialog.
struct SessionSettings {
    std::array<QString, 6> names; // player 1 … 6 at index 0 … 5
    QString rate = QStringLiteral("50");
    QString startingPoints = QStringLiteral("25000");
    QString umaFirst = QStringLiteral("500");
    QString umaSecond = QStringLiteral("250");
    QString tieRule = QStringLiteral("0");

    // The state written by a new session (and the default-constructed value).
    static SessionSettings NewSession() { return {}; }

    friend bool operator==(const SessionSettings&, const SessionSettings&) = default;
};

} // namespace vesk

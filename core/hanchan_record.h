#pragma once

#include <QtGlobal>
#include <array>

namespace vesk {

// Marks a player who sat a hanchan out, in the score file and everywhere a score is used.
// A real final score of exactly 999 points therefore cannot be recorded.
inline constexpr qint32 AbsentScore = 999;

inline constexpr int PlayerCount = 6;

using Scores = std::array<qint32, PlayerCount>;

// One line of the score file. Number 0 is the sentinel line that starts every file.
struct HanchanRecord {
    qint16 number = 0;
    Scores scores{}; // player 1 … 6 at index 0 … 5

    bool isSentinel() const { return number == 0; }
    static bool isPresent(qint32 score) { return score != AbsentScore; }
    friend bool operator==(const HanchanRecord&, const HanchanRecord&) = default;
};

} // namespace vesk

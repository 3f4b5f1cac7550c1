#pragma once

#include "night.h"

#include <QList>
#include <array>
#include <vector>

namespace vesk {

// The place of seat `seat` (0 … 5) in one hanchan: 1 plus the number of present seats with
// a strictly higher score, so players who tie share the better place (two tied for first
// are both first). 0 for an absent seat.
int PlaceOf(const Scores& scores, int seat);

// How one player did over the hanchans that player actually played.
struct PlayerStatistics {
    int player = 0; // 1 … 6
    QString name;   // as shown
    int played = 0;
    std::array<int, 4> places{}; // how often 1st … 4th
    int lasts = 0;               // alone in the last place of the players present
    qint64 placeSum = 0;
    qint64 pointsSum = 0;
    std::optional<qint32> balance; // total yen; nothing before the first hanchan

    // All 0 when the player has not played.
    double averagePlace() const { return ratio(placeSum); }
    double topRate() const { return ratio(places[0]); }
    double topTwoRate() const { return ratio(places[0] + places[1]); }
    double lastRate() const { return ratio(lasts); }
    double averagePoints() const { return ratio(pointsSum); }

private:
    double ratio(qint64 count) const { return played > 0 ? double(count) / played : 0.0; }
};

// One row per player who takes part (Night::takesPart), in player order.
QList<PlayerStatistics> NightStatistics(const Night& night);

// A player's running balance for the chart: points[k] is the total after the k-th hanchan
// of the night (points[0] = 0, before the first), so a hanchan the player sat out repeats
// the previous value; played[k] tells whether the player was at the table in it.
struct BalanceSeries {
    int player = 0;
    QString name;
    std::vector<qint32> points;
    std::vector<bool> played;
};

// One series per player who played at least once, in player order.
QList<BalanceSeries> BalanceChartSeries(const Night& night);

} // namespace vesk

#include "night_summary.h"

#include <algorithm>

namespace vesk {

int PlaceOf(const Scores& scores, int seat)
{
    const qint32 own = scores[std::size_t(seat)];
    if (!HanchanRecord::isPresent(own))
        return 0;
    int place = 1;
    for (const qint32 other : scores) {
        if (HanchanRecord::isPresent(other) && other > own)
            ++place;
    }
    return place;
}

QList<PlayerStatistics> NightStatistics(const Night& night)
{
    std::array<PlayerStatistics, PlayerCount> all;
    for (int p = 1; p <= PlayerCount; ++p) {
        all[std::size_t(p - 1)].player = p;
        all[std::size_t(p - 1)].name = night.displayName(p);
        all[std::size_t(p - 1)].balance = night.balance(p);
    }
    for (int h = 0; h < night.hanchanCount(); ++h) {
        const Scores& scores = night.hanchan(h).scores;
        // The places of the seats present (four of five or six), each pair compared once.
        std::array<int, PlayerCount> seats;
        int present = 0;
        for (int seat = 0; seat < PlayerCount; ++seat) {
            if (HanchanRecord::isPresent(scores[std::size_t(seat)]))
                seats[std::size_t(present++)] = seat;
        }
        std::array<int, PlayerCount> places;
        places.fill(1);
        for (int a = 0; a < present; ++a) {
            const qint32 first = scores[std::size_t(seats[std::size_t(a)])];
            for (int b = a + 1; b < present; ++b) {
                const qint32 second = scores[std::size_t(seats[std::size_t(b)])];
                places[std::size_t(a)] += second > first;
                places[std::size_t(b)] += first > second;
            }
        }
        for (int k = 0; k < present; ++k) {
            const int seat = seats[std::size_t(k)];
            const int place = places[std::size_t(k)];
            PlayerStatistics& s = all[std::size_t(seat)];
            ++s.played;
            s.placeSum += place;
            s.pointsSum += scores[std::size_t(seat)];
            if (place <= 4)
                ++s.places[std::size_t(place - 1)];
            // A shared last place is the better place shared, so no one is last then.
            if (place == present && present > 1)
                ++s.lasts;
        }
    }
    QList<PlayerStatistics> rows;
    rows.reserve(PlayerCount);
    for (const PlayerStatistics& s : all) {
        if (night.takesPart(s.player))
            rows.append(s);
    }
    return rows;
}

QList<BalanceSeries> BalanceChartSeries(const Night& night)
{
    QList<BalanceSeries> series;
    const int count = night.hanchanCount();
    for (int p = 1; p <= PlayerCount; ++p) {
        if (night.hanchansPlayed(p) == 0)
            continue;
        BalanceSeries s{p, night.displayName(p), {}, {}};
        s.points.reserve(std::size_t(count) + 1);
        s.played.reserve(std::size_t(count) + 1);
        s.points.push_back(0);
        s.played.push_back(false);
        // The money table keeps a sitting-out player's total as it was, and so does this.
        for (int h = 0; h < count; ++h) {
            s.points.push_back(night.balanceAfter(h, p));
            s.played.push_back(night.settlement(h).seats[std::size_t(p - 1)].present);
        }
        series.append(std::move(s));
    }
    return series;
}

} // namespace vesk

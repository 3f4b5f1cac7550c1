#include "night_summary.h"

#include <algorithm>

namespace vesk {

namespace {

// Inline in NightStatistics: a season asks it of every seat of every hanchan of every night.
inline int placeOf(const Scores& scores, int seat)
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

} // namespace

int PlaceOf(const Scores& scores, int seat)
{
    return placeOf(scores, seat);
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
        const auto present =
            int(std::count_if(scores.begin(), scores.end(), HanchanRecord::isPresent));
        for (int seat = 0; seat < PlayerCount; ++seat) {
            const int place = placeOf(scores, seat);
            if (place == 0)
                continue;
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

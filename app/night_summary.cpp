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
        all[std::size_t(p - 1)].balance = night.balance(p);
    }
    // Counted in plain locals, the hanchan's scores copied out: written through the
    // statistics, the counts could be the scores for all the compiler knows, and every score
    // would be read again after every count.
    struct Counts {
        int played = 0;
        std::array<int, 4> places{};
        int lasts = 0;
        qint64 placeSum = 0;
        qint64 pointsSum = 0;
    };
    std::array<Counts, PlayerCount> counts{};
    for (int h = 0; h < night.hanchanCount(); ++h) {
        const Scores scores = night.hanchan(h).scores;
        // The places of the seats present (four of five or six), each pair compared once.
        std::array<int, PlayerCount> seats;
        std::array<qint32, PlayerCount> points;
        int present = 0;
        for (int seat = 0; seat < PlayerCount; ++seat) {
            if (HanchanRecord::isPresent(scores[std::size_t(seat)])) {
                seats[std::size_t(present)] = seat;
                points[std::size_t(present++)] = scores[std::size_t(seat)];
            }
        }
        std::array<int, PlayerCount> places;
        if (present == 4) {
            // Four at the table, as nearly always: each place written out.
            const auto above = [&points](std::size_t k) {
                const qint32 own = points[k];
                return 1 + int(points[0] > own) + int(points[1] > own) + int(points[2] > own) +
                       int(points[3] > own);
            };
            for (std::size_t k = 0; k < 4; ++k)
                places[k] = above(k);
        } else {
            places.fill(1);
            for (int a = 0; a < present; ++a) {
                for (int b = a + 1; b < present; ++b) {
                    places[std::size_t(a)] += points[std::size_t(b)] > points[std::size_t(a)];
                    places[std::size_t(b)] += points[std::size_t(a)] > points[std::size_t(b)];
                }
            }
        }
        for (int k = 0; k < present; ++k) {
            const int place = places[std::size_t(k)];
            Counts& c = counts[std::size_t(seats[std::size_t(k)])];
            ++c.played;
            c.placeSum += place;
            c.pointsSum += points[std::size_t(k)];
            if (place <= 4)
                ++c.places[std::size_t(place - 1)];
            // A shared last place is the better place shared, so no one is last then.
            if (place == present && present > 1)
                ++c.lasts;
        }
    }
    for (std::size_t seat = 0; seat < counts.size(); ++seat) {
        PlayerStatistics& s = all[seat];
        const Counts& c = counts[seat];
        s.played = c.played;
        s.places = c.places;
        s.lasts = c.lasts;
        s.placeSum = c.placeSum;
        s.pointsSum = c.pointsSum;
    }
    QList<PlayerStatistics> rows;
    rows.reserve(PlayerCount);
    for (PlayerStatistics& s : all) {
        // Named only when shown: a blank seat's name is a translated text.
        if (night.takesPart(s.player)) {
            s.name = night.displayName(s.player);
            rows.append(std::move(s));
        }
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

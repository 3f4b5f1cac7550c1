#pragma once

// Generated archives for the season's tests: nights with chosen names, dates and hanchans,
// drawn from a seeded generator so that a failure repeats.
#include "store/session_store.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>

namespace vesk::test {

// A session's two files in `folder`: the names (up to six; empty ones allowed), and
// `hanchans` hanchans with four of the named seats at the table, scores in hundreds that
// sum to 100000, ties now and then.
inline void WriteNight(const QString& folder, const QStringList& names, int hanchans, quint32 seed,
                       const QString& tieRule = QStringLiteral("1"))
{
    QDir().mkpath(folder);
    SessionStore store(folder);
    SessionSettings settings;
    for (int i = 0; i < names.size() && i < PlayerCount; ++i)
        settings.names[std::size_t(i)] = names[i];
    settings.tieRule = tieRule;
    store.WriteSettings(settings);

    const int seats = int(std::min<qsizetype>(names.size(), PlayerCount));
    std::mt19937 random(seed);
    QList<HanchanRecord> records{HanchanRecord{}};
    for (int n = 1; n <= hanchans; ++n) {
        HanchanRecord r{qint16(n), {}};
        r.scores.fill(AbsentScore);
        std::vector<int> order(static_cast<std::size_t>(seats));
        for (int i = 0; i < seats; ++i)
            order[std::size_t(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        int left = 100000;
        for (int k = 0; k < 4; ++k) {
            // Steps of 5000 below the last seat make ties common enough to matter.
            const int score = k == 3 ? left : int(random() % 9) * 5000 + 100;
            r.scores[std::size_t(order[std::size_t(k)])] = score;
            left -= score;
        }
        records.append(r);
    }
    store.RewriteScoreFile(records);
}

// archive/<yyyyMMdd-HHmmss>/ under a session folder, as "新規開始" names it.
inline QString ArchivedNightFolder(const QString& sessionFolder, const QDateTime& time)
{
    return QDir(sessionFolder)
        .filePath(QStringLiteral("archive/") + time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

} // namespace vesk::test

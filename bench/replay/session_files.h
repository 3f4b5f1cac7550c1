#pragma once

#include "store/session_store.h"

#include <random>

namespace vesk::bench {

// A realistic long session: six players, four at the table, scores that sum to 100000 in
// hundreds, an occasional tie. Deterministic, so every run measures the same file.
inline void WriteSession(const QString& folder, int hanchans)
{
    SessionStore store(folder);
    SessionSettings settings;
    settings.names = {QStringLiteral("東家"), QStringLiteral("南家"), QStringLiteral("西家"),
                      QStringLiteral("北家"), QStringLiteral("五"),   QStringLiteral("六")};
    settings.tieRule = QStringLiteral("1");
    store.WriteSettings(settings);

    std::mt19937 random(12345);
    QList<HanchanRecord> records{HanchanRecord{}};
    for (int n = 1; n <= hanchans; ++n) {
        HanchanRecord r{qint16(n), {}};
        r.scores.fill(AbsentScore);
        const int out1 = int(random() % 6);
        const int out2 = (out1 + 1 + int(random() % 5)) % 6;
        int left = 100000;
        int seated = 0;
        for (int p = 0; p < 6; ++p) {
            if (p == out1 || p == out2)
                continue;
            ++seated;
            const int score = seated == 4 ? left : int(random() % 500) * 100 - 5000;
            r.scores[p] = score == AbsentScore ? score + 1 : score;
            left -= r.scores[p];
        }
        records.append(r);
    }
    store.RewriteScoreFile(records);
}

} // namespace vesk::bench

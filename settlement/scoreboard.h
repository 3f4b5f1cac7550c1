#pragma once

#include "cell_grid.h"
#include "settle_hanchan.h"
#include "store/session_store.h"

#include <QStringList>
#include <optional>

namespace vesk {

// Adds one settled hanchan to the running totals of the money table: every present seat's
// amount onto its total ("¥" + N, right-aligned, red when N < 0). Absent seats untouched.
void PostSettlement(MoneyTable& money, const Scores& scores, const SettlementResult& result);

// Colours every score cell (rows 1-6, columns 1 … last) red when its text begins with "-",
// black otherwise.
void MarkNegativeScores(ScoreTable& scores);

// Shows one hanchan on the scoreboard: widens the score table when the number passes 10
// (header "半荘 n", centred), writes the six score cells, settles and posts. The replay
// and score entry both go through here. `typed` gives the cell texts exactly as the user
// typed them (empty for an absent player); without it the cells show the stored numbers.
// Throws SettlementError when the money or a running total does not fit in 32 bits, or
// the number is below 1; the tables are then left as they were.
SettlementResult ShowHanchan(ScoreTable& scores, MoneyTable& money, const HanchanRecord& record,
                             const SettlementRules& rules, const QStringList* typed = nullptr);

// Replays the whole score file into both tables (onto whatever the balance cells hold),
// then MarkNegativeScores. Throws StoreError or SettlementError; on a throw the tables may
// hold part of the replay, and the caller must not keep them.
void RebuildScoreboard(const SessionStore& store, ScoreTable& scores, MoneyTable& money);

// The same replay over records and settings already read (for callers that hold them).
void RebuildScoreboard(const QList<HanchanRecord>& records, const SessionSettings& settings,
                       ScoreTable& scores, MoneyTable& money);

} // namespace vesk

#pragma once

#include "settlement/cell_grid.h"
#include "settlement/settle_hanchan.h"
#include "store/session_store.h"

#include <memory>
#include <optional>
#include <vector>

namespace vesk {

// A night as its two files tell it: every hanchan replayed through ShowHanchan into a
// score table and a money table of its own, the very steps the main window's start-up
// takes, keeping on the way each hanchan's settlement and everyone's balance after it.
// Statistics, the chart, the payments and every export read from here, so none of them
// computes money a second way, and what they show is what the next start would show.
//
// The tables show the stored numbers (not the texts a user typed this run), like
// vesk-report. Building throws StoreError or SettlementError, as the replay does.
class NightReplay {
public:
    NightReplay(const SessionSettings& settings, const QList<HanchanRecord>& records);
    // Reads the settings file, then the score file.
    static NightReplay FromStore(const SessionStore& store);

    NightReplay(NightReplay&&) noexcept;
    NightReplay& operator=(NightReplay&&) noexcept;
    ~NightReplay();

    const SessionSettings& settings() const { return settings_; }

    // Hanchans in file order, the sentinel left out; `index` counts from 0.
    int hanchanCount() const { return int(hanchans_.size()); }
    const HanchanRecord& hanchan(int index) const { return hanchans_[std::size_t(index)]; }
    const SettlementResult& settlement(int index) const { return results_[std::size_t(index)]; }

    // Player 1 … 6's running total after hanchan `index` as the money table showed it
    // then; 0 before the player's first hanchan.
    qint32 balanceAfter(int index, int player) const
    {
        return balances_[std::size_t(index) * PlayerCount + std::size_t(player - 1)];
    }
    // The final total; nothing for a player who never played.
    std::optional<qint32> balance(int player) const;
    int hanchansPlayed(int player) const { return played_[std::size_t(player - 1)]; }

    // The name in the settings file, and the name to show: "プレーヤーn" for an empty one.
    const QString& name(int player) const { return settings_.names[std::size_t(player - 1)]; }
    QString displayName(int player) const;
    // Named, or played at least once: the players a summary lists.
    bool takesPart(int player) const;

    const ScoreTable& scoreTable() const { return *scores_; }
    const MoneyTable& moneyTable() const { return *money_; }

    // The scoreboard as vesk-report --csv prints it: a header line
    // "player,name,balance,1,…,n" (at least ten hanchan columns, as the table has), then one
    // line per player 1 … 6; CR LF line ends; a name with a comma or quote is quoted.
    QString scoreboardCsv() const;
    // The same board for pasting into a spreadsheet: "名前", "収支", "半荘 1" … as the head
    // row, one row per player who takes part, balances as plain numbers, tab-separated, LF.
    QString scoreboardTsv() const;

private:
    SessionSettings settings_;
    std::vector<HanchanRecord> hanchans_;
    std::vector<SettlementResult> results_;
    std::vector<qint32> balances_; // hanchanCount × PlayerCount
    std::array<int, PlayerCount> played_{};
    std::unique_ptr<ScoreTable> scores_;
    std::unique_ptr<MoneyTable> money_;
};

} // namespace vesk

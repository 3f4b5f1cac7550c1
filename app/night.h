#pragma once

#include "core/hanchan_record.h"
#include "core/house_rules.h"
#include "core/session_settings.h"
#include "settlement/settle_hanchan.h"

#include <QList>
#include <array>
#include <optional>
#include <vector>

namespace vesk {

// Everyone's running total, player 1 … 6 at index 0 … 5; nothing before a player's first
// hanchan.
using Balances = std::array<std::optional<qint32>, PlayerCount>;

// Adds one settled hanchan to the running totals: every present seat's amount onto its
// total, absent seats untouched. Throws SettlementError naming the player when a total would
// leave 32 bits.
Balances PostSettlement(const Balances& before, const SettlementResult& result);

// One night as its files tell it, and the only place money is computed outside tests: the
// settings and house rules it was settled under, the records in file order (the sentinel
// first), each hanchan's settlement, everyone's running total after each hanchan and, at
// the end of the night, the chips and the table fee. The main window's tables, the
// end-of-night windows, the exports and vesk-report are views over a Night.
//
// A night is built whole by RebuildScoreboard, or grown one hanchan at a time: settle()
// works out the next hanchan without changing anything (a trial that can be refused), and
// append() commits it. Either way a hanchan whose money or running totals do not fit in 32
// bits is refused with a SettlementError, so a night that exists can always be shown; so
// is a night whose chips, table fee or final totals would not fit.
//
// The settings values the money needs are converted when the first hanchan is settled: an
// empty night opens whatever its settings hold, and its first hanchan says what is wrong.
class Night {
public:
    Night(); // no hanchan, new-session settings, no house rules
    // Throws SettlementError when the chips alone do not fit (see chipYen).
    explicit Night(SessionSettings settings, HouseRules house = {});

    const SessionSettings& settings() const { return settings_; }
    const HouseRules& houseRules() const { return house_; }

    // The records as the score file holds them, sentinel first.
    const QList<HanchanRecord>& records() const { return records_; }

    // Hanchans in file order; `index` counts from 0 (the first hanchan, not the sentinel).
    int hanchanCount() const { return int(results_.size()); }
    const HanchanRecord& hanchan(int index) const { return records_[index + 1]; }
    const SettlementResult& settlement(int index) const { return results_[std::size_t(index)]; }
    // The index of the hanchan numbered `number`, or -1.
    int indexOfNumber(int number) const;
    // The number of the last hanchan; 0 before the first.
    int lastNumber() const { return records_.isEmpty() ? 0 : records_.constLast().number; }

    // Player 1 … 6's running total after hanchan `index`; 0 before the player's first.
    qint32 balanceAfter(int index, int player) const
    {
        return balances_[std::size_t(index) * PlayerCount + std::size_t(player - 1)];
    }
    // The final total; nothing for a player who never played.
    std::optional<qint32> balance(int player) const { return totals_[std::size_t(player - 1)]; }
    const Balances& balances() const { return totals_; }
    int hanchansPlayed(int player) const { return played_[std::size_t(player - 1)]; }

    // The lowest and the highest score any player made, kept as hanchans are appended: a
    // view sizes thousands of score cells by these two instead of reading every cell.
    // Nothing before the first present score.
    struct ScoreRange {
        qint32 lowest;
        qint32 highest;
        friend bool operator==(const ScoreRange&, const ScoreRange&) = default;
    };
    std::optional<ScoreRange> scoreRange() const { return scoreRange_; }

    // The name in the settings, and the name to show: "プレーヤーn" for an empty one.
    const QString& name(int player) const { return settings_.names[std::size_t(player - 1)]; }
    QString displayName(int player) const;
    // Named, played at least once, or holds chips: the players every view of the night
    // lists (the tables, 成績, the exports, the phone's page, vesk-report, the season).
    bool takesPart(int player) const { return !name(player).isEmpty() || settlesUp(player); }

    // The end of the night. The chips and the table fee are counted once for the whole
    // night, not per hanchan, so the balances above (the 金額 row, the exports) leave them
    // out; what a player takes home is the final total.
    //
    // A chip or a table fee is set: the end-of-night windows show the four columns.
    bool hasChipsOrFee() const { return house_.chip != 0 || house_.fee != 0; }
    // What the player's chips are worth: + for chips won.
    qint32 chipYen(int player) const { return chipYen_[std::size_t(player - 1)]; }
    // What the player pays the house for the hanchans they played, as a positive number.
    qint32 tableFee(int player) const
    {
        return house_.fee * hanchansPlayed(player); // checked to fit when the night was built
    }
    // Played, or holds chips: the player has a final total.
    bool settlesUp(int player) const { return hanchansPlayed(player) > 0 || chipYen(player) != 0; }

    // A player's row at the end of the night, the one every view of it reads (精算, the
    // exports, vesk-report, the season): the hanchans' money, the chips, the table fee as
    // the yen it takes (0 or less) and the total the player takes home, balance + chips +
    // fee. Nothing for a player who does not settle up.
    struct EndOfNightRow {
        qint32 balance = 0;
        qint32 chips = 0;
        qint32 fee = 0;
        qint32 total = 0;
        // What the players settle between them; the fee is paid to the house apart.
        qint64 betweenPlayers() const { return qint64(balance) + chips; }
        friend bool operator==(const EndOfNightRow&, const EndOfNightRow&) = default;
    };
    std::optional<EndOfNightRow> endOfNight(int player) const;
    // Everyone's betweenPlayers(), player 1 … 6 at index 0 … 5 (0 for one who does not settle
    // up): what the payments square.
    std::array<qint64, PlayerCount> betweenPlayers() const;

    // The next hanchan worked out against this night, nothing changed: its settlement and
    // the running totals after it. Throws SettlementError when the record cannot follow (its
    // number is not above the last one) or its money does not fit.
    struct Step {
        HanchanRecord record;
        SettlementResult result;
        Balances after;
    };
    Step settle(const HanchanRecord& record) const;
    // Commits a step settled against this very night.
    void append(const Step& step);

    // The night without its last hanchan worked out, nothing changed: the running totals
    // and hanchan counts it is left with. Throws SettlementError when its end-of-night would
    // not fit (house rules changed since the hanchan was added). Needs a hanchan.
    struct Shortened {
        Balances totals;
        std::array<int, PlayerCount> played;
    };
    Shortened withoutLast() const;
    // Drops the last hanchan, as worked out against this very night: what an undo leaves,
    // without settling the rest again.
    void dropLast(const Shortened& shortened);

private:
    friend Night RebuildScoreboard(SessionSettings settings, HouseRules house,
                                   QList<HanchanRecord> records);
    const SettlementRules& rules() const;
    // Throws SettlementError when, with these totals and hanchan counts, a table fee or a
    // final total would not fit in 32 bits.
    void checkEndOfNight(const Balances& totals, const std::array<int, PlayerCount>& played) const;
    void widenScoreRange(const Scores& scores);

    SessionSettings settings_;
    HouseRules house_;
    std::array<qint32, PlayerCount> chipYen_{};
    mutable std::optional<SettlementRules> rules_;
    QList<HanchanRecord> records_;
    std::vector<SettlementResult> results_;
    // Sized before a rebuild fills it: its room is left as it is, not cleared first.
    template <class T> struct UnclearedAllocator : std::allocator<T> {
        template <class U> struct rebind {
            using other = UnclearedAllocator<U>;
        };
        using std::allocator<T>::allocator;
        template <class U> void construct(U* place) { ::new (static_cast<void*>(place)) U; }
        template <class U, class... Args> void construct(U* place, Args&&... args)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };
    std::vector<qint32, UnclearedAllocator<qint32>> balances_; // hanchanCount × PlayerCount
    Balances totals_{};
    std::array<int, PlayerCount> played_{};
    std::optional<ScoreRange> scoreRange_;
};

// The whole night of a settings record, the house rules and a score file's records
// (sentinel first): every hanchan settled in file order from cleared working values and
// posted onto the running totals. Throws SettlementError naming what cannot be settled or
// shown (a hanchan's money that does not fit names the hanchan and the settings it was
// settled with). With the default house rules it is the night of the settings alone.
Night RebuildScoreboard(SessionSettings settings, HouseRules house, QList<HanchanRecord> records);

// RebuildScoreboard of a folder's files: what cannot be settled is said to be so under the
// settings of `settingsFile`, which the message names.
Night RebuildScoreboardOf(const QString& settingsFile, SessionSettings settings, HouseRules house,
                          QList<HanchanRecord> records);

} // namespace vesk

#pragma once

#include "core/csv_flavour.h"
#include "core/night_identity.h"
#include "core/player_alias.h"
#include "night_summary.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

namespace vesk {

// The season: many nights, each settled as its own session is, added up per player. Nothing
// here settles money: every number comes from a night's own statistics (NightStatistics,
// with tied places counted as the better place) and its final balances.

// One night as the season counts it: when it was and how everyone who played did. A night
// whose files cannot be read keeps its folder and time with the problem, so that it is
// reported rather than quietly left out.
struct SeasonNight {
    QString folder;       // the folder of its newest form
    QString night;        // which night: its id, or the folder for one without identity
    QDateTime time;       // when the night began (or was put away, for one without identity)
    bool current = false; // the session in progress
    QString problem;      // why it could not be read; empty when it was
    int hanchans = 0;
    // Everyone who settles up (played at least one hanchan, or holds chips), in player
    // order, with the name the night's settings give (`names[i]` for `players[i]`), empty
    // for a blank one, and the night's end-of-night row (`ends[i]`).
    QList<PlayerStatistics> players;
    QStringList names;
    QList<Night::EndOfNightRow> ends;
};

SeasonNight SeasonNightOf(const Night& night, const QString& folder, const QDateTime& time,
                          bool current = false, const QString& key = {});

// When the night in progress began as the season dates it: its identity's start, or `now`
// for a night from before identities.
QDateTime SessionNightTime(const std::optional<NightIdentity>& identity, const QDateTime& now);

// The archive folder beside a session folder's files.
QString SeasonArchiveFolder(const QString& sessionFolder);

// Every night archived under `archiveFolder` but the current one (`currentId`), oldest
// first, each in its newest form and built as the program builds a session from its files;
// one that cannot be built is there with its problem. Versions are never nights.
QList<SeasonNight> ReadArchivedNights(const QString& archiveFolder, const QString& currentId);

// The archived nights of one archive folder, kept between reads: they are read again only
// when the folder's list of copies or the current night changed, or one of them could not
// be read, so that following the session costs a folder listing, not two hundred nights.
class ArchivedNights {
public:
    explicit ArchivedNights(QString archiveFolder) : folder_(std::move(archiveFolder)) {}

    const QString& folder() const { return folder_; }
    // Reads what changed; true when the nights did.
    bool refresh(const QString& currentId);
    const QList<SeasonNight>& nights() const { return nights_; }
    // Why the archive folder could not be listed at the last refresh; empty when it could.
    const QString& problem() const { return problem_; }

private:
    QString folder_;
    QString problem_;
    std::optional<QStringList> entries_;
    QString currentId_;
    QList<SeasonNight> nights_;
};

// One row of the season. Players are matched by name after the aliases; a blank name is
// "プレーヤーn" of its one night and is never merged with anyone.
struct SeasonPlayer {
    QString name;
    bool blank = false;
    int nights = 0;
    int hanchans = 0;
    qint64 balance = 0;
    // The nights' end-of-night rows added up: total = balance + chips + fee.
    qint64 chips = 0;
    qint64 fee = 0;
    qint64 total = 0;
    std::array<int, 4> places{}; // how often 1st … 4th
    qint64 placeSum = 0;
    // The night (an index into Season::nights) with the highest and the lowest yen; the
    // earlier one on a tie.
    int bestNight = -1;
    int worstNight = -1;
    qint32 best = 0;
    qint32 worst = 0;

    double averageYen() const { return ratio(balance); }
    double averagePlace() const { return ratio(placeSum); }
    double placeRate(int place) const { return ratio(places[std::size_t(place - 1)]); }

private:
    double ratio(qint64 count) const { return hanchans > 0 ? double(count) / hanchans : 0.0; }
};

struct Season {
    QDate from; // null: from the first night
    QDate to;   // null: to the last night
    // The nights in the range, oldest first: those with a hanchan, and those that could not
    // be read.
    QList<SeasonNight> nights;
    // Everyone who played in the range, the highest balance first, then by name.
    QList<SeasonPlayer> players;

    // The yen of `player` (an index into players) on `night`; nothing when the player did
    // not play that night.
    std::optional<qint32> yen(int night, int player) const
    {
        return yen_[std::size_t(night) * std::size_t(players.size()) + std::size_t(player)];
    }
    QList<int> damagedNights() const;

private:
    friend Season BuildSeason(const QList<SeasonNight>&, const QDate&, const QDate&,
                              const PlayerAliases&);
    std::vector<std::optional<qint32>> yen_;
};

// The nights (in any order) whose date lies between `from` and `to`, both included; a null
// date leaves that end open.
Season BuildSeason(const QList<SeasonNight>& nights, const QDate& from, const QDate& to,
                   const PlayerAliases& aliases);

// The season of a session folder, the one way it is put together: the archived nights
// (oldest first), then the night in progress when there is one, counted between `from` and
// `to` under `aliases`.
Season AssembleSeason(QList<SeasonNight> archived, std::optional<SeasonNight> current,
                      const QDate& from, const QDate& to, const PlayerAliases& aliases);

// The spans a season is picked by: every night, or the calendar month or year of a day.
enum class SeasonSpan { All, Month, Year };
// The first and the last day of `span` around `today`; both null for All.
std::pair<QDate, QDate> SeasonSpanDates(SeasonSpan span, const QDate& today);

// Each player's yen added up night after night: points[k] is the total after the k-th night
// of the season (points[0] = 0), played[k] whether the player played that night. Players
// in season order, numbered from 1 for their colours. Totals beyond 32 bits are held at
// the limit (a chart cannot show them anyway).
QList<BalanceSeries> SeasonChartSeries(const Season& season);

// "name,nights,hanchans,balance,first,second,third,fourth,chips,fee,total", then one line
// per player in season order; CR LF line ends, names quoted as in the other CSV forms.
// vesk-report's --season form: scripts read it.
QString SeasonCsv(const Season& season);
// The same as a file's bytes in either flavour.
QByteArray SeasonCsvBytes(const Season& season, CsvFlavour flavour);

// What a reader says of a folder where a change of several files was interrupted: it reads
// nothing there until the program's next start has finished the change.
QString InterruptedChangeText(const QString& sessionFolder);

// The season of a session folder as vesk-report --season reads it: every archived night in
// its newest form plus the folder's own session when it holds a hanchan (dated by its
// identity, else `now`), with the archive's aliases. Throws Error naming the archive folder
// when it cannot be listed, the folder of the first night in the range that cannot be read,
// or StoreError for an alias list that cannot be read. Writes nothing.
Season ReadSeason(const QString& sessionFolder, const QDate& from, const QDate& to,
                  const QDateTime& now);

} // namespace vesk

/*
 * Reads every archived night and the session in progress into SeasonNight values, keeps those
 * whose date falls in a range, and adds them up per player into a Season with standings, per-night
 * yen, chart series and CSV. ReadSeason drives the path: ReadArchivedNights builds each kept copy
 * through readArchivedNight and SeasonNightOf, turning a thrown Error into a damaged night, then
 * AssembleSeason appends the current night and BuildSeason runs nightsInRange, shareOut, addUp and
 * standingsOrder in that order. ArchivedNights caches the archived list between calls and rebuilds
 * it only when its inputs moved.
 */
#include "season.h"

#include "formats/csv.h"
#include "formats/house_rules_file.h"
#include "formats/season_aliases.h"
#include "read_night.h"
#include "store/disk_change.h"
#include "store/night_identity.h"
#include "store/session_archive.h"
#include "store/session_store.h"
#include "store/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace vesk {

namespace {

// How one season player did on one night, before it is added to the season.
struct NightShare {
    // Set from the first brace-initialiser value when the share is created in shareOut; -1 only in
    // a default-constructed share.
    int player = -1; // index into the season's players
    int hanchans = 0;
    qint64 yen = 0;
    qint64 chips = 0;
    qint64 fee = 0;
    qint64 total = 0;
    std::array<int, 4> places{};
    qint64 placeSum = 0;
};

// Saturates rather than wraps: 3,000,000,000 becomes 2,147,483,647, and -3,000,000,000 becomes
// -2,147,483,648.
qint32 clamped(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

// Both ends are inclusive, and a null bound is open on that side, so two null dates accept every
// night.
bool inRange(const QDate& date, const QDate& from, const QDate& to)
{
    return (from.isNull() || date >= from) && (to.isNull() || date <= to);
}

// Holds no hanchans or players, so it contributes nothing to totals; its non-empty problem text is
// what nightsInRange keeps it for and what damagedNights finds. The night key defaults to the
// folder, and ReadArchivedNights overwrites it with the archive key.
SeasonNight damagedNight(const QString& folder, const QDateTime& time, const QString& problem,
                         bool current = false)
{
    SeasonNight night;
    night.folder = folder;
    night.night = folder;
    night.time = time;
    night.current = current;
    night.problem = problem;
    return night;
}

// A kept copy's night. Its files are read in the order 過去のセッション reads them (the
// settings, the scores, then veskrule.ini), so that a copy with more than one fault is
// reported by the same one in both.
Night readArchivedNight(const QString& folder)
{
    // Used only for ReadHanchanRecords below; the settings path is built separately so that the
    // same path is passed to ParseSettings and RebuildScoreboardOf.
    const SessionStore store(folder);
    // As store.ReadSettings() reads it, with its path made once.
    const QString settingsPath = FileInFolder(folder, SessionStore::settingsFileName());
    SessionSettings settings =
        SessionStore::ParseSettings(ReadWholeFile(settingsPath, SessionStore::MaxSettingsFileSize),
                                    settingsPath, SessionStore::TornLine::Refuse);
    QList<HanchanRecord> records = store.ReadHanchanRecords();
    // As ReadHouseRules(folder) reads them.
    const QString rulesPath = FileInFolder(folder, HouseRulesFileName());
    // No rules file yields default HouseRules, not an error.
    const std::optional<QByteArray> rules = ReadSessionFileIfAny(rulesPath);
    HouseRules house = rules ? ParseHouseRules(*rules, rulesPath) : HouseRules{};
    // Any Error thrown by the reads or the rebuild reaches the catch in ReadArchivedNights, which
    // records it as the night's problem.
    return RebuildScoreboardOf(settingsPath, std::move(settings), std::move(house),
                               std::move(records));
}

} // namespace

// An empty key makes the folder the night's identity. The statistics list is local, so each player
// is moved out of it as it is kept.
SeasonNight SeasonNightOf(const Night& night, const QString& folder, const QDateTime& time,
                          bool current, const QString& key)
{
    SeasonNight s;
    s.folder = folder;
    s.night = key.isEmpty() ? folder : key;
    s.time = time;
    s.current = current;
    s.hanchans = night.hanchanCount();
    QList<PlayerStatistics> statistics = NightStatistics(night);
    s.names.reserve(statistics.size());
    s.players.reserve(statistics.size());
    s.ends.reserve(statistics.size());
    for (PlayerStatistics& player : statistics) {
        // A player with no end-of-night row is skipped, and names, players and ends are appended
        // together, so index i means the same seat in all three.
        const std::optional<Night::EndOfNightRow> end = night.endOfNight(player.player);
        if (!end)
            continue;
        s.names.append(night.name(player.player));
        s.players.append(std::move(player));
        s.ends.append(*end);
    }
    return s;
}

QDateTime SessionNightTime(const std::optional<NightIdentity>& identity, const QDateTime& now)
{
    return identity ? identity->started : now;
}

QString SeasonArchiveFolder(const QString& sessionFolder)
{
    // Where "新規開始" puts the sessions away (Session::archiveFolder).
    return QDir(sessionFolder).filePath(QStringLiteral("archive"));
}

// Nights already read are not re-read per version: CopyFiles::Unread asks the listing not to read
// copies, and only newest() is built.
QList<SeasonNight> ReadArchivedNights(const QString& archiveFolder, const QString& currentId)
{
    QList<SeasonNight> nights;
    // Each night's newest form is read once, below; its versions not at all.
    const QList<ArchivedNight> archived =
        ListArchivedNights(archiveFolder, currentId, CopyFiles::Unread);
    nights.reserve(archived.size());
    // Newest first there; the season runs oldest first.
    for (auto it = archived.crbegin(); it != archived.crend(); ++it) {
        const ArchivedSession* newest = it->newest();
        if (!newest)
            continue; // the current night: the session itself is its newest form
        const QDateTime time = it->time();
        try {
            nights.append(SeasonNightOf(readArchivedNight(newest->folder), newest->folder, time,
                                        false, it->key));
        } catch (const Error& error) {
            SeasonNight night = damagedNight(newest->folder, time, error.message());
            // Keeps the archive key rather than the folder, so a damaged night still identifies
            // which night it is.
            night.night = it->key;
            nights.append(night);
        }
    }
    return nights;
}

// Re-reads when the folder listing, the current id or the listing problem changed, or when any
// cached night is damaged, so a damaged night is retried on every refresh. entries_ starts empty
// (nullopt), which never equals a list, so the first call always reads.
bool ArchivedNights::refresh(const QString& currentId)
{
    const QString problem = ArchiveListingProblem(folder_);
    const bool problemChanged = problem != problem_;
    problem_ = problem;
    const QStringList entries = ArchiveFolderNames(folder_);
    const bool damaged = std::any_of(nights_.cbegin(), nights_.cend(),
                                     [](const SeasonNight& n) { return !n.problem.isEmpty(); });
    // Nothing changed: the cached nights stand and false tells the caller not to rebuild.
    if (entries_ == entries && currentId_ == currentId && !damaged && !problemChanged)
        return false;
    entries_ = entries;
    currentId_ = currentId;
    nights_ = ReadArchivedNights(folder_, currentId);
    return true;
}

QString InterruptedChangeText(const QString& sessionFolder)
{
    return QCoreApplication::translate("vesk::Season",
                                       "フォルダ「%1」では変更が途中で止まっています。"
                                       "プログラムを一度起動すると、変更が仕上がります。")
        .arg(QDir::toNativeSeparators(sessionFolder));
}

// Indices into nights in ascending order, so the first one is the oldest damaged night.
QList<int> Season::damagedNights() const
{
    QList<int> damaged;
    for (int n = 0; n < nights.size(); ++n) {
        if (!nights[n].problem.isEmpty())
            damaged.append(n);
    }
    return damaged;
}

namespace {

// The nights of the range that count, oldest first: those with a hanchan, and those that
// could not be read.
QList<SeasonNight> nightsInRange(const QList<SeasonNight>& all, const QDate& from, const QDate& to)
{
    QList<SeasonNight> nights;
    nights.reserve(all.size());
    for (const SeasonNight& night : all) {
        // A readable night with zero hanchans is dropped; a damaged one is kept whatever its
        // hanchan count, since it has none.
        if ((night.hanchans > 0 || !night.problem.isEmpty()) &&
            inRange(night.time.date(), from, to))
            nights.append(night);
    }
    // The archive lists them oldest first already, as a rule.
    const auto earlier = [](const SeasonNight& a, const SeasonNight& b) { return a.time < b.time; };
    // stable_sort keeps nights with equal times in their incoming order; the is_sorted check skips
    // the sort when the list already runs oldest first.
    if (!std::is_sorted(nights.cbegin(), nights.cend(), earlier))
        std::stable_sort(nights.begin(), nights.end(), earlier);
    return nights;
}

// The season's players in the order they first played, matched by name after the aliases,
// and each night's shares of them.
struct Shares {
    QList<SeasonPlayer> players;
    std::vector<std::vector<NightShare>> nights;
};

// Names are resolved once per written form: byWritten maps the text as written to a player index,
// byName maps the name after aliases. Example: if aliases rename "Y" to "X", a night listing "Y"
// finds X's index through byName and caches "Y" in byWritten for later nights.
Shares shareOut(const QList<SeasonNight>& nights, const PlayerAliases& aliases)
{
    Shares shares;
    shares.nights.resize(std::size_t(nights.size()));
    QList<SeasonPlayer>& players = shares.players;
    const QHash<QString, QString> renamed = ResolveAliases(aliases);
    QHash<QString, int> byName;
    // Each name as written, after the aliases: one look-up a seat for the names seen before.
    QHash<QString, int> byWritten;
    for (int n = 0; n < nights.size(); ++n) {
        const SeasonNight& night = nights[n];
        std::vector<NightShare>& onNight = shares.nights[std::size_t(n)];
        onNight.reserve(std::size_t(night.players.size()));
        for (int i = 0; i < night.players.size(); ++i) {
            const PlayerStatistics& stats = night.players[i];
            const QString& written = night.names.value(i);
            int player = -1;
            // A blank seat always gets a new player flagged blank, and it is never entered in
            // byName or byWritten, so blanks of different nights stay separate.
            if (written.isEmpty()) {
                player = int(players.size());
                players.append(SeasonPlayer{});
                players.last().name = stats.name;
                players.last().blank = true;
            } else if (const auto seen = byWritten.constFind(written); seen != byWritten.cend()) {
                player = *seen;
            } else {
                // A written name without an alias stays as written.
                const QString name = renamed.value(written, written);
                player = byName.value(name, -1);
                if (player < 0) {
                    player = int(players.size());
                    byName.insert(name, player);
                    players.append(SeasonPlayer{});
                    players.last().name = name;
                }
                byWritten.insert(written, player);
            }
            // Two seats of one night under one name (the same name twice, or an alias) are
            // one player that night.
            auto share = std::find_if(onNight.begin(), onNight.end(),
                                      [player](const NightShare& s) { return s.player == player; });
            if (share == onNight.end())
                share = onNight.insert(onNight.end(), NightShare{player, 0, 0, 0, 0, 0, {}, 0});
            share->hanchans += stats.played;
            // A seat with no balance counts as 0 yen.
            share->yen += stats.balance.value_or(0);
            const Night::EndOfNightRow end = night.ends.value(i);
            share->chips += end.chips;
            share->fee += end.fee;
            share->total += end.total;
            share->placeSum += stats.placeSum;
            for (std::size_t k = 0; k < 4; ++k)
                share->places[k] += stats.places[k];
        }
    }
    return shares;
}

// Every night's shares added to their players; returns each player's yen night by night.
std::vector<std::vector<std::optional<qint32>>> addUp(Shares& shares)
{
    // Indexed as yenOf[player][night]; an entry stays empty where the player had no share that
    // night.
    std::vector<std::vector<std::optional<qint32>>> yenOf(std::size_t(shares.players.size()));
    for (auto& row : yenOf)
        row.resize(shares.nights.size());
    for (std::size_t n = 0; n < shares.nights.size(); ++n) {
        for (const NightShare& share : shares.nights[n]) {
            SeasonPlayer& p = shares.players[share.player];
            // The clamped value drives best, worst and the per-night yen; the running balance adds
            // the unclamped 64-bit share.
            const qint32 yen = clamped(share.yen);
            ++p.nights;
            p.hanchans += share.hanchans;
            p.balance += share.yen;
            p.chips += share.chips;
            p.fee += share.fee;
            p.total += share.total;
            p.placeSum += share.placeSum;
            for (std::size_t k = 0; k < 4; ++k)
                p.places[k] += share.places[k];
            // Strict comparison keeps the earlier night on a tie; a negative index means no night
            // has been recorded yet, so the first share always sets both best and worst.
            if (p.bestNight < 0 || yen > p.best) {
                p.best = yen;
                p.bestNight = int(n);
            }
            if (p.worstNight < 0 || yen < p.worst) {
                p.worst = yen;
                p.worstNight = int(n);
            }
            yenOf[std::size_t(share.player)][n] = yen;
        }
    }
    return yenOf;
}

// Highest balance first, then by name; blank names of different nights in night order.
std::vector<int> standingsOrder(const QList<SeasonPlayer>& players)
{
    std::vector<int> order(std::size_t(players.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Stable, so players equal in balance and name keep their index order, which is the order they
    // first appeared across nights.
    std::stable_sort(order.begin(), order.end(), [&players](int a, int b) {
        if (players[a].balance != players[b].balance)
            return players[a].balance > players[b].balance;
        return players[a].name < players[b].name;
    });
    return order;
}

} // namespace

// The range filter runs first, so players, shares and yen only ever refer to nights that are in
// range.
Season BuildSeason(const QList<SeasonNight>& all, const QDate& from, const QDate& to,
                   const PlayerAliases& aliases)
{
    Season season;
    season.from = from;
    season.to = to;
    season.nights = nightsInRange(all, from, to);
    Shares shares = shareOut(season.nights, aliases);
    const auto yenOf = addUp(shares);
    const std::vector<int> order = standingsOrder(shares.players);
    // Laid out night by night: entry n * playerCount + k is player k on night n, matching
    // Season::yen. With 3 players, night 2 player 1 is entry 7.
    season.yen_.resize(std::size_t(season.nights.size()) * order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        season.players.append(shares.players[order[k]]);
        const auto& row = yenOf[std::size_t(order[k])];
        for (std::size_t n = 0; n < row.size(); ++n)
            season.yen_[n * order.size() + k] = row[n];
    }
    return season;
}

Season AssembleSeason(QList<SeasonNight> archived, std::optional<SeasonNight> current,
                      const QDate& from, const QDate& to, const PlayerAliases& aliases)
{
    // Appended last; nightsInRange re-sorts by time if the current night is older than an archived
    // one.
    if (current)
        archived.append(std::move(*current));
    return BuildSeason(archived, from, to, aliases);
}

std::pair<QDate, QDate> SeasonSpanDates(SeasonSpan span, const QDate& today)
{
    switch (span) {
    case SeasonSpan::All:
        break;
    case SeasonSpan::Month: {
        // The last day is the day before the next month's first, so a 30-day month ends on day 30
        // and February follows leap years.
        const QDate first(today.year(), today.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    case SeasonSpan::Year:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    // All falls through to here and returns two null dates, which inRange treats as open ends.
    return {};
}

QList<BalanceSeries> SeasonChartSeries(const Season& season)
{
    QList<BalanceSeries> series;
    const int nights = int(season.nights.size());
    for (int p = 0; p < season.players.size(); ++p) {
        // Players are numbered from 1 in season order.
        BalanceSeries s{p + 1, season.players[p].name, {}, {}};
        s.points.reserve(std::size_t(nights) + 1);
        s.played.reserve(std::size_t(nights) + 1);
        s.points.push_back(0);
        s.played.push_back(false);
        // The running total stays 64-bit and only each point is clamped, so a total that
        // overshoots and later falls back returns to exact values.
        qint64 total = 0;
        for (int n = 0; n < nights; ++n) {
            // A night not played adds 0 and marks that point as not played, so the line continues
            // flat.
            const std::optional<qint32> yen = season.yen(n, p);
            total += yen.value_or(0);
            s.points.push_back(clamped(total));
            s.played.push_back(yen.has_value());
        }
        series.append(std::move(s));
    }
    return series;
}

QByteArray SeasonCsvBytes(const Season& season, CsvFlavour flavour)
{
    CsvWriter out(flavour);
    out.plain("name,nights,hanchans,balance,first,second,third,fourth,chips,fee,total");
    out.lineEnd();
    for (const SeasonPlayer& p : season.players) {
        out.text(p.name);
        // All three are widened to qint64 so the initializer list has one element type; the output
        // order matches the header: nights, hanchans, balance, four places, chips, fee, total.
        for (const qint64 count : {qint64(p.nights), qint64(p.hanchans), p.balance}) {
            out.comma();
            out.number(count);
        }
        for (const int count : p.places) {
            out.comma();
            out.number(count);
        }
        for (const qint64 yen : {p.chips, p.fee, p.total}) {
            out.comma();
            out.number(yen);
        }
        out.lineEnd();
    }
    return out.take();
}

QString SeasonCsv(const Season& season)
{
    return QString::fromUtf8(SeasonCsvBytes(season, CsvFlavour::Plain));
}

Season ReadSeason(const QString& sessionFolder, const QDate& from, const QDate& to,
                  const QDateTime& now)
{
    // Checked before anything is read, so a half-finished multi-file change is never counted.
    if (HasInterruptedChange(sessionFolder))
        throw Error(InterruptedChangeText(sessionFolder));
    const QString archive = SeasonArchiveFolder(sessionFolder);
    // An archive that cannot be listed would count the current night alone, as if it were
    // the whole season.
    if (const QString problem = ArchiveListingProblem(archive); !problem.isEmpty())
        throw Error(problem);
    const std::optional<NightIdentity> identity = ReadNightIdentity(sessionFolder);
    // No identity gives an empty id.
    const QString currentId = identity ? identity->id : QString();
    QList<SeasonNight> nights = ReadArchivedNights(archive, currentId);

    // A folder with no session files has no session in progress; one with files is read.
    std::optional<SeasonNight> current;
    const SessionStore store(sessionFolder);
    // The current night is read only when a settings or score file exists; a read failure becomes
    // a damaged current night dated by began.
    if (QFileInfo::exists(store.settingsFilePath()) || QFileInfo::exists(store.scoreFilePath())) {
        const QDateTime began = SessionNightTime(identity, now);
        try {
            current = SeasonNightOf(ReadNight(store), sessionFolder, began, true, currentId);
        } catch (const Error& error) {
            current = damagedNight(sessionFolder, began, error.message(), true);
        }
    }

    Season season =
        AssembleSeason(std::move(nights), std::move(current), from, to, ReadAliases(archive));
    // The loop throws on its first pass, so only the oldest damaged night in range is reported;
    // damaged nights outside the range were already dropped and are not reported.
    for (const int n : season.damagedNights()) {
        const SeasonNight& night = season.nights[n];
        throw Error(
            QCoreApplication::translate("vesk::Season", "「%1」のセッションが読めません。%2")
                .arg(QDir::toNativeSeparators(night.folder), night.problem));
    }
    return season;
}

} // namespace vesk

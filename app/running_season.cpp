/*
 * Keeps one season cache per Session. Session signals mark the cache stale and schedule a single
 * changed(), and each reader calls follow() first, which refreshes the archive listing and
 * re-reads the alias list only when the cache is stale. Tonight's night is taken live from the
 * session on each call.
 */
#include "running_season.h"

#include "formats/season_aliases.h"
#include "read_night.h"
#include "session.h"
#include "store/session_archive.h"
#include "store/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace vesk {

RunningSeason& RunningSeason::of(Session& session)
{
    // Only a direct child counts; a new one is parented to the session, which then owns and
    // deletes it.
    if (auto* season = session.findChild<RunningSeason*>(QString(), Qt::FindDirectChildrenOnly))
        return *season;
    return *new RunningSeason(session);
}

RunningSeason::RunningSeason(Session& session)
    : QObject(&session), session_(session), clock_([] { return QDateTime::currentDateTime(); }),
      archive_(session.archiveFolder())
{
    connect(&session, &Session::nightChanged, this, &RunningSeason::onChange);
    connect(&session, &Session::archived, this, &RunningSeason::onChange);
    connect(&session, &Session::archiveChanged, this, &RunningSeason::onChange);
}

void RunningSeason::onChange()
{
    stale_ = true;
    announce();
}

void RunningSeason::announce()
{
    // However many changes arrive before the event loop turns, only one changed() is queued.
    if (signalPending_)
        return;
    signalPending_ = true;
    QTimer::singleShot(0, this, [this] {
        signalPending_ = false;
        Q_EMIT changed();
    });
}

void RunningSeason::follow()
{
    if (!stale_)
        return;
    stale_ = false;
    archive_.refresh(session_.currentNightId());
    try {
        aliases_ = ReadAliases(archive_.folder());
        aliasesProblem_.clear();
    } catch (const Error& error) {
        // When the alias list cannot be read, the season counts names unmerged and the reason is
        // kept for aliasesProblem().
        aliases_.clear();
        aliasesProblem_ = error.message();
    }
}

Season RunningSeason::season(const QDate& from, const QDate& to)
{
    follow();
    std::optional<SeasonNight> tonight;
    const Night& night = session_.night();
    // A night with no hanchans yet adds nothing to the season.
    if (night.hanchanCount() > 0)
        tonight =
            SeasonNightOf(night, session_.folder(), SessionNightTime(session_.identity(), now()),
                          true, session_.currentNightId());
    return AssembleSeason(archive_.nights(), std::move(tonight), from, to, aliases_);
}

const QString& RunningSeason::archiveProblem()
{
    follow();
    return archive_.problem();
}

const PlayerAliases& RunningSeason::aliases()
{
    follow();
    return aliases_;
}

const QString& RunningSeason::aliasesProblem()
{
    follow();
    return aliasesProblem_;
}

void RunningSeason::saveAliases(const PlayerAliases& aliases)
{
    // The write comes first, so a failed write throws before anything in memory changes.
    WriteAliases(archive_.folder(), aliases);
    // Any pending refresh runs now, before the saved list is put in place, so it cannot replace
    // that list afterwards.
    follow();
    aliases_ = aliases;
    aliasesProblem_.clear();
    announce();
}

QList<ArchivedNight> RunningSeason::archive() const
{
    // The archive is listed afresh on each call, not taken from the cache.
    return ListArchivedNights(session_.archiveFolder(), session_.currentNightId());
}

Night RunningSeason::ReadCopy(const QString& folder)
{
    const SessionStore store(folder);
    // Both files are checked up front so that a missing one gets its own message naming its path.
    for (const QString& file : {store.settingsFilePath(), store.scoreFilePath()}) {
        if (!QFileInfo::exists(file))
            throw Error(QCoreApplication::translate("vesk::RunningSeason", "「%1」がありません。")
                            .arg(QDir::toNativeSeparators(file)));
    }
    return ReadNight(store); // with its own veskrule.ini
}

} // namespace vesk

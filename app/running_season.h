#pragma once

#include "core/night_identity.h"
#include "season.h"

#include <QObject>
#include <functional>

namespace vesk {

class Session;

// The season as the running program follows it, one per session, made on first use and gone
// with the session: the archive's nights, read once and again only when the archive changed
// (so that 通算成績 and the phone's month share one cache), the alias list, the clock that
// dates the night in progress and places "this month" and "this year", and one signal for
// any change of them. 過去のセッション lists the archive and opens its copies here too: no
// window reads the archive itself.
class RunningSeason : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static RunningSeason& of(Session& session);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }
    // The dates of `span` around today.
    std::pair<QDate, QDate> dates(SeasonSpan span) const
    {
        return SeasonSpanDates(span, now().date());
    }

    // The archived nights and tonight's, counted between `from` and `to` (a null date leaves
    // that end open) under the alias list.
    Season season(const QDate& from, const QDate& to);
    // Why the archive could not be listed; empty when it could.
    const QString& archiveProblem();
    const PlayerAliases& aliases();
    // Why the alias list could not be read (the season then counts names unmerged); empty
    // when it could.
    const QString& aliasesProblem();
    // Writes the alias list whole or not at all, making the archive folder when there is
    // none, and counts by it from now on. Throws Error naming the list's problem or the
    // failed write, having written nothing.
    void saveAliases(const PlayerAliases& aliases);

    // Every night of the archive with all its copies, newest first, each copy's files read
    // for its names and hanchans; tonight's first when the archive keeps a version of it.
    QList<ArchivedNight> archive() const;
    // The night of the copy in `folder`, read and never written. Throws Error naming a
    // missing session file (never made), or why the files cannot be read or settled.
    static Night ReadCopy(const QString& folder);

Q_SIGNALS:
    // The night, the archive or the alias list changed; sent once per turn of the event loop
    // however much changed.
    void changed();

private:
    explicit RunningSeason(Session& session);
    void onChange();
    void announce();
    // Reads what changed since the last change was heard of.
    void follow();

    Session& session_;
    Clock clock_;
    ArchivedNights archive_;
    PlayerAliases aliases_;
    QString aliasesProblem_;
    bool stale_ = true;
    bool signalPending_ = false;
};

} // namespace vesk

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vesk {

// Why a copy of a night was kept in the archive. The first two put a whole night away (the
// copy is that night's final form); the others keep an earlier form of a night that goes on.
enum class KeptReason : quint8 {
    None,       // the current session: not a kept copy
    NewSession, // put away by "新規開始"
    PutAway,    // put away by a restore that brought another night back
    Undo,       // before an undo
    Delete,     // before a deletion
    Correction, // before a correction
    Restore,    // before one of the night's own versions was brought back
    TornLine,   // before a torn last line was repaired
};

// Which night a session folder holds, kept in vesknight.ini beside the two session files
// (whose formats know nothing of it). In an archived folder it also says why and when that
// copy was kept. A folder without the file (written before nights had an identity) is a
// night of its own.
struct NightIdentity {
    QString id;
    QDateTime started;
    KeptReason reason = KeptReason::None;
    QDateTime keptAt;

    // A new night: a fresh random id from the system's generator.
    static NightIdentity New(const QDateTime& started);
    // This identity as a copy kept for `reason` at `at`.
    NightIdentity keptAs(KeptReason why, const QDateTime& at) const;
    // The copy puts the whole night away rather than keeping an earlier form of it.
    bool putsNightAway() const
    {
        return reason == KeptReason::NewSession || reason == KeptReason::PutAway;
    }

    friend bool operator==(const NightIdentity&, const NightIdentity&) = default;
};

// One kept copy under archive/<yyyyMMdd-HHmmss>[-k]/: the session files as they were, and
// vesknight.ini saying which night they belong to and why they were kept. A folder whose
// files cannot be read is still listed, with `problem` saying why, so that the user sees it
// exists.
struct ArchivedSession {
    QString folder;
    QDateTime savedAt;                     // from the folder's name
    std::optional<NightIdentity> identity; // nothing for a folder from before identities
    QStringList names;                     // the non-empty names of its settings file
    int hanchans = 0;                      // recorded hanchans, the sentinel not counted
    QString problem;                       // empty when both files were read

    // The night it belongs to: its id, or the folder itself for one without identity.
    QString nightKey() const { return identity ? identity->id : folder; }
    // Why it was kept; a folder without identity was put away by "新規開始".
    KeptReason reason() const { return identity ? identity->reason : KeptReason::NewSession; }
};

// One night of the archive: the copies kept of it, newest first. Its newest form is the
// current session when it is the current night, else its newest copy.
struct ArchivedNight {
    QString key;
    bool current = false;
    QList<ArchivedSession> copies;

    // The copy that is its newest form; nothing for the current night.
    const ArchivedSession* newest() const
    {
        return current || copies.isEmpty() ? nullptr : &copies.constFirst();
    }
    // The earlier forms kept: every copy but the newest form.
    QList<ArchivedSession> versions() const { return current ? copies : copies.mid(1); }
    // When the night began: its identity's start, else when it was put away.
    QDateTime time() const
    {
        for (const ArchivedSession& copy : copies) {
            if (copy.identity)
                return copy.identity->started;
        }
        return copies.isEmpty() ? QDateTime() : copies.constFirst().savedAt;
    }
};

} // namespace vesk

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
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
//
//   [night]
//   id=0f3c…            32 lowercase hex digits, random
//   started=2024-05-06T19:30:00
//   [kept]              only in an archived folder
//   reason=undo         new-session | put-away | undo | delete | correction | restore | torn-line
//   at=2024-05-06T22:10:05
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

QString NightIdentityFileName(); // vesknight.ini
QString NightIdentityFilePath(const QString& folder);

// `name` (a plain file name) in `folder`, as QDir(folder).filePath(name) gives it, without
// making a QDir: the archive's readers name several files in every folder they read.
QString FileInFolder(const QString& folder, const QString& name);

QString KeptReasonName(KeptReason reason);

// CR LF line ends, like the other session files.
QByteArray FormatNightIdentity(const NightIdentity& identity);
// Nothing when the bytes do not hold a whole identity (no id of 32 hex digits, no valid
// start time, an unknown reason): such a folder is read as one written before identities.
// `stamp` is a local time the caller has read already that the copy's time is likely to be
// (its archive folder's name): a time of the same date and clock time is taken as it is.
std::optional<NightIdentity> ParseNightIdentity(const QByteArray& bytes,
                                                const QDateTime& stamp = {});
// The folder's identity; nothing when it has no readable vesknight.ini.
std::optional<NightIdentity> ReadNightIdentity(const QString& folder, const QDateTime& stamp = {});

} // namespace vesk

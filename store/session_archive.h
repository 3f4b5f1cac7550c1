#pragma once

#include "store/disk_change.h"
#include "store/night_identity.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vesk {

class SessionStore;

// The file names of one session, as the archive keeps them and a restore brings them back.
// A folder may lack one of them (a session without its own house rules, a folder from before
// identities): that file is then simply not part of it.
QStringList SessionFileNames();

// The session files of `folder` as they are now, those that exist. Throws StoreError.
DiskChange::Files ReadSessionFiles(const QString& folder);

// A folder name under `archiveFolder` that is not taken yet: the time as yyyyMMdd-HHmmss,
// with "-2", "-3" … when that second already has a folder. Returns its full path; the
// folder itself is not made.
QString NewArchiveFolderPath(const QString& archiveFolder, const QDateTime& time);

// Whether a listing reads each copy's two session files for its names, hanchans and
// problem, or leaves those empty (a reader that builds the nights reads them then, once).
enum class CopyFiles { Read, Unread };

// The archived copies under `archiveFolder`, newest first. Folders whose name is not a time
// stamp (a dot-named folder being built or removed among them) are left out; a missing
// archive folder lists nothing.
QList<ArchivedSession> ListArchivedSessions(const QString& archiveFolder,
                                            CopyFiles files = CopyFiles::Read);

// The names of the folders in `archiveFolder` (dot-named ones left out), in the directory's
// own order, unsorted; nothing when it cannot be listed. What a reader that follows the
// archive compares to see whether a copy came or went (a listing in another order only
// reads the archive again).
QStringList ArchiveFolderNames(const QString& archiveFolder);

// Why the archive folder cannot be listed (a folder others may enter but not read, or not
// a folder at all), as a sentence naming it; empty when it can, or when there is none. A
// listing that fails reads as an empty one, so a reader that adds nights up asks first.
QString ArchiveListingProblem(const QString& archiveFolder);

// The copies grouped into nights, the night of the newest copy first; the night whose id is
// `currentId` (the current session's) is marked current and comes first, even with no copy.
QList<ArchivedNight> ListArchivedNights(const QString& archiveFolder, const QString& currentId,
                                        CopyFiles files = CopyFiles::Read);

// Some copy under `archiveFolder` belongs to the night `id` (only the identities are read).
bool ArchiveHoldsNight(const QString& archiveFolder, const QString& id);

// Adds to `change` a copy of the session `files` (as read by ReadSessionFiles) under a new
// folder of `archiveFolder` named for `at`, kept for `reason` as a copy of `night`. Returns
// the folder's path.
QString KeepCopy(DiskChange& change, const QString& archiveFolder, DiskChange::Files files,
                 const NightIdentity& night, KeptReason reason, const QDateTime& at);

// A session file whose last line was cut short, made readable again, all or nothing: the
// session as it is (the damaged file and the others) is kept as a version of its night, and
// the file is rewritten without its torn line; a session without identity is given one in
// the same change. A settings file without it holds the new-session settings. Any other
// fault of the file is thrown first, as it stands, and nothing is written; should the copy
// fail, nothing changes. Returns the folder that holds the copy.
QString SetTornLineAside(const SessionStore& store, const QString& file,
                         const QString& archiveFolder, const QDateTime& time);

} // namespace vesk

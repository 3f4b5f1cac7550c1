#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vesk {

class SessionStore;

// One session that "新規開始" put away: a folder archive/<yyyyMMdd-HHmmss>[-k]/ holding the
// two files as they were. A folder whose files cannot be read is still listed, with
// `problem` saying why, so that the user sees it exists.
struct ArchivedSession {
    QString folder;
    QDateTime savedAt; // from the folder's name
    QStringList names; // the non-empty names of its settings file
    int hanchans = 0;  // recorded hanchans, the sentinel not counted
    QString problem;   // empty when both files were read
};

// A folder name under `archiveFolder` that is not taken yet: the time as yyyyMMdd-HHmmss,
// with "-2", "-3" … when that second already has a folder. Returns its full path; the
// folder itself is not made.
QString NewArchiveFolderPath(const QString& archiveFolder, const QDateTime& time);

// A session file whose last line was cut short, made readable again: the session as it is
// (the damaged file and the other one) is copied into a new folder under `archiveFolder`,
// named as NewArchiveFolderPath names it, so it lists among the archived sessions; then the
// file is rewritten without its torn line. A settings file without it holds the
// new-session settings. Any other fault of the file is thrown first, as it stands, and
// nothing is written; should the copy fail, no archive folder stays and the file is left
// as it was. Returns the folder that holds the copy.
QString SetTornLineAside(const SessionStore& store, const QString& file,
                         const QString& archiveFolder, const QDateTime& time);

// The archived sessions under `archiveFolder`, newest first. Folders whose name is not a
// time stamp are not sessions and are left out; a missing archive folder lists nothing.
QList<ArchivedSession> ListArchivedSessions(const QString& archiveFolder);

} // namespace vesk

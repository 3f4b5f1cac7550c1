#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vesk {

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

// The archived sessions under `archiveFolder`, newest first. Folders whose name is not a
// time stamp are not sessions and are left out; a missing archive folder lists nothing.
QList<ArchivedSession> ListArchivedSessions(const QString& archiveFolder);

} // namespace vesk

#include "session_folder.h"

#include "store/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

// Writability is tried, not inferred from permission bits: those say nothing about a
// read-only mount, and the superuser passes every permission check.

namespace vesk {

namespace {

bool canCreateFileIn(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vesk-probe-XXXXXX")));
    return probe.open();
}

bool holdsSessionFile(const QString& folder)
{
    const QDir dir(folder);
    return QFileInfo::exists(dir.filePath(SessionStore::settingsFileName())) ||
           QFileInfo::exists(dir.filePath(SessionStore::scoreFileName()));
}

} // namespace

QString ChooseSessionFolder(const QString& programFolder, const QString& userDataFolder)
{
    if (holdsSessionFile(programFolder) || canCreateFileIn(programFolder))
        return programFolder;
    QDir().mkpath(userDataFolder);
    return userDataFolder;
}

QString SessionFolderForThisProgram()
{
    return ChooseSessionFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace vesk

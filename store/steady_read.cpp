/*
 * Builds a snapshot of the session folder that callers compare before and after an unlocked read.
 * A journal present makes the snapshot empty. Otherwise, for each session file and the archive
 * folder, it records either a missing mark or the entry's inode, size, modification time and
 * change time.
 */
#include "steady_read.h"

#include "disk_change.h"
#include "session_archive.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace vesk {

QByteArray SessionFolderStamp(const QString& sessionFolder)
{
    const QDir folder(sessionFolder);
    struct stat info {};
    // A journal that lstat finds ends the stamp at once, so the empty array stands for a change
    // under way.
    if (::lstat(QFile::encodeName(folder.filePath(JournalFileName())).constData(), &info) == 0)
        return {};
    QByteArray stamp = "~"; // never empty, which means a journal
    QStringList names = SessionFileNames();
    names << QStringLiteral("archive");
    for (const QString& name : names) {
        // A missing entry still adds a marker, so a file that appears or vanishes between two
        // stamps changes the stamp.
        if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &info) != 0) {
            stamp += "-;";
            continue;
        }
        // Both times are taken to the nanosecond. The change time catches a modification time set
        // back by hand. lstat stamps a symbolic link itself, not its target.
        stamp += QByteArray::number(qulonglong(info.st_ino)) + ',' +
                 QByteArray::number(qlonglong(info.st_size)) + ',' +
                 QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
                 QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) + ',' +
                 QByteArray::number(qlonglong(info.st_ctim.tv_sec)) + '.' +
                 QByteArray::number(qlonglong(info.st_ctim.tv_nsec)) + ';';
    }
    return stamp;
}

} // namespace vesk

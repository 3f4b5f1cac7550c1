#include "disk_change.h"

#include "core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

namespace {

const QString NewPrefix = QStringLiteral(".new-");
const QString TempFolderPrefix = QStringLiteral(".tmp-");
const QString DroppedPrefix = QStringLiteral(".del-");
const QString JournalTemp = QStringLiteral(".vesk.journal.new");
const QByteArray JournalHead = "vesk-journal 1";

[[noreturn]] void failWrite(const QString& path, const QString& reason)
{
    throw StoreError(StoreError::Kind::WriteFailed, path, 0, reason);
}

// The folder and any missing above it, failing with the system's cause (a read-only or full
// disk), which QDir's mkpath does not give.
void makeFolders(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path)
        makeFolders(parent);
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        failWrite(path, SystemErrorText(errno));
}

QString randomSuffix()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void renamePath(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        failWrite(to, SystemErrorText(errno));
}

void removeTree(const QString& path)
{
    if (exists(path) && !QDir(path).removeRecursively())
        failWrite(path, QCoreApplication::translate("vesk::DiskChange", "削除できませんでした。"));
}

// The entries of `folder` whose names start with one of `prefixes` and that are folders (or
// links to folders, as QDir lists them), from a plain listing: the archive holds a folder
// per night, and this runs at every start and after every change, where a name filter would
// cost a pattern match and a file info for each night.
QStringList foldersStartingWith(const QString& folder,
                                std::initializer_list<QByteArrayView> prefixes)
{
    QStringList names;
    DIR* const dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [name](QByteArrayView prefix) { return name.startsWith(prefix); }))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            isFolder =
                ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

void removePath(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        failWrite(path, SystemErrorText(errno));
}

// Cuts the file to `size` bytes unless it is that short already, and syncs it.
void cutPath(const QString& path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        failWrite(path, SystemErrorText(errno));
    struct stat info {};
    int rc = ::fstat(fd, &info);
    if (rc == 0 && info.st_size > size) {
        do
            rc = ::ftruncate(fd, off_t(size));
        while (rc != 0 && errno == EINTR);
    }
    if (rc == 0)
        rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        failWrite(path, SystemErrorText(error));
}

QString archiveOf(const QString& sessionFolder)
{
    return QDir(sessionFolder).filePath(QStringLiteral("archive"));
}

} // namespace

void WriteSyncedFile(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        failWrite(path, SystemErrorText(errno));
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, p, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            const int error = done < 0 ? errno : ENOSPC;
            ::close(fd);
            failWrite(path, SystemErrorText(error));
        }
        p += done;
        left -= done;
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        failWrite(path, SystemErrorText(error));
    }
    if (::close(fd) != 0)
        failWrite(path, SystemErrorText(errno));
}

void SyncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWrite(path, SystemErrorText(errno));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        failWrite(path, SystemErrorText(error));
}

QString JournalFileName()
{
    return QStringLiteral("vesk.journal");
}

DiskChange::DiskChange(QString sessionFolder) : folder_(std::move(sessionFolder)) {}

DiskChange::~DiskChange()
{
    if (committed_)
        return;
    for (const QString& path : std::as_const(staged_)) {
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    // A folder made for this change alone goes too (rmdir removes only an empty one).
    for (const QString& path : std::as_const(made_))
        QDir().rmdir(path);
}

QString DiskChange::relative(const QString& path) const
{
    return QDir(folder_).relativeFilePath(path);
}

void DiskChange::addFolder(const QString& finalPath, const Files& files)
{
    const QString parent = QFileInfo(finalPath).absolutePath();
    if (!QFileInfo::exists(parent))
        made_ << parent;
    makeFolders(parent);
    const QString temp = QDir(parent).filePath(TempFolderPrefix + randomSuffix());
    makeFolders(temp);
    staged_ << temp;
    for (const auto& [name, bytes] : files)
        WriteSyncedFile(QDir(temp).filePath(name), bytes);
    SyncFolder(temp);
    steps_.append({Step::Kind::Rename, relative(temp), relative(finalPath)});
}

void DiskChange::replaceFile(const QString& name, const QByteArray& bytes)
{
    const QString staged = QDir(folder_).filePath(NewPrefix + name);
    // Only what this change makes is taken away again should it not be committed.
    if (!exists(staged))
        staged_ << staged;
    WriteSyncedFile(staged, bytes);
    steps_.append({Step::Kind::Rename, NewPrefix + name, name});
}

void DiskChange::removeFile(const QString& name)
{
    steps_.append({Step::Kind::Remove, name, {}});
}

void DiskChange::cutFile(const QString& name, qint64 size)
{
    steps_.append({Step::Kind::Cut, name, QString::number(size)});
}

void DiskChange::removeFolder(const QString& path)
{
    const QString dropped =
        QDir(QFileInfo(path).absolutePath()).filePath(DroppedPrefix + randomSuffix());
    steps_.append({Step::Kind::Rename, relative(path), relative(dropped)});
    steps_.append({Step::Kind::RemoveTree, relative(dropped), {}});
}

void DiskChange::commit()
{
    QByteArray journal = JournalHead + '\n';
    for (const Step& step : std::as_const(steps_)) {
        switch (step.kind) {
        case Step::Kind::Rename:
            journal += "rename\t" + step.from.toUtf8() + '\t' + step.to.toUtf8() + '\n';
            break;
        case Step::Kind::Remove:
            journal += "remove\t" + step.from.toUtf8() + '\n';
            break;
        case Step::Kind::RemoveTree:
            journal += "removetree\t" + step.from.toUtf8() + '\n';
            break;
        case Step::Kind::Cut:
            journal += "cut\t" + step.from.toUtf8() + '\t' + step.to.toUtf8() + '\n';
            break;
        }
    }
    journal += "end\n";
    const QString temp = QDir(folder_).filePath(JournalTemp);
    if (!exists(temp))
        staged_ << temp;
    WriteSyncedFile(temp, journal);
    // The staged files and folders are on disk; the journal's name makes the change count.
    SyncFolder(folder_);
    renamePath(temp, QDir(folder_).filePath(JournalFileName()));
    committed_ = true;
    // Made from here on: a step that cannot be done now stays in the journal for the next
    // start, or the next change, to do. Thrown on, it would tell the caller that nothing had
    // changed, and the caller would go on from the files as they were before.
    try {
        SyncFolder(folder_);
        FinishInterruptedChange(folder_);
    } catch (const Error&) {
    }
}

bool HasInterruptedChange(const QString& sessionFolder)
{
    return exists(QDir(sessionFolder).filePath(JournalFileName()));
}

void FinishInterruptedChange(const QString& sessionFolder)
{
    const QDir folder(sessionFolder);
    const QString journalPath = folder.filePath(JournalFileName());
    if (exists(journalPath)) {
        QFile file(journalPath);
        QList<QByteArray> lines;
        if (file.open(QIODevice::ReadOnly))
            lines = file.readAll().split('\n');
        // Written whole before its rename: one without its end line was never a journal.
        const bool whole =
            lines.size() >= 2 && lines.first() == JournalHead && lines.contains(QByteArray("end"));
        QStringList touched{sessionFolder};
        for (const QByteArray& line : std::as_const(lines)) {
            if (!whole)
                break;
            const QList<QByteArray> words = line.split('\t');
            const QString first =
                words.size() > 1 ? folder.filePath(QString::fromUtf8(words[1])) : QString();
            if (words[0] == "rename" && words.size() == 3) {
                // Done already when its source is gone: only this step takes it away.
                if (exists(first))
                    renamePath(first, folder.filePath(QString::fromUtf8(words[2])));
                touched << QFileInfo(first).absolutePath();
            } else if (words[0] == "remove" && words.size() == 2) {
                removePath(first);
            } else if (words[0] == "removetree" && words.size() == 2) {
                removeTree(first);
            } else if (words[0] == "cut" && words.size() == 3) {
                bool ok = false;
                const qint64 size = words[2].toLongLong(&ok);
                if (ok && size >= 0)
                    cutPath(first, size);
            }
        }
        touched.removeDuplicates();
        for (const QString& path : std::as_const(touched)) {
            if (QFileInfo(path).isDir())
                SyncFolder(path);
        }
        removePath(journalPath);
        SyncFolder(sessionFolder);
    }

    // Leftovers of a change that never reached its journal, or of a removal cut short.
    for (const QString& name : folder.entryList({NewPrefix + u'*', JournalTemp},
                                                QDir::Files | QDir::Hidden | QDir::System))
        removePath(folder.filePath(name));
    const QString archive = archiveOf(sessionFolder);
    for (const QString& name :
         foldersStartingWith(archive, {TempFolderPrefix.toLatin1(), DroppedPrefix.toLatin1()}))
        removeTree(QDir(archive).filePath(name));
}

} // namespace vesk

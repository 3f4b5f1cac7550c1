/*
 * Decides where session files live: beside the running program when that folder already holds a
 * session file or accepts a new file, otherwise in the per-user data folder with a translated note
 * saying why. LocateThisProgram reads the kernel's link to the executable as bytes and splits it
 * into folder and name. ReachableFolder turns folder bytes that are not valid UTF-8 into a
 * descriptor path under /proc. SessionFolderForThisProgram chains these steps into
 * ChooseSessionFolder.
 */
#include "session_folder.h"

#include "store/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

// Writability is tried, not inferred from permission bits: those say nothing about a
// read-only mount, and the superuser passes every permission check.

namespace vesk {

namespace {

bool canCreateFileIn(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vesk-probe-XXXXXX")));
    // Opening is what creates the probe, so success proves the folder takes new files; the probe
    // is removed when it goes out of scope.
    return probe.open();
}

bool holdsSessionFile(const QString& folder)
{
    const QDir dir(folder);
    return QFileInfo::exists(dir.filePath(SessionStore::settingsFileName())) ||
           QFileInfo::exists(dir.filePath(SessionStore::scoreFileName()));
}

bool isUtf8(const QByteArray& bytes)
{
    // A round trip that changes the bytes means the name is not valid UTF-8: a lone 0x82 decodes
    // to U+FFFD, which encodes back as three bytes.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

SessionFolderChoice ChooseSessionFolder(const QString& programFolder, const QString& userDataFolder,
                                        const QString& shownProgramFolder)
{
    // An existing session file keeps the program's folder even where nothing can be created; the
    // probe runs only when neither file is there.
    if (!programFolder.isEmpty() &&
        (holdsSessionFile(programFolder) || canCreateFileIn(programFolder)))
        return {programFolder, {}};
    QDir().mkpath(userDataFolder);
    const QString shownUserData = QDir::toNativeSeparators(userDataFolder);
    if (programFolder.isEmpty())
        return {userDataFolder,
                QCoreApplication::translate(
                    "vesk::SessionFolder",
                    "プログラムのフォルダが見つからないため、セッションは「%1」にあります。")
                    .arg(shownUserData)};
    // Without a shown name, the reachable path itself is shown, which for a descriptor folder is
    // its /proc path.
    const QString shown =
        shownProgramFolder.isEmpty() ? QDir::toNativeSeparators(programFolder) : shownProgramFolder;
    return {userDataFolder,
            QCoreApplication::translate(
                "vesk::SessionFolder",
                "プログラムのフォルダ「%1」には書き込めないため、セッションは「%2」にあります。")
                .arg(shown, shownUserData)};
}

QString ReachableFolder(const QByteArray& nativeFolder)
{
    if (isUtf8(nativeFolder))
        return QString::fromUtf8(nativeFolder);
    // Kept open on purpose until the process ends.
    const int fd = ::open(nativeFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
}

ProgramLocation LocateThisProgram()
{
    QByteArray file(PATH_MAX + 1, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", file.data(), size_t(file.size()));
    // readlink adds no terminator; a length that fills the PATH_MAX + 1 buffer may be cut short,
    // so it is handled like a failure.
    if (length <= 0 || length >= file.size()) {
        // No /proc: the text path is all there is.
        const QString dir = QCoreApplication::applicationDirPath();
        if (!QFileInfo(dir).isDir())
            return {};
        return {dir, QDir::toNativeSeparators(dir), QCoreApplication::applicationFilePath()};
    }
    file.truncate(length);
    // The file was replaced while running (an update): the folder is still the same.
    if (file.endsWith(" (deleted)"))
        file.chop(10);
    const qsizetype slash = file.lastIndexOf('/');
    // A program directly in / has its slash at index 0, so "/vesk" gives folder "/" and name
    // "vesk".
    const QByteArray folderBytes = slash > 0 ? file.first(slash) : QByteArray("/");
    const QByteArray name = file.sliced(slash + 1);

    ProgramLocation location;
    location.folder = ReachableFolder(folderBytes);
    location.shownFolder = QDir::toNativeSeparators(SessionStore::DecodeText(folderBytes));
    // A folder that cannot be opened leaves folder and programFile empty, while shownFolder still
    // names it.
    if (location.folder.isEmpty())
        return location;
    // A name that is not UTF-8 is reached through the kernel's link instead.
    location.programFile = isUtf8(name) ? QDir(location.folder).filePath(QString::fromUtf8(name))
                                        : QStringLiteral("/proc/%1/exe").arg(::getpid());
    return location;
}

SessionFolderChoice SessionFolderForThisProgram()
{
    const ProgramLocation program = LocateThisProgram();
    return ChooseSessionFolder(program.folder,
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                               program.shownFolder);
}

} // namespace vesk

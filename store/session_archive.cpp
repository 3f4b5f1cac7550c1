#include "session_archive.h"

#include "store/session_store.h"
#include "store/time_text.h"
#include "store/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace vesk {

namespace {

struct Stamp {
    QDateTime time;
    int sequence = 1; // "-2", "-3" … when one second saw several copies
};

std::optional<Stamp> parseFolderName(const QString& name)
{
    static const QString format = QStringLiteral("yyyyMMdd-HHmmss");
    Stamp stamp;
    stamp.time = ReadLocalTime(QStringView(name).left(format.size()), format);
    if (!stamp.time.isValid())
        return std::nullopt;
    const QString rest = name.mid(format.size());
    if (!rest.isEmpty()) {
        bool ok = false;
        stamp.sequence = rest.startsWith(QLatin1Char('-')) ? rest.mid(1).toInt(&ok) : 0;
        if (!ok || stamp.sequence < 2)
            return std::nullopt;
    }
    return stamp;
}

// a.compare(b, Qt::CaseInsensitive) < 0, with the folders' names (digits and a dash) compared
// at a few instructions a character; a name beyond ASCII takes the general comparison.
bool lessIgnoringCase(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) < 0;
        x = x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x;
        y = y >= u'A' && y <= u'Z' ? char16_t(y + 32) : y;
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// The folders in `folder` as QDir::entryList(QDir::Dirs | QDir::NoDotAndDotDot) lists them
// (a link to a folder among them, dot-named ones hidden), in its order, read from the
// directory itself: QDir makes a QFileInfo of every entry, which for an archive of two
// hundred nights costs more than finding them does.
QStringList subfolderNames(const QString& folder, bool sorted = true)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder =
                ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder) {
            // A name in ASCII (as the program names them) reads the same in any encoding
            // of file names, and costs less read as Latin-1.
            const QByteArrayView name(entry->d_name);
            const bool ascii =
                std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
            names.append(ascii ? QString::fromLatin1(name) : QFile::decodeName(entry->d_name));
        }
    }
    ::closedir(dir);
    if (sorted)
        std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

} // namespace

QStringList SessionFileNames()
{
    return {SessionStore::settingsFileName(), SessionStore::scoreFileName(),
            SessionStore::houseRulesFileName(), NightIdentityFileName()};
}

DiskChange::Files ReadSessionFiles(const QString& folder)
{
    DiskChange::Files files;
    for (const QString& name : SessionFileNames()) {
        // The score file under its own cap: a long night's passes the small files' one.
        const qint64 cap = name == SessionStore::scoreFileName()
                               ? SessionStore::MaxScoreFileSize
                               : SessionStore::MaxSettingsFileSize;
        if (auto bytes = ReadWholeFileIfAny(QDir(folder).filePath(name), cap))
            files.append({name, *bytes});
    }
    return files;
}

QString NewArchiveFolderPath(const QString& archiveFolder, const QDateTime& time)
{
    // One past the highest number this second has, never a number freed by a removal: the
    // copies of one second are listed by their numbers, which must be the order they were
    // kept in.
    const QString stamp = time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir root(archiveFolder);
    int highest = 0;
    for (const QString& name :
         root.entryList({stamp + u'*'}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot |
                                            QDir::Hidden | QDir::System)) {
        if (const auto found = parseFolderName(name); found && name.startsWith(stamp))
            highest = std::max(highest, found->sequence);
    }
    return root.filePath(highest == 0 ? stamp : stamp + u'-' + QString::number(highest + 1));
}

bool ArchiveHoldsNight(const QString& archiveFolder, const QString& id)
{
    const QDir root(archiveFolder);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.startsWith(u'.')) {
            if (const auto identity = ReadNightIdentity(root.filePath(name));
                identity && identity->id == id)
                return true;
        }
    }
    return false;
}

QString KeepCopy(DiskChange& change, const QString& archiveFolder, DiskChange::Files files,
                 const NightIdentity& night, KeptReason reason, const QDateTime& at)
{
    files.removeIf([](const auto& file) { return file.first == NightIdentityFileName(); });
    files.append({NightIdentityFileName(), FormatNightIdentity(night.keptAs(reason, at))});
    const QString folder = NewArchiveFolderPath(archiveFolder, at);
    change.addFolder(folder, files);
    return folder;
}

QString SetTornLineAside(const SessionStore& store, const QString& file,
                         const QString& archiveFolder, const QDateTime& time)
{
    // Read first: a file that has more wrong with it than its last line stays as it is.
    const bool settings = file == store.settingsFilePath();
    const QByteArray repaired =
        settings
            ? SessionStore::FormatSettings(store.ReadSettings(SessionStore::TornLine::LeaveOut))
            : SessionStore::FormatScoreFile(
                  store.ReadHanchanRecords(SessionStore::TornLine::LeaveOut));

    DiskChange change(store.folder());
    QString kept;
    try {
        const DiskChange::Files files = ReadSessionFiles(store.folder());
        const std::optional<NightIdentity> known = ReadNightIdentity(store.folder());
        const NightIdentity night = known.value_or(NightIdentity::New(time));
        kept = KeepCopy(change, archiveFolder, files, night, KeptReason::TornLine, time);
        if (!known)
            change.replaceFile(NightIdentityFileName(), FormatNightIdentity(night));
        change.replaceFile(QFileInfo(file).fileName(), repaired);
        change.commit();
    } catch (const Error&) {
        throw Error(
            QCoreApplication::translate("vesk::SessionArchive",
                                        "「%1」を「%2」に保存できないため、直しませんでした。")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(archiveFolder)));
    }
    return kept;
}

QList<ArchivedSession> ListArchivedSessions(const QString& archiveFolder, CopyFiles files)
{
    std::vector<std::pair<Stamp, ArchivedSession>> found;
    for (const QString& name : subfolderNames(archiveFolder)) {
        const auto stamp = parseFolderName(name);
        if (!stamp)
            continue;
        ArchivedSession session;
        session.folder = FileInFolder(archiveFolder, name);
        session.savedAt = stamp->time;
        // A copy is named for the time it was kept: its identity says that time again.
        session.identity = ReadNightIdentity(session.folder, session.savedAt);
        if (files == CopyFiles::Unread) {
            found.emplace_back(*stamp, std::move(session));
            continue;
        }
        const SessionStore store(session.folder);
        try {
            for (const QString& n : store.ReadSettings().names) {
                if (!n.isEmpty())
                    session.names.append(n);
            }
            const QList<HanchanRecord> records = store.ReadHanchanRecords();
            session.hanchans =
                int(std::count_if(records.begin(), records.end(),
                                  [](const HanchanRecord& r) { return !r.isSentinel(); }));
        } catch (const Error& error) {
            session.problem = error.message();
        }
        found.emplace_back(*stamp, std::move(session));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.time != b.first.time)
            return a.first.time > b.first.time;
        return a.first.sequence > b.first.sequence;
    });
    QList<ArchivedSession> sessions;
    for (auto& entry : found)
        sessions.append(std::move(entry.second));
    return sessions;
}

QStringList ArchiveFolderNames(const QString& archiveFolder)
{
    return subfolderNames(archiveFolder, false);
}

QString ArchiveListingProblem(const QString& archiveFolder)
{
    const QByteArray native = QFile::encodeName(archiveFolder);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 && errno == ENOENT)
        return {};
    int error = 0;
    if (DIR* dir = ::opendir(native.constData())) {
        errno = 0;
        while (::readdir(dir)) {
        }
        error = errno;
        ::closedir(dir);
    } else {
        error = errno;
    }
    if (error == 0)
        return {};
    return QCoreApplication::translate("vesk::SessionArchive",
                                       "フォルダ「%1」の中を一覧できません。%2")
        .arg(QDir::toNativeSeparators(archiveFolder), SystemErrorText(error));
}

QList<ArchivedNight> ListArchivedNights(const QString& archiveFolder, const QString& currentId,
                                        CopyFiles files)
{
    QList<ArchivedNight> nights;
    QHash<QString, qsizetype> byKey;
    if (!currentId.isEmpty()) {
        nights.append(ArchivedNight{currentId, true, {}});
        byKey.insert(currentId, 0);
    }
    // Newest first, so each night's first copy is its newest and the nights come in the
    // order of their newest copies.
    for (ArchivedSession& copy : ListArchivedSessions(archiveFolder, files)) {
        const QString key = copy.nightKey();
        auto it = byKey.constFind(key);
        if (it == byKey.cend()) {
            it = byKey.insert(key, nights.size());
            nights.append(ArchivedNight{key, false, {}});
        }
        nights[*it].copies.append(std::move(copy));
    }
    return nights;
}

} // namespace vesk

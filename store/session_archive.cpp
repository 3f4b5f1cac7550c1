#include "session_archive.h"

#include "store/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vesk {

namespace {

struct Stamp {
    QDateTime time;
    int sequence = 1; // "-2", "-3" … when one second saw several new sessions
};

std::optional<Stamp> parseFolderName(const QString& name)
{
    static const QString format = QStringLiteral("yyyyMMdd-HHmmss");
    Stamp stamp;
    stamp.time = QDateTime::fromString(name.left(int(format.size())), format);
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

} // namespace

QString NewArchiveFolderPath(const QString& archiveFolder, const QDateTime& time)
{
    const QString stamp = time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir root(archiveFolder);
    QString name = stamp;
    for (int k = 2; root.exists(name); ++k)
        name = stamp + u'-' + QString::number(k);
    return root.filePath(name);
}

QString SetTornLineAside(const SessionStore& store, const QString& file,
                         const QString& archiveFolder, const QDateTime& time)
{
    // Read first: a file that has more wrong with it than its last line stays as it is.
    const bool settings = file == store.settingsFilePath();
    SessionSettings settingsLeft;
    QList<HanchanRecord> recordsLeft;
    if (settings)
        settingsLeft = store.ReadSettings(SessionStore::TornLine::LeaveOut);
    else
        recordsLeft = store.ReadHanchanRecords(SessionStore::TornLine::LeaveOut);

    const QString target = NewArchiveFolderPath(archiveFolder, time);
    bool copied = QDir().mkpath(target);
    for (const QString& source : {store.settingsFilePath(), store.scoreFilePath()}) {
        if (copied && (source == file || QFileInfo::exists(source)))
            copied = QFile::copy(source, QDir(target).filePath(QFileInfo(source).fileName()));
    }
    if (!copied) {
        QDir(target).removeRecursively();
        QDir().rmdir(archiveFolder); // only when it was made for this copy and is empty
        throw Error(
            QCoreApplication::translate("vesk::SessionArchive",
                                        "「%1」を「%2」に保存できないため、直しませんでした。")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(target)));
    }
    if (settings)
        store.WriteSettings(settingsLeft);
    else
        store.RewriteScoreFile(recordsLeft);
    return target;
}

QList<ArchivedSession> ListArchivedSessions(const QString& archiveFolder)
{
    std::vector<std::pair<Stamp, ArchivedSession>> found;
    const QDir root(archiveFolder);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto stamp = parseFolderName(name);
        if (!stamp)
            continue;
        ArchivedSession session;
        session.folder = root.filePath(name);
        session.savedAt = stamp->time;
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

} // namespace vesk

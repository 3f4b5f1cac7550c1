// vesknight.ini is small and written only by the program, so it is read leniently: anything
// that is not a whole identity makes the folder a night of its own, as a folder from before
// identities is. That never refuses a session the user could otherwise open.
#include "night_identity.h"

#include "session_store.h"
#include "time_text.h"

#include <QDir>

namespace vesk {

namespace {

struct ReasonWord {
    KeptReason reason;
    const char* word;
};

constexpr ReasonWord ReasonWords[] = {
    {KeptReason::NewSession, "new-session"},
    {KeptReason::PutAway, "put-away"},
    {KeptReason::Undo, "undo"},
    {KeptReason::Delete, "delete"},
    {KeptReason::Correction, "correction"},
    {KeptReason::Restore, "restore"},
    {KeptReason::TornLine, "torn-line"},
};

const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

bool isLowerHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A time of the file, as ReadLocalTime reads it: the usual one ("2024-05-06T19:30:00") is
// read from the bytes, anything else through ReadLocalTime's own road. `known`, a local time
// read before, is taken as it is for the same date and clock time: a local time costs a
// question to the system's time zone.
QDateTime readTime(QByteArrayView value, const QDateTime& known)
{
    if (value.size() == TimeFormat.size()) {
        int fields[6] = {};
        const int widths[6] = {4, 2, 2, 2, 2, 2};
        const char separators[6] = {'-', '-', 'T', ':', ':', '\0'};
        bool exact = true;
        qsizetype at = 0;
        for (int f = 0; exact && f < 6; ++f) {
            for (int k = 0; exact && k < widths[f]; ++k, ++at) {
                const char c = value[at];
                exact = c >= '0' && c <= '9';
                fields[f] = fields[f] * 10 + (c - '0');
            }
            if (exact && f < 5)
                exact = value[at++] == separators[f];
        }
        if (exact) {
            const QDate date(fields[0], fields[1], fields[2]);
            const QTime time(fields[3], fields[4], fields[5]);
            if (date.isValid() && time.isValid()) {
                if (known.isValid() && known.timeSpec() == Qt::LocalTime && known.date() == date &&
                    known.time() == time)
                    return known;
                QDateTime local(date, time);
                if (local.isValid())
                    return local;
            }
        }
    }
    return ReadLocalTime(QString::fromUtf8(value), TimeFormat);
}

} // namespace

QString NightIdentityFileName()
{
    return QStringLiteral("vesknight.ini");
}

QString NightIdentityFilePath(const QString& folder)
{
    return FileInFolder(folder, NightIdentityFileName());
}

QString FileInFolder(const QString& folder, const QString& name)
{
    // QDir takes one slash off the end of its path and names an empty one "."; those are
    // left to it.
    if (folder.isEmpty() || folder.endsWith(u'/') || name.isEmpty())
        return QDir(folder).filePath(name);
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    path += u'/';
    path += name;
    return path;
}

QString KeptReasonName(KeptReason reason)
{
    for (const ReasonWord& w : ReasonWords) {
        if (w.reason == reason)
            return QString::fromLatin1(w.word);
    }
    return {};
}

QByteArray FormatNightIdentity(const NightIdentity& identity)
{
    QByteArray out = "[night]\r\nid=" + identity.id.toLatin1() +
                     "\r\nstarted=" + identity.started.toString(TimeFormat).toLatin1() + "\r\n";
    if (identity.reason != KeptReason::None) {
        out += "\r\n[kept]\r\nreason=" + KeptReasonName(identity.reason).toLatin1() +
               "\r\nat=" + identity.keptAt.toString(TimeFormat).toLatin1() + "\r\n";
    }
    return out;
}

std::optional<NightIdentity> ParseNightIdentity(const QByteArray& bytes, const QDateTime& stamp)
{
    // Read in place, without a string per line or field: the season reads the file of every
    // folder in the archive.
    NightIdentity identity;
    QByteArrayView section;
    QByteArrayView id;
    std::optional<QByteArrayView> started, keptAt; // read once, at the end
    bool reasonGiven = false;
    const QByteArrayView all(bytes);
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.sliced(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        if (section == "night" && key == "id") {
            id = value;
        } else if (section == "night" && key == "started") {
            started = value;
        } else if (section == "kept" && key == "reason") {
            reasonGiven = true;
            for (const ReasonWord& w : ReasonWords) {
                if (value == w.word)
                    identity.reason = w.reason;
            }
        } else if (section == "kept" && key == "at") {
            keptAt = value;
        }
    }
    // Hex digits are one byte each in UTF-8 as in the string they become.
    if (id.size() != 32 || !isLowerHex(id) || !started)
        return std::nullopt;
    identity.started = readTime(*started, {});
    if (!identity.started.isValid())
        return std::nullopt;
    if (keptAt)
        identity.keptAt = readTime(*keptAt, stamp);
    if (reasonGiven && (identity.reason == KeptReason::None || !identity.keptAt.isValid()))
        return std::nullopt;
    identity.id = QString::fromLatin1(id);
    return identity;
}

std::optional<NightIdentity> ReadNightIdentity(const QString& folder, const QDateTime& stamp)
{
    try {
        if (const auto bytes = ReadSessionFileIfAny(NightIdentityFilePath(folder)))
            return ParseNightIdentity(*bytes, stamp);
    } catch (const StoreError&) {
        // Unreadable: the folder is a night of its own, as one without the file is.
    }
    return std::nullopt;
}

} // namespace vesk

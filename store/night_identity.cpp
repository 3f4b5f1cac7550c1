// vesknight.ini is small and written only by the program, so it is read leniently: anything
// that is not a whole identity makes the folder a night of its own, as a folder from before
// identities is. That never refuses a session the user could otherwise open.
#include "night_identity.h"

#include "session_store.h"
#include "time_text.h"

#include <QDir>
#include <QRandomGenerator>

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

bool isLowerHex(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

} // namespace

NightIdentity NightIdentity::New(const QDateTime& started)
{
    NightIdentity identity;
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < 4; ++i)
        identity.id += QStringLiteral("%1").arg(random->generate(), 8, 16, QLatin1Char('0'));
    identity.started = started;
    return identity;
}

NightIdentity NightIdentity::keptAs(KeptReason why, const QDateTime& at) const
{
    NightIdentity kept = *this;
    kept.reason = why;
    kept.keptAt = at;
    return kept;
}

QString NightIdentityFileName()
{
    return QStringLiteral("vesknight.ini");
}

QString NightIdentityFilePath(const QString& folder)
{
    return QDir(folder).filePath(NightIdentityFileName());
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

std::optional<NightIdentity> ParseNightIdentity(const QByteArray& bytes)
{
    // Read in place, without a string per line or field: the season reads the file of every
    // folder in the archive.
    NightIdentity identity;
    QByteArrayView section;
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
            identity.id = QString::fromUtf8(value);
        } else if (section == "night" && key == "started") {
            identity.started = ReadLocalTime(QString::fromUtf8(value), TimeFormat);
        } else if (section == "kept" && key == "reason") {
            reasonGiven = true;
            for (const ReasonWord& w : ReasonWords) {
                if (value == w.word)
                    identity.reason = w.reason;
            }
        } else if (section == "kept" && key == "at") {
            identity.keptAt = ReadLocalTime(QString::fromUtf8(value), TimeFormat);
        }
    }
    if (identity.id.size() != 32 || !isLowerHex(identity.id) || !identity.started.isValid())
        return std::nullopt;
    if (reasonGiven && (identity.reason == KeptReason::None || !identity.keptAt.isValid()))
        return std::nullopt;
    return identity;
}

std::optional<NightIdentity> ReadNightIdentity(const QString& folder)
{
    try {
        if (const auto bytes = ReadSessionFileIfAny(NightIdentityFilePath(folder)))
            return ParseNightIdentity(*bytes);
    } catch (const StoreError&) {
        // Unreadable: the folder is a night of its own, as one without the file is.
    }
    return std::nullopt;
}

} // namespace vesk

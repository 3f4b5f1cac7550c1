// aliases.ini is read and written by the program's own INI reader (ini_file.h), for the
// reasons given there; keys and values are the names as QSettings reads them.
#include "season_aliases.h"

#include "ini_file.h"
#include "store/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

namespace vesk {

namespace {

const QString Section = QStringLiteral("aliases");

struct Problem {
    QString text;
    QString name; // the old name it is about
};

// Each old name followed to the end of its chain once: a walk stops at a name already
// followed and takes its end, so a list of n names costs O(n) however long its chains are.
// A walk that meets its own path has found a circle.
struct Chains {
    QHash<QString, QString> end;  // old name → the name its chain ends at
    QHash<QString, QString> loop; // old name → the first name of a circle its chain runs into
};

Chains followChains(const QHash<QString, QString>& to, const PlayerAliases& aliases)
{
    enum class State { OnPath, Done };
    QHash<QString, State> state;
    state.reserve(to.size());
    Chains chains;
    chains.end.reserve(to.size());
    QList<QString> path;
    for (const PlayerAlias& alias : aliases) {
        if (state.contains(alias.from))
            continue;
        path.clear();
        QString name = alias.from;
        QString end;
        QString loop;
        while (true) {
            const auto next = to.constFind(name);
            if (next == to.cend()) {
                end = name;
                break;
            }
            if (const auto seen = state.constFind(name); seen != state.cend()) {
                if (*seen == State::OnPath) {
                    loop = name;
                } else {
                    end = chains.end.value(name);
                    loop = chains.loop.value(name);
                }
                break;
            }
            state.insert(name, State::OnPath);
            path.append(name);
            name = *next;
        }
        for (const QString& step : std::as_const(path)) {
            state.insert(step, State::Done);
            if (loop.isEmpty())
                chains.end.insert(step, end);
            else
                chains.loop.insert(step, loop);
        }
    }
    return chains;
}

Problem findProblem(const PlayerAliases& aliases)
{
    QHash<QString, QString> to;
    to.reserve(aliases.size());
    for (const PlayerAlias& alias : aliases) {
        if (alias.from.isEmpty() || alias.to.isEmpty())
            return {QCoreApplication::translate("vesk::PlayerAliases", "名前が空の行があります。"),
                    alias.from};
        if (alias.from == alias.to)
            return {
                QCoreApplication::translate("vesk::PlayerAliases", "「%1」の統合先が自分自身です。")
                    .arg(alias.from),
                alias.from};
        const auto known = to.constFind(alias.from);
        if (known != to.cend() && *known != alias.to)
            return {QCoreApplication::translate("vesk::PlayerAliases",
                                                "「%1」の統合先が二つあります（「%2」と「%3」）。")
                        .arg(alias.from, *known, alias.to),
                    alias.from};
        to.insert(alias.from, alias.to);
    }
    // In the list's order, so that the same list always names the same player: the first
    // whose chain runs into a circle names the name where the circle closes.
    const Chains chains = followChains(to, aliases);
    for (const PlayerAlias& alias : aliases) {
        if (const auto loop = chains.loop.constFind(alias.from); loop != chains.loop.cend())
            return {QCoreApplication::translate("vesk::PlayerAliases",
                                                "「%1」の統合をたどると「%1」に戻ります。")
                        .arg(*loop),
                    *loop};
    }
    return {};
}

} // namespace

QString AliasesFileName()
{
    return QStringLiteral("aliases.ini");
}

QString AliasesFilePath(const QString& archiveFolder)
{
    return QDir(archiveFolder).filePath(AliasesFileName());
}

QString AliasesProblem(const PlayerAliases& aliases)
{
    return findProblem(aliases).text;
}

QHash<QString, QString> ResolveAliases(const PlayerAliases& aliases)
{
    QHash<QString, QString> to;
    to.reserve(aliases.size());
    for (const PlayerAlias& alias : aliases)
        to.insert(alias.from, alias.to);
    return followChains(to, aliases).end;
}

QByteArray FormatAliases(const PlayerAliases& aliases)
{
    QByteArray out = "[aliases]\r\n";
    QSet<QString> written;
    for (const PlayerAlias& alias : aliases) {
        if (written.contains(alias.from))
            continue; // the same pair twice: AliasesProblem refuses any other repetition
        written.insert(alias.from);
        AppendIniKey(out, alias.from);
        out += '=';
        AppendIniValue(out, alias.to);
        out += "\r\n";
    }
    return SessionStore::EncodeText(QString::fromUtf8(out));
}

PlayerAliases ParseAliases(const QByteArray& bytes, const QString& fileName)
{
    PlayerAliases aliases;
    QHash<QString, int> lineOf;
    QHash<QString, qsizetype> indexOf;
    const QList<IniEntry> entries =
        ReadIniEntries(bytes, fileName, {Section},
                       QCoreApplication::translate("vesk::PlayerAliases", "元の名前=新しい名前"));
    for (const IniEntry& entry : entries) {
        // The same line twice is harmless; one old name with two new names is what the
        // dialog refuses, so the file is refused too, at the second.
        if (const auto known = indexOf.constFind(entry.key); known != indexOf.cend()) {
            if (aliases[*known].to != entry.value)
                throw StoreError(StoreError::Kind::Malformed, fileName, entry.line,
                                 findProblem({aliases[*known], {entry.key, entry.value}}).text);
            continue;
        }
        indexOf.insert(entry.key, aliases.size());
        aliases.append({entry.key, entry.value});
        lineOf.insert(entry.key, entry.line);
    }
    const Problem problem = findProblem(aliases);
    if (!problem.text.isEmpty())
        throw StoreError(StoreError::Kind::Malformed, fileName, lineOf.value(problem.name),
                         problem.text);
    return aliases;
}

PlayerAliases ReadAliases(const QString& archiveFolder)
{
    const QString path = AliasesFilePath(archiveFolder);
    const std::optional<QByteArray> bytes = ReadSessionFileIfAny(path);
    return bytes ? ParseAliases(*bytes, path) : decltype(ParseAliases(*bytes, path)){};
}

void WriteAliases(const QString& archiveFolder, const PlayerAliases& aliases)
{
    const QString path = AliasesFilePath(archiveFolder);
    const QString problem = AliasesProblem(aliases);
    if (!problem.isEmpty())
        throw StoreError(StoreError::Kind::WriteFailed, path, 0, problem);
    QDir().mkpath(archiveFolder); // a failure shows as the write's own
    WriteSessionFile(path, FormatAliases(aliases));
}

} // namespace vesk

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

Problem findProblem(const PlayerAliases& aliases)
{
    QHash<QString, QString> to;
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
    // In the list's order, so that the same list always names the same player.
    for (const PlayerAlias& alias : aliases) {
        QString name = alias.to;
        for (qsizetype steps = 0; to.contains(name); ++steps) {
            name = to.value(name);
            if (name == alias.from || steps > to.size())
                return {QCoreApplication::translate("vesk::PlayerAliases",
                                                    "「%1」の統合をたどると「%1」に戻ります。")
                            .arg(alias.from),
                        alias.from};
        }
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
    for (const PlayerAlias& alias : aliases)
        to.insert(alias.from, alias.to);
    QHash<QString, QString> resolved;
    for (auto it = to.cbegin(); it != to.cend(); ++it) {
        QString name = it.value();
        for (qsizetype steps = 0; steps < to.size() && to.contains(name); ++steps)
            name = to.value(name);
        resolved.insert(it.key(), name);
    }
    return resolved;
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
    return out;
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
        // As QSettings reads it: a later line for the same name replaces the earlier one.
        if (const auto known = indexOf.constFind(entry.key); known != indexOf.cend()) {
            aliases[*known].to = entry.value;
        } else {
            indexOf.insert(entry.key, aliases.size());
            aliases.append({entry.key, entry.value});
        }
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

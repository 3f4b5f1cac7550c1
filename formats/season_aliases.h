#pragma once

#include "core/errors.h"
#include "core/player_alias.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace vesk {

// The season's PlayerAliases live in the archive folder as aliases.ini, an INI file that
// QSettings (IniFormat, UTF-8) reads, so that it can be written by hand:
//
//   [aliases]
//   田中=田中太郎          old name = the name the season shows
//   タナカ=田中太郎        several old names may end at one name
//   田中太郎=たなか        a chain ends at its last name
//
// Keys are QSettings keys: raw UTF-8 is read as it stands, and the characters QSettings
// escapes in a key ("=", ";", spaces at either end, "/", "%" and the like) are written as
// %XX or %UXXXX. Values may be quoted; inside a value "\" escapes as QSettings has it. A
// comma in an unquoted value is kept as a comma (QSettings would make a list of it). Lines
// outside [aliases] and comments (";" or "#") are left alone.

QString AliasesFileName(); // aliases.ini
QString AliasesFilePath(const QString& archiveFolder);

// The first thing that makes the list unusable, as a sentence, or an empty text: an empty
// name, a name aliased to itself, one name given two new names, or a chain that comes back
// to where it started.
QString AliasesProblem(const PlayerAliases& aliases);

// Every old name with the name its chain ends at. The list must be free of problems.
QHash<QString, QString> ResolveAliases(const PlayerAliases& aliases);

QByteArray FormatAliases(const PlayerAliases& aliases);

// Throws StoreError (Malformed, naming the file and the line) for a line that is not
// "key=value" in [aliases], or for a list with a problem, as the season window refuses it
// (one old name on two lines with two new names among them). `fileName` only names the
// file.
PlayerAliases ParseAliases(const QByteArray& bytes, const QString& fileName);

// The archive folder's list; a missing file is an empty list.
PlayerAliases ReadAliases(const QString& archiveFolder);

// Writes the list whole or not at all through the session files' checked writer, making
// the archive folder when there is none yet. Throws StoreError (WriteFailed) naming the
// problem of a list with one, writing nothing.
void WriteAliases(const QString& archiveFolder, const PlayerAliases& aliases);

} // namespace vesk

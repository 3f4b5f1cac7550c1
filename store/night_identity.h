#pragma once

#include "core/night_identity.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vesk {

// A night's identity as vesknight.ini holds it:
//
//   [night]
//   id=0f3c…            32 lowercase hex digits, random
//   started=2024-05-06T19:30:00
//   [kept]              only in an archived folder
//   reason=undo         new-session | put-away | undo | delete | correction | restore | torn-line
//   at=2024-05-06T22:10:05

QString NightIdentityFileName(); // vesknight.ini
QString NightIdentityFilePath(const QString& folder);

// `name` (a plain file name) in `folder`, as QDir(folder).filePath(name) gives it, without
// making a QDir: the archive's readers name several files in every folder they read.
QString FileInFolder(const QString& folder, const QString& name);

QString KeptReasonName(KeptReason reason);

// CR LF line ends, like the other session files.
QByteArray FormatNightIdentity(const NightIdentity& identity);
// Nothing when the bytes do not hold a whole identity (no id of 32 hex digits, no valid
// start time, an unknown reason): such a folder is read as one written before identities.
// `stamp` is a local time the caller has read already that the copy's time is likely to be
// (its archive folder's name): a time of the same date and clock time is taken as it is.
std::optional<NightIdentity> ParseNightIdentity(const QByteArray& bytes,
                                                const QDateTime& stamp = {});
// The folder's identity; nothing when it has no readable vesknight.ini.
std::optional<NightIdentity> ReadNightIdentity(const QString& folder, const QDateTime& stamp = {});

} // namespace vesk

#pragma once

#include "core/errors.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace vesk {

// Reads a whole file of at most `maxSize` bytes. Only a regular file (a symlink is followed)
// is read: a folder, a FIFO, a device or a socket is refused at once, without an open that
// could wait for a writer and without a read that could go on for ever. Throws StoreError
// (Missing, or Unreadable with the reason). `opened`, when given, receives what the open
// file was when the read began.
QByteArray ReadWholeFile(const QString& path, qint64 maxSize, struct stat* opened = nullptr);
// The same for a file that may be missing: nothing then, without an exception (a season
// reads hundreds of folders, most of them without the optional files).
std::optional<QByteArray> ReadWholeFileIfAny(const QString& path, qint64 maxSize,
                                             struct stat* opened = nullptr);

// Replaces a file by `bytes`, all or nothing: the old file stays until the new content is
// complete on disk. Throws StoreError (WriteFailed, with the reason) and leaves the old
// file and no temporary file when any step fails, a full disk included.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace vesk

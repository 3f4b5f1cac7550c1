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

// A file read a piece at a time, with ReadWholeFile's checks and cap, so that a reader that
// needs only a little of it at once (the score file's parser) never holds a large file
// whole. The constructor opens and checks (throwing as ReadWholeFile does, Missing too);
// read() throws once more than `maxSize` bytes have come (a file that grew meanwhile).
class FileInPieces {
public:
    FileInPieces(const QString& path, qint64 maxSize);
    ~FileInPieces();
    FileInPieces(const FileInPieces&) = delete;
    FileInPieces& operator=(const FileInPieces&) = delete;

    // The size when it was opened, and the rest of what fstat said then.
    qint64 size() const { return size_; }
    const struct stat& opened() const { return opened_; }
    // How many bytes read() has given so far.
    qint64 bytesRead() const { return total_; }
    int descriptor() const { return fd_; }
    // Up to `room` bytes into `into`; 0 at the end of the file.
    qsizetype read(char* into, qsizetype room);

private:
    QString path_;
    qint64 maxSize_;
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 total_ = 0;
    struct stat opened_ {};
};

// Replaces a file by `bytes`, all or nothing: the old file stays until the new content is
// complete on disk. Throws StoreError (WriteFailed, with the reason) and leaves the old
// file and no temporary file when any step fails, a full disk included.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace vesk

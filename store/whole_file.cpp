#include "whole_file.h"

#include "core/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vesk {

namespace {

QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("vesk::WholeFile", "ファイルではなくフォルダです。");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("vesk::WholeFile",
                                           "通常のファイルではなく、名前付きパイプ（FIFO）です。");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("vesk::WholeFile",
                                           "通常のファイルではなく、デバイスです。");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("vesk::WholeFile",
                                           "通常のファイルではなく、ソケットです。");
    return QCoreApplication::translate("vesk::WholeFile", "通常のファイルではありません。");
}

[[noreturn]] void throwUnreadable(const QString& path, const QString& reason)
{
    throw StoreError(StoreError::Kind::Unreadable, path, 0, reason);
}

QString tooLarge(qint64 maxSize)
{
    return QCoreApplication::translate("vesk::WholeFile", "大きすぎます（上限は %1 バイトです）。")
        .arg(maxSize);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Opens a regular file of at most `maxSize` bytes for reading; `info` receives what the open
// file is. -1 when it is missing; throws StoreError (Unreadable, with the reason) otherwise.
int openRegularFile(const QString& path, qint64 maxSize, struct stat& info)
{
    const QByteArray native = QFile::encodeName(path);
    // Looked at before the open, since opening a FIFO waits for a writer and opening a
    // socket fails with a reason that names neither.
    if (::stat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return -1;
        throwUnreadable(path, SystemErrorText(errno));
    }
    if (!S_ISREG(info.st_mode))
        throwUnreadable(path, notRegularReason(info.st_mode));

    // Non-blocking, and looked at again once open: the name may point elsewhere by now.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return -1;
        throwUnreadable(path, SystemErrorText(errno));
    }
    if (::fstat(fd.get(), &info) != 0)
        throwUnreadable(path, SystemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        throwUnreadable(path, notRegularReason(info.st_mode));
    if (info.st_size > maxSize)
        throwUnreadable(path, tooLarge(maxSize));
    return fd.release();
}

} // namespace

QByteArray ReadWholeFile(const QString& path, qint64 maxSize, struct stat* opened)
{
    if (std::optional<QByteArray> bytes = ReadWholeFileIfAny(path, maxSize, opened))
        return *std::move(bytes);
    throw StoreError(StoreError::Kind::Missing, path, 0, {});
}

std::optional<QByteArray> ReadWholeFileIfAny(const QString& path, qint64 maxSize,
                                             struct stat* opened)
{
    struct stat info {};
    const Descriptor fd(openRegularFile(path, maxSize, info));
    if (fd.get() < 0)
        return std::nullopt;
    if (opened)
        *opened = info;

    // Up to one byte past the cap, so that a file that grew meanwhile is still refused.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (filled > maxSize)
                throwUnreadable(path, tooLarge(maxSize));
            bytes.resize(qsizetype(std::min<qint64>(maxSize + 1, qint64(bytes.size()) * 2 + 4096)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwUnreadable(path, SystemErrorText(errno));
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxSize)
        throwUnreadable(path, tooLarge(maxSize));
    bytes.truncate(filled);
    return bytes;
}

FileInPieces::FileInPieces(const QString& path, qint64 maxSize) : path_(path), maxSize_(maxSize)
{
    fd_ = openRegularFile(path, maxSize, opened_);
    if (fd_ < 0)
        throw StoreError(StoreError::Kind::Missing, path, 0, {});
    size_ = opened_.st_size;
}

FileInPieces::~FileInPieces()
{
    ::close(fd_);
}

qsizetype FileInPieces::read(char* into, qsizetype room)
{
    while (true) {
        const ssize_t got = ::read(fd_, into, size_t(room));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwUnreadable(path_, SystemErrorText(errno));
        }
        total_ += got;
        if (total_ > maxSize_)
            throwUnreadable(path_, tooLarge(maxSize_));
        return qsizetype(got);
    }
}

// Unbuffered, and synced by hand before the commit: QSaveFile's commit does not notice a
// write that fails when its buffer is flushed (a full disk, the file-size limit), nor a
// failed sync, and would put a short or empty file in place of the old one.
void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isDir())
        throw StoreError(
            StoreError::Kind::WriteFailed, path, 0,
            QCoreApplication::translate("vesk::WholeFile", "同じ名前のフォルダがあります。"));
    // errno is taken right after the call that failed, so that the message names the real
    // cause (a full disk, a read-only folder) in the user's language.
    const auto failed = [&path](const QFileDevice&, int error) {
        return StoreError(StoreError::Kind::WriteFailed, path, 0,
                          error ? SystemErrorText(error)
                                : QCoreApplication::translate("vesk::WholeFile",
                                                              "書き込みが完了しませんでした。"));
    };
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failed(file, errno);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno ? errno : ENOSPC; // a short write without an error: full
        file.cancelWriting();
        throw failed(file, error);
    }
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        file.cancelWriting();
        throw failed(file, error);
    }
    errno = 0;
    if (!file.commit())
        throw failed(file, errno);
}

} // namespace vesk

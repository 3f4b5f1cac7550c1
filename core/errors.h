#pragma once

#include <QString>
#include <exception>

namespace vesk {

// Every failure the program anticipates (a session file that is missing, malformed or
// cannot be written; a settings value that is not a number) is one of these. The message
// is Japanese and complete, so the window that catches it can show it as it stands.
class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A session file could not be read or written. `line` is 1-based, 0 when the failure is
// not about one line (a missing file, a failed write).
//
// TornLine: the file's last line has no line end (a copy or a sync cut it short), so it is
// not read as data; `detail` is then what that line holds, for the user to see. Every other
// line of the file was read without fault, so leaving the torn line out gives a sound file.
class StoreError : public Error {
public:
    enum class Kind { Missing, Unreadable, Malformed, TornLine, WriteFailed };

    StoreError(Kind kind, QString file, int line, QString detail);

    Kind kind() const noexcept { return kind_; }
    const QString& file() const noexcept { return file_; }
    int line() const noexcept { return line_; }
    const QString& detail() const noexcept { return detail_; }

private:
    Kind kind_;
    QString file_;
    int line_;
    QString detail_;
};

// The cause of a failed system call (an errno value) as a sentence in the user's language,
// for the messages above: the C library's and Qt's own texts are English whatever the
// language, and would stand inside a Japanese message.
QString SystemErrorText(int error);

} // namespace vesk

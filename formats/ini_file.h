#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vesk {

// The INI files a group may write by hand (veskrule.ini, aliases.ini) are read by this one
// reader rather than through QSettings: QSettings keeps files it has read in a cache checked
// by size and time stamp, so a file rewritten within the same millisecond with the same
// length could be missed; and a line it cannot read is a silent gap, where the user needs an
// error naming the file and the line. The reader follows QSettings' rules for keys and
// values, and the tests hold the two to the same answers.
//
// Lines end with CR LF, LF or a lone CR; blank lines and comments (";" or "#" first) are
// skipped. Every key keeps the number of its line, so a reader that refuses a value can
// name where it stands.

// One "key=value" line of a section the caller reads.
struct IniEntry {
    QString section; // between the brackets, blanks around it dropped
    QString key;     // as QSettings reads it: %XX and %UXXXX are characters, "\" is "/"
    // As QSettings reads a string: blanks around it and quotes dropped, "\" escapes read,
    // ";" outside quotes starting a comment. A comma stays a comma.
    QString value;
    // As it stands in the file: the comment and the blanks around it dropped, and one pair
    // of quotes around the whole; no escape read. A reader of numbers and words takes this,
    // so that a value QSettings would read differently is refused, never reinterpreted.
    QString written;
    int line = 0; // 1-based
};

// The entries of `sections`, in file order; lines in any other section (QSettings' own
// [General] among them) belong to someone else and are left alone. The bytes are decoded as
// the session files are (UTF-8, or Shift_JIS when they are not UTF-8; a BOM dropped).
// Throws StoreError (Malformed, naming `fileName` and the line) for a section line without
// its "]" and for a line in a section read that is not key=value; `shape` says in the
// message what such a line should look like ("キー=値").
QList<IniEntry> ReadIniEntries(const QByteArray& bytes, const QString& fileName,
                               const QStringList& sections, const QString& shape);

// A key as QSettings writes one, except that letters beyond ASCII stay readable: anything
// QSettings would read differently is %XX (ASCII) or %UXXXX.
void AppendIniKey(QByteArray& out, const QString& key);

// A string value as QSettings writes one: "\" before a quote or a backslash, control
// characters escaped, quotes around it when it holds ";", "," or "=" or starts or ends with
// a space, and a leading "@" doubled.
void AppendIniValue(QByteArray& out, const QString& value);

} // namespace vesk

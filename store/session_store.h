#pragma once

#include "core/errors.h"
#include "core/hanchan_record.h"
#include "core/session_settings.h"

#include <QList>
#include <QString>
#include <optional>

namespace vesk {

// The score file as this program last read or wrote it, so that a hanchan can be appended,
// or the last one cut off, without reading the whole file again: one stat and a read of the
// tail tell that nobody has touched it since. The modification time can be set back by
// hand, the change time cannot, and the tail catches an edit within the clock's step.
struct ScoreFileMark {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;
    // The last bytes, at least the whole last line and the line end before it.
    QByteArray tail;
    // Exactly what FormatScoreFile makes of its records (CR LF, no BOM, no leading zero, no
    // blank line at the end): a line appended or the last one cut off then gives the very
    // bytes a rewrite of the whole file would.
    bool canonical = false;

    // Where the last line begins; -1 when the tail does not show it.
    qint64 lastLineStart() const;
};

// The two session files of one folder: the settings file (veskini.qrl) and the score file
// (veskten.qrl). Every operation opens, works and closes; nothing stays open.
//
// Formats, byte for byte:
//   settings: "n1","n2","n3","n4","n5","n6","rate","start","uma1","uma2","tie" CR LF
//   scores:   one line "number,s1,s2,s3,s4,s5,s6" CR LF per hanchan, first the sentinel
//             line 0,0,0,0,0,0,0
// Written in UTF-8 (EncodeText); read as UTF-8, or as Shift_JIS (files saved on Japanese
// Windows) when the bytes are not valid UTF-8 or when only the Shift_JIS reading is
// Japanese text. CR LF
// or LF is read. A whole write goes through QSaveFile, so a crash leaves the old file or the
// new one, never half of one; a file that could not be read is never written over by an
// append. A hanchan appended in place is one write of one line, synced: a kill leaves the
// file without it or with it, and a write that fails is cut off again.
//
// Both the program and vesk-report read through here, so a file gets one verdict: the
// score file starts with the sentinel line, every later hanchan number is positive and
// greater than the one before (gaps allowed), each line holds exactly seven numbers. A
// last line without its line end was cut short and is never read as data (TornLine).
//
// Failures throw StoreError naming the file, the line and what is wrong.
class SessionStore {
public:
    // What a read does with a torn last line: refuse the file, or read the file as if that
    // line were not there (a settings file, or a score file, with nothing left reads as
    // the new-session state).
    enum class TornLine { Refuse, LeaveOut };

    // Far above anything the program writes: 32,767 hanchans of the longest line are
    // about 2.6 MB, and eleven settings fields a few hundred bytes.
    static constexpr qint64 MaxScoreFileSize = 32 * 1024 * 1024;
    static constexpr qint64 MaxSettingsFileSize = 1024 * 1024;

    explicit SessionStore(QString folder);

    const QString& folder() const { return folder_; }
    QString settingsFilePath() const;
    QString scoreFilePath() const;

    static QString settingsFileName() { return QStringLiteral("veskini.qrl"); }
    static QString scoreFileName() { return QStringLiteral("veskten.qrl"); }
    // The house rules beside them (read and written in formats/), named here so that the
    // archive keeps and restores the file with the others.
    static QString houseRulesFileName() { return QStringLiteral("veskrule.ini"); }

    SessionSettings ReadSettings(TornLine torn = TornLine::Refuse) const;
    void WriteSettings(const SessionSettings& settings) const;
    void ResetScoreFile() const;
    // `mark`, when given, receives the file as it was read.
    QList<HanchanRecord> ReadHanchanRecords(TornLine torn = TornLine::Refuse,
                                            ScoreFileMark* mark = nullptr) const;
    // Refuses (writing nothing) a file it would not read, and a number not greater than
    // the last one's. Returns the file as written.
    ScoreFileMark AppendHanchanRecord(const HanchanRecord& record) const;
    void RewriteScoreFile(const QList<HanchanRecord>& records) const;

    // The score file is still as `mark` says, and its only name, so that it can be changed
    // in place without changing a copy that shares it.
    bool ScoreFileIs(const ScoreFileMark& mark) const;
    // Appends `record` to a score file that is as `mark` says (ScoreFileIs), in place: one
    // line written and synced. A failed write is cut off again. Throws StoreError, the file
    // as it was, when it is not as `mark` says or the write fails. Returns the new mark.
    ScoreFileMark AppendHanchanRecord(const HanchanRecord& record, const ScoreFileMark& mark) const;
    // The folder could take the score file of `mark` written anew, one line longer: it takes
    // new files and has the room. A change in place needs neither, but one made where a
    // rewrite would fail would only put off the fault to the next undo or correction, which
    // rewrite or copy the file; the user hears of it when the hanchan is recorded.
    bool CouldRewriteScoreFile(const ScoreFileMark& mark) const;
    // The score file as it is now, just written by this program; `canonical` as the writer
    // knows. Nothing when it cannot be looked at.
    std::optional<ScoreFileMark> MarkScoreFile(bool canonical) const;

    // The exact bytes the formats prescribe (also used by tests and the crash test).
    static QByteArray FormatSettings(const SessionSettings& settings);
    static QByteArray FormatRecord(const HanchanRecord& record);
    // A whole score file of `records`, as RewriteScoreFile writes it.
    static QByteArray FormatScoreFile(const QList<HanchanRecord>& records);

    // Parsers over bytes already read; `fileName` only names the file in errors.
    static SessionSettings ParseSettings(const QByteArray& bytes, const QString& fileName,
                                         TornLine torn = TornLine::Refuse);
    // `canonical`, when given, tells whether the bytes are exactly as the program writes them.
    static QList<HanchanRecord> ParseScores(const QByteArray& bytes, const QString& fileName,
                                            TornLine torn = TornLine::Refuse,
                                            bool* canonical = nullptr);

    // Decodes a session file's bytes: UTF-8 when valid, otherwise Shift_JIS; when both are
    // valid, Shift_JIS only if its reading is Japanese or ASCII text and UTF-8's has no kana,
    // kanji or other character only Japanese text has. A file that starts with a UTF-8 BOM
    // is UTF-8.
    static QString DecodeText(const QByteArray& bytes);
    // `text` in UTF-8, as the program writes its files; in the rare text that DecodeText
    // would read as Shift_JIS (Latin-1 signs alone, "¥" or "¶"), behind a BOM, so that
    // whatever the program writes reads back as itself.
    static QByteArray EncodeText(const QString& text);

private:
    QString folder_;
};

// The one reader and the one writer of every file of a session folder, for files beside the
// two above: reading applies the store's rules of what it reads as a session file, writing
// replaces the file whole or not at all (checked, synced, then committed).
QByteArray ReadSessionFile(const QString& path);
// The same for a file that may be missing, which means its defaults: nothing then.
std::optional<QByteArray> ReadSessionFileIfAny(const QString& path);
void WriteSessionFile(const QString& path, const QByteArray& bytes);

} // namespace vesk

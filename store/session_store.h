#pragma once

#include "errors.h"
#include "hanchan_record.h"
#include "session_settings.h"

#include <QList>
#include <QString>

namespace vesk {

// The two session files of one folder: the settings file (veskini.qrl) and the score file
// (veskten.qrl). Every operation opens, works and closes; nothing stays open.
//
// Formats, byte for byte:
//   settings: "n1","n2","n3","n4","n5","n6","rate","start","uma1","uma2","tie" CR LF
//   scores:   one line "number,s1,s2,s3,s4,s5,s6" CR LF per hanchan, first the sentinel
//             line 0,0,0,0,0,0,0
// Written in UTF-8; read as UTF-8, or as Shift_JIS when the bytes are not valid UTF-8
// (files saved on Japanese Windows). CR LF or LF is read. Every write goes through
// QSaveFile, so a crash leaves the old file or the new one, never half of one; a file
// that could not be read is never written over by an append.
//
// Failures throw StoreError naming the file, the line and what is wrong.
class SessionStore {
public:
    explicit SessionStore(QString folder);

    const QString& folder() const { return folder_; }
    QString settingsFilePath() const;
    QString scoreFilePath() const;

    static QString settingsFileName() { return QStringLiteral("veskini.qrl"); }
    static QString scoreFileName() { return QStringLiteral("veskten.qrl"); }

    SessionSettings ReadSettings() const;
    void WriteSettings(const SessionSettings& settings) const;
    void ResetScoreFile() const;
    QList<HanchanRecord> ReadHanchanRecords() const;
    void AppendHanchanRecord(const HanchanRecord& record) const;
    void RewriteScoreFile(const QList<HanchanRecord>& records) const;

    // The exact bytes the formats prescribe (also used by tests and the crash test).
    static QByteArray FormatSettings(const SessionSettings& settings);
    static QByteArray FormatRecord(const HanchanRecord& record);

    // Parsers over bytes already read; `fileName` only names the file in errors.
    static SessionSettings ParseSettings(const QByteArray& bytes, const QString& fileName);
    static QList<HanchanRecord> ParseScores(const QByteArray& bytes, const QString& fileName);

    // Decodes a session file's bytes: UTF-8 when valid, otherwise Shift_JIS.
    static QString DecodeText(const QByteArray& bytes);

private:
    QString folder_;
};

// The one reader and the one writer of every file of a session folder, for files beside the
// two above: reading applies the store's rules of what it reads as a session file, writing
// replaces the file whole or not at all (checked, synced, then committed).
QByteArray ReadSessionFile(const QString& path);
void WriteSessionFile(const QString& path, const QByteArray& bytes);

} // namespace vesk

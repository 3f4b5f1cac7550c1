// Writes one session file over and over until it is killed, announcing every write on
// stdout so that the killer knows what the file may hold:
//   "W <step> <sha1>"  before a write whose finished file has that SHA-1 (hex)
//   "D <step>"         once the write has returned
// "READY" comes first, after the starting state has been read. After each write the file
// is read back and compared with what was meant; a difference ends the program with
// exit code 2, so a store that writes the wrong bytes cannot pass as crash-safe.
//
//   crash_writer <folder> scores|settings <seed>
//
// scores: appends hanchans, in place as the program records one (now and then by reading and
// replacing the file, as when it changed meanwhile), now and then cuts the last
// one off in place as an undo does (through a journaled change, which a start finishes), and
// now and then rewrites the whole file with changed scores (and fewer lines, so the file
// stays small); settings: writes new names and values.
#include "store/disk_change.h"
#include "store/session_store.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <unistd.h>

using namespace vesk;

namespace {

// One write(2) per line: a line of the protocol is never split by the kill.
void say(const QByteArray& line)
{
    const QByteArray bytes = line + '\n';
    if (::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::_Exit(3);
}

QByteArray sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::_Exit(2);
    return file.readAll();
}

qint32 randomScore(QRandomGenerator& rng)
{
    if (rng.bounded(6) == 0)
        return AbsentScore;
    return 100 * rng.bounded(-300, 1000);
}

QString randomText(QRandomGenerator& rng)
{
    static const QString letters = QStringLiteral("東南西北佐藤鈴木abcXYZ0123,ｱｲｳ ");
    QString text;
    for (int i = rng.bounded(0, 24); i > 0; --i)
        text += letters[rng.bounded(int(letters.size()))];
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const SessionStore store(QString::fromLocal8Bit(argv[1]));
    const bool scores = qstrcmp(argv[2], "scores") == 0;
    QRandomGenerator rng(quint32(QByteArray(argv[3]).toUInt()));
    const QString path = scores ? store.scoreFilePath() : store.settingsFilePath();

    // What a killed cut left to do is done first, as the program's start does.
    FinishInterruptedChange(store.folder());
    ScoreFileMark mark;
    QList<HanchanRecord> records = store.ReadHanchanRecords({}, &mark);
    store.ReadSettings();
    QByteArray current = fileBytes(path);
    say("READY");

    // Stops by itself should the test that was to kill it have gone away.
    const QDeadlineTimer deadline(20000);
    for (int step = 1; !deadline.hasExpired(); ++step) {
        QByteArray expected;
        if (scores) {
            const int action = rng.bounded(8);
            const bool rewrite = records.size() > 30 || action == 0;
            if (!rewrite && action < 3 && records.size() > 1) {
                const qint64 cut = mark.lastLineStart();
                if (cut < 0 || !store.ScoreFileIs(mark))
                    return 2;
                expected = current.left(cut);
                say("W " + QByteArray::number(step) + ' ' + sha1(expected));
                DiskChange change(store.folder());
                change.cutFile(SessionStore::scoreFileName(), cut);
                change.commit();
                records.removeLast();
                mark = store.MarkScoreFile(true).value_or(ScoreFileMark{});
            } else if (rewrite) {
                QList<HanchanRecord> kept =
                    records.mid(0, qMax(1, int(rng.bounded(records.size() + 1))));
                for (qsizetype i = 1; i < kept.size(); ++i)
                    kept[i].scores[rng.bounded(PlayerCount)] = randomScore(rng);
                for (const HanchanRecord& record : kept)
                    expected += SessionStore::FormatRecord(record);
                say("W " + QByteArray::number(step) + ' ' + sha1(expected));
                store.RewriteScoreFile(kept);
                records = kept;
                mark = store.MarkScoreFile(true).value_or(ScoreFileMark{});
            } else {
                HanchanRecord record;
                record.number = qint16(records.last().number + 1);
                for (qint32& score : record.scores)
                    score = randomScore(rng);
                expected = current + SessionStore::FormatRecord(record);
                say("W " + QByteArray::number(step) + ' ' + sha1(expected));
                // Now and then as an append to a file changed meanwhile: read, then replaced.
                if (action == 7) {
                    mark = store.AppendHanchanRecord(record);
                } else {
                    if (!store.ScoreFileIs(mark))
                        return 2;
                    mark = store.AppendHanchanRecord(record, mark);
                }
                records.append(record);
            }
            if (store.ReadHanchanRecords() != records)
                return 2;
        } else {
            SessionSettings settings;
            for (QString& name : settings.names)
                name = randomText(rng);
            settings.rate = QString::number(rng.bounded(1, 1000));
            settings.startingPoints = QString::number(rng.bounded(20, 40) * 1000);
            settings.umaFirst = QString::number(rng.bounded(0, 3000));
            settings.umaSecond = QString::number(rng.bounded(0, 3000));
            settings.tieRule = QString::number(rng.bounded(2));
            expected = SessionStore::FormatSettings(settings);
            say("W " + QByteArray::number(step) + ' ' + sha1(expected));
            store.WriteSettings(settings);
            if (store.ReadSettings() != settings)
                return 2;
        }
        current = fileBytes(path);
        if (current != expected)
            return 2;
        say("D " + QByteArray::number(step));
    }
    return 0;
}

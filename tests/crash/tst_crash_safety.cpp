// Kills a writer of the session files with SIGKILL at random moments and checks, after
// every kill, that both files still read and that the file being written holds exactly
// the content before the interrupted write or the content after it. The writer announces
// each write with the SHA-1 of the content it is about to produce (see crash_writer.cpp).
#include "store/disk_change.h"
#include "store/session_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace vesk;

namespace {

constexpr int Kills = 200;

QByteArray sha1Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedWriteLeavesOldOrNewFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("score file") << QStringLiteral("scores");
        QTest::newRow("settings file") << QStringLiteral("settings");
    }

    void killedWriteLeavesOldOrNewFile()
    {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SessionStore store(dir.path());
        store.WriteSettings(SessionSettings::NewSession());
        store.ResetScoreFile();
        const bool scores = mode == QLatin1String("scores");
        const QString written = scores ? store.scoreFilePath() : store.settingsFilePath();
        const QString untouched = scores ? store.settingsFilePath() : store.scoreFilePath();
        const QByteArray untouchedSha = sha1Of(untouched);

        QRandomGenerator rng(20240611);
        int interrupted = 0;
        for (int kill = 1; kill <= Kills; ++kill) {
            const QByteArray before = sha1Of(written);
            QProcess writer;
            writer.start(QStringLiteral(CRASH_WRITER_PATH),
                         {dir.path(), mode, QString::number(kill)});
            QVERIFY2(writer.waitForReadyRead(10000), qPrintable(writer.errorString()));
            QThread::usleep(rng.bounded(10000));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QVERIFY2(writer.exitStatus() == QProcess::CrashExit,
                     qPrintable(QStringLiteral("kill %1: the writer stopped by itself, code %2")
                                    .arg(kill)
                                    .arg(writer.exitCode())));

            // The last complete announcement says which contents the file may hold.
            QByteArray previous = before;
            QByteArray announced = before;
            bool inWrite = false;
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            QCOMPARE(lines.first(), QByteArray("READY"));
            for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
                const QList<QByteArray> words = lines[i].split(' ');
                if (words[0] == "W") {
                    previous = announced;
                    announced = words.value(2);
                    inWrite = true;
                } else {
                    inWrite = false;
                }
            }
            interrupted += inWrite;

            const QByteArray after = sha1Of(written);
            const bool allowed = after == announced || (inWrite && after == previous);
            QVERIFY2(allowed, qPrintable(QStringLiteral("kill %1: %2 is neither the old nor the "
                                                        "new content")
                                             .arg(kill)
                                             .arg(written)));
            QCOMPARE(sha1Of(untouched), untouchedSha);
            // A cut whose journal was written is finished by the next start: then the file
            // must be the new content, or still the old one when the journal never was.
            FinishInterruptedChange(dir.path());
            const QByteArray started = sha1Of(written);
            QVERIFY2(started == announced || (inWrite && started == previous),
                     qPrintable(QStringLiteral("kill %1: after the start %2 is neither the old "
                                               "nor the new content")
                                    .arg(kill)
                                    .arg(written)));
            try {
                store.ReadSettings();
                store.ReadHanchanRecords();
            } catch (const StoreError& e) {
                QFAIL(qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(e.message())));
            }
        }
        // Kills that all fell between two writes would prove nothing.
        QVERIFY2(interrupted >= Kills / 10,
                 qPrintable(QStringLiteral("only %1 kills interrupted a write").arg(interrupted)));
        qInfo("%d of %d kills interrupted a write", interrupted, Kills);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crash_safety.moc"

#include "tools/report/report.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

void copySample(const QString& sample, const QString& to)
{
    const QString from = QStringLiteral(VESK_SAMPLES_DIR) + u'/' + sample + u'/';
    for (const QString& name : {SessionStore::settingsFileName(), SessionStore::scoreFileName()})
        QVERIFY(QFile::copy(from + name, to + u'/' + name));
}

QStringList csvLines(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The balances of the scoreboard CSV are the sums of the per-hanchan amounts: the two
    // outputs come through different roads (the board's posting, the bare settlement).
    void balancesAreTheSumsOfTheAmounts()
    {
        QTemporaryDir dir;
        copySample(QStringLiteral("six-players"), dir.path());
        const SessionStore store(dir.path());

        const QStringList board = csvLines(report::ScoreboardCsv(store));
        const QStringList amounts = csvLines(report::AmountsCsv(store));
        QCOMPARE(board.size(), 7);
        QCOMPARE(board[0], QStringLiteral("player,name,balance,1,2,3,4,5,6,7,8,9,10,11,12,13,14"));
        QCOMPARE(amounts[0], QStringLiteral("hanchan,1,2,3,4,5,6"));
        QCOMPARE(amounts.size(), 15);

        std::array<qint64, 6> sums{};
        std::array<bool, 6> played{};
        for (const QString& line : amounts.mid(1)) {
            const QStringList f = line.split(u',');
            QCOMPARE(f.size(), 7);
            int present = 0;
            for (int p = 0; p < 6; ++p) {
                if (f[p + 1].isEmpty())
                    continue;
                ++present;
                played[p] = true;
                sums[p] += f[p + 1].toLongLong();
            }
            QCOMPARE(present, 4);
        }
        for (int p = 0; p < 6; ++p) {
            const QStringList f = board[p + 1].split(u',');
            QCOMPARE(f[0], QString::number(p + 1));
            QCOMPARE(f[2], played[p] ? QString::number(sums[p]) : QString());
            QCOMPARE(f.size(), 17);
        }
    }

    void standingsAlignJapaneseNames()
    {
        QTemporaryDir dir;
        copySample(QStringLiteral("legacy-shift-jis"), dir.path());
        const QStringList lines =
            report::Standings(SessionStore(dir.path())).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 5);
        QVERIFY(lines[1].contains(QStringLiteral("東家")));
        QVERIFY(lines[4].contains(QStringLiteral("北家")));
        // Every row is as wide on a terminal as the next one.
        for (int i = 2; i < lines.size(); ++i)
            QCOMPARE(report::DisplayWidth(lines[i]), report::DisplayWidth(lines[1]));
    }

    void csvQuotesNamesThatNeedIt()
    {
        QTemporaryDir dir;
        SessionStore store(dir.path());
        SessionSettings s;
        s.names = {QStringLiteral("a,b"),
                   QStringLiteral("b"),
                   QStringLiteral("c"),
                   QStringLiteral("d"),
                   {},
                   {}};
        store.WriteSettings(s);
        store.RewriteScoreFile(
            {HanchanRecord{}, HanchanRecord{1, {40000, 30000, 20000, 10000, 999, 999}}});
        const QStringList board = csvLines(report::ScoreboardCsv(store));
        QVERIFY(board[1].startsWith(QStringLiteral("1,\"a,b\",2000,40000,")));
        QVERIFY(board[2].startsWith(QStringLiteral("2,b,250,30000,")));
        QCOMPARE(board[5], QStringLiteral("5,,,,,,,,,,,,"));
    }

    void badSessionExitsWithTheStoreMessage_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("scores");
        QTest::addColumn<QString>("expected");
        const QByteArray settings = SessionStore::FormatSettings(SessionSettings::NewSession());
        const QByteArray sentinel = "0,0,0,0,0,0,0\r\n";
        QTest::newRow("missing files")
            << u"--csv"_s << QByteArray() << QByteArray() << u"veskini.qrl"_s;
        QTest::newRow("malformed line") << u"--csv"_s << settings << sentinel + "1,2,3\r\n"
                                        << u"2 行目"_s;
        QTest::newRow("torn last score line")
            << u"--csv"_s << settings << sentinel + "1,40000,30000,20000,10000,999,9"
            << u"2 行目"_s;
        QTest::newRow("torn settings line")
            << u"--amounts"_s << settings.chopped(2) << sentinel << u"veskini.qrl」の 1 行目"_s;
        QTest::newRow("negative hanchan number, amounts")
            << u"--amounts"_s << settings << sentinel + "-1,40000,30000,20000,10000,999,999\r\n"
            << u"2 行目"_s;
        QTest::newRow("repeated hanchan number, standings")
            << QString() << settings
            << sentinel +
                   "1,40000,30000,20000,10000,999,999\r\n1,40000,30000,20000,10000,999,999\r\n"
            << u"3 行目"_s;
    }
    void badSessionExitsWithTheStoreMessage()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, scores);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        for (const auto& [path, bytes] : {std::pair{store.settingsFilePath(), settings},
                                          std::pair{store.scoreFilePath(), scores}}) {
            if (bytes.isNull())
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);

        QProcess report;
        report.start(QStringLiteral(VESK_REPORT_EXE),
                     mode.isEmpty() ? QStringList{dir.path()} : QStringList{mode, dir.path()});
        QVERIFY(report.waitForFinished(10000));
        QCOMPARE(report.exitCode(), 1);
        QVERIFY(report.readAllStandardOutput().isEmpty());
        const QString error = QString::fromUtf8(report.readAllStandardError());
        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before); // nothing created
    }

    // A session file that is not a regular file, or far too large, is refused at once: no
    // wait for a writer that never comes, no read without end.
    void specialFilesAreRefusedAtOnce_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"FIFO", "symlink to /dev/zero", "far too large"}) {
            QTest::addRow("score file, %s", kind) << false << QString::fromLatin1(kind);
            QTest::addRow("settings file, %s", kind) << true << QString::fromLatin1(kind);
        }
    }
    void specialFilesAreRefusedAtOnce()
    {
        QFETCH(bool, settings);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        store.WriteSettings(SessionSettings::NewSession());
        store.ResetScoreFile();
        const QString path = settings ? store.settingsFilePath() : store.scoreFilePath();
        QVERIFY(QFile::remove(path));
        const QByteArray native = QFile::encodeName(path);
        if (kind == u"FIFO")
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == u"symlink to /dev/zero")
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        else {
            QFile sparse(path); // all holes: takes no room on disk
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize(SessionStore::MaxScoreFileSize + 1));
        }

        QProcess report;
        report.start(QStringLiteral(VESK_REPORT_EXE), {dir.path()});
        const bool finished = report.waitForFinished(5000);
        if (!finished) {
            report.kill();
            report.waitForFinished();
        }
        QVERIFY2(finished, "still running after 5 s");
        QCOMPARE(report.exitCode(), 1);
        const QString error = QString::fromUtf8(report.readAllStandardError());
        QVERIFY2(error.contains(QFileInfo(path).fileName()), qPrintable(error));
    }

    // Standard output that takes nothing is an error, not a report delivered.
    void unwrittenOutputExitsNonZero_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("full device") << u"/dev/full"_s;
        QTest::newRow("closed") << u"closed"_s;
        QTest::newRow("pipe with no reader") << u"pipe"_s;
    }
    void unwrittenOutputExitsNonZero()
    {
        QFETCH(QString, output);
        QTemporaryDir dir;
        copySample(u"six-players"_s, dir.path());

        int pipeEnds[2] = {-1, -1};
        QCOMPARE(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]); // nobody will read
        QProcess report;
        if (output.startsWith(u'/'))
            report.setStandardOutputFile(output);
        else
            report.setChildProcessModifier([&output, &pipeEnds] {
                if (output == u"closed")
                    ::close(STDOUT_FILENO);
                else
                    ::dup2(pipeEnds[1], STDOUT_FILENO);
            });
        report.start(QStringLiteral(VESK_REPORT_EXE), {u"--csv"_s, dir.path()});
        QVERIFY(report.waitForFinished(10000));
        ::close(pipeEnds[1]);
        QCOMPARE(report.exitStatus(), QProcess::NormalExit);
        QCOMPARE(report.exitCode(), 1);
        const QString error = QString::fromUtf8(report.readAllStandardError());
        QVERIFY2(error.contains(u"標準出力"_s), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"

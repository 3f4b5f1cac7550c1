/*
 * Runs the report functions on session directories and checks what they produce. Each test builds
 * a session in a temporary directory, either copied from a sample folder or written through
 * SessionStore. Most tests call the report functions in this process and compare CSV or standings
 * text line by line. The last test starts the report executable as its own process on a broken
 * session and checks the exit code, both output streams and the directory afterwards.
 */
#include "tools/report/report.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;

namespace {

// Copies the settings file and the score file of one sample folder into the target directory;
// QVERIFY records a failed copy and returns from this helper only.
void copySample(const QString& sample, const QString& to)
{
    const QString from = QStringLiteral(VESK_SAMPLES_DIR) + u'/' + sample + u'/';
    for (const QString& name : {SessionStore::settingsFileName(), SessionStore::scoreFileName()})
        QVERIFY(QFile::copy(from + name, to + u'/' + name));
}

// Splits on CRLF, the line ending the CSV output uses; a trailing CRLF leaves one empty last
// piece, which is dropped, so "a\r\nb\r\n" gives two lines and "" gives none.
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
        // One header plus one row for each of the six players.
        QCOMPARE(board.size(), 7);
        QCOMPARE(board[0], QStringLiteral("player,name,balance,1,2,3,4,5,6,7,8,9,10,11,12,13,14"));
        QCOMPARE(amounts[0], QStringLiteral("hanchan,1,2,3,4,5,6"));
        QCOMPARE(amounts.size(), 15);

        std::array<qint64, 6> sums{};
        std::array<bool, 6> played{};
        // Each amounts row is the hanchan number followed by six fields; a player who sat out has
        // an empty field, and exactly four fields are filled in every row.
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
            // A player with no amount in any hanchan gets an empty balance, not 0.
            QCOMPARE(f[2], played[p] ? QString::number(sums[p]) : QString());
            // 17 fields: number, name, balance and the 14 hanchan columns.
            QCOMPARE(f.size(), 17);
        }
    }

    void standingsAlignJapaneseNames()
    {
        QTemporaryDir dir;
        copySample(QStringLiteral("legacy-shift-jis"), dir.path());
        const QStringList lines = report::Standings(SessionStore(dir.path())).split(u'\n', Qt::SkipEmptyParts);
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
        s.names = {QStringLiteral("a,b"), QStringLiteral("b"), QStringLiteral("c"),
                   QStringLiteral("d"), {}, {}};
        store.WriteSettings(s);
        // The leading default record matches the all-zero first line of the score file.
        store.RewriteScoreFile({HanchanRecord{}, HanchanRecord{1, {40000, 30000, 20000, 10000, 999, 999}}});
        const QStringList board = csvLines(report::ScoreboardCsv(store));
        QVERIFY(board[1].startsWith(QStringLiteral("1,\"a,b\",2000,40000,")));
        QVERIFY(board[2].startsWith(QStringLiteral("2,b,250,30000,")));
        // Player 5 has neither a name nor a score: 13 fields, which means the board has 10 hanchan
        // columns even though only one hanchan is recorded.
        QCOMPARE(board[5], QStringLiteral("5,,,,,,,,,,,,"));
    }

    void badSessionExitsWithTheStoreMessage_data()
    {
        QTest::addColumn<QByteArray>("scores");
        QTest::addColumn<QString>("expected");
        // With no files at all, the message names the settings file.
        QTest::newRow("missing files") << QByteArray() << QStringLiteral("veskini.qrl");
        QTest::newRow("malformed line") << QByteArray("0,0,0,0,0,0,0\r\n1,2,3\r\n") << QStringLiteral("2 行目");
    }
    void badSessionExitsWithTheStoreMessage()
    {
        QFETCH(QByteArray, scores);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // An empty byte array means neither file is written, so the directory stays empty.
        if (!scores.isEmpty()) {
            SessionStore(dir.path()).WriteSettings(SessionSettings::NewSession());
            QFile f(SessionStore(dir.path()).scoreFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(scores);
        }
        // The files present before the run, used below to check that the report creates none.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);

        QProcess report;
        report.start(QStringLiteral(VESK_REPORT_EXE), {QStringLiteral("--csv"), dir.path()});
        QVERIFY(report.waitForFinished(10000));
        QCOMPARE(report.exitCode(), 1);
        QVERIFY(report.readAllStandardOutput().isEmpty());
        QVERIFY(QString::fromUtf8(report.readAllStandardError()).contains(expected));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before); // nothing created
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"

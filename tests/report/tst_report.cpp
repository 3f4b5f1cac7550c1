/*
 * Tests the report functions and the report executable on session directories built in temporary
 * folders. The first tests call the report functions directly and check the CSV, amounts and
 * standings text. The rest start the executable as a child process and check its exit code,
 * standard output and standard error. These cover broken or special session files, settings values
 * that draw a warning or stop the report, the Excel form of the CSV, and a standard output that
 * cannot be written. copySample and csvLines are the shared helpers for building the directory and
 * splitting CSV text.
 */
#include "app/night.h"
#include "app/night_export.h"
#include "app/read_night.h"
#include "formats/csv.h"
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

// Copies the two session files of a sample folder; QVERIFY records a failed copy and returns from
// this helper only.
void copySample(const QString& sample, const QString& to)
{
    const QString from = QStringLiteral(VESK_SAMPLES_DIR) + u'/' + sample + u'/';
    for (const QString& name : {SessionStore::settingsFileName(), SessionStore::scoreFileName()})
        QVERIFY(QFile::copy(from + name, to + u'/' + name));
}

// Splits CSV text on CRLF and drops the empty piece left by a final CRLF, so "a\r\nb\r\n" gives
// ["a", "b"].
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
            // Each amounts row is the hanchan number followed by one field for each of six
            // players; exactly four fields are filled.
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
            // A player who never played has an empty balance, not 0.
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
        // 13 fields: number, name, balance and 10 hanchan columns, although only one hanchan is
        // recorded.
        QCOMPARE(board[5], QStringLiteral("5,,,,,,,,,,,,"));
    }

    void badSessionExitsWithTheStoreMessage_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("scores");
        QTest::addColumn<QString>("expected");
        // The settings bytes as the store itself formats them; the sentinel line is the all-zero
        // first line every score file starts with.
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
            // QByteArray() is null, so the "missing files" row writes neither file; an empty but
            // non-null array would still create an empty file.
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
        // On failure, the actual standard error is printed.
        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before); // nothing created
    }

    // A session file that is not a regular file, or far too large, is refused at once: no
    // wait for a writer that never comes, no read without end.
    void specialFilesAreRefusedAtOnce_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("kind");
        // Three kinds for each of the two files, six rows in all.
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
        // Starts from a valid session, then swaps one of its files for the special kind.
        store.WriteSettings(SessionSettings::NewSession());
        store.ResetScoreFile();
        const QString path = settings ? store.settingsFilePath() : store.scoreFilePath();
        QVERIFY(QFile::remove(path));
        const QByteArray native = QFile::encodeName(path);
        // A reader that opens a FIFO blocks until a writer appears; a symlink to /dev/zero never
        // reaches end of file.
        if (kind == u"FIFO")
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == u"symlink to /dev/zero")
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        else {
            QFile sparse(path); // all holes: takes no room on disk
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            // One byte over the store's score size limit, applied to the settings file as well.
            QVERIFY(sparse.resize(SessionStore::MaxScoreFileSize + 1));
        }

        QProcess report;
        report.start(QStringLiteral(VESK_REPORT_EXE), {dir.path()});
        const bool finished = report.waitForFinished(5000);
        // A process that hangs is killed and reaped before the check fails, so it does not outlive
        // the test.
        if (!finished) {
            report.kill();
            report.waitForFinished();
        }
        QVERIFY2(finished, "still running after 5 s");
        QCOMPARE(report.exitCode(), 1);
        const QString error = QString::fromUtf8(report.readAllStandardError());
        // The message has to name the file that was refused.
        QVERIFY2(error.contains(QFileInfo(path).fileName()), qPrintable(error));
    }

    // veskini.qrl as the dialog writes it reads without a word; a value the dialog refuses
    // but the settlement can compute is settled as written, with a warning naming the
    // file, the setting, the value and the dialog's range; one the settlement cannot use
    // stops the report with a message naming the file, the setting and the value (and the
    // hanchan, for money that does not fit).
    void settingsValuesFlaggedOrRefused_data()
    {
        QTest::addColumn<QStringList>("values"); // rate, starting points, uma 1, uma 2, tie
        QTest::addColumn<int>("exitCode");
        // An empty list means standard error must be empty.
        QTest::addColumn<QStringList>("named"); // in standard error; none: nothing there
        QTest::newRow("as the dialog writes it")
            << QStringList{u"50"_s, u"25000"_s, u"500"_s, u"250"_s, u"1"_s} << 0 << QStringList{};
        QTest::newRow("uma off") << QStringList{u"50"_s, u"25000"_s, u"0"_s, u"0"_s, u"0"_s} << 0
                                 << QStringList{};
        QTest::newRow("full-width digits, as typed")
            << QStringList{u"５０"_s, u"25000"_s, u"500"_s, u"250"_s, u"0"_s} << 0 << QStringList{};
        // The dialog would refuse a negative rate, but the settlement can use it, so the run still
        // exits 0 with a warning.
        QTest::newRow("negative rate")
            << QStringList{u"-50"_s, u"25000"_s, u"500"_s, u"250"_s, u"0"_s} << 0
            << QStringList{u"veskini.qrl"_s, u"レート「-50」"_s, u"0～100000"_s};
        QTest::newRow("rate with a fraction")
            << QStringList{u"12.5"_s, u"25000"_s, u"500"_s, u"250"_s, u"0"_s} << 0
            << QStringList{u"レート「12.5」"_s};
        QTest::newRow("uma far below the range")
            << QStringList{u"50"_s, u"25000"_s, u"-2147483647"_s, u"250"_s, u"0"_s} << 0
            << QStringList{u"１位のウマ「-2147483647」"_s, u"0～1000000"_s};
        QTest::newRow("uma above the range")
            << QStringList{u"50"_s, u"25000"_s, u"500"_s, u"1000001"_s, u"0"_s} << 0
            << QStringList{u"２位のウマ「1000001」"_s};
        QTest::newRow("starting points not a number")
            << QStringList{u"50"_s, u"abc"_s, u"500"_s, u"250"_s, u"0"_s} << 0
            << QStringList{u"持点「abc」"_s, u"1～1000000"_s};
        QTest::newRow("tie rule other than 0 and 1")
            << QStringList{u"50"_s, u"25000"_s, u"500"_s, u"250"_s, u"2"_s} << 0
            << QStringList{u"同点者がいる場合のウマ設定「2」"_s};
        // A rate that is not a number cannot be settled: exit 1.
        QTest::newRow("rate not a number")
            << QStringList{u"abc"_s, u"25000"_s, u"500"_s, u"250"_s, u"0"_s} << 1
            << QStringList{u"veskini.qrl"_s, u"レート"_s, u"「abc」"_s};
        QTest::newRow("uma not a number")
            << QStringList{u"50"_s, u"25000"_s, u"500"_s, u""_s, u"0"_s} << 1
            << QStringList{u"veskini.qrl"_s, u"ウマ(2位)"_s};
        // At the largest 32-bit rate, hanchan 2 produces money that does not fit, so the message
        // also names 第2半荘 and the player.
        QTest::newRow("money that does not fit")
            << QStringList{u"2147483647"_s, u"25000"_s, u"500"_s, u"250"_s, u"0"_s} << 1
            << QStringList{u"veskini.qrl"_s, u"レート「2147483647」"_s, u"第2半荘"_s,
                           u"プレーヤー"_s};
    }
    void settingsValuesFlaggedOrRefused()
    {
        QFETCH(QStringList, values);
        QFETCH(int, exitCode);
        QFETCH(QStringList, named);
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        SessionSettings settings;
        settings.names = {u"東"_s, u"南"_s, u"西"_s, u"北"_s, {}, {}};
        settings.rate = values[0];
        settings.startingPoints = values[1];
        settings.umaFirst = values[2];
        settings.umaSecond = values[3];
        settings.tieRule = values[4];
        store.WriteSettings(settings);
        // The first hanchan fits at any rate (every point money is 0); the second does not
        // at the highest.
        store.RewriteScoreFile(
            {HanchanRecord{},
             HanchanRecord{1, {30000, 30000, 30000, 30000, AbsentScore, AbsentScore}},
             HanchanRecord{2, {40000, 30000, 20000, 10000, AbsentScore, AbsentScore}}});
        // Every row must behave the same in all three output forms.
        for (const QString& form : {u"--csv"_s, u"--amounts"_s, QString()}) {
            QProcess report;
            report.start(QStringLiteral(VESK_REPORT_EXE),
                         form.isEmpty() ? QStringList{dir.path()} : QStringList{form, dir.path()});
            QVERIFY(report.waitForFinished(10000));
            QCOMPARE(report.exitCode(), exitCode);
            // Standard output is empty exactly when the run fails.
            QCOMPARE(report.readAllStandardOutput().isEmpty(), exitCode != 0);
            const QString error = QString::fromUtf8(report.readAllStandardError());
            QCOMPARE(error.isEmpty(), named.isEmpty());
            for (const QString& part : named)
                QVERIFY2(error.contains(part), qPrintable(error));
        }
    }

    // --csv --excel writes the bytes of 「Excel 用」: a name a spreadsheet would run as a
    // formula or read as a number opens as text, a negative balance is still a number; the
    // plain CSV keeps the name as it is.
    void excelCsvIsTheProgramsExcelFile()
    {
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        SessionSettings settings;
        // A leading space before "=", a full-width equals sign, a leading minus and a leading "@"
        // are all prefixed with an apostrophe in the Excel form.
        settings.names = {u" =2+2"_s, u"＝1+2"_s, u"-15"_s, u"@x"_s, {}, {}};
        settings.rate = u"500"_s;
        settings.umaFirst = settings.umaSecond = u"0"_s;
        store.WriteSettings(settings);
        store.RewriteScoreFile(
            {HanchanRecord{}, HanchanRecord{1, {70000, 30000, 9000, -9000, 999, 999}}});
        const auto run = [&](const QStringList& args) {
            QProcess report;
            report.start(QStringLiteral(VESK_REPORT_EXE), args + QStringList{dir.path()});
            report.waitForFinished(10000);
            // Any non-zero exit gives an empty array, so the comparison below fails rather than
            // matching partial output.
            return report.exitCode() == 0 ? report.readAllStandardOutput() : QByteArray();
        };
        const QString head = u"player,name,balance,1,2,3,4,5,6,7,8,9,10\r\n"_s;
        const QString tail = u"5,,,,,,,,,,,,\r\n6,,,,,,,,,,,,\r\n"_s;
        // The Excel form adds three leading bytes and an apostrophe before each of these names,
        // while balances such as -10500 stay bare numbers.
        QCOMPARE(run({u"--csv"_s, u"--excel"_s}),
                 "\xEF\xBB\xBF" + (head +
                                   u"1,' =2+2,20000,70000,,,,,,,,,\r\n"
                                   u"2,'＝1+2,0,30000,,,,,,,,,\r\n"
                                   u"3,'-15,-10500,9000,,,,,,,,,\r\n"
                                   u"4,'@x,-19500,-9000,,,,,,,,,\r\n"_s +
                                   tail)
                                      .toUtf8());
        QCOMPARE(run({u"--csv"_s}), (head +
                                     u"1, =2+2,20000,70000,,,,,,,,,\r\n"
                                     u"2,＝1+2,0,30000,,,,,,,,,\r\n"
                                     u"3,-15,-10500,9000,,,,,,,,,\r\n"
                                     u"4,@x,-19500,-9000,,,,,,,,,\r\n"_s +
                                     tail)
                                        .toUtf8());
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

        // The pipe is made for every row; with the read end closed, any write to it fails.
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
        // A normal exit is required, so the report must not be ended by the signal a write to a
        // broken pipe raises by default.
        QCOMPARE(report.exitStatus(), QProcess::NormalExit);
        QCOMPARE(report.exitCode(), 1);
        const QString error = QString::fromUtf8(report.readAllStandardError());
        // Whatever the cause, the message names standard output.
        QVERIFY2(error.contains(u"標準出力"_s), qPrintable(error));
        // The cause as the system gave it, in Japanese.
        if (output == u"/dev/full")
            QVERIFY2(error.contains(u"ディスクの空きがありません"_s), qPrintable(error));
        if (output == u"pipe")
            QVERIFY2(error.contains(u"出力先が閉じられました"_s), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"

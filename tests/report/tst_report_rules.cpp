// vesk-report over folders with a veskrule.ini: one worked example for every rule, checked
// by hand, through the same outputs a script reads (the amounts include tobi, never chips
// or the fee; the standings add chips, fee and final total as columns of their own); with
// only defaults the outputs are those of a folder without the file; and a value that
// cannot be read ends the command with the file and the key named.
#include "formats/house_rules_file.h"
#include "tools/report/report.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Players A to D at the new-session settings (rate 50, uma 500 and 250, tie rule "0").
void writeSession(const QString& folder, const QList<Scores>& hanchans, const QByteArray& rules)
{
    SessionStore store(folder);
    SessionSettings settings = SessionSettings::NewSession();
    settings.names = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, QString(), QString()};
    store.WriteSettings(settings);
    QList<HanchanRecord> records{HanchanRecord{}};
    for (const Scores& s : hanchans)
        records.append({qint16(records.size()), s});
    store.RewriteScoreFile(records);
    if (!rules.isNull())
        writeFile(HouseRulesFilePath(folder), rules);
}

QStringList standingsCells(const QString& standings, int line)
{
    return standings.split(u'\n').value(line).split(QRegularExpression(u"\\s+"_s),
                                                    Qt::SkipEmptyParts);
}

} // namespace

class TestReportRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRuleWorkedThrough_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<Scores>("scores");
        QTest::addColumn<QString>("amounts"); // the hanchan's line of --amounts
        // Players 1 … 4 in the standings: chips, fee and final total, or none of them.
        QTest::addColumn<QStringList>("endOfNight");

        constexpr qint32 A = AbsentScore;
        // Rounded 35000, 28000, 21000, 16000; at the default return 1700, 200, -700, -1200.
        const Scores plain{35600, 28300, 21000, 15100, A, A};
        // x = -2.5, -8.2, -14.9 for the second to fourth.
        const Scores fractions{35600, 27500, 21800, 15100, A, A};
        const Scores tiedFirst{35000, 35000, 20000, 10000, A, A};
        // The fourth ends below 0: rounded -1000, 50 × -31 = -1550.
        const Scores busted{45000, 35000, 21200, -1200, A, A};

        // Against 25000 rounding=standard turns at 25000: 35000, 28000, 21000, 16000 give
        // +150, -200, -450 and the remainder 500; with uma 1000, 400, -450, -950.
        QTest::newRow("return 25000") << QByteArray("[rules]\nreturn=25000\n") << plain
                                      << u"1,1000,400,-450,-950,,"_s << QStringList{};
        // 27500 → 28000 (-2), 21800 → 22000 (-8), 15100 → 16000 (-14): -100, -400, -700.
        QTest::newRow("rounding standard")
            << QByteArray("[rules]\nrounding=standard\n") << fractions
            << u"1,1700,150,-650,-1200,,"_s << QStringList{};
        // 50 × -2.5 = -125, 50 × -8.2 = -410, 50 × -14.9 = -745; remainder 1280.
        QTest::newRow("rounding none") << QByteArray("[rules]\nrounding=none\n") << fractions
                                       << u"1,1780,125,-660,-1245,,"_s << QStringList{};
        // -2.5 → -3, -8.2 → -8, -14.9 → -15: -150, -400, -750; remainder 1300.
        QTest::newRow("rounding half-up") << QByteArray("[rules]\nrounding=half-up\n") << fractions
                                          << u"1,1800,100,-650,-1250,,"_s << QStringList{};
        // -2.5 → -2, -8.2 → -8, -14.9 → -15: -100, -400, -750; remainder 1250.
        QTest::newRow("rounding five-down")
            << QByteArray("[rules]\nrounding=five-down\n") << fractions
            << u"1,1750,150,-650,-1250,,"_s << QStringList{};
        // 27050, 22250, 15100: -2.95 → -2, -7.75 → -7, -14.9 → -14: -100, -350, -700;
        // remainder 1150 (rounding=standard would give 27050 → 27000, -150).
        QTest::newRow("rounding down")
            << QByteArray("[rules]\nrounding=down\n") << Scores{35600, 27050, 22250, 15100, A, A}
            << u"1,1650,150,-600,-1200,,"_s << QStringList{};
        // Tie rule "0": no uma, each of the first two its point money, 500 yen vanish... as
        // the settings alone give: 250, 250, -500, -1000.
        QTest::newRow("settle standard") << QByteArray("[rules]\nsettle=standard\n") << tiedFirst
                                         << u"1,250,250,-500,-1000,,"_s << QStringList{};
        // The two first share uma 500 + 250 (375 each) and the remainder 1500 (750 each);
        // third -500 - 250, fourth -1000 - 500.
        QTest::newRow("settle zero-sum") << QByteArray("[rules]\nsettle=zero-sum\n") << tiedFirst
                                         << u"1,1125,1125,-750,-1500,,"_s << QStringList{};
        // 2200, 500, -650, -2050 as the settings give them; the fourth pays 1000 to the first.
        QTest::newRow("tobi 1000") << QByteArray("[rules]\ntobi=1000\n") << busted
                                   << u"1,3200,500,-650,-3050,,"_s << QStringList{};
        QTest::newRow("tobi 0") << QByteArray("[rules]\ntobi=0\n") << busted
                                << u"1,2200,500,-650,-2050,,"_s << QStringList{};
        // Chips are counted once at the end, not in the hanchan's amounts.
        QTest::newRow("chip 100") << QByteArray("[rules]\nchip=100\n[chips]\np1=3\np2=-1\np3=-2\n")
                                  << plain << u"1,1700,200,-700,-1200,,"_s
                                  << QStringList{u"¥300 ¥0 ¥2000"_s, u"¥-100 ¥0 ¥100"_s,
                                                 u"¥-200 ¥0 ¥-900"_s, u"¥0 ¥0 ¥-1200"_s};
        QTest::newRow("fee 300") << QByteArray("[rules]\nfee=300\n") << plain
                                 << u"1,1700,200,-700,-1200,,"_s
                                 << QStringList{u"¥0 ¥-300 ¥1400"_s, u"¥0 ¥-300 ¥-100"_s,
                                                u"¥0 ¥-300 ¥-1000"_s, u"¥0 ¥-300 ¥-1500"_s};
    }
    void everyRuleWorkedThrough()
    {
        QFETCH(QByteArray, rules);
        QFETCH(Scores, scores);
        QFETCH(QString, amounts);
        QFETCH(QStringList, endOfNight);

        QTemporaryDir dir;
        writeSession(dir.path(), {scores}, rules);
        const SessionStore store(dir.path());

        QCOMPARE(report::AmountsCsv(store), u"hanchan,1,2,3,4,5,6\r\n"_s + amounts + u"\r\n"_s);
        const QStringList balances = amounts.split(u',').mid(1, 4);
        const QString board = report::ScoreboardCsv(store);
        for (int p = 1; p <= 4; ++p) // the board's balances are the hanchan's amounts
            QVERIFY(board.contains(
                u"\r\n%1,%2,%3,"_s.arg(p).arg(QChar(u'@' + p)).arg(balances[p - 1])));

        const QString standings = report::Standings(store);
        const QStringList head = standingsCells(standings, 0);
        QCOMPARE(head, endOfNight.isEmpty()
                           ? (QStringList{u"#"_s, u"名前"_s, u"収支"_s, u"半荘数"_s})
                           : (QStringList{u"#"_s, u"名前"_s, u"収支"_s, u"チップ"_s, u"場代"_s,
                                          u"合計"_s, u"半荘数"_s}));
        for (int p = 1; p <= 4; ++p) {
            const QStringList cells = standingsCells(standings, p);
            QCOMPARE(cells.value(2), u"¥"_s + balances[p - 1]);
            if (!endOfNight.isEmpty())
                QCOMPARE(cells.mid(3, 3).join(u' '), endOfNight[p - 1]);
            QCOMPARE(cells.constLast(), u"1"_s);
        }
    }

    // A veskrule.ini holding only defaults, in any of the forms a script writes, is no
    // file at all: the outputs are those of the folder without it, byte for byte.
    void defaultsChangeNothing_data()
    {
        QTest::addColumn<QString>("sample"); // empty: a generated session
        QTest::addColumn<QByteArray>("rules");

        const QByteArray full = FormatHouseRules(HouseRules{});
        const QByteArray sparse = "; written by hand\n[rules]\nsettle=standard\n\n[chips]\np1=0\n";
        for (const char* sample : {"six-players", "legacy-shift-jis", "empty", ""}) {
            QTest::addRow("%s, every key", *sample ? sample : "generated")
                << QString::fromLatin1(sample) << full;
            QTest::addRow("%s, some keys", *sample ? sample : "generated")
                << QString::fromLatin1(sample) << sparse;
        }
    }
    void defaultsChangeNothing()
    {
        QFETCH(QString, sample);
        QFETCH(QByteArray, rules);

        QTemporaryDir dir;
        if (sample.isEmpty()) {
            // Six players, four at the table, many ties and scores below 0.
            QRandomGenerator random(7);
            QList<Scores> hanchans;
            for (int n = 0; n < 400; ++n) {
                Scores s;
                s.fill(AbsentScore);
                const int out1 = random.bounded(6);
                const int out2 = (out1 + 1 + random.bounded(5)) % 6;
                qint32 left = 100000;
                int seated = 0;
                for (int p = 0; p < 6; ++p) {
                    if (p == out1 || p == out2)
                        continue;
                    s[p] = ++seated == 4 ? left : random.bounded(8) * 6000 - 6000;
                    left -= s[p];
                }
                hanchans.append(s);
            }
            writeSession(dir.path(), hanchans, {});
        } else {
            const QString from = QStringLiteral(VESK_SAMPLES_DIR) + u'/' + sample + u'/';
            for (const QString& name :
                 {SessionStore::settingsFileName(), SessionStore::scoreFileName()})
                QVERIFY(QFile::copy(from + name, dir.filePath(name)));
        }
        const SessionStore store(dir.path());
        const QString csv = report::ScoreboardCsv(store);
        const QString amounts = report::AmountsCsv(store);
        const QString standings = report::Standings(store);

        writeFile(HouseRulesFilePath(dir.path()), rules);
        QCOMPARE(report::ScoreboardCsv(store), csv);
        QCOMPARE(report::AmountsCsv(store), amounts);
        QCOMPARE(report::Standings(store), standings);
    }

    void theCommand_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // expected on stdout, or a text stderr contains

        QTest::newRow("standings with chips and fee")
            << QByteArray("[rules]\r\nchip=100\r\nfee=300\r\n[chips]\r\np1=-2\r\np4=2\r\n") << 0
            << u"#  名前    収支  チップ   場代    合計  半荘数\n"
               "1  A      ¥1700   ¥-200  ¥-300   ¥1200       1\n"
               "2  B       ¥200      ¥0  ¥-300   ¥-100       1\n"
               "3  C      ¥-700      ¥0  ¥-300  ¥-1000       1\n"
               "4  D     ¥-1200    ¥200  ¥-300  ¥-1300       1\n"_s;
        QTest::newRow("a value that cannot be read")
            << QByteArray("[rules]\r\nchip=100\r\nfee=3OO\r\n") << 1 << u"veskrule.ini"_s;
    }
    void theCommand()
    {
        QFETCH(QByteArray, rules);
        QFETCH(int, exitCode);
        QFETCH(QString, out);

        QTemporaryDir dir;
        writeSession(dir.path(), {{35600, 28300, 21000, 15100, AbsentScore, AbsentScore}}, rules);
        QProcess report;
        report.start(QStringLiteral(VESK_REPORT_EXE), {dir.path()});
        QVERIFY(report.waitForFinished(10000));
        QCOMPARE(report.exitCode(), exitCode);
        if (exitCode == 0) {
            QCOMPARE(QString::fromUtf8(report.readAllStandardOutput()), out);
            return;
        }
        QVERIFY(report.readAllStandardOutput().isEmpty());
        const QString error = QString::fromUtf8(report.readAllStandardError());
        QVERIFY2(error.contains(out) && error.contains(u"fee"_s) && error.contains(u"3 行目"_s),
                 qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestReportRules)
#include "tst_report_rules.moc"

// The night replayed for its summaries: statistics over the hanchans each player played,
// with tied places counted as the better place; the chart's running balances, flat where a
// player sat out; the tab-separated board; and the listing of archived sessions.
#include "app/night_export.h"
#include "app/night_summary.h"
#include "app/session.h"
#include "store/session_archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

// Marks a seat that sat out a hanchan; statistics leave it out and the chart stays flat there.
constexpr qint32 X = AbsentScore;

// Five players of six; the sixth is named but never plays. Ties at every place and in every
// form: two share first, two share second, all four equal, three share first.
Night fixture()
{
    SessionSettings settings;
    settings.names = {u"Ａ"_s, u"Ｂ"_s, u"Ｃ"_s, u"Ｄ"_s, u"Ｅ"_s, u"Ｆ"_s};
    settings.tieRule = u"1"_s;
    // The record list opens with a default HanchanRecord, then hanchans numbered 1 to 5; seat Ｆ is
    // AbsentScore in every one of them.
    return RebuildScoreboard(settings, HouseRules{},
                             {
                                 HanchanRecord{},
                                 {1, {40000, 30000, 20000, 10000, X, X}},
                                 {2, {X, 35000, 35000, 20000, 10000, X}},
                                 {3, {30000, X, 25000, 25000, 20000, X}},
                                 {4, {25000, 25000, 25000, 25000, X, X}},
                                 {5, {10000, X, 30000, 30000, 30000, X}},
                             });
}

} // namespace

class TestNightSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statisticsCountTiesAsTheBetterPlace_data()
    {
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("played");
        QTest::addColumn<QList<int>>("places");
        QTest::addColumn<int>("lasts");
        QTest::addColumn<double>("averagePlace");
        QTest::addColumn<double>("averagePoints");

        // Ａ traced: first alone in 1 and 3, tied first in 4, last in 5, out in 2; places
        // (1+1+1+4)/4 = 1.75, points (40000+30000+25000+10000)/4 = 26250.
        QTest::newRow("first three times, alone last once")
            << 1 << 4 << QList<int>{3, 0, 0, 1} << 1 << 1.75 << 26250.0;
        QTest::newRow("shares first, sits out twice")
            << 2 << 3 << QList<int>{2, 1, 0, 0} << 0 << 4.0 / 3 << 30000.0;
        QTest::newRow("every hanchan, a shared second")
            << 3 << 5 << QList<int>{3, 1, 1, 0} << 0 << 1.6 << 27000.0;
        // Ｄ traced: 10000 last, 20000 third, 25000 tied second with Ｃ so counted second, then tied
        // first twice; places 11/5 = 2.2, points 110000/5 = 22000.
        QTest::newRow("every place once, a shared first twice")
            << 4 << 5 << QList<int>{2, 1, 1, 1} << 1 << 2.2 << 22000.0;
        // Ｅ traced: last in 2 and 3, tied first in 5; places (4+4+1)/3 = 3.0, points 60000/3 =
        // 20000.
        QTest::newRow("starts late, last twice")
            << 5 << 3 << QList<int>{1, 0, 0, 2} << 2 << 3.0 << 20000.0;
        // With nothing played the averages come back as 0.0, not a division by zero.
        QTest::newRow("named, never played") << 6 << 0 << QList<int>{0, 0, 0, 0} << 0 << 0.0 << 0.0;
    }
    void statisticsCountTiesAsTheBetterPlace()
    {
        QFETCH(int, player);
        QFETCH(int, played);
        QFETCH(QList<int>, places);
        QFETCH(int, lasts);
        QFETCH(double, averagePlace);
        QFETCH(double, averagePoints);

        const Night night = fixture();
        const QList<PlayerStatistics> rows = NightStatistics(night);
        // One row per seat, including the seat that never played, so the 1-based player number
        // indexes the list.
        QCOMPARE(rows.size(), 6);
        const PlayerStatistics& s = rows[player - 1];
        QCOMPARE(s.player, player);
        QCOMPARE(s.played, played);
        // places is compared element by element as four counts, first place to fourth.
        QCOMPARE(QList<int>(s.places.begin(), s.places.end()), places);
        QCOMPARE(s.lasts, lasts);
        QCOMPARE(s.averagePlace(), averagePlace);
        QCOMPARE(s.averagePoints(), averagePoints);
        // Each rate is a count over hanchans played, and 0.0 when none were played.
        QCOMPARE(s.topRate(), played ? double(places[0]) / played : 0.0);
        QCOMPARE(s.topTwoRate(), played ? double(places[0] + places[1]) / played : 0.0);
        QCOMPARE(s.lastRate(), played ? double(lasts) / played : 0.0);

        // The total is what the bare settlement of each hanchan adds up to.
        qint64 sum = 0;
        // Adds the seat's settlement amount for every hanchan, present or not, so the balance must
        // equal that bare sum.
        for (int h = 0; h < night.hanchanCount(); ++h)
            sum += night.settlement(h).seats[player - 1].amount;
        // A player who never played has no balance at all, rather than a balance of zero.
        QCOMPARE(s.balance.has_value(), played > 0);
        QCOMPARE(qint64(s.balance.value_or(0)), sum);
    }

    void chartSeriesHoldTheBalanceWhileSittingOut()
    {
        const Night night = fixture();
        const QList<BalanceSeries> series = BalanceChartSeries(night);
        QCOMPARE(series.size(), 5); // the player who never played has no line
        for (const BalanceSeries& s : series) {
            // One point per hanchan plus the starting zero, so points[h + 1] is the running
            // balance after hanchan h.
            QCOMPARE(s.points.size(), std::size_t(night.hanchanCount() + 1));
            QCOMPARE(s.points.front(), 0);
            for (int h = 0; h < night.hanchanCount(); ++h) {
                const SeatSettlement& seat = night.settlement(h).seats[s.player - 1];
                // An absent hanchan adds nothing, which keeps the line flat.
                QCOMPARE(s.points[h + 1] - s.points[h], seat.present ? seat.amount : 0);
                // played is offset by one like points; index 0 is the start.
                QCOMPARE(bool(s.played[h + 1]), seat.present);
            }
            QCOMPARE(s.points.back(), night.balance(s.player).value());
        }
        QCOMPARE(series[0].points[2], series[0].points[1]); // Ａ sat out hanchan 2
        // series[4] is Ｅ because the series keep seat order and only Ｆ, the last seat, is dropped.
        QCOMPARE(series[4].points[1], 0);                   // Ｅ's first hanchan is the second
        QVERIFY(series[4].points[2] != 0);
    }

    void tabSeparatedBoardPastesAsATable()
    {
        SessionSettings settings;
        // The tab inside 鈴\t木 must come out as a space in the board so it cannot split the row;
        // seats 5 and 6 have no names.
        settings.names = {u"佐藤"_s, u"鈴\t木"_s, u"高橋"_s, u"田中"_s, QString(), QString()};
        const Night night = RebuildScoreboard(settings, HouseRules{},
                                              {HanchanRecord{},
                                               {1, {35600, 28300, 21000, 15100, X, X}},
                                               {2, {X, 50000, 66800, -16800, X, 0}}});
        // Seat 5 never played and gets no row; seat 6's blank name becomes プレーヤー6; an absent
        // hanchan leaves an empty cell; the balances sum to 1700 + 1450 + 2600 − 4000 − 1750 = 0.
        QCOMPARE(ScoreboardTsv(night), u"名前\t収支\t半荘 1\t半荘 2\n"
                                       "佐藤\t1700\t35600\t\n"
                                       "鈴 木\t1450\t28300\t50000\n"
                                       "高橋\t2600\t21000\t66800\n"
                                       "田中\t-4000\t15100\t-16800\n"
                                       "プレーヤー6\t-1750\t\t0\n"_s);
    }

    void archiveListsNewestFirst()
    {
        QTemporaryDir dir;
        Session session(dir.path());
        // The clock is fixed so archive folder names are predictable; the lambda holds now by
        // reference, so moving now a day later moves the clock too.
        QDateTime now(QDate(2024, 5, 1), QTime(21, 30, 0));
        session.setClock([&now] { return now; });
        session.LoadSession();
        SessionSettings settings;
        settings.names = {u"東"_s, u"南"_s, u"西"_s, u"北"_s, QString(), u"六"_s};
        session.SaveSettings(settings);
        session.RecordHanchan({40000, 30000, 20000, 10000, X, X}, {});
        // Seat 6 plays here, so this night's names are the five seats that played, leaving out
        // blank seat 5.
        session.RecordHanchan({X, 30000, 20000, 10000, X, 40000}, {});
        session.StartNewSession();
        session.RecordHanchan({40000, 30000, 20000, 10000, X, X}, {});
        session.StartNewSession(); // same second: a second folder beside the first
        now = now.addDays(1);
        session.RecordHanchan({40000, 30000, 20000, 10000, X, X}, {});
        session.StartNewSession();

        const QDir archive(session.archiveFolder());
        // A folder of another name and one whose name is no valid date (month 13) are not listed;
        // the folder whose veskini.qrl holds a bad line is listed, with a problem.
        QVERIFY(archive.mkpath(u"notes"_s));
        QVERIFY(archive.mkpath(u"20241301-000000"_s));
        QVERIFY(archive.mkpath(u"20240401-100000"_s));
        QFile broken(archive.filePath(u"20240401-100000/veskini.qrl"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\"a\",\"b\"\r\n");
        broken.close();

        const QList<ArchivedSession> list = ListArchivedSessions(session.archiveFolder());
        // Three archived nights plus the broken one; newest first puts the next day's night first
        // and the April folder last.
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].savedAt, QDateTime(QDate(2024, 5, 2), QTime(21, 30, 0)));
        QCOMPARE(list[0].hanchans, 1);
        QVERIFY(list[1].folder.endsWith(u"20240501-213000-2"_s));
        QCOMPARE(list[1].hanchans, 1);
        QVERIFY(list[2].folder.endsWith(u"20240501-213000"_s));
        QCOMPARE(list[2].names, (QStringList{u"東"_s, u"南"_s, u"西"_s, u"北"_s, u"六"_s}));
        QCOMPARE(list[2].hanchans, 2);
        QVERIFY(list[2].problem.isEmpty());
        QVERIFY(list[3].problem.contains(u"veskini.qrl"_s));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestNightSummary)
#include "tst_night_summary.moc"

// The end-of-night payments: every balance settled to the yen, nobody paying themselves,
// and no more payments than the balances need, also where a greedy match alone would
// need one more; money that a tie made vanish is named, not spread over the players.
#include "app/night.h"
#include "app/settle_up.h"

#include <QTest>
#include <numeric>

using namespace vesk;
using namespace Qt::StringLiterals;

using YenBalances = std::array<qint64, PlayerCount>;
Q_DECLARE_METATYPE(YenBalances)
Q_DECLARE_METATYPE(QList<Unmatched>)

class TestSettleUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paymentsSettleEveryBalance_data()
    {
        QTest::addColumn<YenBalances>("balances");
        QTest::addColumn<int>("payments");
        QTest::addColumn<QList<Unmatched>>("unmatched");

        QTest::newRow("nothing to settle") << YenBalances{} << 0 << QList<Unmatched>{};
        QTest::newRow("one pays one")
            << YenBalances{1200, -1200, 0, 0, 0, 0} << 1 << QList<Unmatched>{};
        QTest::newRow("one winner, three pay")
            << YenBalances{1700, 200, -700, -1200, 0, 0} << 3 << QList<Unmatched>{};
        QTest::newRow("equal amounts pair up")
            << YenBalances{500, 300, -500, -300, 0, 0} << 2 << QList<Unmatched>{};
        QTest::newRow("a pair hidden behind larger amounts")
            << YenBalances{600, 400, 300, -700, -600, 0} << 3 << QList<Unmatched>{};
        QTest::newRow("six players in two cancelling groups")
            << YenBalances{2500, -1000, -1500, 800, -300, -500} << 4 << QList<Unmatched>{};
        QTest::newRow("six players, no group cancels")
            << YenBalances{3100, -1700, 900, -1100, 250, -1450} << 5 << QList<Unmatched>{};
        QTest::newRow("money a tie made vanish")
            << YenBalances{250, 250, -500, -1000, 0, 0} << 2 << QList<Unmatched>{{4, -1000}};
        QTest::newRow("money no one pays")
            << YenBalances{1000, -400, 0, 0, 0, 0} << 1 << QList<Unmatched>{{1, 600}};
        QTest::newRow("beyond 32 bits")
            << YenBalances{4'000'000'000, -4'000'000'000, 0, 0, 0, 0} << 1 << QList<Unmatched>{};
    }
    void paymentsSettleEveryBalance()
    {
        QFETCH(YenBalances, balances);
        QFETCH(int, payments);
        QFETCH(QList<Unmatched>, unmatched);

        const PaymentPlan plan = PlanPayments(balances);
        QCOMPARE(plan.payments.size(), payments);
        QCOMPARE(plan.unmatched, unmatched);

        YenBalances settled{};
        for (const Payment& p : plan.payments) {
            QVERIFY(p.from != p.to);
            QVERIFY(p.yen > 0);
            QVERIFY(balances[p.from - 1] < 0 && balances[p.to - 1] > 0);
            settled[p.from - 1] -= p.yen;
            settled[p.to - 1] += p.yen;
        }
        for (const Unmatched& u : plan.unmatched)
            settled[u.player - 1] += u.yen;
        QCOMPARE(settled, balances);
        QCOMPARE(plan.imbalance, std::accumulate(balances.begin(), balances.end(), qint64(0)));
    }

    void chatTextNamesWhoPaysWhom()
    {
        SessionSettings settings;
        settings.names = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, QString(), QString()};
        // Rate 50, uma 500/250: 1700, 200, -700, -1200.
        const Night night = RebuildScoreboard(settings,
                                {HanchanRecord{}, {1, {35600, 28300, 21000, 15100, 999, 999}}});
        const QString text = PaymentPlanText(night, PlanPayments(NightBalances(night)));
        QCOMPARE(text, u"【収支】\n"
                       "佐藤さん ¥1700\n鈴木さん ¥200\n高橋さん ¥-700\n田中さん ¥-1200\n"
                       "【精算】\n"
                       "高橋さん → 佐藤さん ¥500\n高橋さん → 鈴木さん ¥200\n"
                       "田中さん → 佐藤さん ¥1200\n"_s);
    }

    // The same hanchan with chips worth 100 yen (佐藤 -4, 田中 +4) and a fee of 200: the
    // chips move 400 yen from 佐藤 to 田中 before the payments are planned, and the fee
    // is listed apart, to the house.
    void chipsSettleWithThePaymentsAndTheFeeGoesToTheHouse()
    {
        SessionSettings settings;
        settings.names = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, QString(), QString()};
        HouseRules house;
        house.chip = 100;
        house.fee = 200;
        house.chips = {-4, 0, 0, 4, 0, 0};
        const Night night = RebuildScoreboard(
            settings, house, {HanchanRecord{}, {1, {35600, 28300, 21000, 15100, 999, 999}}});
        QCOMPARE(NightBalances(night), (YenBalances{1300, 200, -700, -800, 0, 0}));

        const QString text = PaymentPlanText(night, PlanPayments(NightBalances(night)));
        QCOMPARE(text, u"【収支】\n"
                       "佐藤さん 収支 ¥1700 チップ ¥-400 場代 ¥-200 合計 ¥1100\n"
                       "鈴木さん 収支 ¥200 チップ ¥0 場代 ¥-200 合計 ¥0\n"
                       "高橋さん 収支 ¥-700 チップ ¥0 場代 ¥-200 合計 ¥-900\n"
                       "田中さん 収支 ¥-1200 チップ ¥400 場代 ¥-200 合計 ¥-1000\n"
                       "【精算】\n"
                       "高橋さん → 佐藤さん ¥500\n高橋さん → 鈴木さん ¥200\n"
                       "田中さん → 佐藤さん ¥800\n"
                       "【場代】\n"
                       "佐藤さん → 店 ¥200\n鈴木さん → 店 ¥200\n高橋さん → 店 ¥200\n"
                       "田中さん → 店 ¥200\n合計 ¥800\n"_s);
    }
};

QTEST_GUILESS_MAIN(TestSettleUp)
#include "tst_settle_up.moc"

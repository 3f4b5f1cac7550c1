// The end-of-night payments: every balance settled to the yen, nobody paying themselves,
// and no more payments than the balances need, also where a greedy match alone would
// need one more; money that a tie made vanish is shown as no one's, with its hanchans and
// its reason, never as a player's.
#include "app/night.h"
#include "app/settle_up.h"

#include <QTest>
#include <numeric>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

// A seat scored `A` sat the hanchan out, so every row here is played by the first four names,
// apart from the one hanchan where the fifth stands in.
constexpr qint32 A = AbsentScore;

// Builds a night through the same rebuild the program uses, with default house rules, so there are
// no chips and no fee.
Night NightOf(const SessionSettings& settings, const QList<Scores>& hanchans)
{
    // The list starts with a default record, so `records.size()` numbers the given hanchans 1, 2,
    // …; the hanchan numbers expected in the unallocated parts, such as {2, 4}, rely on this.
    QList<HanchanRecord> records{HanchanRecord{}};
    for (const Scores& scores : hanchans)
        records.append({qint16(records.size()), scores});
    return RebuildScoreboard(settings, HouseRules{}, records);
}

// Five names and an empty sixth. Switching uma off sets both uma fields to "0".
SessionSettings Rules(const char* rate, const char* tieRule, bool umaOn = true)
{
    SessionSettings settings;
    settings.names = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, u"伊藤"_s, QString()};
    settings.rate = QString::fromLatin1(rate);
    settings.tieRule = QString::fromLatin1(tieRule);
    if (!umaOn)
        settings.umaFirst = settings.umaSecond = u"0"_s;
    return settings;
}

} // namespace

using YenBalances = std::array<qint64, PlayerCount>;
// Needed so that QTest data columns and `QFETCH` can carry these types.
Q_DECLARE_METATYPE(YenBalances)
Q_DECLARE_METATYPE(SessionSettings)
Q_DECLARE_METATYPE(QList<Scores>)
Q_DECLARE_METATYPE(QList<UnallocatedPart>)

class TestSettleUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Balances in yen per player, and the fewest payments that can settle them. A row whose
    // balances do not sum to zero carries an imbalance that no payment may cover.
    void paymentsSettleEveryBalance_data()
    {
        QTest::addColumn<YenBalances>("balances");
        QTest::addColumn<int>("payments");

        QTest::newRow("nothing to settle") << YenBalances{} << 0;
        QTest::newRow("one pays one") << YenBalances{1200, -1200, 0, 0, 0, 0} << 1;
        QTest::newRow("one winner, three pay") << YenBalances{1700, 200, -700, -1200, 0, 0} << 3;
        QTest::newRow("equal amounts pair up") << YenBalances{500, 300, -500, -300, 0, 0} << 2;
        // Three payments are possible only by pairing 600 with -600. Largest with largest first
        // needs four: 700 pays 600, 600 pays 400, 200 of it pays 300, and 100 pays 100.
        QTest::newRow("a pair hidden behind larger amounts")
            << YenBalances{600, 400, 300, -700, -600, 0} << 3;
        QTest::newRow("six players in two cancelling groups")
            << YenBalances{2500, -1000, -1500, 800, -300, -500} << 4;
        // With no subset summing to zero, six nonzero balances need five payments.
        QTest::newRow("six players, no group cancels")
            << YenBalances{3100, -1700, 900, -1100, 250, -1450} << 5;
        // The sum is -1000: 500 is owed but only 1000 is paid in. The plan may not make anyone pay
        // more than they owe.
        QTest::newRow("money a tie made vanish") << YenBalances{250, 250, -500, -1000, 0, 0} << 2;
        QTest::newRow("money no one pays") << YenBalances{1000, -400, 0, 0, 0, 0} << 1;
        QTest::newRow("vanished money beside a cancelling pair")
            << YenBalances{1950, 450, -1200, -1200, -1000, 0} << 3;
        // Both amounts exceed what a 32-bit integer holds.
        QTest::newRow("beyond 32 bits")
            << YenBalances{4'000'000'000, -4'000'000'000, 0, 0, 0, 0} << 1;
    }
    void paymentsSettleEveryBalance()
    {
        QFETCH(YenBalances, balances);
        QFETCH(int, payments);

        // The imbalance is the plain sum of the balances, e.g. -1000 for the tie row.
        const PaymentPlan plan = PlanPayments(balances);
        QCOMPARE(plan.payments.size(), payments);
        const qint64 imbalance = std::accumulate(balances.begin(), balances.end(), qint64(0));
        QCOMPARE(plan.imbalance, imbalance);

        YenBalances settled{};
        for (const Payment& p : plan.payments) {
            QVERIFY(p.from != p.to);
            QVERIFY(p.yen > 0);
            // `from` and `to` are player numbers counted from 1. Money only ever flows from
            // someone who owes to someone who is owed.
            QVERIFY(balances[p.from - 1] < 0 && balances[p.to - 1] > 0);
            settled[p.from - 1] -= p.yen;
            settled[p.to - 1] += p.yen;
        }
        // Every balance is squared, except what the imbalance leaves over, which stays with
        // the side it cannot reach: no one overpays, no one is overpaid.
        qint64 leftOver = 0;
        for (int i = 0; i < PlayerCount; ++i) {
            const qint64 left = balances[i] - settled[i];
            // With a zero imbalance this allows only positive leftovers, and the sum check below
            // then forces them all to zero. For {1000, -400} the 400 is paid and 600 stays with
            // player 1, matching the +600 imbalance.
            QVERIFY2(left == 0 || (imbalance < 0 ? left < 0 : left > 0),
                     qPrintable(QString::number(i + 1)));
            // No payment pushes a balance past zero to the other side.
            QVERIFY(std::abs(left) <= std::abs(balances[i]));
            leftOver += left;
        }
        QCOMPARE(leftOver, imbalance);
    }

    // The settings and hanchans of a night, the yen that no player's balance holds, and that money
    // broken down by reason with the hanchans it came from.
    void unallocatedMoneyByReason_data()
    {
        QTest::addColumn<SessionSettings>("settings");
        QTest::addColumn<QList<Scores>>("hanchans");
        QTest::addColumn<qint64>("yen");
        QTest::addColumn<QList<UnallocatedPart>>("parts");

        // `plain` has distinct places; `tiedFirst` ties the top two.
        const Scores plain{35600, 28300, 21000, 15100, A, A};
        const Scores tiedFirst{35000, 35000, 20000, 10000, A, A};
        QTest::newRow("no tie: nothing left over")
            << Rules("50", "0") << QList<Scores>{plain, plain} << qint64(0)
            << QList<UnallocatedPart>{};
        // Tie rule 0 loses 1000 yen in each tied hanchan. Both tied hanchans, 2 and 4, fall under
        // one part of -2000.
        QTest::newRow("tied first under tie rule 0")
            << Rules("50", "0") << QList<Scores>{plain, tiedFirst, plain, tiedFirst}
            << qint64(-2000)
            << QList<UnallocatedPart>{{UnallocatedReason::TiedFirst, -2000, {2, 4}}};
        // Under tie rule 1 the tied players share first place, so nothing is lost.
        QTest::newRow("tied first shared under tie rule 1")
            << Rules("50", "1") << QList<Scores>{tiedFirst} << qint64(0)
            << QList<UnallocatedPart>{};
        QTest::newRow("three tied first under tie rule 1")
            << Rules("50", "1") << QList<Scores>{{30000, 30000, 30000, 10000, A, A}}
            << qint64(-1000) << QList<UnallocatedPart>{{UnallocatedReason::TiedFirst, -1000, {1}}};
        // With uma off, every hanchan contributes, and the part names both.
        QTest::newRow("uma off: every hanchan")
            << Rules("50", "0", false) << QList<Scores>{{40000, 30000, 20000, 10000, A, A}, plain}
            << qint64(-1950) << QList<UnallocatedPart>{{UnallocatedReason::UmaOff, -1950, {1, 2}}};
        // At rate 15 the shared amount does not split evenly, and the rounded shares leave 1 yen
        // over.
        QTest::newRow("rounded shares of a tied first")
            << Rules("15", "1") << QList<Scores>{{32500, 32500, 20000, 15000, A, A}} << qint64(1)
            << QList<UnallocatedPart>{{UnallocatedReason::ShareRounding, 1, {1}}};
        // The total is the sum of the parts: 1 + (-300) = -299.
        QTest::newRow("two reasons")
            << Rules("15", "1")
            << QList<Scores>{{32500, 32500, 20000, 15000, A, A}, {30000, 30000, 30000, 10000, A, A}}
            << qint64(-299)
            << QList<UnallocatedPart>{{UnallocatedReason::ShareRounding, 1, {1}},
                                      {UnallocatedReason::TiedFirst, -300, {2}}};
        // Shares of 362.5 and 337.5 yen round down and up.
        QTest::newRow("roundings that cancel leave nothing")
            << Rules("25", "1")
            << QList<Scores>{{34500, 34500, 20000, 11000, A, A}, {33500, 33500, 20000, 13000, A, A}}
            << qint64(0) << QList<UnallocatedPart>{};
    }
    void unallocatedMoneyByReason()
    {
        QFETCH(SessionSettings, settings);
        QFETCH(QList<Scores>, hanchans);
        QFETCH(qint64, yen);
        QFETCH(QList<UnallocatedPart>, parts);

        // The night is rebuilt from records each time, as the program does, not built by hand.
        const Night night = NightOf(settings, hanchans);
        const Unallocated unallocated = UnallocatedMoney(night);
        QCOMPARE(unallocated.yen, yen);
        QCOMPARE(unallocated.parts, parts);
        // It is exactly what the balances leave over.
        QCOMPARE(unallocated.yen, PlanPayments(night.betweenPlayers()).imbalance);
        // Explanatory lines appear exactly when some money is unallocated.
        QCOMPARE(UnallocatedTexts(night, unallocated).isEmpty(), yen == 0);
    }

    void chatTextNamesWhoPaysWhom()
    {
        // Rate 50, uma 500/250: 1700, 200, -700, -1200.
        const Night night = NightOf(Rules("50", "0"), {{35600, 28300, 21000, 15100, A, A}});
        const QString text =
            PaymentPlanText(night, PlanPayments(night.betweenPlayers()), UnallocatedMoney(night));
        // 高橋's 700 is split 500 and 200 between two winners, so three payments settle four
        // players.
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
        // Chips are counted at 100 yen each and the fee at 200 per player.
        house.chip = 100;
        house.fee = 200;
        house.chips = {-4, 0, 0, 4, 0, 0};
        const Night night = RebuildScoreboard(
            settings, house, {HanchanRecord{}, {1, {35600, 28300, 21000, 15100, 999, 999}}});
        // The chips move ±400 into the balances: 1700-400 = 1300 and -1200+400 = -800. The fee
        // stays out of them and only reduces the 合計 column, as in 佐藤's 1300-200 = 1100.
        QCOMPARE(night.betweenPlayers(), (YenBalances{1300, 200, -700, -800, 0, 0}));

        const QString text =
            PaymentPlanText(night, PlanPayments(night.betweenPlayers()), UnallocatedMoney(night));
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

    // 田中 sits out the tied hanchan; the money it leaves over is nobody's, 田中's least.
    void moneyNoOneReceivesIsNoPlayers()
    {
        // In the second hanchan 田中 sits out and 伊藤 plays, giving balances 1950, 450, -1200, -1200,
        // -1000. Their sum of -1000 is the lost share of the tie.
        const Night night = NightOf(Rules("50", "0"), {{35600, 28300, 21000, 15100, A, A},
                                                       {35000, 35000, 20000, A, 10000, A}});
        const QString text =
            PaymentPlanText(night, PlanPayments(night.betweenPlayers()), UnallocatedMoney(night));
        QCOMPARE(text, u"【収支】\n"
                       "佐藤さん ¥1950\n鈴木さん ¥450\n高橋さん ¥-1200\n田中さん ¥-1200\n"
                       "伊藤さん ¥-1000\n"
                       "【精算】\n"
                       "高橋さん → 佐藤さん ¥1200\n田中さん → 佐藤さん ¥750\n"
                       "田中さん → 鈴木さん ¥450\n"
                       "※ 受け取る人のいないお金が ¥1000 あります（誰の分でもありません）\n"
                       "　半荘 2（¥-1000）：1位が同点のため、同点ルール「0」では1位の取り分を"
                       "受け取る人がいません\n"_s);
    }

    void longListsOfHanchansAreCounted()
    {
        // Each of the 11 uma-less hanchans leaves -1000, -11000 in all.
        QList<Scores> hanchans(11, Scores{40000, 30000, 20000, 10000, A, A});
        const Night night = NightOf(Rules("50", "0", false), hanchans);
        const QStringList lines = UnallocatedTexts(night, UnallocatedMoney(night));
        // A heading line and one reason line; the hanchan list names eight and counts the other
        // three.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(
            lines[1].startsWith(u"　半荘 1、2、3、4、5、6、7、8 ほか3半荘（¥-11000）：ウマなし"_s),
            qPrintable(lines[1]));
    }
};

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestSettleUp)
#include "tst_settle_up.moc"

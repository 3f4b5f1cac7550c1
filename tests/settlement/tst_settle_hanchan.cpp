// The money of one hanchan, checked against amounts worked out by hand from the rules the
// players use: rounding to thousands, the first-place remainder, uma and the two tie rules.
#include "settlement/settle_hanchan.h"

#include <QTest>
#include <limits>

using namespace vesk;

namespace {

constexpr qint32 A = AbsentScore;

Scores seats(qint32 s1, qint32 s2, qint32 s3, qint32 s4, qint32 s5 = A, qint32 s6 = A)
{
    return {s1, s2, s3, s4, s5, s6};
}

SessionSettings settings(const QString& rate, const QString& uma1, const QString& uma2,
                         const QString& tie)
{
    SessionSettings s;
    s.rate = rate;
    s.umaFirst = uma1;
    s.umaSecond = uma2;
    s.tieRule = tie;
    return s;
}

std::array<qint32, PlayerCount> amounts(const SettlementResult& r)
{
    std::array<qint32, PlayerCount> out{};
    for (int i = 0; i < PlayerCount; ++i)
        out[i] = r.seats[i].amount;
    return out;
}

} // namespace

class TestSettleHanchan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void amounts_data();
    void amounts();
    void workedExampleInDetail();
    void roundPoints_data();
    void roundPoints();
    void roundPointsMatchesTheHundredRule();
    void roundHalfEven_data();
    void roundHalfEven();
    void rulesFromSettings_data();
    void rulesFromSettings();
    void settingsThatAreNotNumbers_data();
    void settingsThatAreNotNumbers();
    void moneyBeyond32BitsIsAnError_data();
    void moneyBeyond32BitsIsAnError();
};

void TestSettleHanchan::amounts_data()
{
    QTest::addColumn<SessionSettings>("rules");
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<Scores>("expected");
    QTest::addColumn<int>("tieClass");

    const auto std0 = settings("50", "500", "250", "0");
    const auto std1 = settings("50", "500", "250", "1");
    const int none = int(TieClass::None);
    const int first = int(TieClass::SharedFirst);
    const int second = int(TieClass::SharedSecond);

    QTest::newRow("no tie: first takes the remainder, uma by place")
        << std0 << seats(35600, 28300, 21000, 15100) << seats(1700, 200, -700, -1200, 0, 0) << none;
    QTest::newRow("no tie, seats out of order and sitting out in between")
        << std1 << Scores{A, 15100, 35600, A, 21000, 28300} << Scores{0, -1200, 1700, 0, -700, 200}
        << none;
    QTest::newRow("tied first, rule 1: equal shares of the remainder")
        << std1 << seats(35000, 35000, 20000, 10000) << seats(750, 750, -500, -1000, 0, 0) << first;
    QTest::newRow("tied first, rule 1, tied seats apart")
        << std1 << seats(20000, 35000, 10000, 35000) << seats(-500, 750, -1000, 750, 0, 0) << first;
    QTest::newRow("tied first, rule 1, odd sum: half rounds to even")
        << settings("15", "500", "250", "1") << seats(32500, 32500, 20000, 15000)
        << seats(188, 188, -150, -225, 0, 0) << first;
    QTest::newRow("tied first and tied third, rule 1")
        << std1 << seats(35000, 35000, 15000, 15000) << seats(750, 750, -750, -750, 0, 0) << first;
    QTest::newRow("tied first, rule 0: point money, no uma, no remainder")
        << std0 << seats(35000, 35000, 20000, 10000) << seats(250, 250, -500, -1000, 0, 0) << none;
    QTest::newRow("tied second, rule 1: only first and fourth get uma")
        << std1 << seats(40000, 25000, 25000, 10000) << seats(2000, -250, -250, -1500, 0, 0)
        << second;
    QTest::newRow("tied second, rule 0: no uma") << std0 << seats(40000, 25000, 25000, 10000)
                                                 << seats(1500, -250, -250, -1000, 0, 0) << none;
    QTest::newRow("tie rule 2 behaves as 0")
        << settings("50", "500", "250", "2") << seats(40000, 25000, 25000, 10000)
        << seats(1500, -250, -250, -1000, 0, 0) << none;
    QTest::newRow("tie rule that is not a number behaves as 0")
        << settings("50", "500", "250", "x") << seats(40000, 25000, 25000, 10000)
        << seats(1500, -250, -250, -1000, 0, 0) << none;
    QTest::newRow("tie rule 1.0 is rule 1")
        << settings("50", "500", "250", "1.0") << seats(40000, 25000, 25000, 10000)
        << seats(2000, -250, -250, -1500, 0, 0) << second;
    QTest::newRow("tied third, rule 1: no class, no uma")
        << std1 << seats(40000, 30000, 15000, 15000) << seats(1500, 0, -750, -750, 0, 0) << none;
    QTest::newRow("three share second, rule 1: no class, no uma")
        << std1 << seats(40000, 20000, 20000, 20000) << seats(1500, -500, -500, -500, 0, 0) << none;
    QTest::newRow("three share first: point money only")
        << std1 << seats(30000, 30000, 30000, 10000) << seats(0, 0, 0, -1000, 0, 0) << none;
    QTest::newRow("all four equal: point money only")
        << std1 << seats(25000, 25000, 25000, 25000) << seats(-250, -250, -250, -250, 0, 0) << none;
    QTest::newRow("uma off: point money for everyone, sums need not be zero")
        << settings("50", "0", "0", "1") << seats(40000, 30000, 20000, 10000)
        << seats(500, 0, -500, -1000, 0, 0) << none;
    QTest::newRow("uma off with a tied first: no shares")
        << settings("50", "0", "0", "1") << seats(35000, 35000, 20000, 10000)
        << seats(250, 250, -500, -1000, 0, 0) << none;
    QTest::newRow("uma 0 and 250 is not uma off")
        << settings("50", "0", "250", "0") << seats(40000, 30000, 20000, 10000)
        << seats(1500, 250, -750, -1000, 0, 0) << none;
    QTest::newRow("uma that rounds to 0 is uma off")
        << settings("50", "0.4", "-0.5", "0") << seats(40000, 30000, 20000, 10000)
        << seats(500, 0, -500, -1000, 0, 0) << none;
    QTest::newRow("five present seats: remainder, no uma under rule 1")
        << std1 << Scores{A, 40000, 30000, 20000, 10000, 0}
        << Scores{0, 3000, 0, -500, -1000, -1500} << none;
    QTest::newRow("six present seats: the last pays like the others")
        << std0 << Scores{50000, 40000, 30000, 20000, 10000, 0}
        << Scores{2500, 500, 0, -500, -1000, -1500} << none;
    QTest::newRow("five present, two share first, two share third, rule 1")
        << std1 << Scores{40000, 40000, 20000, 20000, 10000, A}
        << Scores{1000, 1000, -500, -500, -1000, 0} << first;
    // 4, 4, 3, 2, 1, 0 add up to 14, which is how a hanchan without a tie is recognised.
    QTest::newRow("six present, two share first: code sum 14 reads as no tie")
        << std1 << Scores{40000, 40000, 30000, 20000, 10000, 0}
        << Scores{750, 750, -250, -1000, -1000, -1500} << none;
    QTest::newRow("negative scores round towards zero")
        << std0 << seats(60000, 30000, 15000, -5300) << seats(3000, 250, -1000, -2250, 0, 0)
        << none;
    QTest::newRow("29100 and 29900 earn nothing, 29000 costs one rate")
        << settings("50", "0", "0", "0") << seats(29100, 29900, 29000, 30000)
        << seats(0, 0, -50, 0, 0, 0) << none;
    QTest::newRow("fractional rate: every seat rounds half to even")
        << settings("12.5", "500", "250", "0") << seats(45000, 27000, 21000, 7000)
        << seats(938, 212, -362, -788, 0, 0) << none;
    QTest::newRow("full-width digits in the settings")
        << settings(QStringLiteral("５０"), QStringLiteral("５００"), QStringLiteral("２５０"),
                    QStringLiteral("１"))
        << seats(40000, 25000, 25000, 10000) << seats(2000, -250, -250, -1500, 0, 0) << second;
    QTest::newRow("nobody present") << std1 << Scores{A, A, A, A, A, A} << Scores{} << none;
}

void TestSettleHanchan::amounts()
{
    QFETCH(SessionSettings, rules);
    QFETCH(Scores, scores);
    QFETCH(Scores, expected);
    QFETCH(int, tieClass);

    const SettlementResult result = SettleHanchan(scores, rules);
    QCOMPARE(::amounts(result), expected);
    QCOMPARE(int(result.tieClass), tieClass);
    for (int i = 0; i < PlayerCount; ++i) {
        QCOMPARE(result.seats[i].present, scores[i] != AbsentScore);
        QCOMPARE(result.seats[i].amount, result.seats[i].money + result.seats[i].uma);
    }
}

void TestSettleHanchan::workedExampleInDetail()
{
    const SettlementResult r =
        SettleHanchan(seats(35600, 28300, 21000, 15100), settings("50", "500", "250", "0"));
    const std::array<int, 6> codes{5, 4, 3, 2, 0, 0};
    const Scores rounded{35000, 29000, 21000, 16000, 0, 0};
    const Scores money{1200, -50, -450, -700, 0, 0};
    const Scores uma{500, 250, -250, -500, 0, 0};
    for (int i = 0; i < PlayerCount; ++i) {
        QCOMPARE(r.seats[i].rankCode, codes[i]);
        QCOMPARE(r.seats[i].roundedPoints, rounded[i]);
        QCOMPARE(r.seats[i].money, money[i]);
        QCOMPARE(r.seats[i].uma, uma[i]);
    }

    // With uma off no rank codes are computed at all.
    const SettlementResult off =
        SettleHanchan(seats(35600, 28300, 21000, 15100), settings("50", "0", "0", "1"));
    for (const SeatSettlement& seat : off.seats)
        QCOMPARE(seat.rankCode, 0);
}

void TestSettleHanchan::roundPoints_data()
{
    QTest::addColumn<qint32>("score");
    QTest::addColumn<qint32>("rounded");

    QTest::newRow("30000 and above: cut down") << 34900 << 34000;
    QTest::newRow("exactly 30000") << 30000 << 30000;
    QTest::newRow("29900 up to 30000") << 29900 << 30000;
    QTest::newRow("29100 up to 30000") << 29100 << 30000;
    QTest::newRow("29099 down") << 29099 << 29000;
    QTest::newRow("29000 stays") << 29000 << 29000;
    QTest::newRow("25000 stays") << 25000 << 25000;
    QTest::newRow("25099 down") << 25099 << 25000;
    QTest::newRow("15100 up") << 15100 << 16000;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("-100 up to zero") << -100 << 0;
    QTest::newRow("-1950 down") << -1950 << -2000;
    QTest::newRow("-4900 up") << -4900 << -4000;
    QTest::newRow("-5000 stays") << -5000 << -5000;
    QTest::newRow("-5300 up towards zero") << -5300 << -5000;
    QTest::newRow("largest score") << std::numeric_limits<qint32>::max() << 2147483000;
    QTest::newRow("smallest score") << std::numeric_limits<qint32>::min() << -2147483000;
}

void TestSettleHanchan::roundPoints()
{
    QFETCH(qint32, score);
    QFETCH(qint32, rounded);
    QCOMPARE(RoundPoints(score), rounded);
}

// The double-precision formula must agree, for every score, with the rule players state:
// below 30000, 100 or more above the thousand rounds up, anything less rounds down.
void TestSettleHanchan::roundPointsMatchesTheHundredRule()
{
    for (qint32 score = -200000; score <= 200000; ++score) {
        const qint32 below = score >= 0 ? score / 1000 * 1000 : -((-score + 999) / 1000 * 1000);
        const qint32 expected =
            score >= ReturnPoints ? below : (score - below >= 100 ? below + 1000 : below);
        if (RoundPoints(score) != expected)
            QFAIL(qPrintable(QStringLiteral("score %1 rounded to %2, expected %3")
                                 .arg(score)
                                 .arg(RoundPoints(score))
                                 .arg(expected)));
    }
}

void TestSettleHanchan::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");

    QTest::newRow("0.5 to 0") << 0.5 << qint64(0);
    QTest::newRow("1.5 to 2") << 1.5 << qint64(2);
    QTest::newRow("2.5 to 2") << 2.5 << qint64(2);
    QTest::newRow("187.5 to 188") << 187.5 << qint64(188);
    QTest::newRow("-0.5 to 0") << -0.5 << qint64(0);
    QTest::newRow("-37.5 to -38") << -37.5 << qint64(-38);
    QTest::newRow("-112.5 to -112") << -112.5 << qint64(-112);
    QTest::newRow("below a half") << 2.4999999 << qint64(2);
    QTest::newRow("above a half") << -2.5000001 << qint64(-3);
    QTest::newRow("beyond 64 bits saturates") << 1e300 << std::numeric_limits<qint64>::max();
    QTest::newRow("below 64 bits saturates") << -1e300 << std::numeric_limits<qint64>::min();
}

void TestSettleHanchan::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TestSettleHanchan::rulesFromSettings_data()
{
    QTest::addColumn<SessionSettings>("input");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint32>("uma1");
    QTest::addColumn<qint32>("uma2");
    QTest::addColumn<bool>("tieRuleOne");

    QTest::newRow("new-session values")
        << SessionSettings::NewSession() << 50.0 << 500 << 250 << false;
    QTest::newRow("fraction in the rate kept, uma halves to even")
        << settings("12.5", "250.5", "251.5", "1") << 12.5 << 250 << 252 << true;
    QTest::newRow("negative uma") << settings("100", "-500", "-250", "0") << 100.0 << -500 << -250
                                  << false;
    QTest::newRow("full-width digits")
        << settings(QStringLiteral("１００"), QStringLiteral("１０００"), QStringLiteral("５００"),
                    QStringLiteral("１"))
        << 100.0 << 1000 << 500 << true;
    QTest::newRow("empty tie rule is 0")
        << settings("50", "500", "250", "") << 50.0 << 500 << 250 << false;
    QTest::newRow("tie rule 2 is not 1")
        << settings("50", "500", "250", "2") << 50.0 << 500 << 250 << false;
}

void TestSettleHanchan::rulesFromSettings()
{
    QFETCH(SessionSettings, input);
    const SettlementRules rules = SettlementRules::FromSettings(input);
    QTEST(rules.rate, "rate");
    QTEST(rules.umaFirst, "uma1");
    QTEST(rules.umaSecond, "uma2");
    QTEST(rules.tieRuleOne(), "tieRuleOne");
    QCOMPARE(rules.tieRule, input.tieRule);
}

void TestSettleHanchan::settingsThatAreNotNumbers_data()
{
    QTest::addColumn<SessionSettings>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("rate") << settings("abc", "500", "250", "0")
                          << QStringLiteral("レートの設定「abc」は数ではありません");
    QTest::newRow("empty rate") << settings("", "500", "250", "0")
                                << QStringLiteral("レートの設定「」は数ではありません");
    QTest::newRow("uma for first") << settings("50", "abc", "250", "0")
                                   << QStringLiteral("ウマ(1位)の設定「abc」は数ではありません");
    QTest::newRow("uma for second") << settings("50", "500", "2 50", "0")
                                    << QStringLiteral("ウマ(2位)の設定「2 50」は数ではありません");
    QTest::newRow("uma beyond 32 bits")
        << settings("50", "3000000000", "250", "0")
        << QStringLiteral("ウマ(1位)の設定「3000000000」は大きすぎます");
    QTest::newRow("uma whose negation does not fit in 32 bits")
        << settings("50", "-2147483648", "250", "0")
        << QStringLiteral("ウマ(1位)の設定「-2147483648」は大きすぎます");
}

void TestSettleHanchan::settingsThatAreNotNumbers()
{
    QFETCH(SessionSettings, input);
    QFETCH(QString, message);
    try {
        SettleHanchan(seats(40000, 30000, 20000, 10000), input);
        QFAIL("no error");
    } catch (const SettlementError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestSettleHanchan::moneyBeyond32BitsIsAnError_data()
{
    QTest::addColumn<SessionSettings>("input");
    QTest::addColumn<Scores>("scores");

    constexpr qint32 max = std::numeric_limits<qint32>::max();
    QTest::newRow("point money") << settings("2000", "500", "250", "0")
                                 << seats(max, max - 1, 20000, 10000);
    QTest::newRow("huge rate") << settings("1" + QString(40, '0'), "0", "0", "0")
                               << seats(40000, 30000, 20000, 10000);
    QTest::newRow("sum of the others for the remainder")
        << settings("500", "500", "250", "0")
        << seats(40000, -2000000000, -2000000000, -2000000000);
    QTest::newRow("sum of the others for a tied-first share")
        << settings("500", "500", "250", "1")
        << seats(40000, 40000, -2000000000, -2000000000, -2000000000);
    QTest::newRow("money plus uma")
        << settings("50", "2147483647", "0", "0") << seats(40000, 30000, 20000, 10000);
}

void TestSettleHanchan::moneyBeyond32BitsIsAnError()
{
    QFETCH(SessionSettings, input);
    QFETCH(Scores, scores);
    QVERIFY_THROWS_EXCEPTION(SettlementError, SettleHanchan(scores, input));
}

QTEST_APPLESS_MAIN(TestSettleHanchan)
#include "tst_settle_hanchan.moc"

// The money of one hanchan, checked against amounts worked out by hand from the rules the
// players use: rounding to thousands, the first-place remainder, uma and the two tie rules.
#include "settlement/chips_and_fee.h"
#include "settlement/settle_hanchan.h"

#include <QTest>
#include <limits>
#include <random>

using namespace vesk;

namespace {

constexpr qint32 A = AbsentScore;

// Scores for seats 1 to 6; seats 5 and 6 sit out unless they are given a score.
Scores seats(qint32 s1, qint32 s2, qint32 s3, qint32 s4, qint32 s5 = A, qint32 s6 = A)
{
    return {s1, s2, s3, s4, s5, s6};
}

// Settings given as the same strings the settings file holds, so the tests also exercise the text
// parsing.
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

// Collects each seat's final amount into one array, so a whole hanchan compares in one step.
std::array<qint32, PlayerCount> amounts(const SettlementResult& r)
{
    std::array<qint32, PlayerCount> out{};
    for (int i = 0; i < PlayerCount; ++i)
        out[i] = r.seats[i].amount;
    return out;
}

// Rules from the settings with house rules laid over them.
SettlementRules house(const SessionSettings& s, const HouseRules& h)
{
    return SettlementRules::FromSettings(s, h);
}

// Hanchans as a long night of four to six friends produces them, with many more ties than
// a real night: scores drawn from a few round values, four to six seats present.
struct NightGenerator {
    // Seeded by the caller, so a failing hanchan comes back on every run.
    std::mt19937 random;
    // The most seats that may be present, from 4 to 6. At 4, present is always 4; at 3 or fewer
    // the modulo below would divide by zero or wrap.
    int players;

    Scores next()
    {
        // 15000, 25000 and 30000 appear twice, so equal scores, and with them ties, come up often.
        static constexpr qint32 values[] = {-12300, -5000, 0,     8800,  15000, 15000, 25000,
                                            25000,  29100, 30000, 30000, 35500, 41600, 52000};
        Scores scores;
        scores.fill(AbsentScore);
        std::array<int, PlayerCount> order{0, 1, 2, 3, 4, 5};
        std::shuffle(order.begin(), order.end(), random);
        // 4 + random % (players - 3): with players 6 this gives 4, 5 or 6 seats present.
        const int present = 4 + int(random() % unsigned(players - 3));
        for (int k = 0; k < present; ++k)
            scores[order[k]] = values[random() % std::size(values)];
        return scores;
    }
};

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
    void houseRules_data();
    void houseRules();
    void houseRulesAtDefaultSettleAsToday();
    void shortcutAgreesWithEveryStep();
    void houseRulesBeyond32BitsAreAnError_data();
    void houseRulesBeyond32BitsAreAnError();
    void zeroSumSumsToZero_data();
    void zeroSumSumsToZero();
    void chipsAndFee_data();
    void chipsAndFee();
    void chipsAndFeeBeyond32BitsAreAnError();
};

void TestSettleHanchan::amounts_data()
{
    QTest::addColumn<SessionSettings>("rules");
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<Scores>("expected");
    // The tie class is carried as an int, so rows can be compared without registering the enum
    // with the test framework.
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
    // Scores{} is all zeros: with nobody present, every amount is 0 and the class is None.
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
        // A seat is present exactly when its score is not AbsentScore, and its amount is always
        // its money plus its uma.
        QCOMPARE(result.seats[i].present, scores[i] != AbsentScore);
        QCOMPARE(result.seats[i].amount, result.seats[i].money + result.seats[i].uma);
    }
}

void TestSettleHanchan::workedExampleInDetail()
{
    const SettlementResult r =
        SettleHanchan(seats(35600, 28300, 21000, 15100), settings("50", "500", "250", "0"));
    // Rank codes 5, 4, 3, 2 for four seats without a tie, adding up to 14; absent seats get 0.
    const std::array<int, 6> codes{5, 4, 3, 2, 0, 0};
    // 35600 is at or above 30000, so it is cut down to 35000. 28300 is 300 above 28000, so it
    // rounds up to 29000; 15100 rounds up to 16000.
    const Scores rounded{35000, 29000, 21000, 16000, 0, 0};
    // Money is (rounded - 30000) / 1000 × 50: -50, -450 and -700. First takes their sum, 1200.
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
    // At or above 30000 the score is cut down to the thousand, so the largest 32-bit score still
    // fits.
    QTest::newRow("largest score") << std::numeric_limits<qint32>::max() << 2147483000;
    // The thousand below is -2147484000, and the score sits 352 above it, which is 100 or more, so
    // it rounds up to -2147483000 and fits.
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
        // below is the thousand at or under the score; for negatives the magnitude is rounded up,
        // so -1950 gives -2000.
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
    // Values just off a half round to the nearest whole, not to the even one.
    QTest::newRow("below a half") << 2.4999999 << qint64(2);
    QTest::newRow("above a half") << -2.5000001 << qint64(-3);
    // Values beyond the qint64 range saturate at its ends.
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
}

void TestSettleHanchan::settingsThatAreNotNumbers_data()
{
    QTest::addColumn<SessionSettings>("input");
    QTest::addColumn<QString>("message");

    // Each message names the setting and quotes its raw text between 「」.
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
    // try and catch rather than QVERIFY_THROWS_EXCEPTION, so the exact message can be compared.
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

// One worked example for every value of every house rule that changes a hanchan's money.
// Unless a row says otherwise: rate 50, uma 500 and 250, tie rule 0, return 30000.
void TestSettleHanchan::houseRules_data()
{
    // Rows carry whole SettlementRules, built by house() from settings and house rules.
    QTest::addColumn<SettlementRules>("rules");
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<Scores>("expected");

    const auto std0 = settings("50", "500", "250", "0");
    const auto std1 = settings("50", "500", "250", "1");
    const auto umaOff = settings("50", "0", "0", "0");
    using R = Rounding;
    using S = SettleMode;

    // Rounded with 25000 as the threshold: 35600 and 28300 cut down to 35000 and 28000,
    // 21000 stays, 15100 up to 16000. Money from 25000: +150, −200, −450; first 500.
    QTest::newRow("return 25000: +500+500, +150+250, -200-250, -450-500")
        << house(std0, {.returnPoints = 25000}) << seats(35600, 28300, 21000, 15100)
        << seats(1000, 400, -450, -950, 0, 0);
    // x = −1.7, −9, −14.9: money −85, −450, −745; first takes 1280.
    QTest::newRow("rounding none: 50 x -1.7 = -85, -450, -745, first 1280")
        << house(std0, {.rounding = R::None}) << seats(35600, 28300, 21000, 15100)
        << seats(1780, 165, -700, -1245, 0, 0);
    // Uma off, rate 10: 10 × −1.65 = −16.5 and 10 × −1.75 = −17.5 both go to the even yen.
    QTest::newRow("rounding none: -16.5 to -16, -17.5 to -18")
        << house(settings("10", "0", "0", "0"), {.rounding = R::None})
        << seats(40000, 28350, 28250, 3400) << seats(100, -16, -18, -266, 0, 0);
    // Rate 15, uma off: 15 × 4.1 = 61.5 → 62, and −61.5 → −62 (not 61.49… from 4.1 × 15).
    QTest::newRow("rounding none: 15 x 4.1 = 61.5 to 62")
        << house(settings("15", "0", "0", "0"), {.rounding = R::None})
        << seats(34100, 25900, 30000, 10000) << seats(62, -62, 0, -300, 0, 0);
    // x = 5.5, −1.5, −8.6, −15.4 → −2, −9, −15: money −100, −450, −750; first 1300.
    QTest::newRow("rounding half-up: -1.5 to -2, -8.6 to -9, -15.4 to -15")
        << house(std0, {.rounding = R::HalfUp}) << seats(35500, 28500, 21400, 14600)
        << seats(1800, 150, -700, -1250, 0, 0);
    // The same x → −1, −9, −15: money −50, −450, −750; first 1250.
    QTest::newRow("rounding five-down: -1.5 to -1, -8.6 to -9, -15.4 to -15")
        << house(std0, {.rounding = R::FiveDown}) << seats(35500, 28500, 21400, 14600)
        << seats(1750, 200, -700, -1250, 0, 0);
    // The same x → −1, −8, −15: money −50, −400, −750; first 1200.
    QTest::newRow("rounding down: -1.5 to -1, -8.6 to -8, -15.4 to -15")
        << house(std0, {.rounding = R::Down}) << seats(35500, 28500, 21400, 14600)
        << seats(1700, 200, -650, -1250, 0, 0);
    // Uma off, positive x: 1.5 → 2 (half-up), 1 (five-down), 1 (down); 1.6 → 2, 2, 1.
    QTest::newRow("half-up, positive: 31500 +100, 31600 +100")
        << house(umaOff, {.rounding = R::HalfUp}) << seats(31500, 31600, 30000, 7000)
        << seats(100, 100, 0, -1150, 0, 0);
    QTest::newRow("five-down, positive: 31500 +50, 31600 +100")
        << house(umaOff, {.rounding = R::FiveDown}) << seats(31500, 31600, 30000, 7000)
        << seats(50, 100, 0, -1150, 0, 0);
    QTest::newRow("down, positive: 31500 +50, 31600 +50")
        << house(umaOff, {.rounding = R::Down}) << seats(31500, 31600, 30000, 7000)
        << seats(50, 50, 0, -1150, 0, 0);
    // A return line off the thousands: x = 1.2 → 1, −0.6 → −1, −22.5 → −23.
    QTest::newRow("half-up from return 30500: 31700 +50, 29900 -50, 8000 -1150")
        << house(umaOff, {.returnPoints = 30500, .rounding = R::HalfUp})
        << seats(31700, 29900, 30500, 8000) << seats(50, -50, 0, -1150, 0, 0);

    // Under rule 0 each tied seat gets 250 in point money. Nobody takes the remainder and no uma
    // is paid.
    QTest::newRow("settle standard: tied first under rule 0 leaves 1000 with no receiver")
        << house(std0, {.settle = S::Standard}) << seats(35000, 35000, 20000, 10000)
        << seats(250, 250, -500, -1000, 0, 0);
    // Places 1 and 2 shared: (500 + 250) / 2 = 375 each; the remainder 1500 split 750.
    QTest::newRow("zero-sum, tied first: 750+375 each, -500-250, -1000-500")
        << house(std0, {.settle = S::ZeroSum}) << seats(35000, 35000, 20000, 10000)
        << seats(1125, 1125, -750, -1500, 0, 0);
    // Zero-sum gives first the others' remainder even with uma off, where standard settling gives
    // first only its 500 in point money.
    QTest::newRow("zero-sum, uma off: first takes the remainder 1500")
        << house(umaOff, {.settle = S::ZeroSum}) << seats(40000, 30000, 20000, 10000)
        << seats(1500, 0, -500, -1000, 0, 0);
    // Rate 15: the others pay 150 and 225; 375 split is 187 and a yen left over for seat 1.
    QTest::newRow("zero-sum, odd split: the yen left over to the lower player number")
        << house(settings("15", "500", "250", "1"), {.settle = S::ZeroSum})
        << seats(32500, 32500, 20000, 15000) << seats(563, 562, -400, -725, 0, 0);
    // Uma 502/250: places 2 to 4 share 250 − 250 − 502 = −502: −168 each, 2 yen left over
    // to seat 1, the lowest of the tied player numbers although seat 2 is first.
    QTest::newRow("zero-sum, three share second: -166, -168, -168")
        << house(settings("50", "502", "250", "0"), {.settle = S::ZeroSum})
        << seats(20000, 40000, 20000, 20000) << seats(-666, 2002, -668, -668, 0, 0);
    // With three present the uma runs 500, 0, -500. First takes the 0 + 500 the others pay, plus
    // 500.
    QTest::newRow("zero-sum, three present: uma 500, 0, -500")
        << house(std0, {.settle = S::ZeroSum}) << Scores{40000, 30000, A, 20000, A, A}
        << Scores{1000, 0, 0, -1000, 0, 0};
    // The others pay 0, 500, 1000 and 1500, so first takes 3000 plus uma 500.
    QTest::newRow("zero-sum, five present: uma 500, 250, 0, -250, -500")
        << house(std0, {.settle = S::ZeroSum}) << Scores{40000, 30000, 20000, 10000, 0, A}
        << Scores{3500, 250, -500, -1250, -2000, 0};
    QTest::newRow("zero-sum, six present: uma 500, 250, 0, 0, -250, -500")
        << house(std0, {.settle = S::ZeroSum}) << Scores{50000, 40000, 30000, 20000, 10000, 0}
        << Scores{3000, 750, 0, -500, -1250, -2000};
    // Four equal scores share every place, so no money or uma moves.
    QTest::newRow("zero-sum, all four equal: nothing moves")
        << house(std0, {.settle = S::ZeroSum}) << seats(25000, 25000, 25000, 25000)
        << seats(0, 0, 0, 0, 0, 0);

    // −2000 stays −2000: money −1600; first 2100. Seat 4 pays 1000 to seat 1.
    QTest::newRow("tobi 1000: 2100+500+1000, 0+250, -500-250, -1600-500-1000")
        << house(std0, {.tobi = 1000}) << seats(52000, 30000, 20000, -2000)
        << seats(3600, 250, -750, -3100, 0, 0);
    // Only a score below 0 pays tobi. Seat 3's 18000 pays -600 - 250.
    QTest::newRow("tobi: exactly 0 points is not below 0")
        << house(std0, {.tobi = 1000}) << seats(52000, 30000, 18000, 0)
        << seats(2600, 250, -850, -2000, 0, 0);
    // Rule 1, tied first: shares 1250 each, no uma; 1001 yen split 501 and 500.
    QTest::newRow("tobi 1001 to a tied first, rule 1: 1250+501, 1250+500")
        << house(std1, {.tobi = 1001}) << seats(45000, 45000, 12000, -2000)
        << seats(1751, 1750, -900, -2601, 0, 0);
    QTest::newRow("tobi 1001 to a tied first, zero-sum: 375+1250+501, 375+1250+500")
        << house(std1, {.settle = S::ZeroSum, .tobi = 1001}) << seats(45000, 45000, 12000, -2000)
        << seats(2126, 2125, -1150, -3101, 0, 0);
    // Uma off: point money 2000, 250, −1750 (−5300 rounds to −5000), −1500 (−100 to 0).
    // The two below 0 pay 300 each to the highest score.
    QTest::newRow("tobi 300, uma off: two below 0 pay the highest score")
        << house(umaOff, {.tobi = 300}) << Scores{A, 70000, 35300, -5300, A, -100}
        << Scores{0, 2600, 250, -2050, 0, -1800};
}

void TestSettleHanchan::houseRules()
{
    QFETCH(SettlementRules, rules);
    QFETCH(Scores, scores);
    QFETCH(Scores, expected);

    const SettlementResult result = SettleHanchan(scores, rules);
    QCOMPARE(::amounts(result), expected);
    for (const SeatSettlement& seat : result.seats)
        QCOMPARE(seat.amount, seat.money + seat.uma + seat.tobi);
    if (rules.settle == SettleMode::ZeroSum)
        QCOMPARE(result.tieClass, TieClass::None);
}

// House rules at their defaults, whether they come from a missing file or are spelled out,
// settle every hanchan as the settings alone do; so does the house code itself (reached
// with a tobi that nobody has to pay, or paid on top of exactly today's money and uma).
void TestSettleHanchan::houseRulesAtDefaultSettleAsToday()
{
    const SessionSettings variants[] = {
        settings("50", "500", "250", "0"), settings("50", "500", "250", "1"),
        settings("12.5", "0", "0", "1"), settings("15", "0", "250", "1")};
    // A fixed seed and six seats at most, so all present counts from 4 to 6 appear.
    NightGenerator night{std::mt19937(20240515), 6};
    for (int h = 0; h < 4000; ++h) {
        const Scores scores = night.next();
        for (const SessionSettings& s : variants) {
            const SettlementResult today = SettleHanchan(scores, s);
            // Rules left at their defaults settle exactly as the settings alone do.
            QCOMPARE(SettleHanchan(scores, house(s, HouseRules{})), today);
            // The same defaults, spelled out one by one.
            QCOMPARE(SettleHanchan(scores, house(s, {.returnPoints = 30000,
                                                     .rounding = Rounding::Standard,
                                                     .settle = SettleMode::Standard})),
                     today);

            // A tobi of 700 takes the house path. Taking tobi back out of each amount must leave
            // exactly today's result, so tobi only adds on top.
            SettlementResult withTobi = SettleHanchan(scores, house(s, {.tobi = 700}));
            for (int i = 0; i < PlayerCount; ++i) {
                withTobi.seats[i].amount -= withTobi.seats[i].tobi;
                withTobi.seats[i].tobi = 0;
            }
            QCOMPARE(withTobi, today);
        }
    }
}

void TestSettleHanchan::houseRulesBeyond32BitsAreAnError_data()
{
    QTest::addColumn<SettlementRules>("rules");
    QTest::addColumn<Scores>("scores");

    constexpr qint32 max = std::numeric_limits<qint32>::max();
    const auto std0 = settings("50", "500", "250", "0");
    // 2147483.647 thousands round up to 2147484000 points, one thousand beyond 32 bits.
    QTest::newRow("points rounded half-up beyond 32 bits")
        << house(std0, {.returnPoints = 0, .rounding = Rounding::HalfUp})
        << seats(max, 30000, 20000, 10000);
    // Return at the 32-bit maximum: max - 1 lies below it and 646 above its thousand, so it rounds
    // up to 2147484000, which does not fit.
    SettlementRules returnAtMax = SettlementRules::FromSettings(settings("50", "0", "0", "0"));
    returnAtMax.returnPoints = max;
    QTest::newRow("points rounded with the standard rule beyond 32 bits")
        << returnAtMax << seats(max - 1, 30000, 20000, 10000);
    // Without rounding, (2147483647 - 30000) / 1000 × 2000 still passes 32 bits.
    QTest::newRow("money without rounding")
        << house(settings("2000", "0", "0", "0"), {.rounding = Rounding::None})
        << seats(max, 30000, 20000, 10000);
    QTest::newRow("zero-sum remainder")
        << house(settings("500", "0", "0", "0"), {.settle = SettleMode::ZeroSum})
        << seats(40000, -2000000000, -2000000000, -2000000000);
    QTest::newRow("zero-sum shared uma plus money")
        << house(settings("50", "2147483647", "2147483647", "0"), {.settle = SettleMode::ZeroSum})
        << seats(40000, 40000, 20000, 10000);
    // Money −2147400000 fits; paying tobi on top of it does not.
    QTest::newRow("tobi on top of money")
        << house(settings("1000", "0", "0", "0"), {.tobi = 100000})
        << seats(40000, 30000, 20000, -2147370000);
}

void TestSettleHanchan::houseRulesBeyond32BitsAreAnError()
{
    QFETCH(SettlementRules, rules);
    QFETCH(Scores, scores);
    QVERIFY_THROWS_EXCEPTION(SettlementError, SettleHanchan(scores, rules));
}

void TestSettleHanchan::zeroSumSumsToZero_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<QString>("uma1");
    QTest::addColumn<QString>("uma2");

    // Players 4 to 6, each with three uma settings, make nine rows.
    for (int players = 4; players <= 6; ++players) {
        const QByteArray n = QByteArray::number(players);
        QTest::newRow(n + " players, uma on") << players << "500"
                                              << "250";
        // 501 and 333 do not split evenly, so leftover yen have to go somewhere.
        QTest::newRow(n + " players, odd uma") << players << "501"
                                               << "333";
        QTest::newRow(n + " players, uma off") << players << "0"
                                               << "0";
    }
}

// Every hanchan sums to 0 yen under every return line, rounding and tobi; players who share
// a score get the same amount, but for the yen a split leaves to the lowest player number.
void TestSettleHanchan::zeroSumSumsToZero()
{
    QFETCH(int, players);
    QFETCH(QString, uma1);
    QFETCH(QString, uma2);

    const Rounding roundings[] = {Rounding::Standard, Rounding::None, Rounding::HalfUp,
                                  Rounding::FiveDown, Rounding::Down};
    const qint32 returns[] = {30000, 25000, 30500};
    const QString rates[] = {QStringLiteral("50"), QStringLiteral("15"), QStringLiteral("12.5")};
    // Each row seeds differently, for example 4 × 1000 + 500 for four players with uma on.
    NightGenerator night{std::mt19937(players * 1000 + uma1.toInt()), players};
    for (int h = 0; h < 3000; ++h) {
        const Scores scores = night.next();
        // Rate and return line change every hanchan, rounding cycles over 5, the tie rule
        // alternates, and every fourth hanchan pays a tobi of 1001.
        const SettlementRules rules = house(settings(rates[h % 3], uma1, uma2, h % 2 ? "1" : "0"),
                                            {.returnPoints = returns[h % 3],
                                             .rounding = roundings[h % 5],
                                             .settle = SettleMode::ZeroSum,
                                             .tobi = h % 4 ? 0 : 1001});
        const SettlementResult result = SettleHanchan(scores, rules);

        // Summed in 64 bits, so adding six 32-bit amounts cannot overflow.
        qint64 sum = 0;
        for (int i = 0; i < PlayerCount; ++i) {
            const SeatSettlement& seat = result.seats[i];
            sum += seat.amount;
            QCOMPARE(seat.amount, seat.money + seat.uma + seat.tobi);
            for (int j = i + 1; j < PlayerCount; ++j) {
                // Only pairs where seat i is present and shares its score with seat j are checked.
                if (!seat.present || scores[j] != scores[i])
                    continue;
                // i is the lower number of the two: it may hold leftover yen, never less.
                QVERIFY2(seat.amount >= result.seats[j].amount, qPrintable(QString::number(h)));
                // Seat i is the lowest present seat with this score only if no earlier present
                // seat has it. Otherwise neither seat of the pair can hold the leftover yen, and
                // the two amounts must match.
                bool lowest = true;
                for (int k = 0; k < i; ++k)
                    lowest = lowest && !(result.seats[k].present && scores[k] == scores[i]);
                if (!lowest)
                    QCOMPARE(seat.amount, result.seats[j].amount);
            }
        }
        if (sum != 0)
            QFAIL(qPrintable(QStringLiteral("hanchan %1 sums to %2").arg(h).arg(sum)));
    }
}

void TestSettleHanchan::chipsAndFee_data()
{
    QTest::addColumn<HouseRules>("rules");
    QTest::addColumn<qint32>("chips");
    QTest::addColumn<int>("hanchans");
    QTest::addColumn<qint32>("chipYen");
    QTest::addColumn<qint32>("feeYen");

    // Default house rules charge no chips and no fee.
    QTest::newRow("chip 0, fee 0: nothing") << HouseRules{} << 12 << 9 << 0 << 0;
    QTest::newRow("chip 100 x 5 won = 500, fee 500 x 7 = 3500")
        << HouseRules{.chip = 100, .fee = 500} << 5 << 7 << 500 << 3500;
    // Chips lost give negative yen. With no hanchans played, no table fee is due.
    QTest::newRow("chip 100 x 3 lost = -300, no hanchan played: no fee")
        << HouseRules{.chip = 100, .fee = 500} << -3 << 0 << -300 << 0;
    // 100000 × 21474 = 2147400000, the largest product that still fits in 32 bits.
    QTest::newRow("largest chip and fee: 100000 x 21474 = 2147400000")
        << HouseRules{.chip = 100000, .fee = 100000} << -21474 << 21474 << -2147400000
        << 2147400000;
}

void TestSettleHanchan::chipsAndFee()
{
    QFETCH(HouseRules, rules);
    QFETCH(qint32, chips);
    QFETCH(int, hanchans);
    QTEST(ChipYen(rules, chips), "chipYen");
    QTEST(TableFeeYen(rules, hanchans), "feeYen");
}

void TestSettleHanchan::chipsAndFeeBeyond32BitsAreAnError()
{
    const HouseRules rules{.chip = 100000, .fee = 100000};
    // 100000 × 21475 = 2147500000 passes the 32-bit maximum, in either sign.
    QVERIFY_THROWS_EXCEPTION(SettlementError, ChipYen(rules, 21475));
    QVERIFY_THROWS_EXCEPTION(SettlementError, ChipYen(rules, -21475));
    // A whole night of the most hanchans a score file holds.
    QVERIFY_THROWS_EXCEPTION(SettlementError, TableFeeYen(rules, 32767));
}

// SettleHanchan takes a shortcut for the usual hanchan; over hanchans drawn to hit it and
// everything around it (ties at every place, three to six players, scores near the rounding
// edges and far out, rates that overflow), it must agree with every step taken in full,
// refusals and the player they name included.
void TestSettleHanchan::shortcutAgreesWithEveryStep()
{
    std::mt19937 random(20261213);
    // A draw from 0 to n - 1.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Scores at and around the rounding edges, together with scores far out.
    static constexpr qint32 near[] = {30000, 29900,  29100,   29000, 25000, 100,   -100, -5300,
                                      15100, 999000, -999000, 0,     64000, 35600, 28300};
    int fourPlayersSettled = 0;
    for (int k = 0; k < 300000; ++k) {
        Scores scores;
        scores.fill(AbsentScore);
        // Every tenth hanchan has 3 to 6 seats present; the rest have four, the usual case.
        const int present = k % 10 == 0 ? 3 + pick(4) : 4;
        std::array<int, PlayerCount> seats{0, 1, 2, 3, 4, 5};
        std::shuffle(seats.begin(), seats.end(), random);
        for (int p = 0; p < present; ++p) {
            const int kind = pick(4);
            // Kind 0 takes a near value and kind 1 any 32-bit value. Kinds 2 and 3 take a multiple
            // of 100 from -20000 to 59900.
            qint32 score = kind == 0   ? near[pick(15)]
                           : kind == 1 ? qint32(random()) // anywhere in 32 bits
                                       : pick(800) * 100 - 20000;
            // A drawn score equal to AbsentScore would make the seat absent, so it is replaced
            // with 1000.
            if (score == AbsentScore)
                score = 1000;
            scores[std::size_t(seats[std::size_t(p)])] = score;
        }
        if (k % 7 == 0) // a tie, for first or further down
            scores[std::size_t(seats[1])] = scores[std::size_t(seats[pick(2) == 0 ? 0 : 2])];

        SettlementRules rules;
        // Rate 0 and 2000000000 push some hanchans into refusals, and 12.5 brings in half-even
        // rounding.
        static constexpr double rates[] = {50, 100, 1, 0, 100000, 2000000000, 12.5};
        rules.setRate(rates[pick(7)]);
        // Each uma is 0, 500 or 1000 for first and 0, 250 or 500 for second, with 0 the most
        // likely.
        rules.umaFirst = pick(3) == 0 ? 0 : 500 * pick(3);
        rules.umaSecond = pick(3) == 0 ? 0 : 250 * pick(3);
        rules.tieRuleIsOne = pick(2) == 1;

        // Results are held in optionals, so a refused hanchan compares as empty, and both results
        // and messages must match.
        std::optional<SettlementResult> fast, full;
        QString fastError, fullError;
        try {
            fast = SettleHanchan(scores, rules);
        } catch (const SettlementError& e) {
            fastError = e.message();
        }
        try {
            full = SettleHanchanStepByStep(scores, rules);
        } catch (const SettlementError& e) {
            fullError = e.message();
        }
        if (fast != full || fastError != fullError) {
            QString shown;
            for (qint32 score : scores)
                shown += QString::number(score) + QLatin1Char(' ');
            // The failure lists the scores and rules, so the hanchan can be traced by hand.
            QFAIL(qPrintable(QStringLiteral("scores %1 rate %2 uma %3/%4: %5 | %6")
                                 .arg(shown)
                                 .arg(rules.rate)
                                 .arg(rules.umaFirst)
                                 .arg(rules.umaSecond)
                                 .arg(fastError, fullError)));
        }
        // Counts four-player hanchans that settled without a refusal.
        fourPlayersSettled += present == 4 && fast;
    }
    // Over 100000 of the 300000 draws must have reached a settled four-player hanchan, so the
    // shortcut is not only checked through refusals.
    QVERIFY(fourPlayersSettled > 100000);
}

QTEST_APPLESS_MAIN(TestSettleHanchan)
#include "tst_settle_hanchan.moc"

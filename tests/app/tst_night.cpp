// The night and the two tables over it: the running totals, the verdicts on a score file's
// numbers, the cells the main window shows, and the night built in one go against the
// night grown hanchan by hanchan over generated sessions.
#include "../table_view.h"
#include "app/night.h"
#include "app/read_night.h"
#include "formats/house_rules_file.h"
#include "formats/yen_text.h"
#include "store/session_store.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace vesk;

Q_DECLARE_METATYPE(HouseRules)

namespace {

constexpr qint32 A = AbsentScore;
const HanchanRecord Sentinel{};

SessionSettings tieRule(const QString& rule)
{
    SessionSettings s;
    s.tieRule = rule;
    return s;
}

QStringList balanceTexts(const Night& night)
{
    const test::Tables tables(night);
    QStringList out;
    for (int i = 1; i <= PlayerCount; ++i)
        out << tables.money().text(1, i);
    return out;
}

QList<HanchanRecord> file(const QList<Scores>& hanchans)
{
    QList<HanchanRecord> records{Sentinel};
    for (const Scores& scores : hanchans)
        records.append({qint16(records.size()), scores});
    return records;
}

// A night among four to six players that sums to 100000 each time, with many ties: scores
// are drawn from a few values so that equal scores (for first, second, third and last)
// come up often, and every so often a player scores below zero.
QList<HanchanRecord> generatedNight(QRandomGenerator& random, int players, int hanchans)
{
    QList<HanchanRecord> records{Sentinel};
    while (records.size() <= hanchans) {
        Scores scores;
        scores.fill(A);
        // Four of the players sit at the table.
        std::array<int, PlayerCount> seats{0, 1, 2, 3, 4, 5};
        for (int i = players - 1; i > 0; --i)
            std::swap(seats[std::size_t(i)], seats[std::size_t(random.bounded(i + 1))]);
        static constexpr qint32 steps[] = {-5300, 9000, 15100, 25000, 25000, 29100, 30000, 41000};
        qint32 sum = 0;
        for (int k = 0; k < 3; ++k) {
            scores[std::size_t(seats[std::size_t(k)])] = steps[random.bounded(8)];
            sum += scores[std::size_t(seats[std::size_t(k)])];
        }
        const qint32 last = 100000 - sum;
        if (last == A)
            continue;
        scores[std::size_t(seats[3])] = last;
        records.append({qint16(records.size()), scores});
    }
    return records;
}

} // namespace

class TestNight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void postSettlement_data();
    void postSettlement();
    void totalBeyond32BitsIsRefusedAndChangesNothing();
    void scoreTableCells();
    void scoreTableWidensFrom11OnAndNeverNarrows();
    void moneyTableCells();
    void sentinelOnlyNight();
    void replayIsIndependentOfEarlierTies();
    void settingsAreConvertedWhenTheFirstHanchanIsSettled();
    void numbersMustGrowAlongTheFile_data();
    void numbersMustGrowAlongTheFile();
    void numbersWithGapsAreLookedUp();
    void replayOfTheSixPlayerSample();
    void builtInOneGoEqualsBuiltHanchanByHanchan_data();
    void builtInOneGoEqualsBuiltHanchanByHanchan();
    void droppingTheLastEqualsBuildingWithoutIt_data()
    {
        builtInOneGoEqualsBuiltHanchanByHanchan_data();
    }
    void droppingTheLastEqualsBuildingWithoutIt();
    void endOfNight();
    void endOfNightBeyond32BitsIsRefused();
    void readNightReadsTheHouseRules_data();
    void readNightReadsTheHouseRules();
    void yenText_data();
    void yenText();
};

void TestNight::postSettlement_data()
{
    QTest::addColumn<std::optional<qint32>>("before");
    QTest::addColumn<qint32>("score");
    QTest::addColumn<std::optional<qint32>>("after");

    // Seat 1 of 40000, 30000, 20000, 10000 at the new-session settings wins 2000.
    QTest::newRow("first hanchan of a player")
        << std::optional<qint32>() << 40000 << std::optional<qint32>(2000);
    QTest::newRow("back to exactly 0")
        << std::optional<qint32>(-2000) << 40000 << std::optional<qint32>(0);
    QTest::newRow("stays negative")
        << std::optional<qint32>(-3500) << 40000 << std::optional<qint32>(-1500);
    QTest::newRow("absent: untouched, even before the first hanchan")
        << std::optional<qint32>() << A << std::optional<qint32>();
    QTest::newRow("absent: untouched")
        << std::optional<qint32>(-700) << A << std::optional<qint32>(-700);
}

void TestNight::postSettlement()
{
    QFETCH(std::optional<qint32>, before);
    QFETCH(qint32, score);
    QFETCH(std::optional<qint32>, after);

    const Scores scores = score == A ? Scores{A, 40000, 30000, 20000, 10000, A}
                                     : Scores{score, 30000, 20000, 10000, A, A};
    const Balances posted = PostSettlement({before, 10}, SettleHanchan(scores, SessionSettings{}));
    QCOMPARE(posted[0], after);
    QCOMPARE(posted[5], std::nullopt); // never played: nothing, not 0
}

void TestNight::totalBeyond32BitsIsRefusedAndChangesNothing()
{
    QVERIFY_THROWS_EXCEPTION(
        SettlementError,
        PostSettlement({std::numeric_limits<qint32>::max() - 100},
                       SettleHanchan({40000, 30000, 20000, 10000, A, A}, SessionSettings{})));

    // At a rate of 100000 the first of 40000, 30000, 20000, 10000 wins 3,000,500 a hanchan:
    // the 716th would pass 2^31 - 1.
    SessionSettings big;
    big.rate = QStringLiteral("100000");
    const QList<HanchanRecord> records =
        file(QList<Scores>(715, Scores{40000, 30000, 20000, 10000, A, A}));
    Night night = RebuildScoreboard(big, HouseRules{}, records);
    QCOMPARE(night.balance(1), 715 * 3000500);
    QVERIFY_THROWS_EXCEPTION(SettlementError,
                             night.settle({716, {40000, 30000, 20000, 10000, A, A}}));
    QCOMPARE(night.hanchanCount(), 715);
    QCOMPARE(night.balance(1), 715 * 3000500);

    QList<HanchanRecord> longer = records;
    longer.append(HanchanRecord{716, {40000, 30000, 20000, 10000, A, A}});
    QVERIFY_THROWS_EXCEPTION(SettlementError, RebuildScoreboard(big, HouseRules{}, longer));

    // The rebuild names the hanchan and the player whose total leaves 32 bits, whatever seat
    // they sit in and whichever way it leaves: here the winner in seat 4 at hanchan 716, or
    // the loser of 2,000,500 a hanchan in seat 1 at hanchan 1074.
    const struct {
        Scores scores;
        int hanchans;
        const char* player;
        const char* hanchan;
    } cases[] = {{{10000, 20000, 30000, 40000, A, A}, 716, "プレーヤー4の", "第716半荘"},
                 {{10000, 20000, 30000, 40000, A, A}, 715, nullptr, nullptr},
                 {{10000, A, 40000, A, 30000, 39000}, 1074, "プレーヤー1の", "第1074半荘"}};
    for (const auto& c : cases) {
        const QList<HanchanRecord> night = file(QList<Scores>(c.hanchans, c.scores));
        if (!c.player) {
            QCOMPARE(RebuildScoreboard(big, HouseRules{}, night).balance(4), 715 * 3000500);
            continue;
        }
        try {
            RebuildScoreboard(big, HouseRules{}, night);
            QFAIL("a total beyond 32 bits was not refused");
        } catch (const SettlementError& error) {
            QVERIFY2(error.message().contains(QString::fromUtf8(c.player)) &&
                         error.message().contains(QString::fromUtf8(c.hanchan)),
                     qPrintable(error.message()));
        }
    }
}

void TestNight::scoreTableCells()
{
    QList<HanchanRecord> records = file({{A, -16800, 0, 20000, 96800, A}});
    const Night night = RebuildScoreboard(SessionSettings{}, HouseRules{}, records);
    const test::Tables tables(night);
    const test::GridReader table = tables.scores();
    const QStringList stored{"", "-16800", "0", "20000", "96800", ""};
    for (int r = 1; r <= PlayerCount; ++r) {
        QCOMPARE(table.text(r, 1), stored[r - 1]);
        QCOMPARE(table.red(r, 1), r == 2);
        QCOMPARE(tables.scoreModel->number(tables.scoreModel->index(r - 1, 0)),
                 stored[r - 1].isEmpty() ? std::nullopt : std::optional(stored[r - 1].toInt()));
        QCOMPARE(table.text(r, 2), QString());
        QVERIFY(!table.red(r, 2));
    }
}

void TestNight::scoreTableWidensFrom11OnAndNeverNarrows()
{
    const Night ten =
        RebuildScoreboard(SessionSettings{}, HouseRules{},
                          file(QList<Scores>(10, Scores{40000, 30000, 20000, 10000, A, A})));
    QCOMPARE(test::Tables(ten).scores().columnCount(), 11);
    QCOMPARE(test::Tables(ten).scores().text(0, 10), QStringLiteral("半荘 10"));

    const Night twelve =
        RebuildScoreboard(SessionSettings{}, HouseRules{},
                          file(QList<Scores>(12, Scores{40000, 30000, 20000, 10000, A, A})));
    const test::Tables tables(twelve);
    QCOMPARE(tables.scores().columnCount(), 13);
    QCOMPARE(tables.scores().text(0, 11), QStringLiteral("半荘 11"));
    QCOMPARE(tables.scores().alignment(0, 12), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(tables.scores().text(1, 12), QStringLiteral("40000"));
}

void TestNight::moneyTableCells()
{
    SessionSettings settings;
    settings.names = {"東", "南", "西", "北", "", ""};
    Night night = RebuildScoreboard(
        settings, HouseRules{},
        file({{40000, 30000, 20000, 10000, A, A}, {10000, 40000, 20000, 30000, A, A}}));
    const test::Tables tables(night);
    const test::GridReader scores = tables.scores();
    const test::GridReader money = tables.money();

    QCOMPARE(balanceTexts(night), (QStringList{"¥500", "¥2250", "¥-1500", "¥-1250", "", ""}));
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(money.alignment(1, i), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(money.red(1, i), i >= 3);
        QCOMPARE(money.text(0, i), settings.names[std::size_t(i - 1)]);
        QCOMPARE(scores.text(i, 0), settings.names[std::size_t(i - 1)]);
        QCOMPARE(scores.alignment(i, 0), Qt::Alignment(Qt::AlignCenter));
    }
    QCOMPARE(money.text(1, 0), QStringLiteral("金額"));
    QCOMPARE(money.alignment(1, 0), Qt::Alignment(Qt::AlignCenter));

    // Third at 25000 costs 250 and the uma 250: back to exactly 0, which shows ¥0 in black.
    night.append(night.settle({3, {25000, 40000, 30000, 5000, A, A}}));
    QCOMPARE(money.text(1, 1), QStringLiteral("¥0"));
    QVERIFY(!money.red(1, 1));
    // Players 5 and 6 join: their cells fill, the absent players' stay as they were.
    night.append(night.settle({4, {A, A, 50000, 20000, 10000, 20000}}));
    QCOMPARE(money.text(1, 5), QStringLiteral("¥-1000"));
    QCOMPARE(money.text(1, 6), QStringLiteral("¥-500"));
    QCOMPARE(money.text(1, 1), QStringLiteral("¥0"));
}

void TestNight::sentinelOnlyNight()
{
    const Night night = RebuildScoreboard(SessionSettings{}, HouseRules{}, {Sentinel});
    const test::Tables tables(night);
    const test::GridReader table = tables.scores();
    QCOMPARE(table.columnCount(), 11);
    for (int c = 1; c < table.columnCount(); ++c)
        for (int r = 1; r <= PlayerCount; ++r) {
            QCOMPARE(table.text(r, c), QString());
            QVERIFY(!table.red(r, c));
        }
    QCOMPARE(balanceTexts(night), QStringList(6, QString()));
    QCOMPARE(night.lastNumber(), 0);
    QCOMPARE(night.scoreRange(), std::nullopt);
    QCOMPARE(RebuildScoreboard(SessionSettings{}, HouseRules{}, {}).records(),
             QList<HanchanRecord>{Sentinel});
}

// A tied-first hanchan followed by one without a tie: the second settles as if it stood
// alone (the tied first's share must not leak into it), here under both tie rules.
void TestNight::replayIsIndependentOfEarlierTies()
{
    const Scores tied{35000, 35000, 20000, 10000, A, A};
    const Scores plain{10000, 40000, 30000, 20000, A, A};

    for (const QString& rule : {QStringLiteral("1"), QStringLiteral("0")}) {
        const Night both = RebuildScoreboard(tieRule(rule), HouseRules{}, file({tied, plain}));
        const Night alone = RebuildScoreboard(tieRule(rule), HouseRules{}, file({plain}));
        QCOMPARE(alone.balances(), (Balances{-1500, 2000, 250, -750, {}, {}}));
        QCOMPARE(both.settlement(1), alone.settlement(0));
        const int share = rule == QStringLiteral("1") ? 750 : 250;
        QCOMPARE(both.balances(), (Balances{share - 1500, share + 2000, -250, -1750, {}, {}}));
    }
}

void TestNight::settingsAreConvertedWhenTheFirstHanchanIsSettled()
{
    SessionSettings broken;
    broken.rate = QStringLiteral("abc");
    const Night empty =
        RebuildScoreboard(broken, HouseRules{}, {Sentinel}); // nothing to settle yet
    QVERIFY_THROWS_EXCEPTION(SettlementError,
                             empty.settle({1, {40000, 30000, 20000, 10000, A, A}}));
    QVERIFY_THROWS_EXCEPTION(
        SettlementError,
        RebuildScoreboard(broken, HouseRules{}, file({{40000, 30000, 20000, 10000, A, A}})));
}

void TestNight::numbersMustGrowAlongTheFile_data()
{
    QTest::addColumn<QList<HanchanRecord>>("records");

    const Scores s{40000, 30000, 20000, 10000, A, A};
    QTest::newRow("first line is a hanchan") << QList<HanchanRecord>{{1, s}, {2, s}};
    QTest::newRow("first line has scores") << QList<HanchanRecord>{{0, s}, {1, s}};
    QTest::newRow("repeated number") << QList<HanchanRecord>{Sentinel, {1, s}, {1, s}};
    QTest::newRow("out of order") << QList<HanchanRecord>{Sentinel, {2, s}, {1, s}};
    QTest::newRow("a second sentinel") << QList<HanchanRecord>{Sentinel, {1, s}, Sentinel};
    QTest::newRow("negative number") << QList<HanchanRecord>{Sentinel, {-3, s}};
}

void TestNight::numbersMustGrowAlongTheFile()
{
    QFETCH(QList<HanchanRecord>, records);
    QVERIFY_THROWS_EXCEPTION(SettlementError,
                             RebuildScoreboard(SessionSettings{}, HouseRules{}, records));

    // Grown one hanchan at a time, a number that does not follow is refused the same way.
    const Scores s{40000, 30000, 20000, 10000, A, A};
    const Night night = RebuildScoreboard(SessionSettings{}, HouseRules{}, {Sentinel, {5, s}});
    for (qint16 number : {5, 4, 0, -1})
        QVERIFY_THROWS_EXCEPTION(SettlementError, night.settle({number, s}));
    QCOMPARE(night.settle({9, s}).record.number, 9);
}

void TestNight::numbersWithGapsAreLookedUp()
{
    const Scores s{40000, 30000, 20000, 10000, A, A};
    const Night night =
        RebuildScoreboard(SessionSettings{}, HouseRules{}, {Sentinel, {1, s}, {4, s}, {12, s}});
    QCOMPARE(night.indexOfNumber(1), 0);
    QCOMPARE(night.indexOfNumber(4), 1);
    QCOMPARE(night.indexOfNumber(12), 2);
    for (int missing : {0, 2, 3, 5, 11, 13, -1})
        QCOMPARE(night.indexOfNumber(missing), -1);
    const test::Tables tables(night);
    QCOMPARE(tables.scores().columnCount(), 13);
    QCOMPARE(tables.scores().text(1, 4), QStringLiteral("40000"));
    QCOMPARE(tables.scores().text(1, 3), QString());
}

// Fourteen hanchans among six players, tie rule "1", with a tied first (3) and a tied
// second (5). The totals were worked out by hand, hanchan by hanchan.
void TestNight::replayOfTheSixPlayerSample()
{
    const QDir sample(QStringLiteral(VESK_SAMPLES_DIR "/six-players"));
    QVERIFY(sample.exists());
    const Night night = ReadNight(SessionStore(sample.path()));
    const test::Tables tables(night);
    const test::GridReader table = tables.scores();

    QCOMPARE(balanceTexts(night),
             (QStringList{"¥1050", "¥5000", "¥600", "¥-5200", "¥-150", "¥-1300"}));
    for (int i = 1; i <= PlayerCount; ++i)
        QCOMPARE(tables.money().red(1, i), i >= 4);

    QCOMPARE(table.columnCount(), 15);
    QCOMPARE(table.text(0, 14), QStringLiteral("半荘 14"));
    QCOMPARE(table.text(1, 8), QStringLiteral("-12200"));
    QVERIFY(table.red(1, 8));
    QCOMPARE(table.text(2, 12), QStringLiteral("0"));
    QVERIFY(!table.red(2, 12));
    QCOMPARE(table.text(1, 1), QString());
}

void TestNight::builtInOneGoEqualsBuiltHanchanByHanchan_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<QString>("tieRule");
    QTest::addColumn<bool>("umaOn");
    QTest::addColumn<HouseRules>("house");

    for (int players : {4, 5, 6}) {
        for (const char* rule : {"0", "1"}) {
            QTest::addRow("%d players, tie rule %s", players, rule)
                << players << QString::fromLatin1(rule) << true << HouseRules{};
        }
        QTest::addRow("%d players, uma off", players)
            << players << QStringLiteral("1") << false << HouseRules{};
    }
    // The night settles every hanchan under its house rules, both ways alike; the fee
    // and chips ride along without touching the running totals.
    HouseRules zeroSum;
    zeroSum.returnPoints = 25000;
    zeroSum.rounding = Rounding::FiveDown;
    zeroSum.settle = SettleMode::ZeroSum;
    zeroSum.tobi = 300;
    zeroSum.fee = 200;
    QTest::addRow("6 players, house rules, zero-sum")
        << 6 << QStringLiteral("0") << true << zeroSum;
    HouseRules mixed = zeroSum;
    mixed.settle = SettleMode::Standard;
    mixed.rounding = Rounding::None;
    mixed.chip = 100;
    mixed.chips = {5, -5, 0, 0, 0, 0};
    QTest::addRow("5 players, house rules, uma off") << 5 << QStringLiteral("1") << false << mixed;
}

void TestNight::builtInOneGoEqualsBuiltHanchanByHanchan()
{
    QFETCH(int, players);
    QFETCH(QString, tieRule);
    QFETCH(bool, umaOn);
    QFETCH(HouseRules, house);

    SessionSettings settings;
    settings.tieRule = tieRule;
    if (!umaOn)
        settings.umaFirst = settings.umaSecond = QStringLiteral("0");
    QRandomGenerator random(quint32(players * 31 + tieRule.toInt() * 7 + umaOn));
    const QList<HanchanRecord> records = generatedNight(random, players, 300);

    const Night whole = RebuildScoreboard(settings, house, records);
    Night grown(settings, house);
    for (const HanchanRecord& record : records.mid(1)) {
        grown.append(grown.settle(record));
    }

    QCOMPARE(grown.records(), whole.records());
    QCOMPARE(grown.hanchanCount(), 300);
    int ties = 0;
    for (int h = 0; h < whole.hanchanCount(); ++h) {
        QCOMPARE(grown.settlement(h), whole.settlement(h));
        QCOMPARE(
            whole.settlement(h),
            SettleHanchan(records[h + 1].scores, SettlementRules::FromSettings(settings, house)));
        for (int p = 1; p <= PlayerCount; ++p)
            QCOMPARE(grown.balanceAfter(h, p), whole.balanceAfter(h, p));
        int codes = 0;
        for (const SeatSettlement& seat : whole.settlement(h).seats)
            codes += seat.rankCode;
        ties += umaOn && players == 4 && codes != 14;
        if (house.settle == SettleMode::ZeroSum) {
            qint64 sum = 0;
            for (const SeatSettlement& seat : whole.settlement(h).seats)
                sum += seat.amount;
            QCOMPARE(sum, 0);
        }
    }
    QCOMPARE(grown.balances(), whole.balances());

    // The score range bounds every present score, and is reached.
    qint32 lowest = std::numeric_limits<qint32>::max();
    qint32 highest = std::numeric_limits<qint32>::min();
    for (const HanchanRecord& record : records.mid(1))
        for (const qint32 score : record.scores)
            if (HanchanRecord::isPresent(score)) {
                lowest = std::min(lowest, score);
                highest = std::max(highest, score);
            }
    QCOMPARE(whole.scoreRange(), std::optional(Night::ScoreRange{lowest, highest}));
    QCOMPARE(grown.scoreRange(), whole.scoreRange());
    if (umaOn && players == 4)
        QVERIFY2(ties > 30, "the generated night should hold many ties");

    // The running totals are the sums of the amounts.
    std::array<qint64, PlayerCount> sums{};
    for (int h = 0; h < whole.hanchanCount(); ++h)
        for (int i = 0; i < PlayerCount; ++i)
            sums[std::size_t(i)] += whole.settlement(h).seats[std::size_t(i)].amount;
    for (int p = 1; p <= PlayerCount; ++p)
        QCOMPARE(qint64(whole.balance(p).value_or(0)), sums[std::size_t(p - 1)]);

    QCOMPARE(test::Tables(grown).scores().dump(), test::Tables(whole).scores().dump());
    QCOMPARE(balanceTexts(grown), balanceTexts(whole));
    QCOMPARE(whole.houseRules(), house);
    QVERIFY(house.isDefault() ||
            whole.settlement(0) != SettleHanchan(records[1].scores, settings) ||
            whole.settlement(1) != SettleHanchan(records[2].scores, settings));
}

// An undo drops the night's last step instead of settling the rest again: hanchan by
// hanchan down to none, the night left must be the one built without it, its running totals,
// the players who have one, the score range and the end of the night included.
void TestNight::droppingTheLastEqualsBuildingWithoutIt()
{
    QFETCH(int, players);
    QFETCH(QString, tieRule);
    QFETCH(bool, umaOn);
    QFETCH(HouseRules, house);

    SessionSettings settings;
    settings.tieRule = tieRule;
    if (!umaOn)
        settings.umaFirst = settings.umaSecond = QStringLiteral("0");
    QRandomGenerator random(quint32(players * 17 + tieRule.toInt() * 3 + umaOn));
    const QList<HanchanRecord> records = generatedNight(random, players, 120);

    Night night = RebuildScoreboard(settings, house, records);
    for (qsizetype kept = records.size() - 1; kept >= 1; --kept) {
        night.dropLast(night.withoutLast());
        const Night built = RebuildScoreboard(settings, house, records.first(kept));
        QCOMPARE(night.records(), built.records());
        QCOMPARE(night.hanchanCount(), built.hanchanCount());
        QCOMPARE(night.balances(), built.balances());
        QCOMPARE(night.scoreRange(), built.scoreRange());
        for (int p = 1; p <= PlayerCount; ++p) {
            QCOMPARE(night.hanchansPlayed(p), built.hanchansPlayed(p));
            QCOMPARE(night.endOfNight(p), built.endOfNight(p));
            if (built.hanchanCount() > 0)
                QCOMPARE(night.balanceAfter(built.hanchanCount() - 1, p),
                         built.balanceAfter(built.hanchanCount() - 1, p));
        }
    }
    // What is left takes a hanchan as a night built so would.
    const HanchanRecord next{1, records[1].scores};
    QCOMPARE(night.settle(next).after,
             RebuildScoreboard(settings, house, records.first(2)).balances());
}

// Two hanchans at the new-session settings, chips worth 100 yen and a table fee of 300.
// Each hanchan of 40000, 30000, 20000, 10000 gives 2000, 250, -750, -1500; the first is
// played by players 1 … 4, the second by players 1, 2, 4 and 5.
void TestNight::endOfNight()
{
    HouseRules house;
    house.chip = 100;
    house.fee = 300;
    house.chips = {3, -1, 0, -4, 0, 2}; // player 6 never played, yet holds chips
    const Night night = RebuildScoreboard(
        SessionSettings{}, house,
        file({{40000, 30000, 20000, 10000, A, A}, {40000, 30000, A, 20000, 10000, A}}));
    QCOMPARE(night.balances(), (Balances{4000, 500, -750, -2250, -1500, {}}));
    QVERIFY(night.hasChipsOrFee());

    // The end-of-night row: total = balance + chips + fee, the fee as the yen it takes.
    const std::array<qint32, PlayerCount> chips{300, -100, 0, -400, 0, 200};
    const std::array<qint32, PlayerCount> fees{600, 600, 300, 600, 300, 0};
    const std::array<std::optional<qint32>, PlayerCount> finals{3700,  -200,  -1050,
                                                                -3250, -1800, 200};
    for (int p = 1; p <= PlayerCount; ++p) {
        const auto row = night.endOfNight(p);
        QVERIFY(row);
        QCOMPARE(row->chips, chips[std::size_t(p - 1)]);
        QCOMPARE(row->fee, -fees[std::size_t(p - 1)]);
        QCOMPARE(row->total, finals[std::size_t(p - 1)]);
        QCOMPARE(row->total, row->balance + row->chips + row->fee);
    }
    QVERIFY(night.settlesUp(6));

    // Without a chip value the chips are worth nothing, and a player who never played has
    // no final total; without chip and fee the end of the night is the balance.
    house.chip = 0;
    house.fee = 0;
    const Night plain =
        RebuildScoreboard(SessionSettings{}, house, file({{40000, 30000, 20000, 10000, A, A}}));
    QVERIFY(!plain.hasChipsOrFee());
    QCOMPARE(plain.chipYen(1), 0);
    QCOMPARE(plain.endOfNight(1)->total, plain.balance(1));
    QCOMPARE(plain.endOfNight(6), std::nullopt);
}

// A rate of 100000: 200000, 0, -50000, -50000 (the last two tied: no uma) wins player 1
// 19,000,000 yen a hanchan. With 20000 chips worth 100000 yen each (2,000,000,000), the
// eighth such hanchan takes the final total past 2^31 - 1 although the running total fits.
void TestNight::endOfNightBeyond32BitsIsRefused()
{
    SessionSettings settings;
    settings.rate = QStringLiteral("100000");
    HouseRules house;
    house.chip = 100000;
    house.chips = {20000, -20000, 0, 0, 0, 0};
    const Scores big{200000, 0, -50000, -50000, A, A};
    QList<Scores> seven(7, big);

    const Night night = RebuildScoreboard(settings, house, file(seven));
    QCOMPARE(night.endOfNight(1)->total, 2'000'000'000 + 7 * 19'000'000);
    QVERIFY_THROWS_EXCEPTION(SettlementError, night.settle({8, big}));
    QVERIFY_THROWS_EXCEPTION(SettlementError,
                             RebuildScoreboard(settings, house, file(seven + QList<Scores>{big})));
    house.chip = 0; // the same hanchans without chips are a night like any other
    QCOMPARE(RebuildScoreboard(settings, house, file(seven + QList<Scores>{big})).hanchanCount(),
             8);

    // Chips alone beyond 32 bits: refused before any hanchan.
    house.chip = 100000;
    house.chips = {30000, -30000, 0, 0, 0, 0};
    QVERIFY_THROWS_EXCEPTION(SettlementError, Night(settings, house));
}

void TestNight::readNightReadsTheHouseRules_data()
{
    QTest::addColumn<QByteArray>("rules"); // null: no veskrule.ini
    QTest::addColumn<QString>("error");    // empty: read
    QTest::addColumn<QStringList>("balances");

    const QStringList sample{"¥1050", "¥5000", "¥600", "¥-5200", "¥-150", "¥-1300"};
    QTest::newRow("no file: the settings alone") << QByteArray() << QString() << sample;
    QTest::newRow("only defaults: the same night")
        << QByteArray(
               "[rules]\r\nreturn=30000\r\nrounding=standard\r\nsettle=standard\r\ntobi=0\r\n"
               "chip=0\r\nfee=0\r\n")
        << QString() << sample;
    // Empty balances: the file is read and changes the money.
    QTest::newRow("zero-sum") << QByteArray("[rules]\nsettle=zero-sum\n") << QString()
                              << QStringList{};
    QTest::newRow("a value that cannot be read names the file and the key")
        << QByteArray("[rules]\r\nrounding=up\r\n") << QStringLiteral("rounding") << QStringList{};
}

void TestNight::readNightReadsTheHouseRules()
{
    QFETCH(QByteArray, rules);
    QFETCH(QString, error);
    QFETCH(QStringList, balances);

    QTemporaryDir dir;
    const QString sample = QStringLiteral(VESK_SAMPLES_DIR "/six-players/");
    for (const QString& name : {SessionStore::settingsFileName(), SessionStore::scoreFileName()})
        QVERIFY(QFile::copy(sample + name, dir.filePath(name)));
    if (!rules.isNull()) {
        QFile f(HouseRulesFilePath(dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rules);
    }
    const SessionStore store(dir.path());
    if (!error.isEmpty()) {
        try {
            ReadNight(store);
            QFAIL("a broken veskrule.ini was read");
        } catch (const StoreError& e) {
            QVERIFY2(e.message().contains(HouseRulesFileName()) && e.message().contains(error),
                     qPrintable(e.message()));
        }
        return;
    }
    const Night night = ReadNight(store);
    const HouseRules house = ParseHouseRules(rules, QString());
    QCOMPARE(night.houseRules(), house);
    const SettlementRules settled = SettlementRules::FromSettings(night.settings(), house);
    for (int h = 0; h < night.hanchanCount(); ++h)
        QCOMPARE(night.settlement(h), SettleHanchan(night.hanchan(h).scores, settled));
    if (!balances.isEmpty())
        QCOMPARE(balanceTexts(night), balances);
    else
        QCOMPARE_NE(balanceTexts(night),
                    (QStringList{"¥1050", "¥5000", "¥600", "¥-5200", "¥-150", "¥-1300"}));
}

void TestNight::yenText_data()
{
    QTest::addColumn<qint64>("yen");
    QTest::addColumn<QString>("text");

    QTest::newRow("positive") << qint64(1500) << QStringLiteral("¥1500");
    QTest::newRow("negative: minus after the sign") << qint64(-1500) << QStringLiteral("¥-1500");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("¥0");
    QTest::newRow("smallest total")
        << qint64(std::numeric_limits<qint32>::min()) << QStringLiteral("¥-2147483648");
}

void TestNight::yenText()
{
    QFETCH(qint64, yen);
    QFETCH(QString, text);
    QCOMPARE(text.front(), QChar(0x00A5));
    QCOMPARE(YenText(yen), text);
}

QTEST_APPLESS_MAIN(TestNight)
#include "tst_night.moc"

// The scoreboard: posting into the balances, colouring negative scores, showing one
// hanchan and replaying a whole score file, down to a real sample session replayed
// through the session store.
#include "settlement/scoreboard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace vesk;

namespace {

// Short alias for the score that marks a seat as not playing in a hanchan.
constexpr qint32 A = AbsentScore;

HanchanRecord record(qint16 number, Scores scores)
{
    return HanchanRecord{number, scores};
}

// A default-constructed record. Every replayed score list starts with it, and a list holding only
// it settles nothing.
const HanchanRecord Sentinel{};

// Settings with only the tie rule changed; every other field keeps its default.
SessionSettings tieRule(const QString& rule)
{
    SessionSettings s;
    s.tieRule = rule;
    return s;
}

// Balances sit in row 1 of the money table, with column i for player i. This returns their texts
// for players 1 to PlayerCount, and an empty text for a player with no balance.
QStringList balanceTexts(const MoneyTable& money)
{
    QStringList out;
    for (int i = 1; i <= PlayerCount; ++i)
        out << money.text(1, i);
    return out;
}

} // namespace

class TestScoreboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void postSettlement_data();
    void postSettlement();
    void absentSeatKeepsItsCell();
    void totalBeyond32BitsChangesNothing();
    void markNegativeScores();
    void showHanchanWidensFrom11On();
    void showHanchanWritesTypedOrStoredScores();
    void sentinelOnlyFile();
    void replayIsIndependentOfEarlierTies();
    void replayAddsOntoShownBalances();
    void replayConvertsSettingsOnlyWhenNeeded();
    void replayOfTheSixPlayerSample();
};

void TestScoreboard::postSettlement_data()
{
    // An empty optional means player 1 has no balance yet, which is what a first hanchan looks
    // like.
    QTest::addColumn<std::optional<qint32>>("before");
    QTest::addColumn<qint32>("score");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("colour");

    // Seat 1 of 40000, 30000, 20000, 10000 at the new-session settings wins 2000.
    QTest::newRow("first hanchan of a player")
        << std::optional<qint32>() << 40000 << QStringLiteral("¥2000") << ColourBlack;
    QTest::newRow("back to exactly 0 is black")
        << std::optional<qint32>(-2000) << 40000 << QStringLiteral("¥0") << ColourBlack;
    QTest::newRow("negative total is red")
        << std::optional<qint32>(-3500) << 40000 << QStringLiteral("¥-1500") << ColourRed;
    QTest::newRow("positive again turns black")
        << std::optional<qint32>(-1500) << 40000 << QStringLiteral("¥500") << ColourBlack;
}

void TestScoreboard::postSettlement()
{
    QFETCH(std::optional<qint32>, before);
    QFETCH(qint32, score);

    MoneyTable money;
    money.setBalance(1, before);
    // Colours player 1's cell as the view shows it before posting: red when the balance is below
    // 0, otherwise black.
    money.setForeColour(1, 1, before && *before < 0 ? ColourRed : ColourBlack);
    const Scores scores{score, 30000, 20000, 10000, A, A};
    PostSettlement(money, scores, SettleHanchan(scores, SessionSettings{}));

    QTEST(money.text(1, 1), "after");
    QTEST(money.foreColour(1, 1), "colour");
    QCOMPARE(money.alignment(1, 1), int(AlignRightCenter));
    // Player 4 at 10000 pays the same in every row: point money (10000 - 30000) / 1000 × 50 =
    // -1000, plus uma -500, gives ¥-1500 in red.
    QCOMPARE(money.text(1, 4), QStringLiteral("¥-1500"));
    QCOMPARE(money.foreColour(1, 4), ColourRed);
}

// Player 5 sits out. Posting leaves its balance text, red colour and own alignment as they were,
// and player 6, who never played, stays empty.
void TestScoreboard::absentSeatKeepsItsCell()
{
    MoneyTable money;
    money.setBalance(5, -700);
    money.setForeColour(1, 5, ColourRed);
    money.setAlignment(1, 5, AlignLeftBottom);
    const Scores scores{40000, 30000, 20000, 10000, A, A};
    PostSettlement(money, scores, SettleHanchan(scores, SessionSettings{}));

    QCOMPARE(money.text(1, 5), QStringLiteral("¥-700"));
    QCOMPARE(money.foreColour(1, 5), ColourRed);
    QCOMPARE(money.alignment(1, 5), int(AlignLeftBottom));
    QVERIFY(money.isEmpty(1, 6)); // never played: empty, not ¥0
}

void TestScoreboard::totalBeyond32BitsChangesNothing()
{
    ScoreTable table;
    MoneyTable money;
    // 100 below the 32-bit maximum. Player 1's 2000 for winning would overflow, so ShowHanchan
    // throws before it touches either table.
    money.setBalance(1, std::numeric_limits<qint32>::max() - 100);
    const auto rec = record(11, {40000, 30000, 20000, 10000, A, A});
    QVERIFY_THROWS_EXCEPTION(SettlementError,
                             ShowHanchan(table, money, rec, SettlementRules::FromSettings({})));

    QCOMPARE(money.balance(1), std::numeric_limits<qint32>::max() - 100);
    QVERIFY(money.isEmpty(1, 2));
    // Hanchan 11 would have added a twelfth column, but the column count is still 11 after the
    // refusal.
    QCOMPARE(table.columnCount(), 11);
}

void TestScoreboard::markNegativeScores()
{
    ScoreTable table;
    table.setColumnCount(13);
    table.setText(0, 12, QStringLiteral("-header"));
    table.setText(1, 0, QStringLiteral("-name"));
    table.setForeColour(1, 0, 12345);
    // setNumber writes the number as text. Colours below are decided by whether the text starts
    // with a minus sign, so typed "-500" turns red and "016800" stays black.
    table.setNumber(1, 12, -16800);
    table.setNumber(2, 12, 0);
    table.setText(3, 12, QStringLiteral("-500"));   // typed
    table.setText(4, 12, QStringLiteral("016800")); // typed
    table.setForeColour(5, 12, ColourRed);          // empty now, red before
    table.setForeColour(2, 12, ColourRed);

    MarkNegativeScores(table);
    QCOMPARE(table.foreColour(1, 12), ColourRed);
    QCOMPARE(table.foreColour(2, 12), ColourBlack);
    QCOMPARE(table.foreColour(3, 12), ColourRed);
    // A leading zero is not a minus sign, so "016800" stays black.
    QCOMPARE(table.foreColour(4, 12), ColourBlack);
    // An empty cell is reset to black even if it was red before.
    QCOMPARE(table.foreColour(5, 12), ColourBlack);
    QCOMPARE(table.foreColour(0, 12), ColourBlack); // header row untouched
    QCOMPARE(table.foreColour(1, 0), 12345);        // name column untouched
}

void TestScoreboard::showHanchanWidensFrom11On()
{
    ScoreTable table;
    MoneyTable money;
    const auto rules = SettlementRules::FromSettings({});
    const Scores scores{40000, 30000, 20000, 10000, A, A};

    // Hanchan 10 still fits the start-up width of a name column plus ten hanchan columns, so no
    // header is written.
    ShowHanchan(table, money, record(10, scores), rules);
    QCOMPARE(table.columnCount(), 11);
    QVERIFY(table.isEmpty(0, 10)); // the first ten headers are written at start-up

    ShowHanchan(table, money, record(11, scores), rules);
    QCOMPARE(table.columnCount(), 12);
    // From hanchan 11 on, column n is added for hanchan n, with a centred header.
    QCOMPARE(table.text(0, 11), QStringLiteral("半荘 11"));
    QCOMPARE(table.alignment(0, 11), int(AlignCenter));

    ShowHanchan(table, money, record(12, scores), rules);
    QCOMPARE(table.columnCount(), 13);
    QCOMPARE(table.text(0, 12), QStringLiteral("半荘 12"));
    QCOMPARE(table.text(1, 12), QStringLiteral("40000"));

    // A number out of order never cuts off columns already shown.
    ShowHanchan(table, money, record(11, scores), rules);
    QCOMPARE(table.columnCount(), 13);
    QCOMPARE(table.text(1, 12), QStringLiteral("40000"));

    QVERIFY_THROWS_EXCEPTION(SettlementError, ShowHanchan(table, money, record(-1, scores), rules));
    // Four ShowHanchan calls succeeded, each posting 2000 to player 1. The hanchan numbered -1
    // threw before posting anything.
    QCOMPARE(money.balance(1), 4 * 2000);
}

void TestScoreboard::showHanchanWritesTypedOrStoredScores()
{
    ScoreTable table;
    MoneyTable money;
    const auto rules = SettlementRules::FromSettings({});
    for (int r = 1; r <= PlayerCount; ++r)
        table.setText(r, 1, QStringLiteral("old"));

    const SettlementResult result =
        ShowHanchan(table, money, record(1, {A, -16800, 0, 20000, 96800, A}), rules);
    const QStringList stored{"", "-16800", "0", "20000", "96800", ""};
    for (int r = 1; r <= PlayerCount; ++r)
        QCOMPARE(table.text(r, 1), stored[r - 1]);
    // Present seats 2 to 5 round to -16000, 0, 20000 and 96800. The first three pay -2300, -1500
    // and -500 in point money, so seat 5 takes the remainder 4300 plus uma 500.
    QCOMPARE(result.seats[4].amount, 4300 + 500);
    QCOMPARE(money.text(1, 5), QStringLiteral("¥4800"));

    const QStringList typed{"", "-16800", "0", "016800", "100000", ""};
    // With typed texts given, those texts are written exactly as typed, for example "016800"
    // rather than the stored 16800.
    ShowHanchan(table, money, record(2, {A, -16800, 0, 16800, 100000, A}), rules, &typed);
    for (int r = 1; r <= PlayerCount; ++r)
        QCOMPARE(table.text(r, 2), typed[r - 1]);
}

void TestScoreboard::sentinelOnlyFile()
{
    ScoreTable table;
    MoneyTable money;
    // Red cells set beforehand must come back black after a rebuild from a file with no hanchans.
    table.setForeColour(3, 4, ColourRed);
    table.setForeColour(6, 10, ColourRed);

    RebuildScoreboard({Sentinel}, SessionSettings{}, table, money);
    QCOMPARE(table.columnCount(), 11);
    for (int c = 1; c < table.columnCount(); ++c)
        for (int r = 1; r <= PlayerCount; ++r) {
            QVERIFY(table.isEmpty(r, c));
            QCOMPARE(table.foreColour(r, c), ColourBlack);
        }
    QCOMPARE(balanceTexts(money), QStringList(6, QString()));
}

// A tied-first hanchan followed by one without a tie: the second settles as if it stood
// alone (the tied first's share must not leak into it), here under both tie rules.
void TestScoreboard::replayIsIndependentOfEarlierTies()
{
    // Two seats share first under rule "1"; the amounts rows give them 750 each, and rule "0"
    // gives them 250 each as point money.
    const HanchanRecord tied = record(1, {35000, 35000, 20000, 10000, A, A});
    const HanchanRecord plain = record(2, {10000, 40000, 30000, 20000, A, A});

    for (const QString& rule : {QStringLiteral("1"), QStringLiteral("0")}) {
        ScoreTable table;
        MoneyTable money;
        RebuildScoreboard({Sentinel, tied, plain}, tieRule(rule), table, money);
        ScoreTable aloneTable;
        MoneyTable alone;
        RebuildScoreboard({Sentinel, plain}, tieRule(rule), aloneTable, alone);

        // Settled alone, the plain hanchan gives seat 2 1500 + 500, seat 3 0 + 250, seat 4 -500 -
        // 250 and seat 1 -1000 - 500.
        QCOMPARE(balanceTexts(alone), (QStringList{"¥-1500", "¥2000", "¥250", "¥-750", "", ""}));
        const int share = rule == QStringLiteral("1") ? 750 : 250;
        QCOMPARE(balanceTexts(money),
                 (QStringList{MoneyTable::BalanceText(share - 1500),
                              MoneyTable::BalanceText(share + 2000), "¥-250", "¥-1750", "", ""}));
    }
}

void TestScoreboard::replayAddsOntoShownBalances()
{
    ScoreTable table;
    MoneyTable money;
    // Balances already shown stay in place: seat 1 ends at 100 + 2000, and seat 5, who sat out,
    // keeps -100.
    money.setBalance(1, 100);
    money.setBalance(5, -100);
    RebuildScoreboard({Sentinel, record(1, {40000, 30000, 20000, 10000, A, A})}, SessionSettings{},
                      table, money);
    QCOMPARE(balanceTexts(money), (QStringList{"¥2100", "¥250", "¥-750", "¥-1500", "¥-100", ""}));
}

void TestScoreboard::replayConvertsSettingsOnlyWhenNeeded()
{
    SessionSettings broken;
    broken.rate = QStringLiteral("abc");
    ScoreTable table;
    MoneyTable money;
    // With only the sentinel there is nothing to settle, so the unreadable rate is never read and
    // nothing throws.
    RebuildScoreboard({Sentinel}, broken, table, money); // nothing to settle, nothing to say

    QVERIFY_THROWS_EXCEPTION(
        SettlementError,
        RebuildScoreboard({Sentinel, record(1, {40000, 30000, 20000, 10000, A, A})}, broken, table,
                          money));
    // The refused replay leaves every balance empty.
    QCOMPARE(balanceTexts(money), QStringList(6, QString()));
}

// Fourteen hanchans among six players, tie rule "1", with a tied first (3) and a tied
// second (5). The totals were worked out by hand, hanchan by hanchan.
void TestScoreboard::replayOfTheSixPlayerSample()
{
    const QDir sample(QStringLiteral(VESK_SAMPLES_DIR "/six-players"));
    QVERIFY(sample.exists());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The sample's two files are copied into a temporary folder, so the store never reads or
    // writes the sample folder itself.
    for (const QString& name : {SessionStore::settingsFileName(), SessionStore::scoreFileName()})
        QVERIFY(QFile::copy(sample.filePath(name), dir.filePath(name)));

    const SessionStore store(dir.path());
    ScoreTable table;
    MoneyTable money;
    RebuildScoreboard(store, table, money);

    QCOMPARE(balanceTexts(money),
             (QStringList{"¥1050", "¥5000", "¥600", "¥-5200", "¥-150", "¥-1300"}));
    const std::array<int, 6> colours{ColourBlack, ColourBlack, ColourBlack,
                                     ColourRed,   ColourRed,   ColourRed};
    for (int i = 1; i <= PlayerCount; ++i) {
        QCOMPARE(money.foreColour(1, i), colours[i - 1]);
        QCOMPARE(money.alignment(1, i), int(AlignRightCenter));
    }

    // Fourteen hanchans give 15 columns, because column 0 holds the names.
    QCOMPARE(table.columnCount(), 15);
    QCOMPARE(table.text(0, 14), QStringLiteral("半荘 14"));
    QCOMPARE(table.text(1, 8), QStringLiteral("-12200"));
    QCOMPARE(table.foreColour(1, 8), ColourRed);
    QCOMPARE(table.text(2, 12), QStringLiteral("0"));
    QCOMPARE(table.foreColour(2, 12), ColourBlack);
    // Seat 1's cell for hanchan 1 is empty, so seat 1 sat out that hanchan.
    QVERIFY(table.isEmpty(1, 1));
}

QTEST_APPLESS_MAIN(TestScoreboard)
#include "tst_scoreboard.moc"

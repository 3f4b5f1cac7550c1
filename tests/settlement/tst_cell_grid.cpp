// The cell grids behind the two tables: texts rendered from numbers, balances read back
// from their text, growth of the score table and the signals a view relies on.
#include "settlement/cell_grid.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

using namespace vesk;

class TestCellGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scoreCells_data();
    void scoreCells();
    void headerText();
    void widenKeepsCellsAndSignals();
    void alignmentFallsBackToTheColumn();
    void signalsForViews();
    void outsideTheGridIsHarmless();
    void balanceText_data();
    void balanceText();
    void totalCellReadsItsText_data();
    void totalCellReadsItsText();
    void nameCellsStayText();
};

void TestCellGrid::scoreCells_data()
{
    QTest::addColumn<bool>("asNumber");
    QTest::addColumn<qint32>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("minus");

    QTest::newRow("negative number") << true << -16800 << QString() << "-16800" << true;
    QTest::newRow("zero") << true << 0 << QString() << "0" << false;
    QTest::newRow("smallest number")
        << true << std::numeric_limits<qint32>::min() << QString() << "-2147483648" << true;
    QTest::newRow("typed with a leading zero") << false << 0 << "016800"
                                               << "016800" << false;
    QTest::newRow("typed negative") << false << 0 << "-500"
                                    << "-500" << true;
    QTest::newRow("full-width minus is not a minus")
        << false << 0 << QStringLiteral("－500") << QStringLiteral("－500") << false;
    QTest::newRow("empty") << false << 0 << ""
                           << "" << false;
}

void TestCellGrid::scoreCells()
{
    QFETCH(bool, asNumber);
    QFETCH(qint32, number);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, minus);

    ScoreTable table;
    table.setText(2, 3, QStringLiteral("stale"));
    if (asNumber)
        table.setNumber(2, 3, number);
    else
        table.setText(2, 3, text);
    QCOMPARE(table.text(2, 3), shown);
    QCOMPARE(table.textStartsWithMinus(2, 3), minus);
    QCOMPARE(table.isEmpty(2, 3), shown.isEmpty());
    QCOMPARE(table.number(2, 3), asNumber ? std::optional<qint32>(number) : std::nullopt);
}

void TestCellGrid::headerText()
{
    QCOMPARE(ScoreTable::HeaderText(1), QStringLiteral("半荘 1"));
    QCOMPARE(ScoreTable::HeaderText(11), QStringLiteral("半荘 11"));

    ScoreTable table;
    table.setColumnCount(12);
    table.setHanchanHeader(11);
    QCOMPARE(table.text(0, 11), QStringLiteral("半荘 11"));
    QCOMPARE(table.alignment(0, 11), int(AlignCenter));
    QVERIFY(!table.textStartsWithMinus(0, 11));
}

void TestCellGrid::widenKeepsCellsAndSignals()
{
    ScoreTable table;
    QCOMPARE(table.rowCount(), 7);
    QCOMPARE(table.columnCount(), 11);
    table.setNumber(6, 10, -300);
    table.setForeColour(6, 10, ColourRed);
    table.setColumnWidth(10, 930);

    QSignalSpy before(&table, &CellGrid::columnCountAboutToChange);
    QSignalSpy after(&table, &CellGrid::columnCountChanged);
    table.setColumnCount(12);
    QCOMPARE(table.columnCount(), 12);
    QCOMPARE(before.count(), 1);
    QCOMPARE(before.at(0), (QVariantList{11, 12}));
    QCOMPARE(after.at(0), (QVariantList{11, 12}));

    QCOMPARE(table.text(6, 10), QStringLiteral("-300"));
    QCOMPARE(table.foreColour(6, 10), ColourRed);
    QCOMPARE(table.columnWidth(10), 930);
    for (int row = 0; row < 7; ++row) {
        QVERIFY(table.isEmpty(row, 11));
        QCOMPARE(table.foreColour(row, 11), ColourBlack);
    }
    QCOMPARE(table.columnWidth(11), -1);

    table.setColumnCount(12); // unchanged: no signal
    QCOMPARE(after.count(), 1);
}

void TestCellGrid::alignmentFallsBackToTheColumn()
{
    ScoreTable table;
    table.setColumnAlignment(0, AlignLeftBottom);
    table.setText(1, 0, QStringLiteral("東"));
    table.setText(2, 0, QStringLiteral("南"));
    table.setAlignment(1, 0, AlignCenter);
    QCOMPARE(table.alignment(1, 0), int(AlignCenter));
    QCOMPARE(table.alignment(2, 0), int(AlignLeftBottom));
    QCOMPARE(table.alignment(2, 1), int(AlignDefault));
}

void TestCellGrid::signalsForViews()
{
    MoneyTable table;
    QSignalSpy cells(&table, &CellGrid::cellChanged);
    QSignalSpy layout(&table, &CellGrid::layoutChanged);

    table.setText(0, 3, QStringLiteral("西"));
    table.setBalance(3, 1500);
    table.setFontSize(1, 3, 10);
    table.setAlignment(1, 3, AlignRightCenter);
    table.setForeColour(1, 3, ColourRed);
    QCOMPARE(cells.count(), 5);
    QCOMPARE(cells.at(1), (QVariantList{1, 3}));

    // Writing the attributes a cell already has repaints nothing.
    table.setForeColour(1, 3, ColourRed);
    table.setAlignment(1, 3, AlignRightCenter);
    table.setFontSize(1, 3, 10);
    QCOMPARE(cells.count(), 5);
    QCOMPARE(table.fontSize(1, 3), 10.0);

    table.setRowHeight(0, 350);
    table.setColumnWidth(0, 720);
    table.setColumnAlignment(0, AlignLeftBottom);
    QCOMPARE(layout.count(), 3);
    QCOMPARE(table.rowHeight(0), 350);
    QCOMPARE(table.rowHeight(1), -1);
    QCOMPARE(table.columnWidth(0), 720);
}

void TestCellGrid::outsideTheGridIsHarmless()
{
    MoneyTable table;
    QSignalSpy cells(&table, &CellGrid::cellChanged);
    table.setText(2, 0, QStringLiteral("x"));
    table.setNumber(0, 7, 1);
    table.setForeColour(-1, 0, ColourRed);
    table.setBalance(7, 100);
    table.setBalance(0, 100);
    QCOMPARE(cells.count(), 0);
    QVERIFY(table.isEmpty(5, 5));
    QCOMPARE(table.text(0, 99), QString());
    QCOMPARE(table.balance(7), std::nullopt);
}

void TestCellGrid::balanceText_data()
{
    QTest::addColumn<qint32>("total");
    QTest::addColumn<QString>("text");

    QTest::newRow("positive") << 1500 << QStringLiteral("¥1500");
    QTest::newRow("negative: minus after the sign") << -1500 << QStringLiteral("¥-1500");
    QTest::newRow("zero") << 0 << QStringLiteral("¥0");
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min()
                              << QStringLiteral("¥-2147483648");
}

void TestCellGrid::balanceText()
{
    QFETCH(qint32, total);
    QFETCH(QString, text);
    QCOMPARE(text.front(), QChar(0x00A5));
    QCOMPARE(MoneyTable::BalanceText(total), text);
    QCOMPARE(MoneyTable::ParseBalanceText(text), std::optional<qint32>(total));

    MoneyTable table;
    table.setBalance(4, total);
    QCOMPARE(table.text(1, 4), text);
    QCOMPARE(table.balance(4), std::optional<qint32>(total));
}

void TestCellGrid::totalCellReadsItsText_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<std::optional<qint32>>("balance");
    QTest::addColumn<QString>("shown");

    QTest::newRow("yen sign") << QStringLiteral("¥1500") << std::optional<qint32>(1500)
                              << QStringLiteral("¥1500");
    QTest::newRow("backslash for the yen sign")
        << QStringLiteral("\\-1500") << std::optional<qint32>(-1500) << QStringLiteral("¥-1500");
    QTest::newRow("full-width yen sign")
        << QStringLiteral("￥0") << std::optional<qint32>(0) << QStringLiteral("¥0");
    QTest::newRow("no sign") << QStringLiteral("250") << std::optional<qint32>(250)
                             << QStringLiteral("¥250");
    QTest::newRow("empty: not played yet") << QString() << std::optional<qint32>() << QString();
    QTest::newRow("a sign alone") << QStringLiteral("¥") << std::optional<qint32>()
                                  << QStringLiteral("¥");
    QTest::newRow("two signs") << QStringLiteral("¥¥5") << std::optional<qint32>()
                               << QStringLiteral("¥¥5");
    QTest::newRow("beyond 32 bits") << QStringLiteral("¥2147483648") << std::optional<qint32>()
                                    << QStringLiteral("¥2147483648");
}

void TestCellGrid::totalCellReadsItsText()
{
    QFETCH(QString, written);
    QFETCH(std::optional<qint32>, balance);
    QFETCH(QString, shown);

    MoneyTable table;
    table.setBalance(2, 700);
    table.setText(1, 2, written);
    QCOMPARE(table.balance(2), balance);
    QCOMPARE(table.text(1, 2), shown);
    QCOMPARE(table.isEmpty(1, 2), shown.isEmpty());
}

void TestCellGrid::nameCellsStayText()
{
    MoneyTable table;
    table.setText(0, 1, QStringLiteral("¥100"));
    table.setText(1, 0, QStringLiteral("金額"));
    QCOMPARE(table.text(0, 1), QStringLiteral("¥100"));
    QCOMPARE(table.text(1, 0), QStringLiteral("金額"));
    QCOMPARE(table.balance(1), std::nullopt);
}

QTEST_APPLESS_MAIN(TestCellGrid)
#include "tst_cell_grid.moc"

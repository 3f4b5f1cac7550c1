// The grid of stored cells behind both tables: what a cell keeps, how alignment falls back
// to the column, growth, and the signals a view relies on.
#include "app/cell_grid.h"

#include <QSignalSpy>
#include <QTest>

using namespace vesk;

class TestCellGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsKeepWhatTheyAreGiven();
    void widenKeepsCellsNarrowDropsThem();
    void alignmentFallsBackToTheColumn();
    void signalsForViews();
    void outsideTheGridIsHarmless();
    void onlyOwnColumnWidthsAreListed();
};

void TestCellGrid::cellsKeepWhatTheyAreGiven()
{
    // A grid of 7 rows and 11 columns, addressed as (row, column); (6, 10) is its last cell, as
    // the next test shows.
    CellGrid grid(7, 11);
    QVERIFY(grid.isEmpty(2, 3));
    grid.setText(2, 3, QStringLiteral("-500"));
    grid.setForeColour(2, 3, 0x123456);
    grid.setFontSize(2, 3, 10);
    QCOMPARE(grid.text(2, 3), QStringLiteral("-500"));
    QVERIFY(grid.textStartsWithMinus(2, 3));
    QCOMPARE(grid.foreColour(2, 3), 0x123456);
    QCOMPARE(grid.fontSize(2, 3), 10.0);

    // Emptying the text keeps the other attributes of the cell.
    grid.setText(2, 3, QString());
    QVERIFY(grid.isEmpty(2, 3));
    QCOMPARE(grid.foreColour(2, 3), 0x123456);
    QVERIFY(!grid.textStartsWithMinus(2, 3));
    // Cell (3, 2) was never written, so it reports the defaults: black and a font size of 0.
    QCOMPARE(grid.foreColour(3, 2), ColourBlack);
    QCOMPARE(grid.fontSize(3, 2), 0.0);
}

void TestCellGrid::widenKeepsCellsNarrowDropsThem()
{
    CellGrid grid(7, 11);
    grid.setText(6, 10, QStringLiteral("x"));
    // The last column gets an own width before widening, so the checks below can show that
    // widening keeps it.
    grid.setColumnWidth(10, 930);
    QSignalSpy before(&grid, &CellGrid::columnCountAboutToChange);
    QSignalSpy after(&grid, &CellGrid::columnCountChanged);

    grid.setColumnCount(12);
    QCOMPARE(grid.columnCount(), 12);
    QCOMPARE(before.count(), 1);
    // Both signals carry the old count and then the new one, here 11 and 12.
    QCOMPARE(before.at(0), (QVariantList{11, 12}));
    QCOMPARE(after.at(0), (QVariantList{11, 12}));
    QCOMPARE(grid.text(6, 10), QStringLiteral("x"));
    QCOMPARE(grid.columnWidth(10), 930);
    QVERIFY(grid.isEmpty(6, 11));
    // -1 is what a column reports when it has no width of its own.
    QCOMPARE(grid.columnWidth(11), -1);

    grid.setColumnCount(12); // unchanged: no signal
    QCOMPARE(after.count(), 1);

    // Narrowing to 10 columns drops column 10 together with its text and width, and widening again
    // brings the column back empty with width -1.
    grid.setColumnCount(10);
    QVERIFY(grid.isEmpty(6, 10));
    QCOMPARE(grid.columnWidth(10), -1);
    grid.setColumnCount(11);
    QVERIFY(grid.isEmpty(6, 10)); // gone, not hidden
}

void TestCellGrid::alignmentFallsBackToTheColumn()
{
    CellGrid grid(7, 11);
    grid.setColumnAlignment(0, AlignLeftBottom);
    grid.setText(1, 0, QStringLiteral("東"));
    grid.setText(2, 0, QStringLiteral("南"));
    grid.setAlignment(1, 0, AlignCenter);
    QCOMPARE(grid.alignment(1, 0), int(AlignCenter));
    QCOMPARE(grid.alignment(2, 0), int(AlignLeftBottom));
    // Column 1 has no column alignment and its cell has no own alignment, so the cell reports
    // AlignDefault.
    QCOMPARE(grid.alignment(2, 1), int(AlignDefault));
}

void TestCellGrid::signalsForViews()
{
    CellGrid grid(2, 7);
    QSignalSpy cells(&grid, &CellGrid::cellChanged);
    QSignalSpy layout(&grid, &CellGrid::layoutChanged);

    grid.setText(0, 3, QStringLiteral("西"));
    grid.setFontSize(1, 3, 10);
    grid.setAlignment(1, 3, AlignRightCenter);
    grid.setForeColour(1, 3, ColourRed);
    // Each of the four setters changes one attribute and emits one cellChanged. Entry 1 comes from
    // setFontSize and carries row 1 and column 3.
    QCOMPARE(cells.count(), 4);
    QCOMPARE(cells.at(1), (QVariantList{1, 3}));

    // Writing what a cell already has repaints nothing.
    grid.setText(0, 3, QStringLiteral("西"));
    grid.setForeColour(1, 3, ColourRed);
    grid.setAlignment(1, 3, AlignRightCenter);
    grid.setFontSize(1, 3, 10);
    // The cell (1, 5) was already empty, so emptying it emits no signal either.
    grid.setText(1, 5, QString());
    QCOMPARE(cells.count(), 4);

    grid.setRowHeight(0, 350);
    grid.setColumnWidth(0, 720);
    grid.setColumnAlignment(0, AlignLeftBottom);
    grid.setColumnAlignment(0, AlignLeftBottom);
    // Row height, column width and the first column alignment each emit layoutChanged once. The
    // repeated alignment emits nothing, so the count is 3.
    QCOMPARE(layout.count(), 3);
    QCOMPARE(grid.rowHeight(0), 350);
    QCOMPARE(grid.rowHeight(1), -1);
    QCOMPARE(grid.columnWidth(0), 720);
}

void TestCellGrid::outsideTheGridIsHarmless()
{
    CellGrid grid(2, 7);
    QSignalSpy cells(&grid, &CellGrid::cellChanged);
    QSignalSpy layout(&grid, &CellGrid::layoutChanged);
    // Row 2 and column 7 are each one past the end of a 2 by 7 grid. The negative indices below
    // fall before its start.
    grid.setText(2, 0, QStringLiteral("x"));
    grid.setText(0, 7, QStringLiteral("x"));
    grid.setForeColour(-1, 0, ColourRed);
    grid.setAlignment(0, -1, AlignCenter);
    grid.setColumnWidth(7, 100);
    grid.setRowHeight(2, 100);
    QCOMPARE(cells.count(), 0);
    QCOMPARE(layout.count(), 0);
    QCOMPARE(grid.text(0, 99), QString());
    QCOMPARE(grid.alignment(5, 5), int(AlignDefault));
}

void TestCellGrid::onlyOwnColumnWidthsAreListed()
{
    // 30001 columns with no widths set. Only columns given a width of their own are listed.
    CellGrid grid(7, 30001);
    QVERIFY(grid.ownColumnWidths().empty());
    grid.setColumnWidth(0, 720);
    grid.setColumnWidth(29999, 930);
    QCOMPARE(grid.ownColumnWidths().size(), std::size_t(2));
    // The first entry holds column 0's width. Setting -1 below removes that column from the list
    // instead of storing -1.
    QCOMPARE(grid.ownColumnWidths().begin()->second, 720);
    grid.setColumnWidth(0, -1);
    QCOMPARE(grid.ownColumnWidths().size(), std::size_t(1));
}

QTEST_APPLESS_MAIN(TestCellGrid)
#include "tst_cell_grid.moc"

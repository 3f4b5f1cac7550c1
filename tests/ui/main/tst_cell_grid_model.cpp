// The grid adapter and view over the session's real tables, formatted and replayed by
// LoadSession from a temporary folder.
#include "app/session.h"
#include "ui/common/look.h"
#include "ui/common/cell_grid_model.h"
#include "ui/common/grid_view.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;

namespace {

// Selects where a data row reads its values from: a body cell, a column header or a row header.
enum class Part { Body, ColumnHeader, RowHeader };

} // namespace

// Needed so Part can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Part)

class TestCellGridModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void headersAreTheFixedRowAndColumn();
    void cellLooks_data();
    void cellLooks();
    void gridChangesReachTheModel();
    void viewTakesSizesFromGrid();
    void columnsWidenForLongHeaders();

private:
    // Held by pointer so each test gets a new folder, created in init and removed in cleanup.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<CellGridModel> scores_;
    std::unique_ptr<CellGridModel> money_;
};

void TestCellGridModel::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Settings and scores are written straight through SessionStore, then Session replays them
    // with LoadSession, as on a real start.
    SessionStore store(dir_->path());
    SessionSettings settings;
    // Four named seats and two empty names, so rows 4 and 5 have empty headers.
    settings.names = {QStringLiteral("東家"), QStringLiteral("南家"), QStringLiteral("西家"),
                      QStringLiteral("北家"), QString(), QString()};
    store.WriteSettings(settings);
    // The list holds a default HanchanRecord and then hanchan 1, where the last two seats are
    // AbsentScore and show as empty cells.
    store.RewriteScoreFile({HanchanRecord{},
                            {1, {50000, 35000, 20000, -5000, AbsentScore, AbsentScore}}});
    session_ = std::make_unique<Session>(dir_->path());
    session_->LoadSession();
    // The 9 given here is the size that score cells and all headers report; money body cells
    // report 10 pt instead.
    scores_ = std::make_unique<CellGridModel>(session_->scoreTable(), UiFont(9));
    money_ = std::make_unique<CellGridModel>(session_->moneyTable(), UiFont(9));
}

// The models go before the session because they work on its tables; the folder goes last, once the
// session is done with it.
void TestCellGridModel::cleanup()
{
    scores_.reset();
    money_.reset();
    session_.reset();
    dir_.reset();
}

void TestCellGridModel::headersAreTheFixedRowAndColumn()
{
    // Even with one hanchan played the score grid has ten columns, with 1-based headers: column 0
    // is 半荘 1 and column 9 is 半荘 10.
    QCOMPARE(scores_->rowCount(), 6);
    QCOMPARE(scores_->columnCount(), 10);
    QCOMPARE(scores_->headerData(0, Qt::Horizontal).toString(), QStringLiteral("半荘 1"));
    QCOMPARE(scores_->headerData(9, Qt::Horizontal).toString(), QStringLiteral("半荘 10"));
    QCOMPARE(scores_->headerData(0, Qt::Vertical).toString(), QStringLiteral("東家"));
    QCOMPARE(scores_->headerData(4, Qt::Vertical).toString(), QString());
    QCOMPARE(scores_->index(0, 0).data().toString(), QStringLiteral("50000"));
    QCOMPARE(scores_->index(4, 0).data().toString(), QString());

    // The money table is one row labelled 金額, with one column per seat; seat 4 never played, so
    // its cell is empty.
    QCOMPARE(money_->rowCount(), 1);
    QCOMPARE(money_->columnCount(), 6);
    QCOMPARE(money_->headerData(3, Qt::Horizontal).toString(), QStringLiteral("北家"));
    QCOMPARE(money_->headerData(0, Qt::Vertical).toString(), QStringLiteral("金額"));
    QCOMPARE(money_->index(0, 4).data().toString(), QString()); // never played
}

void TestCellGridModel::cellLooks_data()
{
    QTest::addColumn<bool>("moneyTable");
    QTest::addColumn<Part>("part");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("points");

    // Alignments are kept as int and compared after casting the model's Qt::Alignment.
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignCenter;
    const QColor black(Qt::black);
    const QColor red(255, 0, 0);
    // Balances start with the yen sign U+00A5, and a negative one puts the minus after it, as in
    // "¥-".
    const QString yen(QChar(0x00A5));

    QTest::newRow("score right-aligned, black") << false << Part::Body << 0 << 0 << "50000"
                                                << right << black << 9.0;
    QTest::newRow("negative score red") << false << Part::Body << 3 << 0 << "-5000" << right << red
                                        << 9.0;
    QTest::newRow("hanchan header centred") << false << Part::ColumnHeader << 0 << 2 << "半荘 3"
                                            << centre << black << 9.0;
    QTest::newRow("name centred") << false << Part::RowHeader << 1 << 0 << "南家" << centre << black
                                  << 9.0;
    QTest::newRow("balance with yen sign, 10 pt") << true << Part::Body << 0 << 0 << yen << right
                                                  << black << 10.0;
    QTest::newRow("negative balance red") << true << Part::Body << 0 << 3 << yen + u'-' << right
                                          << red << 10.0;
    QTest::newRow("金額 centred") << true << Part::RowHeader << 0 << 0 << "金額" << centre << black
                                  << 9.0;
}

void TestCellGridModel::cellLooks()
{
    QFETCH(bool, moneyTable);
    QFETCH(Part, part);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, textStart);
    QFETCH(int, alignment);
    QFETCH(QColor, colour);
    QFETCH(double, points);

    // One lambda reads the same role from a body cell or a header, chosen by Part, so every data
    // row checks text, alignment, colour and font size the same way.
    const CellGridModel& model = moneyTable ? *money_ : *scores_;
    const auto value = [&](int role) {
        switch (part) {
        case Part::Body: return model.index(row, column).data(role);
        case Part::ColumnHeader: return model.headerData(column, Qt::Horizontal, role);
        case Part::RowHeader: return model.headerData(row, Qt::Vertical, role);
        }
        return QVariant();
    };
    // The text is only matched as a prefix because balances carry digits after the sign; on
    // failure the actual text is printed.
    QVERIFY2(value(Qt::DisplayRole).toString().startsWith(textStart),
             qPrintable(value(Qt::DisplayRole).toString()));
    QCOMPARE(int(value(Qt::TextAlignmentRole).value<Qt::Alignment>()), alignment);
    QCOMPARE(value(Qt::ForegroundRole).value<QColor>(), colour);
    QCOMPARE(value(Qt::FontRole).value<QFont>().pointSizeF(), points);
}

void TestCellGridModel::gridChangesReachTheModel()
{
    GridView view(scores_.get());
    QSignalSpy inserted(scores_.get(), &QAbstractItemModel::columnsInserted);
    QSignalSpy changed(scores_.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy headers(scores_.get(), &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(scores_.get(), &QAbstractItemModel::modelReset);

    // Hanchan 2 to 10 fill the ten existing columns: 9 hanchan times 6 rows gives 54 dataChanged
    // signals and no insert, the last one for row 5, column 9.
    const Scores scores{40000, 30000, 20000, 10000, AbsentScore, AbsentScore};
    for (int n = 2; n <= 10; ++n)
        session_->RecordHanchan(scores, {});
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(changed.size(), 9 * 6);
    QCOMPARE(changed.last()[0].toModelIndex(), scores_->index(5, 9));

    // Hanchan 11 widens the table by one column, with its header.
    session_->RecordHanchan({-300, 30000, 20000, 50300, AbsentScore, AbsentScore}, {});
    // The eleventh column is inserted as first = last = 10, its header changes once for section
    // 10, and the view gives it the default width.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0][1].toInt(), 10);
    QCOMPARE(inserted[0][2].toInt(), 10);
    QCOMPARE(scores_->columnCount(), 11);
    QCOMPARE(view.horizontalHeader()->count(), 11);
    QCOMPARE(view.horizontalHeader()->sectionSize(10), view.defaultColumnWidth());
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers[0][0].value<Qt::Orientation>(), Qt::Horizontal);
    QCOMPARE(headers[0][1].toInt(), 10);
    QCOMPARE(scores_->headerData(10, Qt::Horizontal).toString(), QStringLiteral("半荘 11"));
    QCOMPARE(scores_->index(0, 10).data().toString(), QStringLiteral("-300"));
    // QColor(Qt::red) is (255, 0, 0), the same red cellLooks expects for negative values.
    QCOMPARE(scores_->index(0, 10).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(reset.size(), 0);

    // New names come with a rebuilt night: the model starts over.
    SessionSettings renamed;
    // New names cause one modelReset instead of per-cell signals, and the view keeps all 11
    // columns after it.
    renamed.names = {"一", "二", "三", "四", "白", ""};
    session_->SaveSettings(renamed);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(scores_->headerData(4, Qt::Vertical).toString(), QStringLiteral("白"));
    QCOMPARE(view.horizontalHeader()->count(), 11);
}

void TestCellGridModel::viewTakesSizesFromGrid()
{
    GridView money(money_.get());
    // Sizes come from the grid in twips and reach the view through Twips(): the row header is 720
    // wide, rows are 350 high and each of the 6 money columns is 930.
    QCOMPARE(money.verticalHeader()->width(), Twips(720));
    QCOMPARE(money.horizontalHeader()->height(), Twips(350));
    QCOMPARE(money.verticalHeader()->sectionSize(0), Twips(350));
    for (int column = 0; column < 6; ++column)
        QCOMPARE(money.horizontalHeader()->sectionSize(column), Twips(930));

    // The score table keeps the default width in every column until the grid says otherwise.
    GridView scores(scores_.get());
    QCOMPARE(scores.horizontalHeader()->height(), Twips(300));
    QCOMPARE(scores.verticalHeader()->sectionSize(5), Twips(300));
    QCOMPARE(scores.horizontalHeader()->sectionSize(0), scores.defaultColumnWidth());
    QCOMPARE(scores.horizontalHeader()->sectionSize(9), scores.defaultColumnWidth());
    // Width 1500 set on grid column 3 shows up on view section 2, so grid column numbers are one
    // above the view's sections.
    session_->scoreTable().setColumnWidth(3, 1500);
    QCOMPARE(scores.horizontalHeader()->sectionSize(2), Twips(1500));
}

void TestCellGridModel::columnsWidenForLongHeaders()
{
    ScoreTable& table = session_->scoreTable();
    GridView view(scores_.get());
    // With 10001 columns the header for index 10000 is the longest one, and the default width must
    // fit it with at least 6 pixels to spare.
    table.setColumnCount(10001);

    const QString widest = ScoreTable::HeaderText(10000);
    QVERIFY(view.defaultColumnWidth() >= view.fontMetrics().horizontalAdvance(widest) + 6);
    // Every column, the first and the 10000th alike, keeps that widened default width.
    QCOMPARE(view.horizontalHeader()->sectionSize(0), view.defaultColumnWidth());
    QCOMPARE(view.horizontalHeader()->sectionSize(9999), view.defaultColumnWidth());
}

QTEST_MAIN(TestCellGridModel)
#include "tst_cell_grid_model.moc"

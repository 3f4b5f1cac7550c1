// The two table models and the grid view over a session replayed by LoadSession from a
// temporary folder; every model is watched by QAbstractItemModelTester.
#include "app/night_export.h"
#include "app/session.h"
#include "store/session_store.h"
#include "ui/common/grid_view.h"
#include "ui/common/look.h"
#include "ui/common/money_table_model.h"
#include "ui/common/score_table_model.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;

namespace {

// Chooses where cellLooks reads its values: a body cell through the model index, or a header
// through headerData, where a column header is addressed by the column and a row header by the
// row.
enum class Part { Body, ColumnHeader, RowHeader };

// Short alias for AbsentScore, so that each six-seat score list in the test data fits on one line,
// with the seats nobody sat in marked as absent.
constexpr qint32 A = AbsentScore;

// A header's text clear of the section's edge lines, one pixel each side.
bool HeaderFits(const QAbstractItemModel& model, int section, Qt::Orientation orientation, int size)
{
    const QString text = model.headerData(section, orientation).toString();
    const QFont font = model.headerData(section, orientation, Qt::FontRole).value<QFont>();
    // The added 2 covers the one-pixel edge line on each side. The width is measured in the
    // header's own FontRole font, so a larger header font needs more room. For example, a text
    // 60.4 px wide fits a 63 px section (62.4 ≤ 63) but not a 62 px one.
    return QFontMetricsF(font).horizontalAdvance(text) + 2 <= size;
}

// What the view's own item delegate needs to show a column's cells unclipped.
int NeededWidth(const QAbstractItemView& view, int column)
{
    // Asking the view for this hint makes the delegate read the column's cells, so
    // sizingReadsNoCellAtStart calls it only after it has checked the read counter.
    return view.sizeHintForColumn(column);
}

// Counts the body cells read: sizing ten thousand columns must not read them.
class CountingModel : public QAbstractTableModel {
public:
    // Six rows, like the session's score table. Returning 0 under a valid parent keeps the model a
    // flat table.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // Ten thousand columns, the same count that a hanchan numbered 10000 gives the real score
        // model in columnsWidenForLongHeaders.
        return parent.isValid() ? 0 : 10000;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Font requests are answered before the counter is touched, so a view that asks only for
        // fonts never raises reads.
        if (role == Qt::FontRole)
            return UiFont(9);
        if (role != Qt::DisplayRole)
            return {};
        // Headings are numbered from 1, so the last section, 9999, gets the heading of hanchan
        // 10000, the widest heading in the model.
        return orientation == Qt::Horizontal ? HanchanHeading(section + 1)
                                             : QVariant(QStringLiteral("東家"));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::FontRole)
            return UiFont(9);
        if (role != Qt::DisplayRole)
            return {};
        // Only display reads are counted; font requests and every other role have already returned
        // above.
        ++reads;
        // This cell holds the same text that CountingLayout gives as its bound, so the default
        // width can be checked against it without the view having to read the cell.
        if (index.row() == 2 && index.column() == 4999)
            return QStringLiteral("-1234567");
        // widened starts at -1, which matches no column. Once it is set, every row of that column
        // carries the ten-digit text, and all other cells stay empty.
        return index.column() == widened ? QStringLiteral("-1234567890") : QString();
    }
    void changed(int row, int column)
    {
        // The signal covers a single cell, so the view needs to re-read only that cell, which is
        // what sizingReadsNoCellAtStart counts.
        Q_EMIT dataChanged(index(row, column), index(row, column));
    }

    // Mutable so that the const data() can count reads.
    mutable int reads = 0;
    int widened = -1;
};

// The bounds list gives the widest body text the view should expect. The test relies on the view
// sizing its columns from this list instead of from the cells.
GridLayout CountingLayout()
{
    GridLayout layout;
    layout.font = UiFont(9);
    layout.bounds = [] { return QStringList{QStringLiteral("-1234567")}; };
    return layout;
}

// A session folder with these names, rate and hanchans, numbered from 1.
void WriteSession(const QString& folder, const QStringList& names, const QString& rate,
                  const QList<Scores>& hanchans, qint16 firstNumber = 1)
{
    // The session is written through SessionStore, so LoadSession replays it from the same files
    // it reads at any other time.
    SessionStore store(folder);
    SessionSettings settings;
    // Seats beyond the given names keep whatever SessionSettings holds by default.
    for (int i = 0; i < names.size(); ++i)
        settings.names[i] = names[i];
    settings.rate = rate;
    // Both uma values are set to "0", so each balance is just the money for the points. The
    // "¥123400 and ¥-19500" row relies on this.
    settings.umaFirst = settings.umaSecond = QStringLiteral("0");
    store.WriteSettings(settings);
    // The list starts with a default HanchanRecord, as in init. Each later record is numbered
    // firstNumber + records.size() - 1 at the time it is appended. For example, firstNumber 10000
    // with one hanchan gives the number 10000, and firstNumber 1 with 1234 hanchans gives 1 to
    // 1234.
    QList<HanchanRecord> records{HanchanRecord{}};
    for (const Scores& scores : hanchans)
        records.append({qint16(firstNumber + records.size() - 1), scores});
    store.RewriteScoreFile(records);
}

} // namespace

// QTest::addColumn needs these types registered as metatypes.
Q_DECLARE_METATYPE(Part)
Q_DECLARE_METATYPE(QList<Scores>)

class TestTableModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void headersAreTheFixedRowAndColumn();
    void cellLooks_data();
    void cellLooks();
    void nightChangesReachTheModels();
    void viewTakesSizesFromTheModels();
    void columnsWidenForLongHeaders();
    void columnsFitTheirTexts_data();
    void columnsFitTheirTexts();
    void columnsWidenAsTextsChange();
    void sizingReadsNoCellAtStart();

private:
    // Held by unique_ptr so that init and cleanup rebuild everything for each test function, each
    // time in a fresh temporary folder.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<ScoreTableModel> scores_;
    std::unique_ptr<MoneyTableModel> money_;
    // Each tester watches one model's signals and checks the item-model rules. They are declared
    // and built last, and they are reset first in cleanup.
    std::unique_ptr<QAbstractItemModelTester> scoreTester_;
    std::unique_ptr<QAbstractItemModelTester> moneyTester_;
};

// The session has four named seats and two empty ones, plus one hanchan numbered 1 with seats 5
// and 6 absent. It is written to disk and then loaded, before any model exists.
void TestTableModels::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SessionStore store(dir_->path());
    SessionSettings settings;
    settings.names = {QStringLiteral("東家"),
                      QStringLiteral("南家"),
                      QStringLiteral("西家"),
                      QStringLiteral("北家"),
                      QString(),
                      QString()};
    store.WriteSettings(settings);
    store.RewriteScoreFile(
        {HanchanRecord{}, {1, {50000, 35000, 20000, -5000, AbsentScore, AbsentScore}}});
    session_ = std::make_unique<Session>(dir_->path());
    session_->LoadSession();
    // The models are built over *session_ after LoadSession, so they start from the loaded night.
    scores_ = std::make_unique<ScoreTableModel>(*session_, UiFont(9));
    money_ = std::make_unique<MoneyTableModel>(*session_, UiFont(9));
    // In QtTest mode, a broken model rule fails the running test function.
    const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
    scoreTester_ = std::make_unique<QAbstractItemModelTester>(scores_.get(), mode);
    moneyTester_ = std::make_unique<QAbstractItemModelTester>(money_.get(), mode);
}

void TestTableModels::cleanup()
{
    // Teardown runs in reverse order: the testers go before the models they watch, the models go
    // before the session they were built on, and the folder goes last.
    scoreTester_.reset();
    moneyTester_.reset();
    scores_.reset();
    money_.reset();
    session_.reset();
    dir_.reset();
}

void TestTableModels::headersAreTheFixedRowAndColumn()
{
    QCOMPARE(scores_->rowCount(), 6);
    // Ten columns even though only one hanchan is recorded, because the score table keeps at least
    // ten columns, with the unplayed ones left empty.
    QCOMPARE(scores_->columnCount(), 10);
    QCOMPARE(scores_->headerData(0, Qt::Horizontal).toString(), QStringLiteral("半荘 1"));
    QCOMPARE(scores_->headerData(9, Qt::Horizontal).toString(), QStringLiteral("半荘 10"));
    QCOMPARE(scores_->headerData(0, Qt::Vertical).toString(), QStringLiteral("東家"));
    // The fifth seat has no name and its score is absent, so both its header and its cell are
    // empty.
    QCOMPARE(scores_->headerData(4, Qt::Vertical).toString(), QString());
    QCOMPARE(scores_->index(0, 0).data().toString(), QStringLiteral("50000"));
    QCOMPARE(scores_->index(4, 0).data().toString(), QString());

    // One row of balances, with one column per seat and the seat names as column headers.
    QCOMPARE(money_->rowCount(), 1);
    QCOMPARE(money_->columnCount(), 6);
    QCOMPARE(money_->headerData(3, Qt::Horizontal).toString(), QStringLiteral("北家"));
    QCOMPARE(money_->headerData(0, Qt::Vertical).toString(), QStringLiteral("金額"));
    QCOMPARE(money_->index(0, 4).data().toString(), QString()); // never played
}

void TestTableModels::cellLooks_data()
{
    QTest::addColumn<bool>("moneyTable");
    QTest::addColumn<Part>("part");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("points");

    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignCenter;
    const QColor black(Qt::black);
    const QColor red(255, 0, 0);
    // Only the start of a money text is checked, since the amounts vary. A negative balance reads
    // as the sign followed by a minus.
    const QString yen(QChar(0x00A5));

    QTest::newRow("score right-aligned, black")
        << false << Part::Body << 0 << 0 << "50000" << right << black << 9.0;
    QTest::newRow("negative score red")
        << false << Part::Body << 3 << 0 << "-5000" << right << red << 9.0;
    QTest::newRow("hanchan header centred")
        << false << Part::ColumnHeader << 0 << 2 << "半荘 3" << centre << black << 9.0;
    QTest::newRow("name centred") << false << Part::RowHeader << 1 << 0 << "南家" << centre << black
                                  << 9.0;
    QTest::newRow("balance with yen sign, 10 pt")
        << true << Part::Body << 0 << 0 << yen << right << black << 10.0;
    QTest::newRow("negative balance red")
        << true << Part::Body << 0 << 3 << yen + u'-' << right << red << 10.0;
    QTest::newRow("金額 centred") << true << Part::RowHeader << 0 << 0 << "金額" << centre << black
                                  << 9.0;
}

void TestTableModels::cellLooks()
{
    QFETCH(bool, moneyTable);
    QFETCH(Part, part);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, textStart);
    QFETCH(int, alignment);
    QFETCH(QColor, colour);
    QFETCH(double, points);

    const QAbstractItemModel& model =
        moneyTable ? static_cast<QAbstractItemModel&>(*money_) : *scores_;
    const auto value = [&](int role) {
        switch (part) {
        case Part::Body:
            return model.index(row, column).data(role);
        case Part::ColumnHeader:
            return model.headerData(column, Qt::Horizontal, role);
        case Part::RowHeader:
            return model.headerData(row, Qt::Vertical, role);
        }
        // Reached only by a value outside the enum. It gives every path a return value.
        return QVariant();
    };
    // The failure message shows the actual text, which startsWith alone would hide.
    QVERIFY2(value(Qt::DisplayRole).toString().startsWith(textStart),
             qPrintable(value(Qt::DisplayRole).toString()));
    QCOMPARE(int(value(Qt::TextAlignmentRole).value<Qt::Alignment>()), alignment);
    QCOMPARE(value(Qt::ForegroundRole).value<QColor>(), colour);
    QCOMPARE(value(Qt::FontRole).value<QFont>().pointSizeF(), points);
}

void TestTableModels::nightChangesReachTheModels()
{
    // A view is attached so that inserted columns reach a header, whose section count and widths
    // are checked below.
    GridView view(scores_.get(), scores_->layout());
    QSignalSpy moneyChanged(money_.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(scores_.get(), &QAbstractItemModel::columnsInserted);
    QSignalSpy changed(scores_.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy headers(scores_.get(), &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(scores_.get(), &QAbstractItemModel::modelReset);

    const Scores scores{40000, 30000, 20000, 10000, AbsentScore, AbsentScore};
    // Hanchans 2 to 10 fill columns 1 to 9, which already exist, so no column is inserted and
    // there are nine changes.
    for (int n = 2; n <= 10; ++n)
        session_->RecordHanchan(scores, {});
    // One change per hanchan, its column whole; the balances likewise.
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(changed.size(), 9);
    // The last change spans rows 0 to 5 of column 9: the whole column of hanchan 10.
    QCOMPARE(changed.last()[0].toModelIndex(), scores_->index(0, 9));
    QCOMPARE(changed.last()[1].toModelIndex(), scores_->index(5, 9));
    QCOMPARE(moneyChanged.size(), 9);

    // Hanchan 11 widens the table by one column, with its header.
    session_->RecordHanchan({-300, 30000, 20000, 50300, AbsentScore, AbsentScore}, {});
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0][1].toInt(), 10);
    QCOMPARE(inserted[0][2].toInt(), 10);
    QCOMPARE(scores_->columnCount(), 11);
    QCOMPARE(view.horizontalHeader()->count(), 11);
    // The inserted column takes the view's default width.
    QCOMPARE(view.horizontalHeader()->sectionSize(10), view.defaultColumnWidth());
    QCOMPARE(headers.size(), 0); // the new column comes with its heading
    QCOMPARE(scores_->headerData(10, Qt::Horizontal).toString(), QStringLiteral("半荘 11"));
    QCOMPARE(scores_->index(0, 10).data().toString(), QStringLiteral("-300"));
    QCOMPARE(scores_->index(0, 10).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(reset.size(), 0);

    // New names come with a rebuilt night: the model starts over.
    SessionSettings renamed;
    renamed.names = {"一", "二", "三", "四", "白", ""};
    // Renaming resets the model instead of sending per-cell changes, and the view keeps all eleven
    // columns through the reset.
    session_->SaveSettings(renamed);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(scores_->headerData(4, Qt::Vertical).toString(), QStringLiteral("白"));
    QCOMPARE(view.horizontalHeader()->count(), 11);

    // A new session empties the night; the columns it had stay, as their headings do.
    session_->StartNewSession();
    QCOMPARE(reset.size(), 2);
    // Eleven columns remain, all of them empty.
    QCOMPARE(scores_->columnCount(), 11);
    QCOMPARE(scores_->index(0, 10).data().toString(), QString());
    QCOMPARE(money_->index(0, 0).data().toString(), QString());
}

void TestTableModels::viewTakesSizesFromTheModels()
{
    GridView money(money_.get(), money_->layout());
    // The money table's header and section sizes are the fixed Twips amounts from its layout.
    QCOMPARE(money.verticalHeader()->width(), Twips(720));
    QCOMPARE(money.horizontalHeader()->height(), Twips(350));
    QCOMPARE(money.verticalHeader()->sectionSize(0), Twips(350));
    for (int column = 0; column < 6; ++column)
        QCOMPARE(money.horizontalHeader()->sectionSize(column), Twips(930));

    // The score table keeps one default width in every column.
    GridView scores(scores_.get(), scores_->layout());
    QCOMPARE(scores.horizontalHeader()->height(), Twips(300));
    QCOMPARE(scores.verticalHeader()->sectionSize(5), Twips(300));
    QCOMPARE(scores.horizontalHeader()->sectionSize(0), scores.defaultColumnWidth());
    QCOMPARE(scores.horizontalHeader()->sectionSize(9), scores.defaultColumnWidth());
}

void TestTableModels::columnsWidenForLongHeaders()
{
    // One hanchan numbered 10000: ten thousand columns.
    WriteSession(dir_->path(), {"東家", "南家", "西家", "北家"}, "50",
                 {{50000, 35000, 20000, -5000, A, A}}, 10000);
    Session session(dir_->path());
    session.LoadSession();
    ScoreTableModel model(session, UiFont(9));
    GridView view(&model, model.layout());
    QCOMPARE(model.columnCount(), 10000);

    // The last heading, 半荘 10000, is the widest, and it must fit the shared default width, which
    // the first and last sections both keep.
    QVERIFY(HeaderFits(model, 9999, Qt::Horizontal, view.defaultColumnWidth()));
    QCOMPARE(view.horizontalHeader()->sectionSize(0), view.defaultColumnWidth());
    QCOMPARE(view.horizontalHeader()->sectionSize(9999), view.defaultColumnWidth());
}

// Every text of both tables fits its column, names, balances, scores and headers alike,
// and no column is narrower than its own width. Run at scale 1 and 2.
void TestTableModels::columnsFitTheirTexts_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QList<Scores>>("hanchans");
    QTest::addColumn<bool>("ownWidths");

    const QStringList four{"東家", "南家", "西家", "北家"};
    const QStringList longName{"東家", "南家", "西家", "北家", "長谷川太一郎"};
    QTest::newRow("their own widths suffice")
        << four << "50" << QList<Scores>{{50000, 35000, 20000, -5000, A, A}} << true;
    // Uma off: every amount is the points' money, so one hanchan makes the balances.
    QTest::newRow("¥123400 and ¥-19500")
        << four << "100" << QList<Scores>{{1264000, -165000, 30000, 30000, A, A}} << false;
    QTest::newRow("six-character name")
        << longName << "50" << QList<Scores>{{50000, 35000, 20000, A, -5000, A}} << false;
    QTest::newRow("ten-digit scores and nine-digit balances")
        << four << "100" << QList<Scores>{{2000000000, -1999900000, 0, 0, A, A}} << false;
    QTest::newRow("a long night") << four << "50"
                                  << QList<Scores>(1234, Scores{50000, 35000, 20000, -5000, A, A})
                                  << false;
}

void TestTableModels::columnsFitTheirTexts()
{
    QFETCH(QStringList, names);
    QFETCH(QString, rate);
    QFETCH(QList<Scores>, hanchans);
    QFETCH(bool, ownWidths);

    // Overwrites the files that init wrote in the same folder, and then loads them into a separate
    // Session.
    WriteSession(dir_->path(), names, rate, hanchans);
    Session session(dir_->path());
    session.LoadSession();
    ScoreTableModel scoreModel(session, UiFont(9));
    MoneyTableModel moneyModel(session, UiFont(9));
    const GridView scores(&scoreModel, scoreModel.layout());
    const GridView money(&moneyModel, moneyModel.layout());

    for (int column = 0; column < moneyModel.columnCount(); ++column) {
        const int size = money.horizontalHeader()->sectionSize(column);
        QVERIFY2(size >= NeededWidth(money, column), qPrintable(QString::number(column)));
        QVERIFY(HeaderFits(moneyModel, column, Qt::Horizontal, size));
        // A money column never drops below 930 twips. It is exactly 930 only when no text needs
        // more.
        QVERIFY(size >= Twips(930));
        if (ownWidths)
            QCOMPARE(size, Twips(930));
    }
    QVERIFY(HeaderFits(moneyModel, 0, Qt::Vertical, money.verticalHeader()->width()));
    // The row header width stays at 720 in every case, since its only text is 金額.
    QCOMPARE(money.verticalHeader()->width(), Twips(720));

    // The hanchan columns and the empty ones after them.
    for (int column = 0; column < scoreModel.columnCount(); ++column) {
        const int size = scores.horizontalHeader()->sectionSize(column);
        QVERIFY2(size >= NeededWidth(scores, column), qPrintable(QString::number(column)));
        QVERIFY(HeaderFits(scoreModel, column, Qt::Horizontal, size));
        QVERIFY(size >= Twips(960));
        if (ownWidths)
            QCOMPARE(size, Twips(960));
    }
    for (int row = 0; row < scoreModel.rowCount(); ++row)
        QVERIFY(HeaderFits(scoreModel, row, Qt::Vertical, scores.verticalHeader()->width()));
    // The row header grows past 960 twips only for a long name, such as the six-character one.
    QVERIFY(scores.verticalHeader()->width() >= Twips(960));
    if (ownWidths)
        QCOMPARE(scores.verticalHeader()->width(), Twips(960));
}

// A balance, a score or a name that needs more room than the columns have widens them as
// it arrives; a reset of the night lets them narrow again.
void TestTableModels::columnsWidenAsTextsChange()
{
    GridView money(money_.get(), money_->layout());
    GridView scores(scores_.get(), scores_->layout());
    // Counts how often the money view reports that its column widths have changed.
    QSignalSpy widened(&money, &GridView::columnWidthsChanged);
    QCOMPARE(money.horizontalHeader()->sectionSize(0), Twips(930));

    // 東家 first with 2000000 points at rate 50: a seven-digit balance, a seven-digit score.
    session_->RecordHanchan({2000000, 35000, -1935000, 0, A, A}, {});
    QVERIFY(widened.size() >= 1);
    QVERIFY(money.horizontalHeader()->sectionSize(0) > Twips(930));
    QVERIFY(money.horizontalHeader()->sectionSize(0) >= NeededWidth(money, 0));
    QVERIFY(money.horizontalHeader()->sectionSize(2) >= NeededWidth(money, 2));
    // All score columns share one default width, which has grown to hold the seven-digit score.
    // Columns 1 and 9 both still equal it.
    QVERIFY(scores.defaultColumnWidth() >= NeededWidth(scores, 1));
    QCOMPARE(scores.horizontalHeader()->sectionSize(1), scores.defaultColumnWidth());
    QCOMPARE(scores.horizontalHeader()->sectionSize(9), scores.defaultColumnWidth());

    // Copies the current settings and changes only the first name, so the rate and every other
    // setting are kept.
    SessionSettings renamed = session_->night().settings();
    renamed.names[0] = QStringLiteral("長谷川太一郎");
    session_->SaveSettings(renamed);
    // The long name must fit both the score table's row header and the money table's column
    // header.
    QVERIFY(HeaderFits(*scores_, 0, Qt::Vertical, scores.verticalHeader()->width()));
    QVERIFY(HeaderFits(*money_, 0, Qt::Horizontal, money.horizontalHeader()->sectionSize(0)));

    session_->StartNewSession();
    // The reset from StartNewSession lets the widths narrow back to 930 and 960 twips.
    QCOMPARE(money.horizontalHeader()->sectionSize(0), Twips(930));
    QCOMPARE(scores.defaultColumnWidth(), Twips(960));
    QCOMPARE(scores.verticalHeader()->width(), Twips(960));
}

// Ten thousand columns at the default width are sized by the layout's bounds and the last
// header; a cell that changes is the only one read afterwards.
void TestTableModels::sizingReadsNoCellAtStart()
{
    CountingModel model;
    GridView view(&model, CountingLayout());
    // No cell has been read, so the initial sizing came from the layout's bounds and the headers
    // alone.
    QCOMPARE(model.reads, 0);
    QVERIFY(view.defaultColumnWidth() >= NeededWidth(view, 4999)); // holds -1234567
    QVERIFY(HeaderFits(model, 9999, Qt::Horizontal, view.defaultColumnWidth()));

    // Counting restarts here so that only the reads caused by the change are counted.
    model.reads = 0;
    // Set before the signal is emitted, so that the changed cell returns the ten-digit text when
    // the view reads it.
    model.widened = 6999;
    model.changed(1, 6999);
    // Allows a few reads of the changed cell, but fewer than the six cells of its column, so the
    // view did not re-read the whole column.
    QVERIFY(model.reads >= 1 && model.reads <= 3);
    QVERIFY(view.defaultColumnWidth() >= NeededWidth(view, 6999));
    // An unchanged column also matches the grown default width, so all columns widen together.
    QCOMPARE(view.horizontalHeader()->sectionSize(3), view.defaultColumnWidth());
}

QTEST_MAIN(TestTableModels)
#include "tst_table_models.moc"

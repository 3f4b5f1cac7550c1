// "通算成績" on the offscreen platform over a generated archive (five nights around a month
// and a year boundary, and the session in progress), its clock fixed on 2024-05-15: the
// range picks, a typed range, sorting, the alias editor, the exports against vesk-report's
// road, following the session, and a night that cannot be read.
#include "../../season_fixture.h"
#include "app/session.h"
#include "formats/season_aliases.h"
#include "formats/yen_text.h"
#include "tools/report/report.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/summary/balance_chart.h"
#include "ui/summary/season_window.h"
#include "ui/summary/summary_hub.h"
#include "ui/summary/summary_menu.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

namespace {

// The fixed clock sits mid-month, so the month and year picks have a known answer.
const QDateTime Now(QDate(2024, 5, 15), QTime(12, 0));

// Five archived nights fall on both sides of a year boundary and a month boundary. The last one is
// a minute before midnight on the month's last day, so a range ending that day must include the
// whole day.
const QList<QDateTime> NightTimes{{QDate(2023, 12, 31), QTime(22, 0)},
                                  {QDate(2024, 1, 1), QTime(21, 0)},
                                  {QDate(2024, 4, 30), QTime(23, 0)},
                                  {QDate(2024, 5, 1), QTime(20, 0)},
                                  {QDate(2024, 5, 31), QTime(23, 59)}};

const QStringList Names{u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, u"山本"_s};

int rowOf(const QTableView* view, const QString& name)
{
    // Goes through the view's model, which is the sorting proxy, so the row returned is the one on
    // display. It returns -1 if the name is absent.
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        if (view->model()->index(r, 0).data().toString() == name)
            return r;
    }
    return -1;
}

// Types into a cell of the alias editor as a user does: an editor opened on it, the text,
// Return.
void typeInto(QTableWidget* table, int row, int column, const QString& text)
{
    const QModelIndex index = table->model()->index(row, column);
    table->setCurrentIndex(index);
    table->edit(index);
    // The view only reports an editor once edit() has opened one. If none is found, QVERIFY
    // returns from this helper alone.
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(index));
    QVERIFY(editor);
    // Selecting everything first makes the committed text replace what the cell held.
    editor->selectAll();
    // Japanese arrives from the input method as committed text.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table->item(row, column)->text(), text); // committed on the next turn
}

QVariant cell(const QTableView* view, int row, int column, int role = Qt::DisplayRole)
{
    // Reads through the view's model, so row numbers follow the displayed order.
    return view->model()->index(row, column).data(role);
}

} // namespace

class TestSeasonWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        nights_.clear();
        for (int k = 0; k < NightTimes.size(); ++k) {
            nights_ << test::ArchivedNightFolder(dir_->path(), NightTimes[k]);
            // Night k gets 6 + k hanchans, so the oldest night has 6. That is the value the nights
            // table shows in exportsMatchTheSeason.
            test::WriteNight(nights_.last(), Names, 6 + k, quint32(40 + k));
        }
        // The session in progress lives in the folder itself, with the first four names and 3
        // hanchans.
        test::WriteNight(dir_->path(), Names.mid(0, 4), 3, 7);
        boxes_.clear();
        // Boxes are recorded here instead of being shown, so a test can count them and read their
        // text.
        SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes_.append(box); });
    }
    void cleanup()
    {
        SetBoxInterceptorForTesting({});
        // window_ is a QPointer, so if the window is already gone, this deletes a null pointer and
        // does nothing.
        delete window_;
        windows_.reset();
        session_.reset();
        dir_.reset();
    }

    void rangePicksChooseTheNights_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("nights");
        QTest::newRow("this month") << u"thisMonth"_s << QDate(2024, 5, 1) << QDate(2024, 5, 31)
                                    << 3; // 5/1, today's session, 5/31
        QTest::newRow("this year")
            << u"thisYear"_s << QDate(2024, 1, 1) << QDate(2024, 12, 31) << 5;
        // Every archived night plus the session in progress gives 6.
        QTest::newRow("all") << u"all"_s << QDate(2023, 12, 31) << QDate(2024, 5, 31) << 6;
    }
    void rangePicksChooseTheNights()
    {
        QFETCH(QString, button);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, nights);
        open();
        // From another range, so that each pick is seen to change it.
        from_()->setDate(QDate(2024, 2, 1));
        to_()->setDate(QDate(2024, 2, 2));
        // The starting range holds no night, so the pick's effect is plain.
        QCOMPARE(window_->season().nights.size(), 0);

        QTest::mouseClick(window_->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(from_()->date(), from);
        QCOMPARE(to_()->date(), to);
        QCOMPARE(window_->season().nights.size(), nights);
        QCOMPARE(window_->nightsView()->model()->rowCount(), nights);
        // The chart has one starting point plus one point per night.
        QCOMPARE(window_->chart()->series().constFirst().points.size(), std::size_t(nights + 1));
    }

    void typedRangeIncludesBothEnds()
    {
        open();
        // This range holds exactly two archived nights, one on each end date.
        from_()->setDate(QDate(2024, 4, 30));
        to_()->setDate(QDate(2024, 5, 1));
        QStringList dates;
        for (int r = 0; r < window_->nightsView()->model()->rowCount(); ++r)
            dates << cell(window_->nightsView(), r, 0).toString();
        QCOMPARE(dates, (QStringList{u"2024/04/30"_s, u"2024/05/01"_s}));

        // The session in progress is today's.
        to_()->setDate(QDate(2024, 5, 15));
        // Once the range reaches today, the session in progress follows the two archived nights.
        QCOMPARE(cell(window_->nightsView(), 2, 0).toString(), u"2024/05/15（今のセッション）"_s);
    }

    // The columns are fitted to one text of each shape: every text of a column differs from
    // one of them only in its digits, and each of them is some row's text.
    void columnShapesStandForEveryText()
    {
        open();
        for (QTableView* view : {window_->playersView(), window_->nightsView()}) {
            const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view->model());
            const auto* model = qobject_cast<const SeasonTableModel*>(proxy->sourceModel());
            QVERIFY(model->rowCount() >= 3);
            for (int c = 0; c < model->columnCount(); ++c) {
                QSet<QString> texts;
                for (int r = 0; r < model->rowCount(); ++r) {
                    QString text = model->index(r, c).data().toString();
                    // Digits 1 to 9 become 0, so "12,300" and "45,600" both reduce to "00,000",
                    // and each text turns into its shape.
                    for (QChar& ch : text) {
                        if (ch >= u'1' && ch <= u'9')
                            ch = u'0';
                    }
                    texts.insert(text);
                }
                const QStringList shapes = model->columnShapes(c);
                // As sets, so the order of shapes and duplicates do not matter.
                QCOMPARE(QSet<QString>(shapes.begin(), shapes.end()), texts);
            }
        }
    }

    void tablesSortByTheNumbers_data()
    {
        QTest::addColumn<bool>("nights");
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::newRow("balance, high first")
            << false << int(SeasonTableModel::Balance) << Qt::DescendingOrder;
        QTest::newRow("average yen, low first")
            << false << int(SeasonTableModel::AverageYen) << Qt::AscendingOrder;
        QTest::newRow("average place, best first")
            << false << int(SeasonTableModel::AveragePlace) << Qt::AscendingOrder;
        QTest::newRow("top rate, high first")
            << false << int(SeasonTableModel::FirstRate) << Qt::DescendingOrder;
        QTest::newRow("best night") << false << int(SeasonTableModel::Best) << Qt::DescendingOrder;
        QTest::newRow("a player's yen by night")
            << true << int(SeasonTableModel::FirstPlayer + 4) << Qt::DescendingOrder;
        QTest::newRow("nights by date, newest first")
            << true << int(SeasonTableModel::Date) << Qt::DescendingOrder;
    }
    void tablesSortByTheNumbers()
    {
        QFETCH(bool, nights);
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        open();
        QTableView* view = nights ? window_->nightsView() : window_->playersView();
        view->sortByColumn(column, order);
        const int rows = view->model()->rowCount();
        // At least five rows, so the order is checked over several pairs.
        QVERIFY(rows >= 5);
        for (int r = 1; r < rows; ++r) {
            const QVariant a = cell(view, r - 1, column, SeasonTableModel::SortRole);
            const QVariant b = cell(view, r, column, SeasonTableModel::SortRole);
            const auto cmp = QVariant::compare(a, b);
            // Each adjacent pair of sort values must not run against the order. Pairs that cannot
            // be compared pass. On failure, the offending row's displayed text is reported.
            QVERIFY2(order == Qt::AscendingOrder ? cmp != QPartialOrdering::Greater
                                                 : cmp != QPartialOrdering::Less,
                     qPrintable(cell(view, r, column).toString()));
        }
        // The texts went along with their numbers.
        if (!nights && column == SeasonTableModel::Balance) {
            // After sorting, each displayed balance must still be the grouped text of its own
            // row's export value.
            for (int r = 0; r < rows; ++r)
                QCOMPARE(cell(view, r, column).toString(),
                         YenGroupedText(
                             cell(view, r, column, SeasonTableModel::ExportRole).toLongLong()));
        }
    }

    // Renaming 山本 to 佐藤 in the editor merges the two rows; taking it out parts them.
    void aliasEditorMergesAndParts()
    {
        open();
        QTableView* players = window_->playersView();
        const auto numbers = [&](const QString& name) {
            const int row = rowOf(players, name);
            // Holds hanchans and balance from the sort role, or an empty list once the name has no
            // row.
            return row < 0 ? QList<qint64>{}
                           : QList<qint64>{cell(players, row, SeasonTableModel::Hanchans,
                                                SeasonTableModel::SortRole)
                                               .toLongLong(),
                                           cell(players, row, SeasonTableModel::Balance,
                                                SeasonTableModel::SortRole)
                                               .toLongLong()};
        };
        const QList<qint64> sato = numbers(u"佐藤"_s), yamamoto = numbers(u"山本"_s);
        QCOMPARE(players->model()->rowCount(), 5);

        auto* table = window_->findChild<QTableWidget*>(u"aliases"_s);
        // The first pair added becomes row 0 of the editor.
        QTest::mouseClick(window_->findChild<QPushButton*>(u"addAlias"_s), Qt::LeftButton);
        typeInto(table, 0, 0, u"山本"_s);
        typeInto(table, 0, 1, u"佐藤"_s);
        QTest::mouseClick(window_->findChild<QPushButton*>(u"saveAliases"_s), Qt::LeftButton);
        QVERIFY(boxes_.isEmpty());
        const QString archive = session_->archiveFolder();
        QCOMPARE(ReadAliases(archive), (PlayerAliases{{u"山本"_s, u"佐藤"_s}}));
        // The merged name's row is gone, and its numbers are added to the target's.
        QCOMPARE(players->model()->rowCount(), 4);
        QCOMPARE(rowOf(players, u"山本"_s), -1);
        QCOMPARE(numbers(u"佐藤"_s), (QList<qint64>{sato[0] + yamamoto[0], sato[1] + yamamoto[1]}));
        // The nights' table and the chart follow.
        QCOMPARE(window_->nightsView()->model()->columnCount(), SeasonTableModel::FirstPlayer + 4);
        QCOMPARE(window_->chart()->series().size(), 4);

        // A list that cannot be used is refused and leaves the file as it was.
        QTest::mouseClick(window_->findChild<QPushButton*>(u"addAlias"_s), Qt::LeftButton);
        typeInto(table, 1, 0, u"佐藤"_s);
        // With the earlier pair, this one makes the two names point at each other.
        typeInto(table, 1, 1, u"山本"_s);
        // The refused save shows exactly one box, and the file keeps the first pair.
        QVERIFY(!window_->saveAliases());
        QCOMPARE(boxes_.size(), 1);
        QVERIFY(boxes_[0].text.contains(u"「山本」の統合をたどると「山本」に戻ります"_s));
        QCOMPARE(ReadAliases(archive), (PlayerAliases{{u"山本"_s, u"佐藤"_s}}));

        // Row 1 is removed before row 0, so removing the first row cannot shift the second out
        // from under it.
        for (int row : {1, 0}) {
            table->setCurrentCell(row, 0);
            QTest::mouseClick(window_->findChild<QPushButton*>(u"removeAlias"_s), Qt::LeftButton);
        }
        QVERIFY(window_->saveAliases());
        // Saving the empty list clears the file, and the player's own numbers come back.
        QCOMPARE(ReadAliases(archive), PlayerAliases{});
        QCOMPARE(numbers(u"山本"_s), yamamoto);
    }

    void exportsMatchTheSeason()
    {
        open();
        QTableView* players = window_->playersView();
        window_->copyTable();
        QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        // One header line plus one tab-separated line per row of the current tab.
        QCOMPARE(lines.size(), players->model()->rowCount() + 1);
        QVERIFY(lines[0].startsWith(u"名前\tセッション数\t半荘数\t収支\t"_s));
        const QStringList top = lines[1].split(u'\t');
        QCOMPARE(top[0], cell(players, 0, 0).toString());
        // The fourth field of the top row is read as a number and must equal the first player's
        // season balance.
        QCOMPARE(top[3].toLongLong(), window_->season().players.constFirst().balance);

        window_->findChild<QTabWidget*>(u"tabs"_s)->setCurrentWidget(window_->nightsView());
        window_->copyTable();
        lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        // The header plus one line for each of the six nights. The oldest night comes first, with
        // its 6 hanchans.
        QCOMPARE(lines.size(), 7);
        QVERIFY(lines[1].startsWith(u"2023/12/31\t6\t"_s));

        QString asked;
        SummaryHub::of(*session_).setSaveChooser(
            [&](QWidget*, const QString&, const QString& suggested, const QString&) {
                asked = suggested;
                // Everything from the first dot on is dropped. The read below finds the file under
                // the suggested name, so the window adds the suffix back.
                return dir_->filePath(suggested.section(u'.', 0, 0)); // no suffix typed
            });
        QVERIFY(window_->saveCsv());
        QVERIFY(asked.endsWith(u"-season.csv"_s));
        QFile csv(dir_->filePath(asked));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Byte for byte the same as the report tool's output for this folder.
        QCOMPARE(QString::fromUtf8(csv.readAll()), report::SeasonCsv({dir_->path(), {}, {}}));

        // The chooser now records the chart's suggested name. The image has a fixed size, whatever
        // the window's size.
        QVERIFY(window_->saveChart());
        QCOMPARE(QImage(dir_->filePath(asked)).size(), QSize(1200, 700));
    }

    // A hanchan recorded shows in tonight's numbers; a new session moves tonight into the
    // archive without changing a yen.
    void followsTheSession()
    {
        open();
        const auto tonight = [&] {
            for (const SeasonNight& night : window_->season().nights) {
                if (night.current)
                    return night.hanchans;
            }
            // -1 when no night is marked as the current one.
            return -1;
        };
        const auto totals = [&] {
            QStringList rows;
            for (const SeasonPlayer& p : window_->season().players)
                rows << p.name + u' ' + QString::number(p.balance) + u' ' +
                            QString::number(p.hanchans);
            return rows;
        };
        QCOMPARE(tonight(), 3);
        session_->RecordHanchan({40000, 30000, 20000, 10000, 999, 999}, {});
        // The window follows the session on a later turn of the event loop, so this waits.
        QTRY_COMPARE(tonight(), 4);
        const QStringList before = totals();

        // The session's clock is fixed so that the archived night's time is known.
        session_->setClock([] { return Now; });
        session_->StartNewSession();
        // After the new session, no night is marked current any more.
        QTRY_COMPARE(tonight(), -1);
        const QList<SeasonNight>& nights = window_->season().nights;
        QCOMPARE(nights.size(), 6);
        // Nights are in time order, so the archived session sits between the fourth archived night
        // and the last one.
        QCOMPARE(nights[4].time, Now); // archived under the time of "新規開始"
        QCOMPARE(nights[4].hanchans, 4);
        // Each player's name, balance and hanchans are unchanged after the move.
        QCOMPARE(totals(), before);
    }

    void damagedNightIsListed()
    {
        QFile scores(SessionStore(nights_[2]).scoreFilePath());
        QVERIFY(scores.open(QIODevice::WriteOnly));
        // The first line of the file holds numbers, and the second cannot be read as a row.
        scores.write("0,0,0,0,0,0,0\r\nx\r\n");
        scores.close();
        open();

        auto* problems = window_->findChild<QLabel*>(u"problems"_s);
        QVERIFY(problems->isVisible());
        // The label names the folder in the platform's own separators.
        QVERIFY(problems->text().contains(QDir::toNativeSeparators(nights_[2])));
        QVERIFY(problems->text().contains(u"2 行目"_s));
        QTableView* nights = window_->nightsView();
        // The unreadable night still has its row, and its text and tooltip carry the same line
        // reference as the label.
        QCOMPARE(nights->model()->rowCount(), 6);
        QCOMPARE(cell(nights, 2, SeasonTableModel::NightHanchans).toString(), u"読めません"_s);
        QVERIFY(cell(nights, 2, SeasonTableModel::NightHanchans, Qt::ToolTipRole)
                    .toString()
                    .contains(u"2 行目"_s));

        // Out of the range, it is no night of the season and no problem of it.
        QTest::mouseClick(window_->findChild<QPushButton*>(u"thisMonth"_s), Qt::LeftButton);
        QVERIFY(!problems->isVisible());
    }

private:
    void open()
    {
        // Each test opens its own session and registry, built on the folder that init wrote.
        session_ = std::make_unique<Session>(dir_->path());
        session_->LoadSession();
        windows_ = std::make_unique<WindowRegistry>();
        RegisterSummaryWindows(*windows_, *session_);
        // The cast yields null if the registry shows some other kind of window, and QVERIFY then
        // stops open().
        window_ = qobject_cast<SeasonWindow*>(windows_->show(WindowId::Season));
        QVERIFY(window_);
        // Set once the window exists, so that the range picks use the fixed clock.
        window_->setClock([] { return Now; });
        // Both tables, their sorting proxies and the models behind them, checked on every
        // change for as long as they live.
        for (QTableView* view : {window_->playersView(), window_->nightsView()}) {
            auto* proxy = qobject_cast<QSortFilterProxyModel*>(view->model());
            QVERIFY(proxy);
            for (QAbstractItemModel* model : {proxy->sourceModel(), view->model()})
                new QAbstractItemModelTester(
                    model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
        }
    }
    // Found by object name; null if there is no such control.
    QDateEdit* from_() const { return window_->findChild<QDateEdit*>(u"from"_s); }
    QDateEdit* to_() const { return window_->findChild<QDateEdit*>(u"to"_s); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowRegistry> windows_;
    // Guarded, so cleanup can tell whether the window still exists.
    QPointer<SeasonWindow> window_;
    // Paths of the archived night folders, in the order of NightTimes.
    QStringList nights_;
    QList<ShownBox> boxes_;
};

QTEST_MAIN(TestSeasonWindow)
#include "tst_season_window.moc"

// The windows of "集計" on the offscreen platform, over the six-player sample (ties and
// sit-outs) in a temporary folder: where the menu sits, that each item opens one window
// that follows the session, sorting, where the chart's markers stand, the exports against
// vesk-report's CSV, and the archive of earlier sessions opened read-only.
#include "../top_level_windows.h"
#include "app/night_export.h"
#include "app/night_summary.h"
#include "app/session.h"
#include "tools/report/report.h"
#include "ui/common/error_box.h"
#include "ui/common/grid_view.h"
#include "ui/common/window_registry.h"
#include "ui/main/main_window.h"
#include "ui/summary/archive_windows.h"
#include "ui/summary/balance_chart.h"
#include "ui/summary/export_actions.h"
#include "ui/summary/statistics_view.h"
#include "ui/summary/summary_hub.h"
#include "ui/summary/summary_menu.h"
#include "ui/summary/summary_windows.h"
#include "ui/wiring.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

namespace {

// Returns an empty array both for a missing file and for an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Visible top-level widgets of type T. Hidden ones that still exist are not counted.
template <typename T> QList<T*> openWindows()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            found.append(t);
    }
    return found;
}

} // namespace

class TestSummaryWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Gives every test its own copy of the six-player sample, a loaded session, and the main and
    // summary windows registered. Boxes are intercepted as in the other tests.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString sample = QStringLiteral(VESK_SAMPLES_DIR "/six-players/");
        for (const QString& name :
             {SessionStore::settingsFileName(), SessionStore::scoreFileName()}) {
            QVERIFY(QFile::copy(sample + name, dir_->filePath(name)));
            // QFile::copy carries the source's permissions over, so the copies are made owner
            // read-write to let the session rewrite them.
            QFile::setPermissions(dir_->filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        session_ = std::make_unique<Session>(dir_->path());
        session_->LoadSession();
        windows_ = std::make_unique<WindowRegistry>();
        RegisterMainWindow(*windows_, *session_);
        RegisterSummaryWindows(*windows_, *session_);
        boxes_.clear();
        SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes_.append(box); });
    }
    // Undoes init() in reverse order. The windows go before the registry, session and folder they
    // depend on.
    void cleanup()
    {
        SetBoxInterceptorForTesting({});
        DeleteTopLevelWindows();
        windows_.reset();
        session_.reset();
        dir_.reset();
    }

    // The 集計 menu must land between 操作 and その他 in the main menu bar. Its items are checked in
    // order, with separators skipped.
    void menuFollowsOperate()
    {
        auto* main = qobject_cast<QMainWindow*>(windows_->window(WindowId::Main));
        QMenu* menu = AddSummaryMenu(main->menuBar(), *windows_, *session_);
        QStringList bar;
        for (QAction* a : main->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{u"ファイル"_s, u"操作"_s, u"集計"_s, u"その他"_s}));
        QStringList items;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                items << a->text();
        }
        QCOMPARE(items, (QStringList{u"精算"_s, u"成績"_s, u"グラフ"_s, u"書き出し"_s,
                                     u"過去のセッション"_s, u"通算成績"_s}));
    }

    // The action's object name, the object name of the window it opens, and that window's title.
    void eachItemOpensOneWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("settlement") << u"settle"_s << u"SettlementWindow"_s << u"精算"_s;
        QTest::newRow("statistics") << u"stats"_s << u"StatisticsWindow"_s << u"成績"_s;
        QTest::newRow("chart") << u"graph"_s << u"ChartWindow"_s << u"グラフ"_s;
        QTest::newRow("archive") << u"archive"_s << u"ArchiveWindow"_s << u"過去のセッション"_s;
        QTest::newRow("season") << u"season"_s << u"SeasonWindow"_s << u"通算成績"_s;
    }
    void eachItemOpensOneWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, title);
        auto* main = qobject_cast<QMainWindow*>(windows_->window(WindowId::Main));
        QMenu* menu = AddSummaryMenu(main->menuBar(), *windows_, *session_);
        auto* action = menu->findChild<QAction*>(item);
        QVERIFY(action);

        // Matches top-level widgets by object name rather than by class, and counts only the
        // visible ones.
        auto shown = [&] {
            QList<QWidget*> found;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == window && w->isVisible())
                    found.append(w);
            }
            return found;
        };
        // Triggering twice still leaves one window, so the second trigger must reuse the open one.
        action->trigger();
        action->trigger();
        QCOMPARE(shown().size(), 1);
        QPointer<QWidget> first = shown().constFirst();
        QCOMPARE(first->windowTitle(), title);
        QVERIFY(!first->isModal());
        // A window with no parent is top-level, apart from the main window.
        QVERIFY(!first->parentWidget());
        QVERIFY(first->grab().width() > 0); // paints offscreen

        first->close(); // the close box discards
        // QPointer becomes null once the window is destroyed. QTRY_VERIFY allows for a deferred
        // deletion.
        QTRY_VERIFY(first.isNull());
        // Once the first window is gone, the item opens exactly one new window.
        action->trigger();
        QCOMPARE(shown().size(), 1);
    }

    void settlementCopiesThePaymentsAsText()
    {
        auto* window = qobject_cast<SettlementWindow*>(windows_->show(WindowId::Settlement));
        QVERIFY(window);
        const auto* list = window->findChild<QListWidget*>(u"payments"_s);
        // One list row per payment in the window's plan.
        QCOMPARE(list->count(), window->plan().payments.size());
        QVERIFY(list->count() >= 1 && list->count() <= 5); // six players: at most five
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(QRegularExpression(u"^\\S+さん → \\S+さん ¥\\d{1,3}(,\\d{3})*$"_s)
                        .match(list->item(i)->text())
                        .hasMatch());

        // The copy button puts exactly the chat text on the clipboard, and that text includes the
        // payment rows.
        QTest::mouseClick(window->findChild<QPushButton*>(u"copy"_s), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), window->chatText());
        QVERIFY(window->chatText().contains(list->item(0)->text()));
    }

    // Under tie rule "0" the tied first of hanchan 3 (佐藤 and 鈴木 sat out) leaves ¥1,000
    // that no one receives: the window and the chat text say so, naming no player.
    void settlementShowsMoneyNoOneReceives()
    {
        auto* window = qobject_cast<SettlementWindow*>(windows_->show(WindowId::Settlement));
        const auto* notes = window->findChild<QLabel*>(u"notes"_s);
        QVERIFY(notes->isHidden()); // tie rule "1": the balances cancel

        // The settings are copied, only the tie rule is changed, and they are saved through the
        // session.
        SessionSettings rule0 = session_->night().settings();
        rule0.tieRule = u"0"_s;
        session_->SaveSettings(rule0); // the open window follows

        // QTRY_VERIFY, because the open window updates after the save rather than inside it.
        QTRY_VERIFY(!notes->isHidden());
        const QStringList lines = notes->text().split(u'\n');
        // Three lines: the total, one line per affected hanchan (here only hanchan 3), and the
        // hint at the end.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], u"※ 受け取る人のいないお金が ¥1,000 あります（誰の分でもありません）"_s);
        QVERIFY2(lines[1].startsWith(u"　半荘 3（¥-1,000）："_s), qPrintable(lines[1]));
        // The rule by the name the settings dialog shows, and the house rule that avoids it.
        QVERIFY2(lines[1].contains(u"同点ルール「全員ウマ 「なし」」"_s), qPrintable(lines[1]));
        QVERIFY2(lines.last().contains(u"ルール詳細"_s) && lines.last().contains(u"ゼロサム"_s),
                 qPrintable(lines.last()));
        // No player's name may appear anywhere in the notes.
        for (int p = 1; p <= PlayerCount; ++p)
            QVERIFY2(!notes->text().contains(session_->night().name(p)), qPrintable(notes->text()));
        // The chat text ends with the same notes followed by a newline.
        QVERIFY(window->chatText().endsWith(notes->text() + u'\n'));

        // The payments square every creditor; the debtors keep ¥1,000 between them.
        std::array<qint64, PlayerCount> left = session_->night().betweenPlayers();
        for (const Payment& payment : window->plan().payments) {
            left[payment.from - 1] += payment.yen;
            left[payment.to - 1] -= payment.yen;
        }
        qint64 kept = 0;
        for (const qint64 yen : left) {
            QVERIFY(yen <= 0);
            kept += yen;
        }
        QCOMPARE(kept, qint64(-1000));
    }

    // A hanchan recorded while the windows are open shows in them.
    void windowsFollowTheSession()
    {
        auto* stats = qobject_cast<StatisticsWindow*>(windows_->show(WindowId::Statistics));
        auto* chart = qobject_cast<ChartWindow*>(windows_->show(WindowId::Chart));
        // Finds the player's number of hanchans played in the view's statistics, or −1 when the
        // player is not listed.
        auto played = [stats](int player) {
            for (const PlayerStatistics& s : stats->view()->statisticsModel()->statistics()) {
                if (s.player == player)
                    return s.played;
            }
            return -1;
        };
        const int before = played(1);
        // 15 points in the first series before and 16 after, so one recorded hanchan adds one
        // point.
        QCOMPARE(chart->chart()->series().constFirst().points.size(), std::size_t(15));

        // Recorded straight through the session. The windows must notice it, hence QTRY_COMPARE on
        // the played count.
        session_->RecordHanchan({40000, 30000, 20000, 10000, 999, 999}, {});
        QTRY_COMPARE(played(1), before + 1);
        QCOMPARE(chart->chart()->series().constFirst().points.size(), std::size_t(16));
    }

    // Where the chart's markers stand: at every hanchan while they have room, else as many as
    // there is room for, spread evenly and ending at the last; a longer night never has
    // fewer.
    void markersSpreadEvenly_data()
    {
        // Rooms from 1 up to 95, to cover both sparse and dense marker placement.
        QTest::addColumn<int>("room");
        for (const int room : {1, 2, 7, 52, 95})
            QTest::addRow("room %d", room) << room;
    }

    void markersSpreadEvenly()
    {
        QFETCH(int, room);
        qsizetype before = 0;
        // Runs from 1 hanchan to 6 × room + 5, which covers nights shorter than the room and
        // nights many times longer.
        for (int hanchans = 1; hanchans <= 6 * room + 5; ++hanchans) {
            const QList<int> marked = BalanceChart::MarkedHanchans(hanchans, room);
            // At most one marker per hanchan and at most room markers. The count never drops as
            // the night grows, and the last marker is always the last hanchan.
            QCOMPARE(marked.size(), std::min(hanchans, room));
            QVERIFY(marked.size() >= before);
            before = marked.size();
            QCOMPARE(marked.constLast(), hanchans);
            // Gaps are measured from 0 to the first marker and then between markers. They must
            // rise strictly and differ by at most 1. For 10 hanchans in room 4, a set such as 3,
            // 5, 8, 10 (gaps 3, 2, 3, 2) meets this.
            int shortest = hanchans, longest = 0, at = 0;
            for (const int k : marked) {
                QVERIFY2(k > at,
                         qPrintable(u"%1 hanchans: %2 after %3"_s.arg(hanchans).arg(k).arg(at)));
                shortest = std::min(shortest, k - at);
                longest = std::max(longest, k - at);
                at = k;
            }
            QVERIFY2(longest - shortest <= 1,
                     qPrintable(
                         u"%1 hanchans: gaps %2 to %3"_s.arg(hanchans).arg(shortest).arg(longest)));
        }
        // No hanchans, or no room, gives no markers.
        QVERIFY(BalanceChart::MarkedHanchans(0, room).isEmpty());
        QVERIFY(BalanceChart::MarkedHanchans(10, 0).isEmpty());
    }

    // Each row gives a column and the order that puts the best player first.
    void statisticsSortByTheNumbers_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::newRow("total yen, high first")
            << int(StatisticsModel::Balance) << Qt::DescendingOrder;
        QTest::newRow("average place, best first")
            << int(StatisticsModel::AveragePlace) << Qt::AscendingOrder;
        QTest::newRow("top rate, low first") << int(StatisticsModel::TopRate) << Qt::AscendingOrder;
        QTest::newRow("average points, high first")
            << int(StatisticsModel::AveragePoints) << Qt::DescendingOrder;
    }
    void statisticsSortByTheNumbers()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        // A named player who never plays must stay at the bottom either way.
        constexpr qint32 X = AbsentScore;
        SessionSettings settings;
        settings.names = {u"Ａ"_s, u"Ｂ"_s, u"Ｃ"_s, u"Ｄ"_s, u"Ｅ"_s, u"見学"_s};
        // The record list starts with a default-constructed HanchanRecord, followed by five
        // hanchans.
        const QList<HanchanRecord> records = {
            HanchanRecord{},
            {1, {40000, 30000, 20000, 10000, X, X}},
            {2, {X, 35000, 35000, 20000, 10000, X}},
            {3, {30000, X, 25000, 25000, 20000, X}},
            {4, {9000, 45000, X, 21000, 25000, X}},
            {5, {10000, X, 30000, 32000, 28000, X}},
        };

        // One tester checks the statistics model and the other checks the model the view shows and
        // sorts. Both report through QtTest.
        StatisticsView view;
        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        const QAbstractItemModelTester modelTester(view.statisticsModel(), mode);
        const QAbstractItemModelTester sortTester(view.model(), mode);
        // The statistics are rebuilt from the records with default house rules before sorting.
        view.setStatistics(NightStatistics(RebuildScoreboard(settings, HouseRules{}, records)));
        view.sortByColumn(column, order);
        QList<double> keys;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            keys << view.model()->index(row, column).data(StatisticsModel::SortRole).toDouble();
        // The player who never played is the last row in either order. That row is dropped before
        // the order check, and at least the four other players with games remain.
        QCOMPARE(view.model()->index(view.model()->rowCount() - 1, 0).data().toString(), u"見学"_s);
        keys.removeLast();
        QVERIFY(keys.size() >= 4);
        // Equal keys are allowed next to each other in either direction.
        for (int i = 1; i < keys.size(); ++i)
            QVERIFY2(order == Qt::AscendingOrder ? keys[i - 1] <= keys[i] : keys[i - 1] >= keys[i],
                     qPrintable(QStringLiteral("row %1").arg(i)));
    }

    void exportsWriteWhatWasChosen()
    {
        SummaryHub& hub = SummaryHub::of(*session_);
        QString chosen;
        // The save chooser stands in for the file dialog. It captures chosen by reference, so each
        // later assignment decides what the next save receives.
        hub.setSaveChooser(
            [&chosen](QWidget*, const QString&, const QString&, const QString&) { return chosen; });

        QVERIFY(CopyScoreboardText(hub, nullptr));
        const QString tsv = QGuiApplication::clipboard()->text();
        QCOMPARE(tsv, ScoreboardTsv(hub.night()));
        // The copied TSV matches ScoreboardTsv for the hub's night and has 7 newlines.
        QCOMPARE(tsv.count(u'\n'), 7);

        chosen = dir_->filePath(u"board"_s); // the suffix is added
        QVERIFY(SaveScoreboardCsv(hub, nullptr));
        // The CSV must equal the report tool's CSV, built from the same store, byte for byte.
        QCOMPARE(readFile(chosen + u".csv"_s), report::ScoreboardCsv(session_->store()).toUtf8());

        // Both image exports write to one png path. The path is removed first so that an image
        // from the earlier pass cannot pass.
        for (auto save : {SaveScoreboardImage, SaveChartImage}) {
            chosen = dir_->filePath(u"picture.png"_s);
            QFile::remove(chosen);
            QVERIFY(save(hub, nullptr));
            const QImage image(chosen);
            QVERIFY(image.width() >= 600 && image.height() >= 300);
        }

        // An empty path counts as a cancel. The save reports false and shows no box.
        chosen.clear(); // cancelled
        QVERIFY(!SaveScoreboardCsv(hub, nullptr));
        QVERIFY(boxes_.isEmpty());

        // A path in a folder that does not exist fails with exactly one error box naming the file.
        chosen = dir_->filePath(u"no/such/folder/board.csv"_s);
        QVERIFY(!SaveScoreboardCsv(hub, nullptr));
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, BoxIcon::Error);
        QVERIFY(boxes_[0].text.contains(u"board.csv"_s));
    }

    // An export the device refuses part-way shows an error box and leaves no file, or the
    // file it was to replace as it was.
    void refusedExportKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("fullDevice"); // else the file-size limit refuses the write
        QTest::addColumn<bool>("replacing");
        QTest::newRow("full device, new file") << true << false;
        QTest::newRow("full device, replacing a file") << true << true;
        QTest::newRow("write refused, new file") << false << false;
        QTest::newRow("write refused, replacing a file") << false << true;
    }
    void refusedExportKeepsTheOldFile()
    {
        QFETCH(bool, fullDevice);
        QFETCH(bool, replacing);
        const QString folder = dir_->filePath(u"exports"_s);
        QVERIFY(QDir().mkpath(folder));
        // A 256k tmpfs over the folder makes a device that can be filled. Mounting needs
        // privileges, and the test is skipped when they are missing.
        if (fullDevice) {
            if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                        MS_NOSUID | MS_NODEV, "size=256k") != 0)
                QSKIP(qPrintable(u"cannot mount a tmpfs here: "_s + qt_error_string(errno)));
        }
        // The guard detaches the mount on every way out, including a failed QVERIFY returning
        // early.
        const auto unmount = qScopeGuard([&] {
            if (fullDevice)
                ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        });
        const QString path = QDir(folder).filePath(u"board.csv"_s);
        const QByteArray old = "an earlier export\n";
        // When replacing, a known earlier export is written first, on the tmpfs in the full-device
        // case.
        if (replacing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }

        // The file-size limit and the SIGXFSZ handler are saved for restoring. With SIGXFSZ
        // ignored, a write over the limit fails with an error instead of ending the process.
        rlimit previousLimit{};
        ::getrlimit(RLIMIT_FSIZE, &previousLimit);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The filler takes up the free space. Each pass writes smaller blocks until a write no
        // longer fits in full.
        if (fullDevice) {
            // Unbuffered and down to single bytes, so that not one byte is left free.
            const int fd = ::open(QFile::encodeName(QDir(folder).filePath(u"filler"_s)).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC, 0600);
            QVERIFY(fd >= 0);
            const QByteArray block(65536, 'x');
            for (qsizetype size = block.size(); size >= 1; size /= 8) {
                while (::write(fd, block.constData(), size_t(size)) == size) {
                }
            }
            ::close(fd);
        } else {
            // Only the soft limit is lowered to 0, which refuses any write that would make a file
            // grow. Keeping the hard limit lets the soft limit be set back afterwards.
            rlimit none = previousLimit;
            none.rlim_cur = 0;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
        }
        SummaryHub& hub = SummaryHub::of(*session_);
        hub.setSaveChooser(
            [&path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        // The limit and the handler are restored right after the save, before any check, so a
        // failed check cannot leave them in force.
        const bool saved = SaveScoreboardCsv(hub, nullptr);
        ::setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, previousHandler);

        // The failure shows one error box naming the file. The earlier file is unchanged, or no
        // file exists.
        QVERIFY(!saved);
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, BoxIcon::Error);
        QVERIFY(boxes_[0].text.contains(u"board.csv"_s));
        if (replacing)
            QCOMPARE(readFile(path), old);
        else
            QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
                 (replacing ? 1 : 0) + (fullDevice ? 1 : 0)); // no temporary file left
    }

    // The windows show the session's night; they never read the files again, so a file
    // changed on disk behind the program's back does not change them.
    void windowsShowTheNightNotTheFiles()
    {
        auto* stats = qobject_cast<StatisticsWindow*>(windows_->show(WindowId::Statistics));
        const QList<PlayerStatistics> before = stats->view()->statisticsModel()->statistics();
        // A line is appended to the score file behind the session's back.
        QFile file(session_->store().scoreFilePath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("15,1,2\r\n");
        file.close();
        // A settlement window opened after that edit still shows the night's names. The statistics
        // keep their size and the first player's played count.
        auto* settle = qobject_cast<SettlementWindow*>(windows_->show(WindowId::Settlement));
        QVERIFY(settle->chatText().contains(u"佐藤"_s));
        QCOMPARE(stats->view()->statisticsModel()->statistics().size(), before.size());
        QCOMPARE(stats->view()->statisticsModel()->statistics().constFirst().played,
                 before.constFirst().played);
    }

    void archiveOpensEarlierSessionsReadOnly()
    {
        // Putting the night away creates a folder under the archive folder. The first folder found
        // is the one used here.
        session_->StartNewSession();
        const QString archived = QDir(session_->archiveFolder())
                                     .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)
                                     .constFirst()
                                     .filePath();
        // Kept to show later that viewing the archive never rewrites the scores.
        const QByteArray scoresBefore = readFile(archived + u"/veskten.qrl"_s);

        auto* list = qobject_cast<ArchiveWindow*>(windows_->show(WindowId::Archive));
        const QTreeWidget* tree = list->tree();
        // One archived night. Column 2 holds its hanchan count (14), column 1 the names, and
        // column 3 the reason it was put away.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(2), u"14"_s);
        QVERIFY(tree->topLevelItem(0)->text(1).startsWith(u"佐藤、鈴木"_s));
        QCOMPARE(tree->topLevelItem(0)->text(3), u"新規開始"_s);

        // Opening the folder shows the viewer with no problem, three tabs, and a score grid of 14
        // columns with 佐藤 heading the first row. The statistics list six players and the chart has
        // six series.
        list->open(archived);
        auto* viewer = qobject_cast<ArchiveViewer*>(windows_->existing(WindowId::ArchiveViewer));
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->problem().isEmpty());
        QCOMPARE(viewer->tabs()->count(), 3);
        const auto* scores = viewer->findChild<GridView*>(u"scores"_s);
        QCOMPARE(scores->model()->columnCount(), 14);
        QCOMPARE(scores->model()->headerData(0, Qt::Vertical).toString(), u"佐藤"_s);
        QCOMPARE(viewer->findChild<StatisticsView*>()->model()->rowCount(), 6);
        QCOMPARE(viewer->findChild<BalanceChart*>()->series().size(), 6);

        // A second night put away meanwhile joins the list; the one viewer shows it instead.
        session_->RecordHanchan({40000, 30000, 20000, 10000, 999, 999}, {});
        const QString second = session_->StartNewSession();
        QTRY_COMPARE(tree->topLevelItemCount(), 2);
        // Opening the second night reuses the single viewer, whose chart now has four series.
        list->open(second);
        QCOMPARE(openWindows<ArchiveViewer>().size(), 1);
        QCOMPARE(viewer->findChild<BalanceChart*>()->series().size(), 4);

        // With the settings file deleted, reopening reports a problem naming it. The viewer
        // neither recreates that file nor touches the scores.
        QFile::remove(archived + u"/veskini.qrl"_s);
        list->open(archived);
        QVERIFY(viewer->problem().contains(u"veskini.qrl"_s));
        QVERIFY(!QFile::exists(archived + u"/veskini.qrl"_s)); // nothing written back
        QCOMPARE(readFile(archived + u"/veskten.qrl"_s), scoresBefore);
    }

    // A night with its versions: a row each, the versions under it with why they were
    // kept; deleting a version, then the night, after a question that says what goes.
    void archiveListsNightsWithTheirVersions()
    {
        // Removes the last hanchan as an undo, which keeps a version of the night.
        const auto undo = [this] {
            const int count = session_->night().hanchanCount();
            session_->RemoveHanchan(count, session_->night().hanchan(count - 1), KeptReason::Undo);
        };
        undo();
        // Swaps the first two scores of hanchan 1 and saves them as a correction, which keeps a
        // second version.
        Scores corrected = session_->night().hanchan(0).scores;
        std::swap(corrected[0], corrected[1]);
        session_->CorrectHanchan(1, session_->night().hanchan(0), corrected);
        auto* list = qobject_cast<ArchiveWindow*>(windows_->show(WindowId::Archive));
        QTreeWidget* tree = list->tree();
        // The current night's versions under a row of its own.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QVERIFY(tree->topLevelItem(0)->text(0).contains(u"今のセッション"_s));
        // The newest version is listed first: the version kept by the correction, then the one
        // kept by the undo.
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(3), u"修正の前"_s);
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(3), u"取り消しの前"_s);

        // Putting the night away turns its row into an archived night. It has 13 hanchans, one
        // fewer than the sample, and it keeps both versions.
        session_->StartNewSession();
        QTRY_VERIFY(!tree->topLevelItem(0)->text(0).contains(u"今のセッション"_s));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* night = tree->topLevelItem(0);
        QCOMPARE(night->text(2), u"13"_s);
        QCOMPARE(night->childCount(), 2);

        // Enter answers いいえ: nothing goes.
        boxes_.clear();
        QVERIFY(!list->remove(night->child(1)));
        QCOMPARE(boxes_.size(), 1);
        QVERIFY2(boxes_[0].text.contains(u"取り消しの前"_s), qPrintable(boxes_[0].text));
        QCOMPARE(night->childCount(), 2);

        // From here the interceptor answers はい (Yes) to every question.
        SetBoxInterceptorForTesting([this](const ShownBox& box) {
            boxes_.append(box);
            return BoxAnswer::Yes;
        });
        // Deleting the older version leaves one child.
        QVERIFY(list->remove(night->child(1)));
        QTRY_COMPARE(tree->topLevelItem(0)->childCount(), 1);

        // Deleting the night asks a third question, which says that one version goes with it. The
        // archive folder is left with no entries at all.
        QVERIFY(list->remove(tree->topLevelItem(0)));
        QVERIFY2(boxes_[2].text.contains(u"その版 1 個"_s), qPrintable(boxes_[2].text));
        QTRY_COMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(QDir(session_->archiveFolder())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    // A removal through the main window's "直前の半荘を取り消す": the open windows show at
    // once what a fresh start on the shortened files shows.
    void windowsFollowARemoval()
    {
        auto* settle = qobject_cast<SettlementWindow*>(windows_->show(WindowId::Settlement));
        auto* stats = qobject_cast<StatisticsWindow*>(windows_->show(WindowId::Statistics));
        const QString chatBefore = settle->chatText();
        auto* main = qobject_cast<MainWindow*>(windows_->window(WindowId::Main));
        // The undo goes through the main window's action, with the question answered as Enter
        // would answer it.
        main->findChild<QAction*>(u"undo"_s)->trigger(); // the interceptor answers as Enter

        // A second Session on the same folder reads the shortened files from scratch.
        Session fresh(dir_->path());
        fresh.LoadSession();
        QCOMPARE(fresh.night().hanchanCount(), 13);
        // These windows are built directly on the fresh session's hub, outside the registry.
        SettlementWindow freshSettle(SummaryHub::of(fresh));
        StatisticsWindow freshStats(SummaryHub::of(fresh));
        QTRY_COMPARE(settle->chatText(), freshSettle.chatText());
        QVERIFY(settle->chatText() != chatBefore);
        // Compares the players by name, hanchans played, points sum and balance, with a missing
        // balance read as 0.
        const auto rows = [](StatisticsWindow* window) {
            QStringList out;
            for (const PlayerStatistics& s : window->view()->statisticsModel()->statistics())
                out << u"%1 %2 %3 %4"_s.arg(s.name)
                           .arg(s.played)
                           .arg(s.pointsSum)
                           .arg(s.balance.value_or(0));
            return out;
        };
        QTRY_COMPARE(rows(stats), rows(&freshStats));
    }

    void archiveRestoresASession()
    {
        auto* main = qobject_cast<MainWindow*>(windows_->window(WindowId::Main));
        // The sample's score file, kept to check that the restore brings it back byte for byte.
        const QByteArray sampleScores = readFile(session_->store().scoreFilePath());
        // The sample is put away, and a new night with other names and one hanchan becomes the
        // current one.
        session_->StartNewSession();
        SessionSettings next;
        next.names = {u"一"_s, u"二"_s, u"三"_s, u"四"_s, QString(), QString()};
        session_->SaveSettings(next);
        session_->RecordHanchan({40000, 30000, 20000, 10000, 999, 999}, {});
        auto* settle = qobject_cast<SettlementWindow*>(windows_->show(WindowId::Settlement));
        QVERIFY(settle->chatText().contains(u"一"_s));

        auto* list = qobject_cast<ArchiveWindow*>(windows_->show(WindowId::Archive));
        auto* restore = list->findChild<QPushButton*>(u"restore"_s);
        QCOMPARE(restore->text(), u"このセッションを再開"_s);
        QCOMPARE(list->tree()->topLevelItemCount(), 1);
        // The restore asks nothing and shows no box.
        QTest::mouseClick(restore, Qt::LeftButton);

        QVERIFY(boxes_.isEmpty());
        // The archived session is the current one, in the files, in memory and on screen.
        QCOMPARE(readFile(session_->store().scoreFilePath()), sampleScores);
        QCOMPARE(session_->settings().name(1), u"佐藤"_s);
        QTRY_VERIFY(settle->chatText().contains(u"佐藤"_s));
        // It left the archive, and the night it replaced was put away in its place.
        QTRY_COMPARE(list->tree()->topLevelItem(0)->text(1), u"一、二、三、四"_s);
        QCOMPARE(list->tree()->topLevelItemCount(), 1);
        QCOMPARE(list->tree()->topLevelItem(0)->text(2), u"1"_s);
        QCOMPARE(list->tree()->topLevelItem(0)->text(3), u"再開で入れ替え"_s);
        QVERIFY(main->archiveNote()->text().contains(u"再開しました"_s));

        // An archived session that cannot be read cannot be restored.
        const QString unreadable = list->tree()->topLevelItem(0)->data(0, Qt::UserRole).toString();
        // With its settings file deleted, putting the current night away makes the list reload
        // with two rows. The damaged row shows （読めません） in the names column.
        QFile::remove(unreadable + u"/veskini.qrl"_s);
        session_->StartNewSession();
        QTRY_COMPARE(list->tree()->topLevelItemCount(), 2);
        const QList<QTreeWidgetItem*> damagedRows =
            list->tree()->findItems(u"（読めません）"_s, Qt::MatchExactly, 1);
        QCOMPARE(damagedRows.size(), 1);
        QTreeWidgetItem* damaged = damagedRows[0];
        // Selecting the damaged row disables the restore button.
        list->tree()->setCurrentItem(damaged);
        QVERIFY(!restore->isEnabled());
    }

private:
    // Reset in reverse order by cleanup().
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowRegistry> windows_;
    QList<ShownBox> boxes_;
};

// QTEST_MAIN creates the QApplication and runs every private slot, with init() and cleanup()
// around each one. The moc include is needed for the Q_OBJECT class in this .cpp.
QTEST_MAIN(TestSummaryWindows)
#include "tst_summary_windows.moc"

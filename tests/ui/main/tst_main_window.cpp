// Widget tests of the main window and the About box on a session in a temporary folder.
// The four dialogs are plain stand-in windows named as the real ones ("Form2" …), so these
// tests see which window a command opens without depending on the dialogs themselves.
#include "../../table_view.h"
#include "app/night_export.h"
#include "app/session.h"
#include "store/session_archive.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/grid_view.h"
#include "ui/common/look.h"
#include "ui/common/table_zoom.h"
#include "ui/common/window_registry.h"
#include "ui/editor/score_editor.h"
#include "ui/main/main_window.h"
#include "ui/wiring.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;

namespace {

const QString Title = QStringLiteral("ザ！ネモラ！Vesk！！");

// Where a double-click on the score table lands.
enum class Spot { ScoreCell, HeaderRow, NameCell, Corner, EmptyArea };

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every region painted on the watched widgets, each alone.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(const QList<QWidget*>& widgets)
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }
    QRegion painted(QWidget* widget) const { return painted_.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_[watched] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QHash<QObject*, QRegion> painted_;
};

// Runs the posted events, paints included, until none is left.
void Settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// What `widget` shows as its window's backing store holds it, in device pixels: not painted
// afresh, as grab() would.
QImage OnScreen(QWidget* widget)
{
    QPaintDevice* device = widget->window()->backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return {};
    const QImage& store = *static_cast<QImage*>(device);
    const qreal ratio = store.devicePixelRatio();
    const QRect at(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return store
        .copy(
            QRect((QPointF(at.topLeft()) * ratio).toPoint(), (QSizeF(at.size()) * ratio).toSize()))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

Q_DECLARE_METATYPE(Spot)
Q_DECLARE_METATYPE(BoxAnswer)
Q_DECLARE_METATYPE(QList<Scores>)

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void doubleClickRule_data();
    void doubleClickRule();
    void buttonsAndMenuItemsOpenWindows_data();
    void buttonsAndMenuItemsOpenWindows();
    void newSessionClearsTablesAndFiles_data();
    void newSessionClearsTablesAndFiles();
    void newSessionFailureShowsErrorBox();
    void quitAndCloseBoxEndTheProgram_data();
    void quitAndCloseBoxEndTheProgram();
    void resizingGrowsOnlyTheTables_data();
    void resizingGrowsOnlyTheTables();
    void newestHanchanInView_data();
    void newestHanchanInView();
    void moneyTableShownWhole_data();
    void moneyTableShownWhole();
    void zoomKeepsEveryTextWhole_data();
    void zoomKeepsEveryTextWhole();
    void enlargedTablesFillTheRoom();
    void aboutBoxIsOneWindow();
    void aboutBoxOkHidesAndCloseBoxDiscards();

    void ctrlZAndEnterRemoveTheLastHanchan();
    void undoAsksFirst_data();
    void undoAsksFirst();
    void undoNeedsAHanchan();
    void undoNewSessionBringsTheNightBackByteForByte();
    void archiveNoteSaysWhereItWent_data();
    void archiveNoteSaysWhereItWent();
    void contextMenuOpensTheEditorThere_data();
    void contextMenuOpensTheEditorThere();
    void aNewHanchanRepaintsItsColumnAndTheBalances_data();
    void aNewHanchanRepaintsItsColumnAndTheBalances();

private:
    void start(const QStringList& names = {}, int hanchans = 0);
    void start(const SessionSettings& settings, const QList<Scores>& hanchans);
    MainWindow* main() { return qobject_cast<MainWindow*>(windows_->existing(WindowId::Main)); }
    void doubleClick(Spot spot);
    void run(const QString& command);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowRegistry> windows_;
    QString newestArchive() const;

    int quits_ = 0;
    QList<ShownBox> boxes_;
    QTemporaryDir config_;
};

// The archive folder a removal or new session made last.
QString TestMainWindow::newestArchive() const
{
    QStringList names =
        QDir(session_->archiveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names.isEmpty() ? QString()
                           : QDir(session_->archiveFolder()).filePath(names.constLast());
}

void TestMainWindow::initTestCase()
{
    // The table zoom is the user's preference: this test changes it, and other tests that
    // run meanwhile must not see it.
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
}

void TestMainWindow::init()
{
    quits_ = 0;
    boxes_.clear();
    SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes_.append(box); });
}

void TestMainWindow::cleanup()
{
    SaveTableZoom(GridView::MinZoom); // every test case starts at the standard size
    SetBoxInterceptorForTesting({});
    for (WindowId id : {WindowId::Main, WindowId::Settings, WindowId::ScoreEntry,
                        WindowId::SeatDraw, WindowId::About, WindowId::Editor}) {
        if (windows_)
            delete windows_->existing(id);
    }
    windows_.reset();
    session_.reset();
    dir_.reset();
}

// A session with the given names and `hanchans` recorded hanchans among players 1 to 4,
// loaded as at start-up, and the main window shown.
void TestMainWindow::start(const QStringList& names, int hanchans)
{
    SessionSettings settings;
    for (int i = 0; i < names.size(); ++i)
        settings.names[i] = names[i];
    start(settings, QList<Scores>(hanchans, {45000, 30000, 16800, 8200, AbsentScore, AbsentScore}));
}

void TestMainWindow::start(const SessionSettings& settings, const QList<Scores>& hanchans)
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SessionStore store(dir_->path());
    store.WriteSettings(settings);
    QList<HanchanRecord> records{HanchanRecord{}};
    for (const Scores& scores : hanchans)
        records.append(HanchanRecord{qint16(records.size()), scores});
    store.RewriteScoreFile(records);

    session_ = std::make_unique<Session>(dir_->path());
    session_->LoadSession();
    windows_ = std::make_unique<WindowRegistry>();
    RegisterMainWindow(*windows_, *session_);
    const std::pair<WindowId, const char*> dialogs[] = {{WindowId::Settings, "Form2"},
                                                        {WindowId::ScoreEntry, "Form3"},
                                                        {WindowId::SeatDraw, "Form4"},
                                                        {WindowId::Editor, "Form6"}};
    for (const auto& [id, name] : dialogs) {
        windows_->registerFactory(id, [name = name] {
            auto* dialog = new QWidget;
            dialog->setObjectName(QString::fromLatin1(name));
            return dialog;
        });
    }
    windows_->show(WindowId::Main);
    QVERIFY(main());
    main()->setQuitter([this] { ++quits_; });
}

void TestMainWindow::doubleClick(Spot spot)
{
    GridView* view = main()->scoreView();
    switch (spot) {
    case Spot::ScoreCell:
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(2, 3)).center());
        break;
    case Spot::HeaderRow:
        QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {},
                           QPoint(view->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        break;
    case Spot::NameCell:
        QTest::mouseDClick(view->verticalHeader()->viewport(), Qt::LeftButton, {},
                           QPoint(5, view->verticalHeader()->sectionViewportPosition(2) + 5));
        break;
    case Spot::Corner: {
        auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(corner);
        QTest::mouseDClick(corner, Qt::LeftButton, {}, corner->rect().center());
        break;
    }
    case Spot::EmptyArea:
        // Taller than its rows, the table shows grey space below the last one.
        view->resize(view->width(), view->height() + 200);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           QPoint(10, view->viewport()->height() - 10));
        break;
    }
}

void TestMainWindow::doubleClickRule_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("mainVisible");

    const QStringList none;
    const QStringList thirdOnly{{}, {}, QStringLiteral("西家")};
    const QStringList fifthAndSixthOnly{{}, {}, {}, {}, QStringLiteral("白"), QStringLiteral("發")};
    const QStringList blankFourth{{}, {}, {}, QStringLiteral(" ")};

    QTest::newRow("no names: settings, main hidden") << none << Spot::ScoreCell << "Form2" << false;
    QTest::newRow("only name 3: score entry") << thirdOnly << Spot::ScoreCell << "Form3" << true;
    QTest::newRow("names 5 and 6 do not count")
        << fifthAndSixthOnly << Spot::ScoreCell << "Form2" << false;
    QTest::newRow("a blank name counts") << blankFourth << Spot::ScoreCell << "Form3" << true;
    QTest::newRow("header row, no names") << none << Spot::HeaderRow << "Form2" << false;
    QTest::newRow("header row, a name") << thirdOnly << Spot::HeaderRow << "Form3" << true;
    QTest::newRow("name cell, no names") << none << Spot::NameCell << "Form2" << false;
    QTest::newRow("name cell, a name") << thirdOnly << Spot::NameCell << "Form3" << true;
    QTest::newRow("corner") << thirdOnly << Spot::Corner << "Form3" << true;
    QTest::newRow("empty area") << none << Spot::EmptyArea << "Form2" << false;
}

void TestMainWindow::doubleClickRule()
{
    QFETCH(QStringList, names);
    QFETCH(Spot, spot);
    QFETCH(QString, opened);
    QFETCH(bool, mainVisible);

    start();
    // The rule reads the in-memory settings, not the file.
    SessionSettings held;
    for (int i = 0; i < names.size(); ++i)
        held.names[std::size_t(i)] = names[i];
    session_->settings().fillFrom(held);

    doubleClick(spot);

    const WindowId expected = opened == u"Form2" ? WindowId::Settings : WindowId::ScoreEntry;
    const WindowId other = opened == u"Form2" ? WindowId::ScoreEntry : WindowId::Settings;
    QVERIFY(windows_->existing(expected));
    QVERIFY(windows_->existing(expected)->isVisible());
    QVERIFY(!windows_->existing(other));
    QCOMPARE(main()->isVisible(), mainVisible);
}

void TestMainWindow::buttonsAndMenuItemsOpenWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("mainVisible");

    const auto row = [](const char* command, WindowId id, const char* name, bool visible) {
        QTest::newRow(command) << QString::fromLatin1(command) << int(id)
                               << QString::fromLatin1(name) << visible;
    };
    row("Command2", WindowId::Settings, "Form2", false);
    row("pref", WindowId::Settings, "Form2", false);
    row("Command3", WindowId::ScoreEntry, "Form3", true);
    row("enter", WindowId::ScoreEntry, "Form3", true);
    row("Command4", WindowId::SeatDraw, "Form4", true);
    row("location", WindowId::SeatDraw, "Form4", true);
    row("edit", WindowId::Editor, "Form6", false);
    row("version", WindowId::About, "Form5", true);
}

// Clicks a button or triggers a menu item, found by its object name.
void TestMainWindow::run(const QString& command)
{
    if (command.startsWith(u"Command")) {
        auto* button = main()->findChild<QAbstractButton*>(command);
        QVERIFY2(button, qPrintable(command));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        auto* item = main()->findChild<QAction*>(command);
        QVERIFY2(item, qPrintable(command));
        item->trigger();
    }
}

void TestMainWindow::buttonsAndMenuItemsOpenWindows()
{
    QFETCH(QString, command);
    QFETCH(int, window);
    QFETCH(QString, opened);
    QFETCH(bool, mainVisible);

    start({QStringLiteral("東家")});
    run(command);

    QWidget* shown = windows_->existing(WindowId(window));
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), opened);
    QVERIFY(shown->isVisible());
    QCOMPARE(main()->isVisible(), mainVisible);
    QVERIFY(!shown->parentWidget()); // no owner
}

void TestMainWindow::newSessionClearsTablesAndFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("button") << QStringLiteral("Command1");
    QTest::newRow("menu item") << QStringLiteral("new");
}

void TestMainWindow::newSessionClearsTablesAndFiles()
{
    QFETCH(QString, command);
    start({QStringLiteral("東家"), QStringLiteral("南家"), QStringLiteral("西家"),
           QStringLiteral("北家")},
          12);
    const QAbstractItemModel* scores = main()->scoreView()->model();
    const QAbstractItemModel* money = main()->moneyView()->model();
    QCOMPARE(scores->columnCount(), 12);
    QCOMPARE(scores->index(0, 11).data().toString(), QStringLiteral("45000"));

    run(command);

    QVERIFY(boxes_.isEmpty());
    QCOMPARE(scores->columnCount(), 12);
    QCOMPARE(scores->headerData(11, Qt::Horizontal).toString(), QStringLiteral("半荘 12"));
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(scores->headerData(row, Qt::Vertical).toString(), QString());
        QCOMPARE(scores->index(row, 0).data().toString(), QString());
        QCOMPARE(scores->index(row, 11).data().toString(), QString());
        QCOMPARE(money->headerData(row, Qt::Horizontal).toString(), QString());
        QCOMPARE(money->index(0, row).data().toString(), QString());
    }
    QCOMPARE(money->headerData(0, Qt::Vertical).toString(), QStringLiteral("金額"));
    QCOMPARE(ReadFile(session_->store().scoreFilePath()), QByteArray("0,0,0,0,0,0,0\r\n"));
    QCOMPARE(session_->settings().name(1), QStringLiteral("東家"));
    for (WindowId id : {WindowId::Settings, WindowId::ScoreEntry, WindowId::SeatDraw,
                        WindowId::About, WindowId::Editor})
        QVERIFY(!windows_->existing(id));
    QVERIFY(main()->isVisible());
}

void TestMainWindow::newSessionFailureShowsErrorBox()
{
    start({QStringLiteral("東家")}, 2);
    // A file where the archive folder should go: the previous session cannot be kept.
    QFile blocker(session_->archiveFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray scoresBefore = ReadFile(session_->store().scoreFilePath());

    run(QStringLiteral("new"));

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].icon, BoxIcon::Error);
    QCOMPARE(boxes_[0].title, Title);
    QVERIFY(!boxes_[0].text.isEmpty());
    QCOMPARE(ReadFile(session_->store().scoreFilePath()), scoresBefore);
    QVERIFY(main()->isVisible());
}

void TestMainWindow::quitAndCloseBoxEndTheProgram_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("終了") << false;
    QTest::newRow("close box") << true;
}

void TestMainWindow::quitAndCloseBoxEndTheProgram()
{
    QFETCH(bool, closeBox);
    start({QStringLiteral("東家")}, 1);
    windows_->show(WindowId::ScoreEntry);
    const QByteArray settingsBefore = ReadFile(session_->store().settingsFilePath());
    const QByteArray scoresBefore = ReadFile(session_->store().scoreFilePath());

    if (closeBox)
        QVERIFY(main()->close());
    else
        main()->findChild<QAction*>(QStringLiteral("quit"))->trigger();

    QCOMPARE(quits_, 1);
    QCOMPARE(ReadFile(session_->store().settingsFilePath()), settingsBefore);
    QCOMPARE(ReadFile(session_->store().scoreFilePath()), scoresBefore);
}

void TestMainWindow::resizingGrowsOnlyTheTables_data()
{
    QTest::addColumn<int>("wider");
    QTest::addColumn<int>("taller");
    QTest::newRow("enlarged") << 300 << 200;
    QTest::newRow("only wider") << 300 << 0;
    QTest::newRow("only taller") << 0 << 200;
    QTest::newRow("smaller: the tables keep their size") << -200 << -100;
}

// The layout at the default size; growth goes to the two tables, anchored at
// their corners, and never below their own sizes.
void TestMainWindow::resizingGrowsOnlyTheTables()
{
    QFETCH(int, wider);
    QFETCH(int, taller);
    start();
    MainWindow* window = main();
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The menu bar sits above the client area, not inside it.
    const QSize client = TwipsSize(6780, 4290);
    QCOMPARE(window->centralWidget()->size(), client);

    const QHash<QString, QRect> designed{{"Command1", TwipsRect(120, 120, 600, 600)},
                                         {"Command2", TwipsRect(840, 120, 600, 600)},
                                         {"Command4", TwipsRect(1560, 120, 600, 585)},
                                         {"Image1", TwipsRect(2520, 120, 2535, 615)},
                                         {"Command3", TwipsRect(5280, 120, 1080, 600)},
                                         {"MSFlexGrid2", TwipsRect(120, 840, 6405, 780)},
                                         {"MSFlexGrid1", TwipsRect(120, 1680, 6405, 2430)}};
    for (auto it = designed.cbegin(); it != designed.cend(); ++it)
        QCOMPARE(window->findChild<QWidget*>(it.key())->geometry(), it.value());

    window->resize(window->width() + wider, window->height() + taller);
    QTRY_COMPARE(window->centralWidget()->size(), client + QSize(wider, taller));
    const QSize growth(qMax(0, wider), qMax(0, taller));
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        QRect expected = it.value();
        if (it.key() == u"MSFlexGrid2")
            expected.setWidth(expected.width() + growth.width());
        else if (it.key() == u"MSFlexGrid1")
            expected.setSize(expected.size() + growth);
        QCOMPARE(window->findChild<QWidget*>(it.key())->geometry(), expected);
    }
}

void TestMainWindow::newestHanchanInView_data()
{
    QTest::addColumn<int>("hanchans");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("newest");
    QTest::newRow("at start") << 20 << "" << 20;
    QTest::newRow("after an entry") << 20 << "record" << 21;
    QTest::newRow("after an entry over a file changed beside the program")
        << 20 << "record over a changed file" << 22;
    QTest::newRow("maximised") << 20 << "enlarge" << 20;
    QTest::newRow("a new session goes back to the first") << 30 << "new session" << 1;
}

void TestMainWindow::newestHanchanInView()
{
    QFETCH(int, hanchans);
    QFETCH(QString, then);
    QFETCH(int, newest);

    start({QStringLiteral("東家")}, hanchans);
    const Scores scores{45000, 30000, 16800, 8200, AbsentScore, AbsentScore};
    if (then == u"record") {
        session_->RecordHanchan(scores, {});
    } else if (then == u"record over a changed file") {
        // Another hanchan appended to the file behind the program's back: the entry
        // rebuilds the night from the file first.
        session_->store().AppendHanchanRecord({qint16(hanchans + 1), scores});
        session_->RecordHanchan(scores, {});
    } else if (then == u"enlarge") {
        main()->resize(main()->width() + 600, main()->height() + 300);
    } else if (then == u"new session") {
        run(QStringLiteral("new"));
    }

    GridView* view = main()->scoreView();
    QCOMPARE(view->model()->headerData(newest - 1, Qt::Horizontal).toString(),
             HanchanHeading(newest));
    const QRect column = view->visualRect(view->model()->index(0, newest - 1));
    QTRY_VERIFY2(view->viewport()->rect().contains(column),
                 qPrintable(QStringLiteral("column at %1..%2 of %3")
                                .arg(column.left())
                                .arg(column.right())
                                .arg(view->viewport()->width())));
}

void TestMainWindow::moneyTableShownWhole_data()
{
    QTest::addColumn<QString>("fifthName");
    QTest::addColumn<bool>("defaultSize");
    QTest::newRow("¥123400 and ¥-19500 at the default size") << QString() << true;
    QTest::newRow("a six-character name besides") << QStringLiteral("長谷川太一郎") << false;
}

// The balances' row is never hidden behind a scroll bar: the money table shows every
// column whole, and the window widens when the default size cannot hold it; the same when
// a balance grows while the window is shown.
void TestMainWindow::moneyTableShownWhole()
{
    QFETCH(QString, fifthName);
    QFETCH(bool, defaultSize);

    // Rate 100 and uma off: the balances are the points' money, ¥123400 and ¥-19500.
    SessionSettings settings;
    settings.names = {"佐藤", "鈴木", "高橋", "田中", fifthName, "渡辺"};
    settings.rate = QStringLiteral("100");
    settings.umaFirst = settings.umaSecond = QStringLiteral("0");
    start(settings, {{1264000, -165000, 30000, 30000, AbsentScore, AbsentScore}});
    const QSize designed = TwipsSize(6780, 4290);
    const auto wholeMoneyTable = [this, designed] {
        GridView* money = main()->moneyView();
        QVERIFY(!money->horizontalScrollBar()->isVisible());
        QVERIFY2(money->horizontalHeader()->length() <= money->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(money->horizontalHeader()->length())
                                .arg(money->viewport()->width())));
        // The window is only as much wider as the table needs, keeping its left margin
        // on the right too.
        const int margin = money->geometry().left();
        QCOMPARE(main()->centralWidget()->height(), designed.height());
        QCOMPARE(main()->centralWidget()->width(),
                 qMax(designed.width(), money->geometry().right() + 1 + margin));
    };
    wholeMoneyTable();
    if (defaultSize)
        QCOMPARE(main()->centralWidget()->size(), designed);
    QCOMPARE(main()->moneyView()->model()->index(0, 0).data().toString(),
             QStringLiteral("¥123400"));
    QCOMPARE(main()->moneyView()->model()->index(0, 1).data().toString(),
             QStringLiteral("¥-19500"));

    // Nine digits for 田中 and 渡辺, recorded while the window is shown.
    session_->RecordHanchan({30000, 30000, 30000, -1999900000, AbsentScore, 2000000000}, {});
    QCOMPARE(main()->moneyView()->model()->index(0, 5).data().toString(),
             QStringLiteral("¥199997000"));
    wholeMoneyTable();
    QVERIFY(main()->centralWidget()->width() > designed.width());
}

void TestMainWindow::zoomKeepsEveryTextWhole_data()
{
    QTest::addColumn<QStringList>("steps"); // menu items triggered, in turn
    QTest::addColumn<int>("zoom");
    QTest::newRow("two steps up") << QStringList(2, QStringLiteral("zoomIn")) << 150;
    QTest::newRow("beyond the largest") << QStringList(12, QStringLiteral("zoomIn")) << 300;
    QTest::newRow("up, then down") << QStringList{"zoomIn", "zoomIn", "zoomIn", "zoomOut"} << 150;
    QTest::newRow("Ctrl+0 goes back") << QStringList{"zoomIn", "zoomIn", "zoomReset"} << 100;
}

// Fonts, rows and columns scale together, every column stays at least as wide as each of
// its texts and every row as tall as its font; the window grows to show both tables whole,
// and the zoom comes back with the next main window.
void TestMainWindow::zoomKeepsEveryTextWhole()
{
    QFETCH(QStringList, steps);
    QFETCH(int, zoom);
    SessionSettings settings;
    settings.names = {"長谷川太一郎", "鈴木", "高橋", "田中", "伊藤", ""};
    settings.rate = QStringLiteral("1000");
    QList<Scores> hanchans(12, {-45300, 76800, 38700, 29800, AbsentScore, AbsentScore});
    hanchans << Scores{25000, 25000, AbsentScore, 25000, 25000, AbsentScore};
    start(settings, hanchans);
    const QSize before = main()->size();
    QVERIFY(main()
                ->findChild<QAction*>(QStringLiteral("zoomIn"))
                ->shortcuts()
                .contains(QKeySequence(QKeySequence::ZoomIn)));

    for (const QString& step : steps)
        main()->findChild<QAction*>(step)->trigger();

    QCOMPARE(SavedTableZoom(), zoom);
    for (GridView* view : {main()->moneyView(), main()->scoreView()}) {
        QCOMPARE(view->zoom(), zoom);
        const QAbstractItemModel* model = view->model();
        const auto fits = [view](const QVariant& font, const QString& text, int room) {
            const QFontMetrics metrics(view->zoomed(font.value<QFont>()));
            return metrics.horizontalAdvance(text) + 4 <= room;
        };
        for (int c = 0; c < model->columnCount(); ++c) {
            const int width = view->horizontalHeader()->sectionSize(c);
            QVERIFY2(fits(model->headerData(c, Qt::Horizontal, Qt::FontRole),
                          model->headerData(c, Qt::Horizontal).toString(), width),
                     qPrintable(model->headerData(c, Qt::Horizontal).toString()));
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex cell = model->index(r, c);
                QVERIFY2(fits(cell.data(Qt::FontRole), cell.data().toString(), width),
                         qPrintable(cell.data().toString()));
                const QFontMetrics metrics(view->zoomed(cell.data(Qt::FontRole).value<QFont>()));
                QVERIFY(view->verticalHeader()->sectionSize(r) >= metrics.height());
            }
        }
        for (int r = 0; r < model->rowCount(); ++r)
            QVERIFY2(fits(model->headerData(r, Qt::Vertical, Qt::FontRole),
                          model->headerData(r, Qt::Vertical).toString(),
                          view->verticalHeader()->width()),
                     qPrintable(model->headerData(r, Qt::Vertical).toString()));
    }
    // The window grows to show both tables whole, as far as the screen allows; the row of
    // balances is never behind a scroll bar.
    const QRect room = main()->screen()->availableGeometry();
    QVERIFY(main()->width() <= qMax(room.width(), before.width()) &&
            main()->height() <= qMax(room.height(), before.height()));
    if (zoom > 100)
        QVERIFY(main()->height() > before.height());
    GridView* money = main()->moneyView();
    QTRY_VERIFY2(money->viewport()->height() >= money->verticalHeader()->length(),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(money->viewport()->height())
                                .arg(money->verticalHeader()->length())));
    // Short of the screen's height, the score table shows every row.
    if (main()->height() < room.height() - 10)
        QTRY_VERIFY(!main()->scoreView()->verticalScrollBar()->isVisible());
    QVERIFY(main()->scoreView()->geometry().top() > money->geometry().bottom());

    // The next start opens at the zoom last chosen.
    delete windows_->existing(WindowId::Main);
    windows_->show(WindowId::Main);
    QCOMPARE(main()->scoreView()->zoom(), zoom);
    QCOMPARE(main()->moneyView()->zoom(), zoom);
}

// A window larger than its tables' cells shares the room out among the cells: no grey
// beyond the last column or below the last row.
void TestMainWindow::enlargedTablesFillTheRoom()
{
    start({QStringLiteral("東家"), QStringLiteral("南家")}, 3);
    main()->resize(main()->width() + 700, main()->height() + 400);
    for (GridView* view : {main()->moneyView(), main()->scoreView()}) {
        QTRY_COMPARE(view->horizontalHeader()->length(), view->viewport()->width());
        QTRY_COMPARE(view->verticalHeader()->length(), view->viewport()->height());
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        // Shared out, not all given to the last one.
        const int first = view->horizontalHeader()->sectionSize(0);
        QVERIFY(first > view->defaultColumnWidth() || view == main()->moneyView());
        QVERIFY(view->horizontalHeader()->sectionSize(view->model()->columnCount() - 1) - first <
                view->model()->columnCount());
    }
    // Back at its size, the cells are their own size again.
    main()->resize(main()->width() - 700, main()->height() - 400);
    QTRY_COMPARE(main()->scoreView()->horizontalHeader()->sectionSize(0),
                 main()->scoreView()->defaultColumnWidth());
}

void TestMainWindow::aboutBoxIsOneWindow()
{
    start();
    QAction* version = main()->findChild<QAction*>(QStringLiteral("version"));
    version->trigger();
    version->trigger();

    int aboutBoxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        aboutBoxes += widget->objectName() == u"Form5";
    QCOMPARE(aboutBoxes, 1);

    QWidget* about = windows_->existing(WindowId::About);
    QCOMPARE(about->windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Ver1.0.2"));
    for (const char* line : {"Label2(0)", "Label2(1)", "Label2(2)"})
        QVERIFY(!about->findChild<QLabel*>(QString::fromLatin1(line))->text().isEmpty());
}

void TestMainWindow::aboutBoxOkHidesAndCloseBoxDiscards()
{
    start();
    QAction* version = main()->findChild<QAction*>(QStringLiteral("version"));
    version->trigger();
    QPointer<QWidget> first = windows_->existing(WindowId::About);
    auto* ok = first->findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(ok->text(), QStringLiteral("O K"));
    QVERIFY(ok->isDefault());

    // Enter presses "O K": the box hides and stays, and comes back as the same window.
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(!first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first);
    version->trigger();
    QCOMPARE(windows_->existing(WindowId::About), first.data());
    QVERIFY(first->isVisible());

    // The close box discards it; the next showing is a new window.
    QVERIFY(first->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    version->trigger();
    QVERIFY(windows_->existing(WindowId::About));
    QVERIFY(windows_->existing(WindowId::About)->isVisible());
    QVERIFY(main()->isVisible());
}

// The whole road on the real widgets: the shortcut of the menu item, the real question box,
// and Enter on its default button.
void TestMainWindow::ctrlZAndEnterRemoveTheLastHanchan()
{
    start({QStringLiteral("東家"), QStringLiteral("南家"), QStringLiteral("西家"),
           QStringLiteral("北家")},
          2);
    const QByteArray twoHanchans = ReadFile(session_->store().scoreFilePath());
    SetBoxInterceptorForTesting({});
    main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main()));

    QString asked;
    bool answeredByEnter = false;
    // The box runs its own event loop: this finds it there and presses Enter. Should Enter
    // not close it, it is closed after a while so that the test fails instead of hanging.
    auto* poll = new QTimer(this);
    int polls = 0;
    connect(poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++polls > 300)
                poll->stop();
            return;
        }
        if (asked.isEmpty()) {
            asked = box->text();
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("はい"));
            QTest::keyClick(box, Qt::Key_Return);
            answeredByEnter = true;
        } else {
            box->reject();
            answeredByEnter = false;
        }
    });
    poll->start(10);
    QTest::keyClick(main(), Qt::Key_Z, Qt::ControlModifier);
    poll->stop();
    delete poll;

    QVERIFY2(asked.contains(QStringLiteral("第2半荘")), qPrintable(asked));
    QVERIFY(asked.contains(QStringLiteral("東家 45000")));
    QVERIFY(answeredByEnter);
    QCOMPARE(ReadFile(session_->store().scoreFilePath()),
             QByteArray("0,0,0,0,0,0,0\r\n1,45000,30000,16800,8200,999,999\r\n"));
    QCOMPARE(ReadFile(newestArchive() + QStringLiteral("/veskten.qrl")), twoHanchans);
    // The tables follow at once.
    const QAbstractItemModel* scores = main()->scoreView()->model();
    QCOMPARE(scores->index(0, 0).data().toString(), QStringLiteral("45000"));
    QCOMPARE(scores->index(0, 1).data().toString(), QString());
    Session fresh(dir_->path());
    fresh.LoadSession();
    QCOMPARE(main()->moneyView()->model()->index(0, 0).data().toString(),
             test::Tables(fresh).money().text(1, 1));
}

void TestMainWindow::undoAsksFirst_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("はい removes") << BoxAnswer::Yes << true;
    QTest::newRow("いいえ keeps everything") << BoxAnswer::No << false;
}

void TestMainWindow::undoAsksFirst()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, removed);

    start({QStringLiteral("東家"), QStringLiteral("南家"), QString(), QStringLiteral("北家")}, 3);
    const QByteArray before = ReadFile(session_->store().scoreFilePath());
    SetBoxInterceptorForTesting([&](const ShownBox& box) {
        boxes_.append(box);
        return answer;
    });
    main()->findChild<QAction*>(QStringLiteral("undo"))->trigger();

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].icon, BoxIcon::Question);
    QCOMPARE(boxes_[0].title, Title);
    QVERIFY(boxes_[0].yesIsDefault);
    // Its number and every score with the name shown for it, an empty name included.
    QVERIFY2(boxes_[0].text.startsWith(QStringLiteral("第3半荘を取り消します。\n\n"
                                                      "東家 45000\u3000南家 30000\u3000"
                                                      "プレーヤー3 16800\u3000北家 8200\n\n")),
             qPrintable(boxes_[0].text));
    QCOMPARE(session_->night().hanchanCount(), removed ? 2 : 3);
    QCOMPARE(ReadFile(session_->store().scoreFilePath()) == before, !removed);
    QCOMPARE(QFileInfo::exists(session_->archiveFolder()), removed);
    QCOMPARE(main()->archiveNote()->text().isEmpty(), !removed);
}

void TestMainWindow::undoNeedsAHanchan()
{
    start({QStringLiteral("東家")});
    QAction* undo = main()->findChild<QAction*>(QStringLiteral("undo"));
    QCOMPARE(undo->text(), QStringLiteral("直前の半荘を取り消す"));
    QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QVERIFY(!undo->isEnabled());
    session_->RecordHanchan({40000, 30000, 20000, 10000, AbsentScore, AbsentScore}, {});
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    QCOMPARE(boxes_.size(), 1);
}

// "元に戻す" in the status bar after 新規開始 moves the night back: every file of it as it was,
// house rules and their chips included, and nothing of it left in the archive.
void TestMainWindow::undoNewSessionBringsTheNightBackByteForByte()
{
    start({QStringLiteral("東家"), QStringLiteral("南家"), QStringLiteral("西家"),
           QStringLiteral("北家")},
          2);
    HouseRules rules;
    rules.chip = 100;
    rules.fee = 300;
    rules.chips = {2, -2, 0, 0, 0, 0};
    session_->SaveHouseRules(rules);
    session_->RemoveHanchan(2, session_->night().hanchan(1), KeptReason::Undo); // a version
    const auto files = [this] {
        QMap<QString, QByteArray> found;
        for (const QString& name : SessionFileNames()) {
            QFile file(QDir(dir_->path()).filePath(name));
            found.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "<none>");
        }
        return found;
    };
    const auto before = files();
    QVERIFY(before.value(QStringLiteral("vesknight.ini")) != "<none>");
    const QStringList archiveBefore =
        QDir(session_->archiveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    QPushButton* undo = main()->undoNewSessionButton();
    QVERIFY(undo->isHidden());
    run(QStringLiteral("Command1"));
    QCOMPARE(session_->night().hanchanCount(), 0);
    QVERIFY(files() != before);
    QVERIFY(undo->isVisible());
    QCOMPARE(undo->text(), QStringLiteral("元に戻す"));

    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(files(), before);
    QCOMPARE(QDir(session_->archiveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             archiveBefore);
    QCOMPARE(session_->night().hanchanCount(), 1);
    QCOMPARE(session_->night().houseRules(), rules);
    QVERIFY(undo->isHidden());
    QVERIFY(boxes_.isEmpty());
}

void TestMainWindow::archiveNoteSaysWhereItWent_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("says");
    QTest::newRow("新規開始") << QStringLiteral("new session") << QStringLiteral("新規開始。");
    QTest::newRow("an undo") << QStringLiteral("undo") << QStringLiteral("取り消しました");
    QTest::newRow("a deletion") << QStringLiteral("delete") << QStringLiteral("削除しました");
    QTest::newRow("a restore") << QStringLiteral("restore") << QStringLiteral("再開しました");
}

void TestMainWindow::archiveNoteSaysWhereItWent()
{
    QFETCH(QString, operation);
    QFETCH(QString, says);

    start({QStringLiteral("東家")}, 2);
    QLabel* note = main()->archiveNote();
    QVERIFY(note->text().isEmpty());
    QString restored;
    if (operation == u"restore") {
        restored = session_->StartNewSession();
        // A night of its own, put away by the restore.
        session_->RecordHanchan({45000, 30000, 16800, 8200, AbsentScore, AbsentScore}, {});
    }

    if (operation == u"new session")
        run(QStringLiteral("Command1"));
    else if (operation == u"undo")
        run(QStringLiteral("undo"));
    else if (operation == u"delete")
        session_->RemoveHanchan(1, session_->night().hanchan(0));
    else
        session_->RestoreArchivedSession(restored);

    QVERIFY2(note->text().contains(says), qPrintable(note->text()));
    QVERIFY(note->text().contains(QStringLiteral("集計 › 過去のセッション")));
    QVERIFY(note->isVisible());
    QVERIFY(note->toolTip().contains(QDir::toNativeSeparators(newestArchive())));
    QVERIFY(note->toolTip().contains(QStringLiteral("このセッションを再開")));
    QCOMPARE(boxes_.size(), operation == u"undo" ? 1 : 0); // only the question of a removal
    // Below the client area, which keeps its size, and wide enough for the whole line.
    QCOMPARE(main()->centralWidget()->size(), TwipsSize(6780, 4290));
    QVERIFY(main()->statusBar()->geometry().top() >= main()->centralWidget()->geometry().bottom());
    // Once the status bar has laid out again (the note after a restore has it to itself).
    QTRY_VERIFY2(
        note->width() >= note->sizeHint().width(),
        qPrintable(QStringLiteral("%1 < %2").arg(note->width()).arg(note->sizeHint().width())));

    // The next change of the night ends the note, and with it the offer to take back.
    session_->RecordHanchan({45000, 30000, 16800, 8200, AbsentScore, AbsentScore}, {});
    QVERIFY2(note->text().isEmpty(), qPrintable(note->text()));
    QVERIFY(note->toolTip().isEmpty());
    QVERIFY(!main()->undoNewSessionButton()->isVisible());
}

void TestMainWindow::contextMenuOpensTheEditorThere_data()
{
    QTest::addColumn<QList<int>>("numbers"); // of the hanchans in the file
    QTest::addColumn<bool>("onHeader");
    QTest::addColumn<int>("column"); // the hanchan number the column shows
    QTest::addColumn<int>("index");  // where the editor opens; 0: item disabled

    QList<int> twenty;
    for (int n = 1; n <= 20; ++n)
        twenty << n;
    QTest::newRow("a score cell of hanchan 14") << twenty << false << 14 << 14;
    QTest::newRow("the header of hanchan 3") << twenty << true << 3 << 3;
    QTest::newRow("a column with no hanchan") << QList<int>{1, 2} << false << 5 << 0;
    QTest::newRow("a file numbered by hand with a gap: the fourth line")
        << QList<int>{1, 2, 3, 6} << false << 6 << 4;
}

void TestMainWindow::contextMenuOpensTheEditorThere()
{
    QFETCH(QList<int>, numbers);
    QFETCH(bool, onHeader);
    QFETCH(int, column);
    QFETCH(int, index);

    start({QStringLiteral("東家"), QStringLiteral("南家"), QStringLiteral("西家"),
           QStringLiteral("北家")});
    QList<HanchanRecord> records{HanchanRecord{}};
    for (int n : numbers)
        records.append(HanchanRecord{qint16(n), {30000 + n, 30000, 20000, 20000 - n, 999, 999}});
    session_->store().RewriteScoreFile(records);
    session_->LoadSession();
    RegisterScoreEditor(*windows_, *session_);

    GridView* view = main()->scoreView();
    const QModelIndex cell = view->model()->index(0, column - 1);
    view->scrollTo(cell);
    QWidget* target = onHeader ? view->horizontalHeader()->viewport() : view->viewport();
    const QPoint pos =
        onHeader ? QPoint(view->horizontalHeader()->sectionViewportPosition(column - 1) + 5, 5)
                 : view->visualRect(cell).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);

    auto* menu = main()->findChild<QMenu*>(QStringLiteral("scoreTableMenu"));
    QVERIFY(menu);
    QAction* correct = menu->findChild<QAction*>(QStringLiteral("correctHanchan"));
    QCOMPARE(correct->text(), QStringLiteral("この半荘を修正..."));
    QCOMPARE(correct->isEnabled(), index > 0);
    if (index == 0)
        return;
    correct->trigger();

    auto* editor = qobject_cast<ScoreEditor*>(windows_->existing(WindowId::Editor));
    QVERIFY(editor && editor->isVisible());
    QVERIFY(!main()->isVisible());
    QCOMPARE(editor->displayedIndex(), index);
    QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("Text1(1)"))->text(),
             QString::number(30000 + column));
}

void TestMainWindow::aNewHanchanRepaintsItsColumnAndTheBalances_data()
{
    QTest::addColumn<int>("hanchans");
    QTest::addColumn<bool>("record"); // else another window is activated and then this one
    QTest::addColumn<int>("wider");   // the window, by so many pixels
    QTest::newRow("into a column already shown") << 3 << true << 0;
    QTest::newRow("into a column added beyond the view") << 40 << true << 0;
    // Every column shown, the cells widened to fill the room: they all change width.
    QTest::newRow("into a column added to a table filling the room") << 10 << true << 800;
    QTest::newRow("the window activated again") << 40 << false << 0;
}

// What a change repaints: the new hanchan's column (where the table scrolls to it, the
// columns already shown move over without being painted again) and the balances, no other
// cell and no name; and the screen then shows what painting the whole table would.
void TestMainWindow::aNewHanchanRepaintsItsColumnAndTheBalances()
{
    QFETCH(int, hanchans);
    QFETCH(bool, record);
    QFETCH(int, wider);
    start({QStringLiteral("東家"), QStringLiteral("南家")}, hanchans);
    main()->resize(main()->width() + wider, main()->height());
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    Settle();
    GridView* scores = main()->scoreView();
    GridView* money = main()->moneyView();
    const QList<QWidget*> others = {scores->verticalHeader()->viewport(),
                                    money->horizontalHeader()->viewport(),
                                    money->verticalHeader()->viewport()};
    PaintSpy spy(QList<QWidget*>{scores->viewport(), scores->horizontalHeader()->viewport(),
                                 money->viewport()} +
                 others);

    if (record) {
        session_->RecordHanchan({40000, 30000, 20000, 10000, AbsentScore, AbsentScore},
                                {QStringLiteral("40000"), QStringLiteral("30000"),
                                 QStringLiteral("20000"), QStringLiteral("10000")});
    } else {
        QWidget* other = windows_->show(WindowId::SeatDraw);
        QTRY_VERIFY(other->isActiveWindow());
        Settle();
        windows_->show(WindowId::Main);
        QTRY_VERIFY(main()->isActiveWindow());
    }
    Settle();

    for (QWidget* widget : others) {
        if (wider == 0) // filling the room, the cells may change size as the table grows
            QVERIFY2(spy.painted(widget).isEmpty(), qPrintable(widget->parent()->objectName()));
    }
    if (!record) {
        QVERIFY(spy.painted(scores->viewport()).isEmpty());
        QVERIFY(spy.painted(scores->horizontalHeader()->viewport()).isEmpty());
        QVERIFY(spy.painted(money->viewport()).isEmpty());
    } else if (wider == 0) {
        const int column = hanchans; // the new hanchan's
        const QRect cells = scores->visualRect(scores->model()->index(0, column)) |
                            scores->visualRect(scores->model()->index(PlayerCount - 1, column));
        QVERIFY(scores->viewport()->rect().contains(cells));
        QRegion newCells;
        for (int player = 0; player < PlayerCount; ++player)
            newCells += scores->visualRect(scores->model()->index(player, column));
        // From the new column rightwards, and the pixel before it: the grey beyond the last
        // one moves with it, and the edge between columns lies half a pixel into the one
        // before at a fractional scale. Where the table scrolled, the column the left edge
        // cuts too: Qt places text that starts left of the view a little otherwise.
        QHeaderView* header = scores->horizontalHeader();
        const int cut = header->logicalIndexAt(0);
        const int cutRight = header->sectionViewportPosition(cut) < 0
                                 ? header->sectionViewportPosition(cut) + header->sectionSize(cut)
                                 : 0;
        const auto allowed = [&](int height) {
            return QRegion(cells.left() - 1, 0, scores->viewport()->width() - cells.left() + 1,
                           height) +
                   QRegion(0, 0, cutRight, height);
        };
        QCOMPARE(spy.painted(scores->viewport()) - allowed(scores->viewport()->height()),
                 QRegion());
        QCOMPARE(newCells - spy.painted(scores->viewport()), QRegion());
        QCOMPARE(spy.painted(header->viewport()) - allowed(header->height()), QRegion());
        if (hanchans >= ShownHanchans) // a column added, with its heading
            QVERIFY(!spy.painted(header->viewport()).isEmpty());
        QRegion balances; // of the four at the table
        for (int player = 0; player < 4; ++player)
            balances += money->visualRect(money->model()->index(0, player));
        QCOMPARE(balances - spy.painted(money->viewport()), QRegion());
    }
    for (GridView* view : {scores, money})
        QCOMPARE(OnScreen(view), view->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

#include "main_window.h"

#include "app/session.h"
#include "language_menu.h"
#include "pictures.h"
#include "ui/common/error_box.h"
#include "ui/common/grid_view.h"
#include "ui/common/look.h"
#include "ui/common/money_table_model.h"
#include "ui/common/score_table_model.h"
#include "ui/common/table_zoom.h"
#include "ui/common/window_registry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

namespace vesk::ui {

namespace {

// The client area at its default size and the two tables in it, in twips.
constexpr int ClientWidth = 6780;
constexpr int ClientHeight = 4290;
const QRect MoneyTableTwips(120, 840, 6405, 780);
const QRect ScoreTableTwips(120, 1680, 6405, 2430);
constexpr int ZoomNoteMilliseconds = 3000;

QRect InPixels(const QRect& twips)
{
    return TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

QToolButton* PictureButton(QWidget* parent, const char* name, Picture picture,
                           const QString& toolTip, const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(PictureIcon(picture));
    button->setIconSize(PictureSize(picture));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(geometry);
    UsePointingHand(button);
    return button;
}

} // namespace

MainWindow::MainWindow(WindowRegistry& windows, Session& session, QWidget* parent)
    : QMainWindow(parent), windows_(windows), session_(session), quitter_(DefaultTerminator())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("ザ！ネモラ！Vesk！！"));
    setWindowIcon(ProgramIcon());
    setFont(UiFont(9));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    buildButtons(client);
    buildTables(client);
    buildMenus();
    buildStatusBar();

    // The client area is the part between the menu bar and the status bar, so both come
    // on top of it.
    PlaceClientArea(this, 2280, 2670, ClientWidth, ClientHeight);
    resize(width(), height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    fitWindowToMoneyTable();

    client->installEventFilter(this);
    connect(moneyView_, &GridView::columnWidthsChanged, this, [this] {
        fitWindowToMoneyTable();
        layOutTables();
    });
    setTableZoom(SavedTableZoom(), false);
    connect(&session_, &Session::nightChanged, this, &MainWindow::showNewestHanchan);
}

void MainWindow::buildButtons(QWidget* client)
{
    auto* newSession = PictureButton(client, "Command1", Picture::NewSession, tr("新規開始"),
                                     TwipsRect(120, 120, 600, 600));
    auto* settings = PictureButton(client, "Command2", Picture::Settings, tr("初期設定"),
                                   TwipsRect(840, 120, 600, 600));
    auto* seatDraw = PictureButton(client, "Command4", Picture::SeatDraw, tr("場所決め"),
                                   TwipsRect(1560, 120, 600, 585));
    auto* banner = new PictureBox(Picture::TitleBanner, client);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(TwipsRect(2520, 120, 2535, 615));
    auto* scoreEntry = PictureButton(client, "Command3", Picture::ScoreEntry, tr("点数入力"),
                                     TwipsRect(5280, 120, 1080, 600));

    connect(newSession, &QToolButton::clicked, this, &MainWindow::startNewSession);
    connect(settings, &QToolButton::clicked, this, &MainWindow::openSettings);
    connect(seatDraw, &QToolButton::clicked, this, &MainWindow::openSeatDraw);
    connect(scoreEntry, &QToolButton::clicked, this, &MainWindow::openScoreEntry);
}

void MainWindow::buildTables(QWidget* client)
{
    const QFont tableFont = UiFont(9);

    moneyModel_ = new MoneyTableModel(session_, tableFont, this);
    moneyView_ = new GridView(moneyModel_, moneyModel_->layout(), client);
    moneyView_->setObjectName(QStringLiteral("MSFlexGrid2"));
    moneyView_->setGeometry(InPixels(MoneyTableTwips));

    scoreModel_ = new ScoreTableModel(session_, tableFont, this);
    scoreView_ = new GridView(scoreModel_, scoreModel_->layout(), client);
    scoreView_->setObjectName(QStringLiteral("MSFlexGrid1"));
    scoreView_->setGeometry(InPixels(ScoreTableTwips));
    // Read across the table: room beyond the cells goes to the cells, not to grey.
    moneyView_->setFillsSpace(true);
    scoreView_->setFillsSpace(true);

    connect(scoreView_, &GridView::gridDoubleClicked, this, &MainWindow::onScoreTableDoubleClicked);

    // A right click on a hanchan's column, in the body or on its header, offers to correct
    // that hanchan.
    scoreView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(scoreView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex cell = scoreView_->indexAt(pos);
        if (cell.isValid())
            onScoreTableContextMenu(cell.column(), scoreView_->viewport()->mapToGlobal(pos));
    });
    QHeaderView* header = scoreView_->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
        const int column = header->logicalIndexAt(pos);
        if (column >= 0)
            onScoreTableContextMenu(column, header->mapToGlobal(pos));
    });
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("ファイル"));
    file->setObjectName(QStringLiteral("file"));
    connect(AddMenuItem(file, "new", tr("新規開始")), &QAction::triggered, this,
            &MainWindow::startNewSession);
    connect(AddMenuItem(file, "pref", tr("初期設定...")), &QAction::triggered, this,
            &MainWindow::openSettings);
    connect(AddMenuItem(file, "rules", tr("ルール詳細...")), &QAction::triggered, this,
            [this] { windows_.show(WindowId::Rules); });
    connect(AddMenuItem(file, "quit", tr("終了")), &QAction::triggered, this, &MainWindow::quit);

    QMenu* operate = menuBar()->addMenu(tr("操作"));
    operate->setObjectName(QStringLiteral("opelate"));
    connect(AddMenuItem(operate, "enter", tr("点数入力...")), &QAction::triggered, this,
            &MainWindow::openScoreEntry);
    connect(AddMenuItem(operate, "location", tr("場所決め")), &QAction::triggered, this,
            &MainWindow::openSeatDraw);
    connect(AddMenuItem(operate, "edit", tr("点数エディタ")), &QAction::triggered, this,
            &MainWindow::openEditor);
    operate->addSeparator();
    undo_ = AddMenuItem(operate, "undo", tr("直前の半荘を取り消す"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo_, &QAction::triggered, this, &MainWindow::undoLastHanchan);
    const auto enableUndo = [this] { undo_->setEnabled(session_.night().hanchanCount() > 0); };
    connect(&session_, &Session::nightChanged, undo_, enableUndo);
    enableUndo();

    QMenu* other = menuBar()->addMenu(tr("その他"));
    other->setObjectName(QStringLiteral("etc"));
    connect(AddMenuItem(other, "version", tr("バージョン情報")), &QAction::triggered, this,
            &MainWindow::openAbout);
    AddLanguageMenu(other, statusBar());

    other->addSeparator();
    QAction* zoomIn = AddMenuItem(other, "zoomIn", tr("表を拡大"));
    zoomIn->setShortcuts(
        {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, this,
            [this] { setTableZoom(NextTableZoom(scoreView_->zoom(), 1), true); });
    QAction* zoomOut = AddMenuItem(other, "zoomOut", tr("表を縮小"));
    zoomOut->setShortcuts(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this,
            [this] { setTableZoom(NextTableZoom(scoreView_->zoom(), -1), true); });
    QAction* zoomReset = AddMenuItem(other, "zoomReset", tr("表を元の大きさに"));
    zoomReset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(zoomReset, &QAction::triggered, this,
            [this] { setTableZoom(GridView::MinZoom, true); });
}

void MainWindow::setTableZoom(int percent, bool save)
{
    moneyView_->setZoom(percent);
    scoreView_->setZoom(percent);
    if (scoreView_->zoom() > GridView::MinZoom) // at 100 % the window has its own size
        fitWindowToTables();
    layOutTables();
    if (!save)
        return;
    if (SaveTableZoom(scoreView_->zoom()))
        statusBar()->showMessage(tr("表の大きさ：%1%").arg(scoreView_->zoom()),
                                 ZoomNoteMilliseconds);
    else
        statusBar()->showMessage(tr("表の大きさを保存できませんでした。"), ZoomNoteMilliseconds);
}

void MainWindow::buildStatusBar()
{
    archiveNote_ = new QLabel(statusBar());
    archiveNote_->setObjectName(QStringLiteral("archiveNote"));
    statusBar()->addWidget(archiveNote_, 1);
    undoNewSession_ = new QPushButton(tr("元に戻す"), statusBar());
    undoNewSession_->setObjectName(QStringLiteral("undoNewSession"));
    undoNewSession_->setToolTip(tr("新規開始の前のセッションを、そのまま今のセッションに戻します"));
    UsePointingHand(undoNewSession_);
    undoNewSession_->hide();
    statusBar()->addPermanentWidget(undoNewSession_);
    connect(undoNewSession_, &QPushButton::clicked, this, &MainWindow::undoNewSession);
    // A note says what the last operation did and lasts until the next change of the night:
    // each operation changes the night first and says so after.
    connect(&session_, &Session::nightChanged, this, &MainWindow::clearArchiveNote);
    connect(
        &session_, &Session::archived, this,
        [this](Session::ArchiveReason reason, const QString& folder) {
            switch (reason) {
            case Session::ArchiveReason::NewSession:
                if (folder.isEmpty()) {
                    showArchiveNote(tr("新規開始しました。"), folder);
                } else {
                    showArchiveNote(
                        tr("新規開始。前のセッションは 集計 › 過去のセッション にあります。"),
                        folder);
                    putAway_ = folder;
                    undoNewSession_->show();
                }
                break;
            case Session::ArchiveReason::HanchanRemoved:
                showArchiveNote(
                    tr("半荘を削除しました。削除前の記録は 集計 › 過去のセッション にあります。"),
                    folder);
                break;
            case Session::ArchiveReason::HanchanUndone:
                showArchiveNote(
                    tr("取り消しました。前の記録は 集計 › 過去のセッション にあります。"), folder);
                break;
            case Session::ArchiveReason::SessionRestored:
                showArchiveNote(
                    folder.isEmpty()
                        ? tr("再開しました。")
                        : tr("再開しました。それまでの記録は 集計 › 過去のセッション にあります。"),
                    folder);
                break;
            }
        });
}

void MainWindow::clearArchiveNote()
{
    // "元に戻す" only right after the new session: anything done since is the next night's.
    // An empty note is left alone: clearing it repaints the status bar at every hanchan.
    if (!archiveNote_->text().isEmpty())
        archiveNote_->clear();
    archiveNote_->setToolTip(QString());
    undoNewSession_->hide();
    putAway_.clear();
}

void MainWindow::undoNewSession()
{
    if (putAway_.isEmpty())
        return;
    try {
        session_.RestoreArchivedSession(putAway_);
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message());
    }
}

void MainWindow::showArchiveNote(const QString& text, const QString& folder)
{
    // A line that stays, not a box: the user goes on playing, and can read it again later.
    // The tooltip says exactly where, and how to get the session back.
    archiveNote_->setText(text);
    if (folder.isEmpty()) {
        archiveNote_->setToolTip(QString());
        return;
    }
    const QDateTime saved = QDateTime::fromString(QFileInfo(folder).fileName().left(15),
                                                  QStringLiteral("yyyyMMdd-HHmmss"));
    archiveNote_->setToolTip(
        tr("集計 › 過去のセッション で %1 の行を選び、「このセッションを再開」を押すと戻せます。\n"
           "保存先: %2")
            .arg(saved.toString(QStringLiteral("yyyy/MM/dd HH:mm")),
                 QDir::toNativeSeparators(folder)));
}

void MainWindow::undoLastHanchan()
{
    const Night& night = session_.night();
    const int count = night.hanchanCount();
    if (count == 0)
        return;
    const HanchanRecord last = night.hanchan(count - 1);
    const QString question =
        tr("第%1半荘を取り消します。").arg(last.number) + QStringLiteral("\n\n") +
        HanchanScoresText(night, count - 1) + QStringLiteral("\n\n") +
        tr("取り消す前の記録は 集計 › 過去のセッション に保存され、そこから元に戻せます。");
    // Enter removes it: the removal itself can be undone from the archive.
    if (!AskYesNo(this, tr("ザ！ネモラ！Vesk！！"), question, true))
        return;
    try {
        session_.RemoveHanchan(count, last, KeptReason::Undo);
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message());
    }
}

void MainWindow::onScoreTableContextMenu(int column, const QPoint& globalPos)
{
    // Body column c shows the hanchan numbered c + 1; the editor counts positions in the
    // file, which differ from numbers only in a file edited by hand.
    const int index = session_.night().indexOfNumber(column + 1);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("scoreTableMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* correct = AddMenuItem(menu, "correctHanchan", tr("この半荘を修正..."));
    correct->setEnabled(index >= 0);
    connect(correct, &QAction::triggered, this, [this, index] { openEditorAt(index + 1); });
    menu->popup(globalPos);
}

void MainWindow::openEditorAt(int index)
{
    hide();
    // The editor is another window's library: it is told by name which hanchan to show.
    QWidget* editor = windows_.window(WindowId::Editor);
    QMetaObject::invokeMethod(editor, "showHanchan", Q_ARG(int, index));
    windows_.show(WindowId::Editor);
}

void MainWindow::layOutTables()
{
    // Growth beyond the default client area goes to the tables, right and down; below it
    // they keep their own sizes and the window cuts them off. Zoomed, the money table is as
    // tall as its rows and the score table starts as much lower.
    const QSize client = centralWidget()->size();
    const int wider = qMax(0, client.width() - TwipsSize(ClientWidth, ClientHeight).width());
    const int taller = qMax(0, client.height() - TwipsSize(ClientWidth, ClientHeight).height());
    const QRect money = InPixels(MoneyTableTwips);
    const QRect scores = InPixels(ScoreTableTwips);
    const int moneyWidth = qMin(qMax(money.width() + wider, moneyView_->widthForAllColumns()),
                                qMax(money.width(), client.width() - 2 * money.x()));
    const int moneyHeight =
        qMax(money.height(), moneyView_->heightForAllRows() +
                                 (moneyWidth < moneyView_->widthForAllColumns()
                                      ? moneyView_->horizontalScrollBar()->sizeHint().height()
                                      : 0));
    const int lower = moneyHeight - money.height();
    moneyView_->setGeometry(money.x(), money.y(), moneyWidth, moneyHeight);
    scoreView_->setGeometry(scores.x(), scores.y() + lower, scores.width() + wider,
                            qMax(scores.height() + taller - lower, scores.height() / 2));
}

void MainWindow::fitWindowToMoneyTable()
{
    // A horizontal scroll bar would cover the balances' row. The table may take the room
    // right of it down to the margin it has on its left; beyond that the window widens, as
    // far as the screen allows (a table zoomed beyond that scrolls, its row kept clear of
    // the scroll bar). The client area is as wide as the window (it has no docks), also
    // before it is laid out for the first showing.
    const int left = InPixels(MoneyTableTwips).x();
    int needed = left + moneyView_->widthForAllColumns() + left;
    const QScreen* screen = this->screen();
    if (screen && moneyView_->zoom() > GridView::MinZoom) {
        const int frame = frameGeometry().width() - geometry().width();
        needed = qMin(needed, qMax(width(), screen->availableGeometry().width() - frame));
    }
    if (needed > width() && !isMaximized() && !isFullScreen())
        resize(needed, height());
}

void MainWindow::fitWindowToTables()
{
    // Zoomed in, the window grows (never shrinks) until both tables show whole, as far as
    // the screen allows; maximised it already has all there is.
    if (isMaximized() || isFullScreen())
        return;
    fitWindowToMoneyTable();
    layOutTables();
    const QRect scores = InPixels(ScoreTableTwips);
    const int bottomMargin = Twips(ClientHeight) - scores.bottom() - 1;
    // A few pixels to spare: the view decides on its scroll bars by its own rounding.
    constexpr int Spare = 4;
    const int clientHeight = scoreView_->y() + scoreView_->heightForAllRows() +
                             scoreView_->horizontalScrollBar()->sizeHint().height() + bottomMargin +
                             Spare;
    const int chrome = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    int wanted = qMax(height(), clientHeight + chrome);
    if (const QScreen* screen = this->screen()) {
        const int frame = frameGeometry().height() - geometry().height();
        wanted = qMax(height(), qMin(wanted, screen->availableGeometry().height() - frame));
    }
    if (wanted != height())
        resize(width(), wanted);
}

void MainWindow::showNewestHanchan()
{
    scoreView_->scrollToGridColumn(session_.night().lastNumber());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layOutTables();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    showNewestHanchan();
}

void MainWindow::startNewSession()
{
    try {
        session_.StartNewSession();
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message());
    }
}

void MainWindow::openSettings()
{
    windows_.show(WindowId::Settings);
    hide();
}

void MainWindow::openScoreEntry()
{
    windows_.show(WindowId::ScoreEntry);
}

void MainWindow::openSeatDraw()
{
    windows_.show(WindowId::SeatDraw);
}

void MainWindow::openEditor()
{
    hide();
    windows_.show(WindowId::Editor);
}

void MainWindow::openAbout()
{
    windows_.show(WindowId::About);
}

void MainWindow::onScoreTableDoubleClicked()
{
    // Only names 1 to 4 decide, and only against the empty text: a blank name counts.
    if (session_.settings().anyOfFirstFourNamed())
        openScoreEntry();
    else
        openSettings();
}

void MainWindow::quit()
{
    quitter_();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Whatever asked for the close (close box, system menu, logging off), the answer is to
    // end the program; the close is never refused.
    event->accept();
    quit();
}

} // namespace vesk::ui

#include "archive_windows.h"

#include "app/night_summary.h"
#include "app/session.h"
#include "balance_chart.h"
#include "statistics_view.h"
#include "summary_hub.h"
#include "summary_windows.h"
#include "ui/common/error_box.h"
#include "ui/common/grid_view.h"
#include "ui/common/look.h"
#include "ui/common/money_table_model.h"
#include "ui/common/score_table_model.h"
#include "ui/common/window_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vesk::ui {

namespace {

QString dateText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

} // namespace

ArchiveWindow::ArchiveWindow(SummaryHub& hub, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), hub_(hub), windows_(windows)
{
    setObjectName(QStringLiteral("ArchiveWindow"));
    setWindowTitle(tr("過去のセッション"));
    setFont(UiFont(10));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("sessions"));
    list_->setHeaderLabels({tr("日付"), tr("参加者"), tr("半荘数")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    connect(list_, &QTreeWidget::itemActivated, this, [this] { openCurrent(); });

    empty_ = new QLabel(tr("「新規開始」で保存されたセッションはまだありません。"), this);
    empty_->setObjectName(QStringLiteral("empty"));
    empty_->setWordWrap(true);

    open_ = new QPushButton(tr("開く"), this);
    open_->setObjectName(QStringLiteral("open"));
    UsePointingHand(open_);
    connect(open_, &QPushButton::clicked, this, &ArchiveWindow::openCurrent);

    restore_ = new QPushButton(tr("このセッションを再開"), this);
    restore_->setObjectName(QStringLiteral("restore"));
    UsePointingHand(restore_);
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = list_->currentItem())
            restore(list_->indexOfTopLevelItem(item));
    });
    connect(list_, &QTreeWidget::currentItemChanged, this, &ArchiveWindow::updateButtons);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(empty_, 1);
    buttons->addStretch();
    buttons->addWidget(restore_);
    buttons->addWidget(open_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // "新規開始" resets the board, and that is when a session joins the archive.
    connect(&hub_, &SummaryHub::changed, this, &ArchiveWindow::reload);
    reload();
    resize(560, 360);
}

void ArchiveWindow::reload()
{
    sessions_ = ListArchivedSessions(hub_.session().archiveFolder());
    list_->clear();
    for (const ArchivedSession& s : sessions_) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, dateText(s.savedAt));
        item->setText(1, s.problem.isEmpty() ? s.names.join(tr("、")) : tr("（読めません）"));
        item->setText(2, s.problem.isEmpty() ? QString::number(s.hanchans) : QString());
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(1, s.problem.isEmpty() ? s.names.join(tr("、")) : s.problem);
        item->setToolTip(0, QDir::toNativeSeparators(s.folder));
    }
    if (!sessions_.isEmpty())
        list_->setCurrentItem(list_->topLevelItem(0));
    empty_->setVisible(sessions_.isEmpty());
    updateButtons();
}

void ArchiveWindow::updateButtons()
{
    QTreeWidgetItem* item = list_->currentItem();
    const int row = item ? list_->indexOfTopLevelItem(item) : -1;
    open_->setEnabled(row >= 0);
    // A session whose files cannot be read cannot become the current one.
    restore_->setEnabled(row >= 0 && sessions_[row].problem.isEmpty());
}

void ArchiveWindow::restore(int row)
{
    if (row < 0 || row >= sessions_.size())
        return;
    try {
        hub_.session().RestoreArchivedSession(sessions_[row].folder);
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message());
    }
}

void ArchiveWindow::openCurrent()
{
    if (QTreeWidgetItem* item = list_->currentItem())
        open(list_->indexOfTopLevelItem(item));
}

void ArchiveWindow::open(int row)
{
    if (row < 0 || row >= sessions_.size())
        return;
    auto* viewer = qobject_cast<ArchiveViewer*>(windows_.window(WindowId::ArchiveViewer));
    if (!viewer)
        return;
    viewer->showSession(sessions_[row]);
    windows_.show(WindowId::ArchiveViewer);
}

ArchiveViewer::ArchiveViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ArchiveViewer"));
    setWindowTitle(tr("過去のセッション"));
    setFont(UiFont(10));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(new QWidget, tr("得点表"));
    statistics_ = new StatisticsView;
    tabs_->addTab(statistics_, tr("成績"));
    chart_ = new BalanceChart;
    tabs_->addTab(chart_, tr("グラフ"));

    problem_ = NewProblemLabel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(problem_);
    resize(640, 420);
}

QString ArchiveViewer::problem() const
{
    return problem_->isHidden() ? QString() : problem_->text();
}

void ArchiveViewer::showSession(const ArchivedSession& archived)
{
    folder_ = archived.folder;
    setWindowTitle(tr("過去のセッション %1").arg(dateText(archived.savedAt)));

    // The old page (views, models and the tables over the old night) goes before its night.
    QWidget* oldPage = tabs_->widget(0);
    tabs_->removeTab(0);
    delete oldPage;
    money_ = scores_ = nullptr;
    night_.reset();

    auto* page = new QWidget;
    tabs_->insertTab(0, page, tr("得点表"));
    tabs_->setCurrentIndex(0);
    try {
        // Only read: a missing file is reported, never created.
        const SessionStore store(folder_);
        for (const QString& file : {store.settingsFilePath(), store.scoreFilePath()}) {
            if (!QFileInfo::exists(file))
                throw Error(tr("「%1」がありません。").arg(QDir::toNativeSeparators(file)));
        }
        night_ = std::make_unique<Night>(ReadNight(store)); // with its own veskrule.ini
    } catch (const Error& error) {
        problem_->setText(error.message());
        problem_->show();
        tabs_->hide();
        return;
    }
    statistics_->setStatistics(NightStatistics(*night_));
    chart_->setSeries(BalanceChartSeries(*night_));
    problem_->hide();
    tabs_->show();

    const QFont tableFont = UiFont(9);
    auto* moneyModel = new MoneyTableModel(*night_, tableFont, page);
    money_ = new GridView(moneyModel, moneyModel->layout(), page);
    money_->setObjectName(QStringLiteral("money"));
    money_->setFixedHeight(Twips(780));
    auto* scoreModel = new ScoreTableModel(*night_, tableFont, page);
    scores_ = new GridView(scoreModel, scoreModel->layout(), page);
    scores_->setObjectName(QStringLiteral("scores"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(money_);
    layout->addWidget(scores_, 1);
}

ArchiveViewer::~ArchiveViewer()
{
    // The page's views and tables refer to the night: they go first.
    delete tabs_;
}

} // namespace vesk::ui

/*
 * Lists the archived nights of the running season and shows one chosen copy in a separate viewer
 * window. ArchiveWindow rebuilds a two-level tree from a fresh archive snapshot whenever
 * SummaryHub reports a change. Each night is a top-level row, and the kept versions of that night
 * are its child rows. Each row carries its copy folder in item data, and the buttons act on the
 * current row's folder. Opening hands the matching ArchivedSession to the ArchiveViewer got from
 * the WindowRegistry, while restoring and deleting go to the Session, with any Error shown in a
 * box. ArchiveViewer reads the copy into a Night it owns and rebuilds its score page over that
 * night each time.
 */
#include "archive_windows.h"

#include "app/night_summary.h"
#include "app/running_season.h"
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

// Minute precision only; two copies saved within the same minute show the same text.
QString dateText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

// Each row's copy folder, and the folders a deletion of the row takes.
constexpr int FolderRole = Qt::UserRole;
// Only top-level rows set this; remove() reads it only when the row has no parent.
constexpr int CopiesRole = Qt::UserRole + 1;

QString reasonText(KeptReason reason)
{
    switch (reason) {
    // None, like any value the switch does not name, falls through to an empty reason column.
    case KeptReason::None:
        break;
    case KeptReason::NewSession:
        return ArchiveWindow::tr("新規開始");
    case KeptReason::PutAway:
        return ArchiveWindow::tr("再開で入れ替え");
    case KeptReason::Undo:
        return ArchiveWindow::tr("取り消しの前");
    case KeptReason::Delete:
        return ArchiveWindow::tr("削除の前");
    case KeptReason::Correction:
        return ArchiveWindow::tr("修正の前");
    case KeptReason::Restore:
        return ArchiveWindow::tr("再開の前");
    case KeptReason::TornLine:
        return ArchiveWindow::tr("破損した行の修復の前");
    }
    return {};
}

// A copy with a non-empty problem shows a placeholder instead of its names, a blank hanchan count,
// and the problem as the names tooltip.
void fillCopyRow(QTreeWidgetItem* item, const ArchivedSession& copy, const QString& date)
{
    item->setText(0, date);
    item->setText(1, copy.problem.isEmpty() ? copy.names.join(ArchiveWindow::tr("、"))
                                            : ArchiveWindow::tr("（読めません）"));
    item->setText(2, copy.problem.isEmpty() ? QString::number(copy.hanchans) : QString());
    item->setText(3, reasonText(copy.reason()));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(1, copy.problem.isEmpty() ? copy.names.join(ArchiveWindow::tr("、"))
                                               : copy.problem);
    item->setToolTip(0, QDir::toNativeSeparators(copy.folder));
    item->setData(0, FolderRole, copy.folder);
}

} // namespace

// The ArchiveViewer is not built here; open() fetches it from the registry each time.
ArchiveWindow::ArchiveWindow(SummaryHub& hub, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), hub_(hub), windows_(windows)
{
    setObjectName(QStringLiteral("ArchiveWindow"));
    setWindowTitle(tr("過去のセッション"));
    setFont(UiFont(10));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("sessions"));
    list_->setHeaderLabels({tr("日付"), tr("参加者"), tr("半荘数"), tr("保存の理由")});
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    // With the last section not stretching, the participants column takes the spare width and the
    // reason column stays at its content width.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The current night's row without a saved copy has no folder, so activating it does
        // nothing.
        if (!folderOf(item).isEmpty())
            open(folderOf(item));
    });

    // Shown only while the tree has no rows, as reload() decides.
    empty_ = new QLabel(tr("「新規開始」で保存されたセッションはまだありません。"), this);
    empty_->setObjectName(QStringLiteral("empty"));
    empty_->setWordWrap(true);

    open_ = new QPushButton(tr("開く"), this);
    open_->setObjectName(QStringLiteral("open"));
    UsePointingHand(open_);
    // copyAt() finds nothing for an empty folder, so open() ignores a click with no usable row.
    connect(open_, &QPushButton::clicked, this, [this] { open(folderOf(list_->currentItem())); });

    restore_ = new QPushButton(tr("このセッションを再開"), this);
    restore_->setObjectName(QStringLiteral("restore"));
    UsePointingHand(restore_);
    connect(restore_, &QPushButton::clicked, this,
            [this] { restore(folderOf(list_->currentItem())); });

    remove_ = new QPushButton(tr("削除..."), this);
    remove_->setObjectName(QStringLiteral("remove"));
    UsePointingHand(remove_);
    connect(remove_, &QPushButton::clicked, this, [this] { remove(list_->currentItem()); });
    connect(list_, &QTreeWidget::currentItemChanged, this, &ArchiveWindow::updateButtons);

    auto* buttons = new QHBoxLayout;
    // The note shares the button row and takes its spare width, so a long text wraps instead of
    // pushing the buttons away.
    buttons->addWidget(empty_, 1);
    buttons->addStretch();
    buttons->addWidget(remove_);
    buttons->addWidget(restore_);
    buttons->addWidget(open_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // "新規開始", an undo or a restore adds copies, and that is when the list changes.
    connect(&hub_, &SummaryHub::changed, this, &ArchiveWindow::reload);
    // Fills the tree once at construction; later fills come only from the hub signal.
    reload();
    resize(640, 360);
}

QString ArchiveWindow::folderOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, FolderRole).toString() : QString();
}

// Searches the stored snapshot; the pointer it returns stays valid only until the next reload()
// replaces nights_.
const ArchivedSession* ArchiveWindow::copyAt(const QString& folder) const
{
    for (const ArchivedNight& night : nights_) {
        for (const ArchivedSession& copy : night.copies) {
            if (!folder.isEmpty() && copy.folder == folder)
                return &copy;
        }
    }
    return nullptr;
}

void ArchiveWindow::reload()
{
    // Takes a new snapshot before clearing the tree, so every folder a row holds belongs to
    // nights_.
    nights_ = RunningSeason::of(hub_.session()).archive();
    list_->clear();
    for (const ArchivedNight& night : std::as_const(nights_)) {
        const QList<ArchivedSession> versions = night.versions();
        // A current night with no kept versions exists only as the live session and gets no row.
        if (night.current && versions.isEmpty())
            continue;
        auto* row = new QTreeWidgetItem(list_);
        QStringList copies;
        // With a saved copy, the row is that newest copy and carries its folder. Without one, the
        // row stands for the current night and gets no FolderRole, so updateButtons disables every
        // button for it.
        if (const ArchivedSession* newest = night.newest()) {
            fillCopyRow(row, *newest, dateText(night.time()));
            copies << newest->folder;
        } else {
            // The current night: its newest form is the session itself.
            const Night& current = hub_.night();
            QStringList names;
            for (int p = 1; p <= PlayerCount; ++p) {
                if (!current.name(p).isEmpty())
                    names << current.name(p);
            }
            row->setText(0, tr("%1（今のセッション）").arg(dateText(night.time())));
            row->setText(1, names.join(tr("、")));
            row->setText(2, QString::number(current.hanchanCount()));
            row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Versions are dated by their own save time, not by the night's time.
        for (const ArchivedSession& version : versions) {
            fillCopyRow(new QTreeWidgetItem(row), version, dateText(version.savedAt));
            copies << version.folder;
        }
        // For example, a newest copy with two versions stores three folders, and remove() then
        // speaks of "その版 2 個".
        row->setData(0, CopiesRole, copies);
        row->setExpanded(night.current);
    }
    // The first row is selected so the buttons have something to act on. updateButtons is also
    // called directly, so the buttons are right even for an empty tree.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    empty_->setVisible(list_->topLevelItemCount() == 0);
    updateButtons();
}

void ArchiveWindow::updateButtons()
{
    QTreeWidgetItem* item = list_->currentItem();
    const QString folder = folderOf(item);
    const ArchivedSession* copy = copyAt(folder);
    open_->setEnabled(copy != nullptr);
    // A copy whose files cannot be read cannot become the current session.
    restore_->setEnabled(copy && copy->problem.isEmpty());
    remove_->setEnabled(copy != nullptr);
}

// The tree is not rebuilt here; the list changes only through the hub signal.
void ArchiveWindow::restore(const QString& folder)
{
    if (folder.isEmpty())
        return;
    try {
        hub_.session().RestoreArchivedSession(folder);
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message());
    }
}

// Returns true only after the user agreed and the deletion did not throw. It returns false for a
// row without a folder, a "no" answer, or an Error.
bool ArchiveWindow::remove(QTreeWidgetItem* item)
{
    const QString folder = folderOf(item);
    if (folder.isEmpty())
        return false;
    QStringList folders{folder};
    QString question;
    // For an unreadable copy, column 2 is blank, so the summary ends with an empty hanchan count.
    const QString what = tr("%1　%2　%3半荘").arg(item->text(0), item->text(1), item->text(2));
    if (!item->parent()) {
        // A night goes with every version kept of it.
        folders = item->data(0, CopiesRole).toStringList();
        // The row's own copy counts as the session, so the versions counted are one fewer than the
        // folders.
        question = folders.size() > 1
                       ? tr("このセッションと、その版 %1 個を削除します。").arg(folders.size() - 1)
                       : tr("このセッションを削除します。");
    } else {
        question = tr("このセッションの版（%1）を削除します。").arg(item->text(3));
    }
    question += QStringLiteral("\n\n") + what + QStringLiteral("\n\n") +
                tr("削除したものは元に戻せません。");
    if (!AskYesNo(this, tr("ザ！ネモラ！Vesk！！"), question, false))
        return false;
    try {
        // All folders go in one call, so a night and its versions are deleted together.
        hub_.session().DeleteArchived(folders);
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message());
        return false;
    }
    return true;
}

void ArchiveWindow::open(const QString& folder)
{
    const ArchivedSession* copy = copyAt(folder);
    if (!copy)
        return;
    // If the registered window is some other type, the cast gives null and nothing opens.
    auto* viewer = qobject_cast<ArchiveViewer*>(windows_.window(WindowId::ArchiveViewer));
    if (!viewer)
        return;
    // The copy is loaded before the window is shown, so it never appears with the previous
    // session.
    viewer->showSession(*copy);
    windows_.show(WindowId::ArchiveViewer);
}

// The first tab is a placeholder that showSession replaces; the statistics and chart tabs are
// reused for every session.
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

// Empty after a successful read, because showSession hides the label then.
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
    // These views were children of the deleted page; clearing them avoids dangling pointers if the
    // read below fails.
    money_ = scores_ = nullptr;
    night_.reset();

    // A fresh page is inserted even when the read fails; the tabs are hidden then, so the empty
    // page is not seen.
    auto* page = new QWidget;
    tabs_->insertTab(0, page, tr("得点表"));
    tabs_->setCurrentIndex(0);
    try {
        // If ReadCopy throws, night_ stays null and the statistics and chart keep the previous
        // session's content behind the hidden tabs.
        night_ = std::make_unique<Night>(RunningSeason::ReadCopy(folder_));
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
    // Both models and both views are children of the page, so deleting the page on the next
    // showSession frees them before night_ is reset.
    auto* moneyModel = new MoneyTableModel(*night_, tableFont, page);
    money_ = new GridView(moneyModel, moneyModel->layout(), page);
    money_->setObjectName(QStringLiteral("money"));
    // The money grid has a fixed height, and the scores grid takes the remaining space through its
    // stretch factor.
    money_->setFixedHeight(Twips(780));
    auto* scoreModel = new ScoreTableModel(*night_, tableFont, page);
    scores_ = new GridView(scoreModel, scoreModel->layout(), page);
    scores_->setObjectName(QStringLiteral("scores"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(money_);
    layout->addWidget(scores_, 1);
}

// The night_ member is destroyed after this body, but ~QWidget deletes the children only after the
// members. Deleting tabs_ here is what makes the views and models go before the night they
// reference.
ArchiveViewer::~ArchiveViewer()
{
    // The page's views and tables refer to the night: they go first.
    delete tabs_;
}

} // namespace vesk::ui

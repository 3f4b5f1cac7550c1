#include "summary_windows.h"

#include "app/night_summary.h"
#include "app/scoreboard.h"
#include "balance_chart.h"
#include "statistics_view.h"
#include "summary_hub.h"
#include "ui/common/look.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vesk::ui {

namespace {

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(UiFont(11, true));
    return label;
}

} // namespace

NightWindow::NightWindow(SummaryHub& hub, QWidget* parent) : QWidget(parent, Qt::Window), hub_(hub)
{
    setFont(UiFont(10));
    connect(&hub_, &SummaryHub::changed, this, &NightWindow::refresh);
}

void NightWindow::refresh()
{
    showNight(hub_.night());
}

SettlementWindow::SettlementWindow(SummaryHub& hub, QWidget* parent) : NightWindow(hub, parent)
{
    setObjectName(QStringLiteral("SettlementWindow"));
    setWindowTitle(tr("精算"));

    auto* contents = new QWidget(this);
    balances_ = new QTableWidget(0, 2, contents);
    balances_->setObjectName(QStringLiteral("balances"));
    balances_->setHorizontalHeaderLabels({tr("名前"), tr("収支")});
    balances_->verticalHeader()->hide();
    balances_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    balances_->setSelectionMode(QAbstractItemView::NoSelection);
    balances_->setFocusPolicy(Qt::NoFocus);
    balances_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    balances_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    balances_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    balances_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    balances_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    balances_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    balances_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    payments_ = new QListWidget(contents);
    payments_->setObjectName(QStringLiteral("payments"));
    payments_->setFont(UiFont(11));
    payments_->setSelectionMode(QAbstractItemView::NoSelection);
    payments_->setFocusPolicy(Qt::NoFocus);

    notes_ = new QLabel(contents);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setWordWrap(true);

    copy_ = new QPushButton(tr("コピー"), contents);
    copy_->setObjectName(QStringLiteral("copy"));
    copy_->setToolTip(tr("収支と支払いを文字でクリップボードに写します"));
    UsePointingHand(copy_);
    copied_ = new QLabel(contents);
    copied_->setObjectName(QStringLiteral("copied"));
    connect(copy_, &QPushButton::clicked, this, &SettlementWindow::copy);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copied_, 1);
    buttons->addWidget(copy_);

    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(Heading(tr("収支"), contents));
    layout->addWidget(balances_);
    layout->addWidget(Heading(tr("支払い"), contents));
    layout->addWidget(payments_, 1);
    layout->addWidget(notes_);
    layout->addLayout(buttons);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(contents);
    refresh();
    resize(420, 500);
}

void SettlementWindow::showNight(const Night& night)
{
    plan_ = PlanPayments(NightBalances(night));
    unallocated_ = UnallocatedMoney(night);
    chatText_ = PaymentPlanText(night, plan_, unallocated_);

    balances_->setRowCount(0);
    for (int p = 1; p <= PlayerCount; ++p) {
        const auto total = night.balance(p);
        if (!total)
            continue;
        const int row = balances_->rowCount();
        balances_->insertRow(row);
        balances_->setItem(row, 0, new QTableWidgetItem(night.displayName(p)));
        auto* amount = new QTableWidgetItem(YenText(*total));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (*total < 0)
            amount->setForeground(NegativeYenColour());
        balances_->setItem(row, 1, amount);
    }

    payments_->clear();
    for (const Payment& payment : plan_.payments)
        payments_->addItem(PaymentText(night, payment));
    if (night.hanchanCount() == 0)
        payments_->addItem(tr("まだ半荘が記録されていません"));
    else if (plan_.payments.isEmpty())
        payments_->addItem(tr("支払いはありません"));

    const QStringList notes = UnallocatedTexts(night, unallocated_);
    notes_->setText(notes.join(QLatin1Char('\n')));
    notes_->setVisible(!notes.isEmpty());
    copied_->clear();
}

void SettlementWindow::copy()
{
    QGuiApplication::clipboard()->setText(chatText_);
    copied_->setText(tr("コピーしました"));
}

StatisticsWindow::StatisticsWindow(SummaryHub& hub, QWidget* parent) : NightWindow(hub, parent)
{
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(tr("成績"));

    auto* contents = new QWidget(this);
    view_ = new StatisticsView(contents);
    auto* note =
        new QLabel(tr("出場した半荘だけで数えます。同点は上の順位を分け合います。"), contents);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(view_, 1);
    layout->addWidget(note);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(contents);
    refresh();
    const QSize table = view_->sizeHint();
    resize(std::max(table.width() + 24, 480), table.height() + note->sizeHint().height() + 40);
}

void StatisticsWindow::showNight(const Night& night)
{
    view_->setStatistics(NightStatistics(night));
}

ChartWindow::ChartWindow(SummaryHub& hub, QWidget* parent) : NightWindow(hub, parent)
{
    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(tr("グラフ"));
    chart_ = new BalanceChart(this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(chart_);
    refresh();
    resize(chart_->sizeHint());
}

void ChartWindow::showNight(const Night& night)
{
    chart_->setSeries(BalanceChartSeries(night));
}

QLabel* NewProblemLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("problem"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    label->hide();
    return label;
}

} // namespace vesk::ui

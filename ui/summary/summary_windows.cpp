/*
 * Implements the per-night summary windows. NightWindow connects the hub's changed signal to
 * refresh, which hands the hub's current night to the subclass's showNight. Each subclass builds
 * its widgets first and then calls refresh itself, so it opens filled and redraws on every change.
 * SettlementWindow keeps chip counts the user has typed but not saved across those redraws, and
 * writes them through the session only on "チップを反映".
 */
#include "summary_windows.h"

#include "app/night_summary.h"
#include "app/session.h"
#include "balance_chart.h"
#include "formats/yen_text.h"
#include "statistics_view.h"
#include "summary_hub.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace vesk::ui {

namespace {

// A bold 11-point label used for the section titles.
QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(UiFont(11, true));
    return label;
}

} // namespace

// Qt::Window makes it a separate top-level window even when given a parent.
NightWindow::NightWindow(SummaryHub& hub, QWidget* parent) : QWidget(parent, Qt::Window), hub_(hub)
{
    setFont(UiFont(10));
    connect(&hub_, &SummaryHub::changed, this, &NightWindow::refresh);
}

// Called from each subclass's constructor once its widgets exist, since the base constructor would
// reach no override.
void NightWindow::refresh()
{
    showNight(hub_.night());
}

SettlementWindow::SettlementWindow(SummaryHub& hub, QWidget* parent) : NightWindow(hub, parent)
{
    setObjectName(QStringLiteral("SettlementWindow"));
    setWindowTitle(tr("精算"));

    auto* contents = new QWidget(this);
    // Starts with two columns; showBalances resets the columns on every redraw.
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
    // Sized to its rows with no scroll bars of its own; the surrounding scroll area scrolls
    // instead.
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

    chipNote_ = new QLabel(contents);
    chipNote_->setObjectName(QStringLiteral("chipNote"));
    chipNote_->setWordWrap(true);
    saveChips_ = new QPushButton(tr("チップを反映"), contents);
    saveChips_->setObjectName(QStringLiteral("saveChips"));
    saveChips_->setToolTip(tr("入力したチップの枚数を保存して、支払いに入れます"));
    UsePointingHand(saveChips_);
    connect(saveChips_, &QPushButton::clicked, this, &SettlementWindow::saveChips);
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(chipNote_, 1);
    chipRow->addWidget(saveChips_);

    feesHeading_ = Heading(tr("場代（店へ）"), contents);
    fees_ = new QLabel(contents);
    fees_->setObjectName(QStringLiteral("fees"));
    fees_->setWordWrap(true);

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
    layout->addLayout(chipRow);
    layout->addWidget(Heading(tr("支払い"), contents));
    layout->addWidget(payments_, 1);
    layout->addWidget(notes_);
    layout->addWidget(feesHeading_);
    layout->addWidget(fees_);
    layout->addLayout(buttons);

    // Six players with chips, a fee and notes can outgrow a small screen: then it scrolls.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settlementScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(contents);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll);
    refresh();
    resize(420, 500);
    FitIntoScreen(this);
}

// The copied text is built from the same plan as the list, so "コピー" copies exactly what is shown.
void SettlementWindow::showNight(const Night& night)
{
    plan_ = PlanPayments(night.betweenPlayers());
    unallocated_ = UnallocatedMoney(night);
    chatText_ = PaymentPlanText(night, plan_, unallocated_);

    showBalances(night);

    payments_->clear();
    for (const Payment& payment : plan_.payments)
        payments_->addItem(PaymentText(night, payment));
    // With no hanchan yet, the list says so; once there are hanchan but no payments, it says there
    // are none.
    if (night.hanchanCount() == 0)
        payments_->addItem(tr("まだ半荘が記録されていません"));
    else if (plan_.payments.isEmpty())
        payments_->addItem(tr("支払いはありません"));

    const QStringList notes = UnallocatedTexts(night, unallocated_);
    notes_->setText(notes.join(QLatin1Char('\n')));
    notes_->setVisible(!notes.isEmpty());

    QStringList fees;
    // Players are numbered from 1. Only nonzero fees get a line, and the fee lines and their
    // heading are hidden when the total is zero.
    for (int p = 1; p <= PlayerCount; ++p) {
        if (night.tableFee(p) != 0)
            fees << tr("%1さん %2").arg(night.displayName(p), YenGroupedText(night.tableFee(p)));
    }
    const qint64 feeTotal = TableFeeTotal(night);
    if (feeTotal != 0)
        fees << tr("合計 %1").arg(YenGroupedText(feeTotal));
    fees_->setText(fees.join(QLatin1Char('\n')));
    fees_->setVisible(feeTotal != 0);
    feesHeading_->setVisible(feeTotal != 0);
    // Any earlier "コピーしました" may describe stale text, so it is cleared.
    copied_->clear();
}

// Columns are name and balance, then a chip-count box when the chip rule is nonzero, then chip,
// fee and total when hasChipsOrFee. With both, that is six columns. The table is rebuilt from
// scratch on each call: setRowCount(0) removes the old spin boxes, so chipBoxes_ is reset to
// nulls.
void SettlementWindow::showBalances(const Night& night)
{
    // Without chips and fee the table stays the two columns it always was.
    const bool fourColumns = night.hasChipsOrFee();
    const bool chipCounts = night.houseRules().chip != 0;
    if (!chipCounts)
        unsavedChips_ = {}; // nothing to type any more
    QStringList heads{tr("名前"), tr("収支")};
    if (chipCounts)
        heads << tr("チップ枚数");
    if (fourColumns)
        heads << tr("チップ") << tr("場代") << tr("合計");
    balances_->setRowCount(0);
    balances_->setColumnCount(int(heads.size()));
    balances_->setHorizontalHeaderLabels(heads);
    for (int c = 1; c < heads.size(); ++c)
        balances_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    chipBoxes_ = {};

    auto yenItem = [](qint64 yen) {
        auto* item = new QTableWidgetItem(YenGroupedText(yen));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (yen < 0)
            item->setForeground(NegativeYenColour());
        return item;
    };
    for (int p = 1; p <= PlayerCount; ++p) {
        const std::optional<Night::EndOfNightRow> end = night.endOfNight(p);
        // A player with no end-of-night row gets no row and no chip box.
        if (!end)
            continue;
        const int row = balances_->rowCount();
        balances_->insertRow(row);
        balances_->setItem(row, 0, new QTableWidgetItem(night.displayName(p)));
        int column = 1;
        balances_->setItem(row, column++, yenItem(end->balance));
        if (chipCounts) {
            auto* box = new QSpinBox(balances_);
            box->setObjectName(ControlName("chips", p));
            // Any count whose yen fits; chips × chip is checked again when saved.
            const int most = night.houseRules().mostChips();
            box->setRange(-most, most);
            box->setAlignment(Qt::AlignRight);
            // Shows a typed but unsaved count if there is one, otherwise the saved count, so a
            // redraw after a recorded hanchan keeps what was typed. The value is set before the
            // connection, so it is not recorded as typed.
            box->setValue(unsavedChips_[std::size_t(p - 1)].value_or(
                night.houseRules().chips[std::size_t(p - 1)]));
            connect(box, &QSpinBox::valueChanged, this, [this, p](int value) {
                unsavedChips_[std::size_t(p - 1)] = value;
                chipsTyped();
            });
            balances_->setCellWidget(row, column++, box);
            chipBoxes_[std::size_t(p - 1)] = box;
        }
        if (fourColumns) {
            balances_->setItem(row, column++, yenItem(end->chips));
            balances_->setItem(row, column++, yenItem(end->fee));
            balances_->setItem(row, column++, yenItem(end->total));
        }
    }
    // Brings the button and note in line with the new boxes.
    chipsTyped();
}

// Starts from the saved counts, so players without a box keep their saved value. Index i is player
// i + 1.
std::array<qint32, PlayerCount> SettlementWindow::typedChips() const
{
    std::array<qint32, PlayerCount> chips = hub_.night().houseRules().chips;
    for (int i = 0; i < PlayerCount; ++i) {
        if (chipBoxes_[std::size_t(i)])
            chips[std::size_t(i)] = chipBoxes_[std::size_t(i)]->value();
    }
    return chips;
}

// The button shows only under a chip rule. It is enabled only when the counts differ from the
// saved ones and sum to zero. Example: +3, -1, -2, 0 can be saved, while +3, -1, 0, 0 shows a
// total of 2.
void SettlementWindow::chipsTyped()
{
    const bool chipCounts = hub_.night().houseRules().chip != 0;
    const std::array<qint32, PlayerCount> chips = typedChips();
    qint64 sum = 0;
    for (const qint32 c : chips)
        sum += c;
    const bool changed = chips != hub_.night().houseRules().chips;
    saveChips_->setVisible(chipCounts);
    saveChips_->setEnabled(changed && sum == 0);
    chipNote_->setVisible(chipCounts);
    if (sum != 0)
        chipNote_->setText(
            tr("チップの合計が %1 枚です。合計が 0 になると反映できます。").arg(sum));
    else if (changed)
        chipNote_->setText(tr("「チップを反映」で支払いに入ります。"));
    else
        chipNote_->setText(tr("チップの枚数を入力してください（勝ちは +、負けは −）。"));
}

// On failure the error is shown and the typed counts stay in unsavedChips_. On success they are
// dropped, so the boxes show the saved counts on the next redraw.
void SettlementWindow::saveChips()
{
    try {
        hub_.session().SaveChips(typedChips());
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message());
        return;
    }
    unsavedChips_ = {};
}

// Copies the text built at the last showNight.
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
    // Filled before measuring, so the size hint reflects the real rows. Example: a 600×180 table
    // makes the window 624 wide and 180 + the note's height + 40 tall, with 480 as the least
    // width.
    refresh();
    const QSize table = view_->sizeHint();
    resize(std::max(table.width() + 24, 480), table.height() + note->sizeHint().height() + 40);
    FitIntoScreen(this);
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
    // The window opens at the chart's preferred size.
    resize(chart_->sizeHint());
    FitIntoScreen(this);
}

void ChartWindow::showNight(const Night& night)
{
    chart_->setSeries(BalanceChartSeries(night));
}

// A centred, word-wrapped label named "problem" with a 24-pixel margin, created hidden.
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

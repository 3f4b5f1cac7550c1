#pragma once

#include "app/settle_up.h"

#include <QWidget>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace vesk::ui {

class BalanceChart;
class StatisticsView;
class SummaryHub;

// The three windows of the running night: 精算, 成績 and グラフ. Each is a view over the
// session's night and follows it while open, so a hanchan recorded beside it shows at
// once. Like every window of the program: one instance through the registry, shown without
// blocking and without an owner, discarded by its close box.
class NightWindow : public QWidget {
    Q_OBJECT
public:
    explicit NightWindow(SummaryHub& hub, QWidget* parent = nullptr);

protected:
    // Fills the contents from the night as it is now.
    virtual void showNight(const Night& night) = 0;
    void refresh();

    SummaryHub& hub_;
};

// "精算": every player's balance and the fewest payments that settle them, with a button
// that copies both as plain text for a chat. With a chip or a table fee in the house rules
// the balances grow to 収支, チップ, 場代 and 合計: the chips are typed here (a count per
// player, saved into the session with "チップを反映" once they sum to 0) and settled with
// the payments; the fee is listed apart, paid to the house. Money that the balances leave
// over (a tie under tie rule "0" lets some vanish) is shown as no one's: its total, its
// hanchans and why.
class SettlementWindow : public NightWindow {
    Q_OBJECT
public:
    explicit SettlementWindow(SummaryHub& hub, QWidget* parent = nullptr);

    const PaymentPlan& plan() const { return plan_; }
    const Unallocated& unallocated() const { return unallocated_; }
    QString chatText() const { return chatText_; }

protected:
    void showNight(const Night& night) override;

private:
    void copy();
    void showBalances(const Night& night);
    // The chip counts as typed, player 1 … 6 at index 0 … 5.
    std::array<qint32, PlayerCount> typedChips() const;
    void chipsTyped();
    void saveChips();

    QTableWidget* balances_;
    QListWidget* payments_;
    QLabel* notes_;
    QLabel* feesHeading_;
    QLabel* fees_;
    QLabel* chipNote_;
    QPushButton* saveChips_;
    QPushButton* copy_;
    QLabel* copied_;
    PaymentPlan plan_;
    Unallocated unallocated_;
    QString chatText_;
    // One count box per player with chips to type (null elsewhere); counts typed and not
    // yet saved survive a refresh.
    std::array<QSpinBox*, PlayerCount> chipBoxes_{};
    std::array<std::optional<qint32>, PlayerCount> unsavedChips_{};
};

// "成績": the sortable table of statistics.
class StatisticsWindow : public NightWindow {
    Q_OBJECT
public:
    explicit StatisticsWindow(SummaryHub& hub, QWidget* parent = nullptr);
    StatisticsView* view() const { return view_; }

protected:
    void showNight(const Night& night) override;

private:
    StatisticsView* view_;
};

// "グラフ": everyone's running balance.
class ChartWindow : public NightWindow {
    Q_OBJECT
public:
    explicit ChartWindow(SummaryHub& hub, QWidget* parent = nullptr);
    BalanceChart* chart() const { return chart_; }

protected:
    void showNight(const Night& night) override;

private:
    BalanceChart* chart_;
};

// The centred, wrapped text a window shows in place of its contents when what it should
// show cannot be read; hidden until needed.
QLabel* NewProblemLabel(QWidget* parent);

} // namespace vesk::ui

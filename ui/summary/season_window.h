#pragma once

#include "app/running_season.h"
#include "export_actions.h"
#include "season_table_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QLayout;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace vesk::ui {

class BalanceChart;
class SummaryHub;

// "通算成績": every archived session and the one in progress, each a night on its date,
// added up per player over a range of dates (both ends included). Players are matched by
// name through the running season's alias list, which is edited here. Shows the totals, a
// table of the nights and everyone's running yen across them; exports them like the night's
// windows. Follows the session while open: a hanchan recorded changes tonight's
// numbers, a new session brings the old one in from the archive. A night whose files
// cannot be read is listed with its problem, never left out quietly.
class SeasonWindow : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit SeasonWindow(SummaryHub& hub, QWidget* parent = nullptr);

    // The clock that dates the session in progress and places "今月" and "今年".
    void setClock(Clock clock);

    const Season& season() const { return *season_; }
    QTableView* playersView() const { return players_; }
    QTableView* nightsView() const { return nights_; }
    BalanceChart* chart() const { return chart_; }

    // The export buttons' commands; true when something was copied or written.
    bool copyTable();
    bool saveCsv(CsvFlavour flavour = CsvFlavour::Plain);
    bool saveChart();
    // The alias editor's "保存"; true when the list was written.
    bool saveAliases();

private:
    // The window's parts, top to bottom, each returned ready to be laid out.
    QLayout* buildRangeBar();
    QWidget* buildAliasEditor();
    QLabel* buildProblemLine();
    QLayout* buildExportBar();
    void addAliasRow();
    void removeAliasRow();

    void refresh();
    void rebuild();
    // The span picked, or the dates typed for nullopt.
    void pick(std::optional<SeasonSpan> span);
    // The range to count: the span's dates, or the dates typed.
    std::pair<QDate, QDate> range() const;
    void showRange();
    void showSeason();
    void showAliases();
    QString problemText();

    SummaryHub& hub_;
    RunningSeason& running_;
    bool aliasesEdited_ = false;
    std::shared_ptr<const Season> season_;
    std::optional<SeasonSpan> span_ = SeasonSpan::All;

    QDateEdit* from_;
    QDateEdit* to_;
    QTabWidget* tabs_;
    QTableView* players_;
    QTableView* nights_;
    SeasonTableModel* playersModel_;
    SeasonTableModel* nightsModel_;
    BalanceChart* chart_;
    QTableWidget* aliasTable_;
    QLabel* problems_;
};

} // namespace vesk::ui

#pragma once

#include "app/season.h"
#include "export_actions.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace vesk::ui {

class BalanceChart;
class SummaryHub;

// The season's two tables as models: texts as shown, under SortRole the number behind
// each (so that sorting orders ¥10000 above ¥9000), under ExportRole the plain text a
// spreadsheet reads (numbers without the yen sign).
class SeasonTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int ExportRole = Qt::UserRole + 1;

    enum class Kind { Players, Nights };
    // Players: one row per player. Nights: one row per night, one column per player.
    enum PlayerColumn {
        Name,
        Nights,
        Hanchans,
        Balance,
        Chips,
        Fee,
        Total,
        AverageYen,
        AveragePlace,
        First,
        Second,
        Third,
        Fourth,
        FirstRate,
        SecondRate,
        ThirdRate,
        FourthRate,
        Best,
        Worst,
        PlayerColumnCount
    };
    enum NightColumn { Date, NightHanchans, FirstPlayer };

    explicit SeasonTableModel(Kind kind, QObject* parent = nullptr);

    void setSeason(std::shared_ptr<const Season> season);

    // The column's display texts with the digits 1–9 read as 0, one for each shape of
    // text: every other text of the column differs from one of them only in its digits.
    QStringList columnShapes(int column) const;
    // The number a cell sorts by, as SortRole gives it, where that is a whole number;
    // nothing elsewhere.
    std::optional<qint64> sortNumber(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant playerData(int row, int column, int role) const;
    QVariant nightData(int row, int column, int role) const;

    Kind kind_;
    std::shared_ptr<const Season> season_;
    // Each night's time as the date column sorts it, worked out once per season: the
    // conversion of a local time asks the system's time zone every time, so the nights'
    // order stands for their times where it can.
    std::vector<qint64> nightTimes_;
};

// "通算成績": every archived session and the one in progress, each a night on its date,
// added up per player over a range of dates (both ends included). Players are matched by
// name through the alias list kept in the archive folder, which is edited here. Shows the
// totals, a table of the nights and everyone's running yen across them; exports them like
// the night's windows. Follows the session while open: a hanchan recorded changes tonight's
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
    enum class Range { All, ThisMonth, ThisYear, Custom };

    void refresh();
    void rebuild();
    void pick(Range range);
    void showAliases();
    QString problemText() const;

    SummaryHub& hub_;
    Clock clock_;
    ArchivedNights archive_;
    PlayerAliases aliases_;
    QString aliasesProblem_;
    bool aliasesEdited_ = false;
    std::shared_ptr<const Season> season_;
    Range range_ = Range::All;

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

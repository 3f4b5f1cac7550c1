#pragma once

#include "app/night_summary.h"

#include <QAbstractTableModel>
#include <QTableView>

class QSortFilterProxyModel;

namespace vesk::ui {

// The statistics as rows of a table: texts as shown (rates in per cent, averages to two
// places, the total in yen), and under SortRole the number behind each, so that sorting
// orders 10% before 9% no more. A player who has not played sorts after everyone else
// whichever way a column is sorted.
class StatisticsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Name,
        Played,
        First,
        Second,
        Third,
        Fourth,
        AveragePlace,
        TopRate,
        TopTwoRate,
        LastRate,
        AveragePoints,
        Balance,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;

    explicit StatisticsModel(QObject* parent = nullptr);

    void setStatistics(QList<PlayerStatistics> rows);
    const QList<PlayerStatistics>& statistics() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<PlayerStatistics> rows_;
};

// A sortable, read-only table of the statistics, sorted by total yen at first.
class StatisticsView : public QTableView {
    Q_OBJECT
public:
    explicit StatisticsView(QWidget* parent = nullptr);

    StatisticsModel* statisticsModel() const { return model_; }
    void setStatistics(QList<PlayerStatistics> rows);

    QSize sizeHint() const override;

private:
    StatisticsModel* model_;
    QSortFilterProxyModel* proxy_;
};

} // namespace vesk::ui

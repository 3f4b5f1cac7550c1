/*
 * Shows per-player statistics as a sortable, read-only table. StatisticsModel turns each
 * PlayerStatistics row into display texts, and under SortRole into the plain numbers behind them.
 * StatisticsSortModel sits between the model and StatisticsView as a proxy and orders rows by
 * those numbers instead of by the texts. The view starts sorted by balance, highest first. Each
 * StatisticsView::setStatistics replaces all rows through a model reset.
 */
#include "statistics_view.h"

#include "app/settle_up.h"
#include "formats/yen_text.h"
#include "ui/common/look.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace vesk::ui {

namespace {

// A rate from 0 to 1 as a per cent with one decimal: 0.125 becomes 12.5 and shows as "12.5%".
QString percent(double rate)
{
    return QString::number(rate * 100, 'f', 1) + QLatin1Char('%');
}

// Sorts by the numbers behind the texts; players who have not played stay at the bottom.
class StatisticsSortModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // The proxy passes source indexes, so row() indexes the model's statistics directly. When
    // exactly one side has played nothing, ascending order ranks the idle one greater and
    // descending order ranks it smaller, so after the view reverses for descending it lands last
    // either way. The Name column is exempt, so idle players sort alphabetically among the rest
    // there.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto* model = static_cast<const StatisticsModel*>(sourceModel());
        const bool leftIdle = model->statistics()[left.row()].played == 0;
        const bool rightIdle = model->statistics()[right.row()].played == 0;
        if (left.column() != StatisticsModel::Name && leftIdle != rightIdle)
            return sortOrder() == Qt::AscendingOrder ? rightIdle : leftIdle;
        // Comparing the SortRole numbers rather than the texts puts 9% before 10%, and puts -500
        // yen below 300 yen.
        const QVariant a = left.data(StatisticsModel::SortRole);
        const QVariant b = right.data(StatisticsModel::SortRole);
        if (a != b)
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        return left.row() < right.row(); // player order among equals
    }
};

} // namespace

StatisticsModel::StatisticsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset, so the proxy and view drop every row and rebuild from the new list.
void StatisticsModel::setStatistics(QList<PlayerStatistics> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int StatisticsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int StatisticsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const
{
    // An index past the end of the list yields nothing rather than reading out of range.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const PlayerStatistics& s = rows_[index.row()];
    const bool idle = s.played == 0;
    const int column = index.column();

    if (role == Qt::TextAlignmentRole)
        return column == Name ? int(Qt::AlignLeft | Qt::AlignVCenter)
                              : int(Qt::AlignRight | Qt::AlignVCenter);
    // Only a negative balance is coloured; a missing balance counts as 0 here, so it stays
    // uncoloured.
    if (role == Qt::ForegroundRole && column == Balance && s.balance.value_or(0) < 0)
        return NegativeYenColour();
    // The numbers the proxy compares. A missing balance sorts as 0 yen.
    if (role == SortRole) {
        switch (column) {
        case Name:
            return s.player;
        case Played:
            return s.played;
        case First:
        case Second:
        case Third:
        case Fourth:
            // The four place columns map onto places in order, e.g. Third - First = 2 gives the
            // count of third places.
            return s.places[std::size_t(column - First)];
        case AveragePlace:
            return s.averagePlace();
        case TopRate:
            return s.topRate();
        case TopTwoRate:
            return s.topTwoRate();
        case LastRate:
            return s.lastRate();
        case AveragePoints:
            return s.averagePoints();
        case Balance:
            return qint64(s.balance.value_or(0));
        }
        return {};
    }
    // Any role other than display gets no data.
    if (role != Qt::DisplayRole)
        return {};
    const QString none = QStringLiteral("-");
    switch (column) {
    case Name:
        return s.name;
    case Played:
        return QString::number(s.played);
    case First:
    case Second:
    case Third:
    case Fourth:
        return QString::number(s.places[std::size_t(column - First)]);
    case AveragePlace:
        // With no hanchan played, the averages and rates show "-" instead of a figure, while the
        // counts still show 0.
        return idle ? none : QString::number(s.averagePlace(), 'f', 2);
    case TopRate:
        return idle ? none : percent(s.topRate());
    case TopTwoRate:
        return idle ? none : percent(s.topTwoRate());
    case LastRate:
        return idle ? none : percent(s.lastRate());
    case AveragePoints:
        // Average points are rounded to the nearest whole point, e.g. 25049.6 shows as "25050".
        return idle ? none : QString::number(qint64(std::llround(s.averagePoints())));
    case Balance:
        return s.balance ? YenText(*s.balance) : none;
    }
    return {};
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have text; the vertical header is hidden by the view.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return tr("名前");
    case Played:
        return tr("半荘数");
    case First:
        return tr("1位");
    case Second:
        return tr("2位");
    case Third:
        return tr("3位");
    case Fourth:
        return tr("4位");
    case AveragePlace:
        return tr("平均順位");
    case TopRate:
        return tr("トップ率");
    case TopTwoRate:
        return tr("連対率");
    case LastRate:
        return tr("ラス率");
    case AveragePoints:
        return tr("平均点");
    case Balance:
        return tr("収支");
    }
    return {};
}

// The view shows the proxy, not the model. Both are children of the view and are deleted with it.
StatisticsView::StatisticsView(QWidget* parent)
    : QTableView(parent), model_(new StatisticsModel(this)), proxy_(new StatisticsSortModel(this))
{
    setObjectName(QStringLiteral("statistics"));
    setFont(UiFont(10));
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(StatisticsModel::SortRole);
    setModel(proxy_);
    setSortingEnabled(true);
    // Sets the opening order; clicking a header re-sorts through StatisticsSortModel::lessThan.
    sortByColumn(StatisticsModel::Balance, Qt::DescendingOrder);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSortIndicatorShown(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void StatisticsView::setStatistics(QList<PlayerStatistics> rows)
{
    model_->setStatistics(std::move(rows));
}

// Each column takes the wider of its header and its contents. The row height takes the larger of
// the default section size and row 0's hint, so the default holds when row 0 asks for less.
// Example: frame 1, header 30 and rows of 24 give 2 + 30 + 144 = 176, returned as 180.
QSize StatisticsView::sizeHint() const
{
    // Wide enough for every column, tall enough for six players.
    int width = 2 * frameWidth();
    for (int c = 0; c < StatisticsModel::ColumnCount; ++c)
        width += std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c));
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), sizeHintForRow(0));
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() + 6 * rowHeight;
    return {width + 4, height + 4};
}

} // namespace vesk::ui

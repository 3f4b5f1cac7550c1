/*
 * Serves a night's running balances to a GridView as one row of PlayerCount cells, asking the
 * night for each value on every call instead of storing it. The session constructor delegates to
 * the night constructor and then follows the session. A replaced night resets the whole model. An
 * appended hanchan emits dataChanged over only the span of players who played it. layout() hands
 * the view its twip sizes and the table font for the grid.
 */
#include "money_table_model.h"

#include "app/night.h"
#include "app/session.h"
#include "formats/yen_text.h"

#include <QColor>
#include <QCoreApplication>
#include <algorithm>

namespace vesk::ui {

MoneyTableModel::MoneyTableModel(const Session& session, const QFont& tableFont, QObject* parent)
    : MoneyTableModel(session.night(), tableFont, parent)
{
    // Only this constructor connects, so a model built straight over a night never refreshes and
    // relies on that night not changing.
    connect(&session, &Session::nightReplaced, this, &MoneyTableModel::onNightReplaced);
    connect(&session, &Session::hanchanAppended, this, &MoneyTableModel::onHanchanAppended);
}

MoneyTableModel::MoneyTableModel(const Night& night, const QFont& tableFont, QObject* parent)
    : QAbstractTableModel(parent), night_(night), tableFont_(tableFont), totalFont_(tableFont)
{
    // Only the totals' copy is resized; headers keep tableFont_ at its own size.
    totalFont_.setPointSizeF(10);
}

GridLayout MoneyTableModel::layout() const
{
    GridLayout layout;
    layout.font = tableFont_;
    layout.headerRowTwips = 350;
    layout.rowTwips = 350;
    layout.fixedColumnTwips = 720;
    layout.columnTwips = 930;
    return layout;
}

int MoneyTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

int MoneyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : PlayerCount;
}

QVariant MoneyTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Columns count from 0 but the night numbers players from 1, so column 0 asks for player 1's
    // balance.
    const std::optional<qint32> total = night_.balance(index.column() + 1);
    switch (role) {
    case Qt::DisplayRole:
        return total ? YenText(*total) : QString();
    case Qt::TextAlignmentRole:
        // A player with no balance yet shows an empty, left-aligned cell instead of a
        // right-aligned amount.
        return QVariant::fromValue(total ? Qt::AlignRight | Qt::AlignVCenter
                                         : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // value_or(0) paints an empty cell black, the same as a zero or positive total.
        return total.value_or(0) < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0);
    case Qt::FontRole:
        return totalFont_;
    default:
        return {};
    }
}

QVariant MoneyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int count = orientation == Qt::Horizontal ? PlayerCount : 1;
    if (section < 0 || section >= count)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return orientation == Qt::Horizontal
                   ? night_.name(section + 1)
                   : QCoreApplication::translate("vesk::MoneyTable", "金額");
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole:
        return QColor(0, 0, 0);
    case Qt::FontRole:
        return tableFont_;
    default:
        return {};
    }
}

Qt::ItemFlags MoneyTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void MoneyTableModel::onNightReplaced()
{
    beginResetModel();
    endResetModel();
}

void MoneyTableModel::onHanchanAppended()
{
    // Only those at the table have a new balance: the change spans the first to the last.
    const HanchanRecord& last = night_.hanchan(night_.hanchanCount() - 1);
    // first starts past the last column and lastPresent before the first, so an all-absent hanchan
    // leaves lastPresent at -1.
    int first = PlayerCount;
    int lastPresent = -1;
    for (int player = 0; player < PlayerCount; ++player) {
        if (HanchanRecord::isPresent(last.scores[std::size_t(player)])) {
            first = std::min(first, player);
            lastPresent = player;
        }
    }
    // The range runs from the first to the last present player and may include absent players
    // between them. With players at columns 0 and 2 present, columns 0 to 2 are reported, and
    // column 1 is redrawn unchanged.
    if (lastPresent >= 0)
        Q_EMIT dataChanged(index(0, first), index(0, lastPresent));
}

} // namespace vesk::ui

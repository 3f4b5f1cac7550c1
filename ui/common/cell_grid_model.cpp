/*
 * Presents a CellGrid through Qt's table-model interface without copying it: each data or header
 * query becomes a grid lookup with the indices shifted by one, since grid row 0 and column 0 feed
 * the headers. The grid's signals are passed on as model signals. A cell change becomes
 * dataChanged or headerDataChanged at the mapped position, a column-count change is bracketed by
 * begin and end insert or remove calls, and a grid reset becomes a model reset. The grid must send
 * columnCountAboutToChange before columnCountChanged, because the direction of the change is kept
 * between the two.
 */
#include "cell_grid_model.h"

#include "app/cell_grid.h"

#include <QColor>

namespace vesk::ui {

CellGridModel::CellGridModel(CellGrid& grid, const QFont& tableFont, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), tableFont_(tableFont)
{
    connect(&grid_, &CellGrid::cellChanged, this, &CellGridModel::onCellChanged);
    connect(&grid_, &CellGrid::columnCountAboutToChange, this,
            &CellGridModel::onColumnCountAboutToChange);
    connect(&grid_, &CellGrid::columnCountChanged, this, &CellGridModel::onColumnCountChanged);
    connect(&grid_, &CellGrid::reset, this, &CellGridModel::resetFromGrid);
}

int CellGridModel::rowCount(const QModelIndex& parent) const
{
    // Grid row 0 is the header row, so the body has one row fewer, and the clamp keeps an empty
    // grid at zero. A grid of 5 rows shows 4, with view row 0 being grid row 1.
    return parent.isValid() ? 0 : qMax(0, grid_.rowCount() - 1);
}

int CellGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMax(0, grid_.columnCount() - 1);
}

QVariant CellGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    return cellData(index.row() + 1, index.column() + 1, role);
}

QVariant CellGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section + 1 < grid_.columnCount() ? cellData(0, section + 1, role) : QVariant();
    return section + 1 < grid_.rowCount() ? cellData(section + 1, 0, role) : QVariant();
}

Qt::ItemFlags CellGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant CellGridModel::cellData(int row, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return grid_.text(row, column);
    case Qt::TextAlignmentRole: {
        const int code = grid_.alignment(row, column);
        // Only the general alignment looks at the text; the rest skip rendering it.
        const QString text = (code == 0 || code == 9) ? grid_.text(row, column) : QString();
        return QVariant::fromValue(QtAlignment(code, text));
    }
    case Qt::ForegroundRole:
        return QtColour(grid_.foreColour(row, column));
    case Qt::FontRole:
        return fontFor(grid_.fontSize(row, column));
    default:
        return {};
    }
}

Qt::Alignment CellGridModel::QtAlignment(int code, const QString& text)
{
    switch (code) {
    case 1:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 2:
        return Qt::AlignLeft | Qt::AlignBottom;
    case 3:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 4:
        return Qt::AlignCenter;
    case 5:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case 6:
        return Qt::AlignRight | Qt::AlignTop;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 8:
        return Qt::AlignRight | Qt::AlignBottom;
    // Codes 0 and 9, and any value outside 1 to 8, come here. A text that parses wholly as a
    // double goes right; any other text goes left.
    default: {
        bool number = false;
        text.toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

QColor CellGridModel::QtColour(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QFont CellGridModel::fontFor(double points) const
{
    // A missing size (zero or less) or the table's own size needs no copy of the table font.
    if (points <= 0 || points == tableFont_.pointSizeF())
        return tableFont_;
    // A slot of size 0 is empty, and the first empty slot takes this size, so slots fill in order
    // of first use. Once all four hold other sizes, a fresh font is built on every call.
    for (auto& [size, font] : fontCache_) {
        if (size == points)
            return font;
        if (size == 0) {
            size = points;
            font = tableFont_;
            font.setPointSizeF(points);
            return font;
        }
    }
    QFont font = tableFont_;
    font.setPointSizeF(points);
    return font;
}

void CellGridModel::resetFromGrid()
{
    // The model holds no copy of the grid, so an empty begin/end pair is enough for views to query
    // everything anew.
    beginResetModel();
    endResetModel();
}

void CellGridModel::onCellChanged(int row, int column)
{
    if (row == 0 && column == 0)
        return;
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    } else if (column == 0) {
        Q_EMIT headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else {
        const QModelIndex cell = index(row - 1, column - 1);
        Q_EMIT dataChanged(cell, cell);
    }
}

void CellGridModel::onColumnCountAboutToChange(int oldCount, int newCount)
{
    // View counts are grid counts less the header column. Going from 3 to 5 grid columns inserts
    // view columns 2 and 3, and going from 5 to 3 removes them.
    const int oldColumns = qMax(0, oldCount - 1);
    const int newColumns = qMax(0, newCount - 1);
    if (newColumns > oldColumns) {
        beginInsertColumns({}, oldColumns, newColumns - 1);
        // onColumnCountChanged reads this to close the matching begin call; equal counts leave it
        // 0, so nothing is ended.
        pendingColumnChange_ = 1;
    } else if (newColumns < oldColumns) {
        beginRemoveColumns({}, newColumns, oldColumns - 1);
        pendingColumnChange_ = -1;
    }
}

void CellGridModel::onColumnCountChanged(int, int)
{
    if (pendingColumnChange_ > 0)
        endInsertColumns();
    else if (pendingColumnChange_ < 0)
        endRemoveColumns();
    pendingColumnChange_ = 0;
}

} // namespace vesk::ui

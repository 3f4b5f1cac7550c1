#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <array>

namespace vesk {
class CellGrid;
}

namespace vesk::ui {

// Shows a CellGrid to a QTableView. The grid's fixed row 0 and column 0 become the view's
// header data, so they stay put while the body scrolls; the body is the grid without them.
// Texts are rendered on demand from the grid, which keeps a session of thousands of
// hanchans as cheap to show as an empty one. The grid's own signals drive incremental
// updates, and its reset() a reset of the model.
class CellGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CellGridModel(CellGrid& grid, const QFont& tableFont, QObject* parent = nullptr);

    CellGrid& grid() const { return grid_; }
    const QFont& tableFont() const { return tableFont_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The Qt alignment of a grid alignment code (2 left-bottom, 4 centred, 7 right-centred
    // and the rest of the grid's nine); the "general" default puts numbers right and
    // other text left.
    static Qt::Alignment QtAlignment(int code, const QString& text);

    // A grid colour value (24 bits, red in the low byte) as a QColor.
    static QColor QtColour(int value);

public Q_SLOTS:
    void resetFromGrid();

private:
    QVariant cellData(int row, int column, int role) const;
    QFont fontFor(double points) const;
    void onCellChanged(int row, int column);
    void onColumnCountAboutToChange(int oldCount, int newCount);
    void onColumnCountChanged(int oldCount, int newCount);

    CellGrid& grid_;
    QFont tableFont_;
    // Cells use at most two or three sizes; a tiny cache spares building a QFont per paint.
    mutable std::array<std::pair<double, QFont>, 4> fontCache_{};
    int pendingColumnChange_ = 0; // +1 inserting, -1 removing, 0 none
};

} // namespace vesk::ui

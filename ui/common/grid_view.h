#pragma once

#include <QTableView>

namespace vesk::ui {

class CellGridModel;

// A table view dressed as the main window's grids: the fixed row and column as flat
// button-face headers that stay in place while the body scrolls, thin silver lines
// between cells, a grey area beyond the last row and column, row heights and column widths
// taken from the grid (twips; -1 keeps a default), nothing the user can edit or resize.
//
// A column is never narrower than its widest text: the grid's width (or the default) is
// the least it gets. Columns left at their default width stay uniform, so ten thousand of
// them cost nothing: the default is sized by what bounds their texts (the last header,
// since header numbers only grow to the right, and the grid's own bounds, digits taken at
// their widest) and widened when a cell that changes needs more. The few columns the grid
// gives a width of their own, and the fixed column, are measured cell by cell.
//
// A double-click anywhere on it (body, either header, the corner, the empty area) is one
// signal, since the main window does not care where it lands.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(CellGridModel* model, QWidget* parent = nullptr);

    CellGridModel* gridModel() const { return model_; }

    // Default sizes in pixels, for rows and columns the grid leaves at -1.
    int defaultRowHeight() const;
    int defaultColumnWidth() const;

    // The width that shows every column whole, frame and fixed column included.
    int widthForAllColumns() const;

    // Scrolls grid column `column` (1 = the first after the fixed one) into view, at the
    // right edge when it lies beyond it.
    void scrollToGridColumn(int column);

Q_SIGNALS:
    void gridDoubleClicked();
    // A column, or the fixed column, was widened or narrowed to fit its texts.
    void columnWidthsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Row heights and every width, from the grid and the texts; after a reset of the model
    // the widths may narrow again.
    void applyGridLayout(bool sinceReset);
    void applyRowHeights();
    void fitChangedCells(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void fitChangedHeaders(Qt::Orientation orientation, int first, int last);
    // These return whether a width changed.
    bool setDefaultWidth(int width);
    bool applyOwnColumnWidths(int firstColumn, int lastColumn);
    bool fitFixedColumn();
    void widenDefault(int width);

    bool hasOwnWidth(int section) const;
    int fittedDefaultWidth() const;
    int fittedOwnWidth(int section) const;
    int cellWidth(const QString& text, const QFont& font) const;
    int headerWidth(const QString& text, const QFont& font) const;
    // `anyDigits`: the width of any header of as many digits, not only this one's.
    int headerWidth(int section, Qt::Orientation orientation, bool anyDigits) const;
    static QFont fontOf(const QVariant& font, const QFont& fallback);
    void paintCorner(QWidget* corner);

    CellGridModel* model_;
    QWidget* corner_ = nullptr;
    int defaultColumnWidth_;
    // The widest cell of a default-width column measured as it changed, since the model
    // last started over.
    int measuredDefault_ = 0;
};

} // namespace vesk::ui

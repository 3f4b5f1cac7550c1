#pragma once

#include <QFont>
#include <QStringList>
#include <QTableView>
#include <functional>

namespace vesk::ui {

// The sizes a grid is laid out with, given by its model: twips, -1 for the view's default.
struct GridLayout {
    QFont font; // the table's
    int headerRowTwips = -1;
    int rowTwips = -1;
    int fixedColumnTwips = -1; // the least width of the fixed column
    // Every body column at least this wide, each measured by its texts; -1: one default
    // width for all, fitted to `bounds`.
    int columnTwips = -1;
    // Texts at least as wide as every body cell of the columns left at the default width,
    // when each digit is taken as the font's widest: the view sizes thousands of such
    // columns by these few instead of reading every cell. A cell written later is measured
    // when it changes.
    std::function<QStringList()> bounds;
};

// A table view dressed as the main window's grids: the fixed row and column as flat
// button-face headers that stay in place while the body scrolls, thin silver lines
// between cells, a grey area beyond the last row and column, row heights and column widths
// taken from the model's GridLayout, nothing the user can edit or resize.
//
// A column is never narrower than its widest text: the layout's width (or the default) is
// the least it gets. Columns left at their default width stay uniform, so ten thousand of
// them cost nothing: the default is sized by what bounds their texts (the last header,
// since header numbers only grow to the right, and the layout's bounds, digits taken at
// their widest) and widened when a cell that changes needs more. Columns the layout gives
// a width of their own, and the fixed column, are measured cell by cell.
//
// A double-click anywhere on it (body, either header, the corner, the empty area) is one
// signal, since the main window does not care where it lands.
class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(QAbstractItemModel* model, GridLayout layout, QWidget* parent = nullptr);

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
    // Row heights and every width, from the layout and the texts; after a reset of the model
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

    QAbstractItemModel* model_;
    GridLayout layout_;
    QWidget* corner_ = nullptr;
    int defaultColumnWidth_;
    // The widest cell of a default-width column measured as it changed, since the model
    // last started over.
    int measuredDefault_ = 0;
};

} // namespace vesk::ui

#pragma once

#include <QFont>
#include <QHash>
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
// A zoom (100 % to 300 %) scales the fonts, the row heights and the column widths
// together, so that a table can be read from across the room; every width is worked out
// afresh at the new size, so no column is ever narrower than its text. With "fills space"
// on, a view larger than its cells widens every column and heightens every row by the same
// share of the room left, instead of showing grey beyond them.
//
// A double-click anywhere on it (body, either header, the corner, the empty area) is one
// signal, since the main window does not care where it lands.
class GridView : public QTableView {
    Q_OBJECT
public:
    static constexpr int MinZoom = 100;
    static constexpr int MaxZoom = 300;

    GridView(QAbstractItemModel* model, GridLayout layout, QWidget* parent = nullptr);

    // Percent of the layout's sizes, clamped to MinZoom … MaxZoom.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void setFillsSpace(bool fill);
    // The font a cell, header or the table shows at the zoom: `font` scaled.
    QFont zoomed(const QFont& font) const;

    // Default sizes in pixels, for rows and columns the grid leaves at -1.
    int defaultRowHeight() const;
    int defaultColumnWidth() const;

    // The width that shows every column whole, frame and fixed column included; the height
    // that shows every row whole, the header row and the frame included. Both without what
    // filling the space added.
    int widthForAllColumns() const;
    int heightForAllRows() const;

    // Scrolls grid column `column` (1 = the first after the fixed one) into view, at the
    // right edge when it lies beyond it.
    void scrollToGridColumn(int column);

Q_SIGNALS:
    void gridDoubleClicked();
    // A column, or the fixed column, was widened or narrowed to fit its texts.
    void columnWidthsChanged();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Repaints the cells that changed, not the whole viewport as the item view does for more
    // than one.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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
    int textWidth(const QString& text, const QFont& font) const; // measured once
    // `anyDigits`: the width of any header of as many digits, not only this one's.
    int headerWidth(int section, Qt::Orientation orientation, bool anyDigits) const;
    QFont fontOf(const QVariant& font, const QFont& fallback) const;
    int pixels(int twips) const; // at the zoom
    int rowHeight() const;       // of a body row, before filling
    // Shares the room beyond the cells out among the columns and the rows.
    void fillSpace();
    void paintCorner(QWidget* corner);
    // The body's and the column headers' repaints held back while the model inserts
    // columns, and what the insertion moved repainted after.
    void holdColumnRepaints();
    void repaintInsertedColumns(int first);

    QAbstractItemModel* model_;
    GridLayout layout_;
    QWidget* corner_ = nullptr;
    int defaultColumnWidth_; // before filling
    // The widest cell of a default-width column measured as it changed, since the model
    // last started over.
    int measuredDefault_ = 0;
    int zoom_ = 100;
    bool fills_ = false;
    QList<int> ownWidths_; // the columns with a width of their own, before filling
    int extraWidth_ = 0;   // added to every column by filling
    int extraHeight_ = 0;  // added to every body row by filling
    bool filling_ = false;
    mutable QHash<std::pair<QString, QFont>, int> widths_;
    bool holding_ = false;
    int offsetBeforeInsert_ = 0;
};

} // namespace vesk::ui

#pragma once

#include <QTableView>

namespace vesk::ui {

class CellGridModel;

// A table view dressed as the main window's grids: the fixed row and column as flat
// button-face headers that stay in place while the body scrolls, thin silver lines
// between cells, a grey area beyond the last row and column, row heights and column widths
// taken from the grid (twips; -1 keeps a default), nothing the user can edit or resize.
// Columns left at their default width stay uniform, so ten thousand of them cost nothing:
// only the columns the grid gives a width of their own are sized one by one. The default
// widens (never narrows) when a header text would not fit ("半荘 10000"); header numbers
// only grow to the right, so the last header is the widest and is the one measured.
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

Q_SIGNALS:
    void gridDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyGridLayout();
    void applyOwnColumnWidths(int firstColumn, int lastColumn);
    int widestHeader(int firstColumn, int lastColumn) const;
    void fitDefaultWidthToHeaders(int firstColumn, int lastColumn);
    void paintCorner(QWidget* corner);

    CellGridModel* model_;
    QWidget* corner_ = nullptr;
    int defaultColumnWidth_;
};

} // namespace vesk::ui

#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace vesk {

// Alignment codes as the grid numbers them.
enum Alignment : quint8 {
    AlignDefault = 0, // the column's default alignment
    AlignLeftBottom = 2,
    AlignCenter = 4,
    AlignRightCenter = 7,
};

inline constexpr int ColourBlack = 0;
inline constexpr int ColourRed = 255; // 24-bit value, red in the low byte

// A grid of cells with the presentation attributes of the main window's tables: text,
// alignment code, fore colour and font size per cell; row heights and column widths in
// twips; a default alignment per column. Row 0 and column 0 are the fixed header cells.
//
// Only what is given to a cell is stored, and sparsely: the tables of a night keep their
// scores and balances in the night and render them when asked (subclasses override text,
// alignment and colour for those cells), so a grid of thirty thousand columns holds a few
// dozen stored cells. Cells outside the grid read as empty and ignore writes.
//
// Signals tell a view what changed; reset() says that any cell may have changed.
class CellGrid : public QObject {
    Q_OBJECT
public:
    CellGrid(int rows, int columns, QObject* parent = nullptr);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // Columns added at the right are empty; existing cells keep their content.
    void setColumnCount(int columns);

    virtual QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    bool isEmpty(int row, int column) const { return text(row, column).isEmpty(); }
    bool textStartsWithMinus(int row, int column) const
    {
        return text(row, column).startsWith(QLatin1Char('-'));
    }

    // The cell's own code, or the column default.
    virtual int alignment(int row, int column) const;
    void setAlignment(int row, int column, int code);
    void setColumnAlignment(int column, int code);

    virtual int foreColour(int row, int column) const;
    void setForeColour(int row, int column, int colour);

    double fontSize(int row, int column) const; // 0 = the table's font size
    void setFontSize(int row, int column, double points);

    int rowHeight(int row) const; // twips, -1 = the view's default
    void setRowHeight(int row, int twips);
    int columnWidth(int column) const; // twips, -1 = the view's default
    void setColumnWidth(int column, int twips);
    // Column → twips for the columns given a width of their own: a view sizes only these,
    // so thousands of columns at the default width cost nothing to lay out.
    const std::map<int, int>& ownColumnWidths() const { return columnWidths_; }

    // Texts at least as wide as every body cell of the columns left at the default width,
    // in the table's font, when each digit is taken as the font's widest: a view sizes
    // thousands of such columns by these few instead of reading every cell. A cell written
    // later is measured by the view when it changes.
    virtual QStringList defaultColumnBounds() const { return {}; }

Q_SIGNALS:
    void cellChanged(int row, int column);
    void columnCountAboutToChange(int oldCount, int newCount);
    void columnCountChanged(int oldCount, int newCount);
    void layoutChanged(); // a row height, column width or column default alignment
    void reset();         // any cell may have changed

protected:
    bool contains(int row, int column) const
    {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    struct Stored {
        QString text;
        int colour = ColourBlack;
        float fontSize = 0;
        quint8 alignment = AlignDefault;
    };
    const Stored* stored(int row, int column) const;

private:
    static quint64 key(int row, int column)
    {
        return (quint64(quint32(column)) << 8) | quint8(row);
    }
    Stored* storedForWrite(int row, int column);

    int rows_;
    int columns_;
    QHash<quint64, Stored> cells_;
    std::vector<int> rowHeights_;
    std::map<int, int> columnWidths_;
    std::map<int, quint8> columnAlignments_;
};

} // namespace vesk

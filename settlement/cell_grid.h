#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace vesk {

// Alignment codes as the grid numbers them.
enum Alignment : quint8 {
    AlignDefault = 0,     // the column's default alignment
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
// Cells are stored column by column, so widening the table appends. A score cell keeps
// its number and renders its text only when asked: a replay of thousands of hanchans
// allocates no strings for them.
//
// Signals tell a view what changed; they cost nothing while nothing is connected.
class CellGrid : public QObject {
    Q_OBJECT
public:
    CellGrid(int rows, int columns, QObject* parent = nullptr);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // Columns added at the right are empty; existing cells keep their content.
    void setColumnCount(int columns);

    QString text(int row, int column) const;
    virtual void setText(int row, int column, const QString& text);
    // A cell showing a number in decimal ("-16800"); text() renders it.
    void setNumber(int row, int column, qint32 value);
    // The number a cell was given with setNumber, if it holds one.
    std::optional<qint32> number(int row, int column) const;
    bool isEmpty(int row, int column) const;
    bool textStartsWithMinus(int row, int column) const;

    int alignment(int row, int column) const; // the cell's code, or the column default
    void setAlignment(int row, int column, int code);
    void setColumnAlignment(int column, int code);

    int foreColour(int row, int column) const;
    void setForeColour(int row, int column, int colour);

    double fontSize(int row, int column) const; // 0 = the table's font size
    void setFontSize(int row, int column, double points);

    int rowHeight(int row) const; // twips, -1 = the view's default
    void setRowHeight(int row, int twips);
    int columnWidth(int column) const; // twips, -1 = the view's default
    void setColumnWidth(int column, int twips);

Q_SIGNALS:
    void cellChanged(int row, int column);
    void columnCountAboutToChange(int oldCount, int newCount);
    void columnCountChanged(int oldCount, int newCount);
    void layoutChanged(); // a row height, column width or column default alignment

protected:
    struct Cell {
        QString text;           // used when kind == Text
        qint32 value = 0;       // used when kind == Number
        quint8 kind = 0;        // 0 empty, 1 text, 2 number, 3 yen amount ("¥" + value)
        quint8 alignment = AlignDefault;
        float fontSize = 0;
        int colour = ColourBlack;
    };
    Cell& cell(int row, int column);
    const Cell& cell(int row, int column) const;
    // Emits cellChanged; subclasses that write cells directly call it.
    void notifyCell(int row, int column);

private:
    int rows_;
    int columns_;
    std::vector<Cell> cells_; // column-major
    std::vector<int> rowHeights_;
    std::vector<int> columnWidths_;
    std::vector<quint8> columnAlignments_;
};

// The score table: rows 0 (headers) and 1-6 (players), column 0 names, column n hanchan n.
class ScoreTable : public CellGrid {
    Q_OBJECT
public:
    static constexpr int InitialColumns = 11;
    explicit ScoreTable(QObject* parent = nullptr) : CellGrid(7, InitialColumns, parent) {}

    // "半荘 " followed by n, the header text of column n.
    static QString HeaderText(int hanchan);
};

// The money table: row 0 names, row 1 "金額" and the running totals of players 1-6.
// A running total is a number; the cell text ("¥1500", "¥-1500") is its rendering.
// Writing a text into a total cell reads the number back from it, skipping a leading
// "¥" or "\"; an empty text means the player has not played yet.
class MoneyTable : public CellGrid {
    Q_OBJECT
public:
    explicit MoneyTable(QObject* parent = nullptr) : CellGrid(2, 7, parent) {}

    static constexpr QChar YenSign = QChar(0x00A5);

    std::optional<qint32> balance(int player) const; // player 1 … 6
    void setBalance(int player, std::optional<qint32> total);

    // "¥" followed by the total: "¥1500", "¥-1500", "¥0".
    static QString BalanceText(qint32 total);
    // The total in a balance text, "¥" or "\" skipped; nothing for an empty or bad text.
    static std::optional<qint32> ParseBalanceText(QStringView text);
};

} // namespace vesk

#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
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
// Cells are stored column by column, so widening the table appends. A score cell keeps
// its number and renders its text only when asked: a replay of thousands of hanchans
// allocates no strings for them.
//
// Signals tell a view what changed; they cost nothing while nothing is connected. Cells
// outside the grid read as empty and ignore writes.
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
    enum Kind : quint8 {
        Empty,
        Text,          // texts_[value]
        Number,        // `value` in decimal
        Yen,           // "¥" followed by `value`
        HanchanHeader, // "半荘 " followed by `value`
    };
    // 8 bytes: a table of 30,000 hanchans is under two megabytes of cells. Texts (names,
    // headers, scores as typed) and font sizes are few and live apart.
    struct Cell {
        qint32 value = 0; // the number shown, or the index of the text
        quint32 bits = 0; // colour (24 bits), kind (4), alignment code (4)

        int colour() const { return int(bits & 0xFFFFFFu); }
        Kind kind() const { return Kind((bits >> 24) & 0xFu); }
        int alignment() const { return int(bits >> 28); }
        void setColour(int c) { bits = (bits & ~0xFFFFFFu) | (quint32(c) & 0xFFFFFFu); }
        void setKind(Kind k) { bits = (bits & ~0xF000000u) | (quint32(k) << 24); }
        void setAlignment(int a) { bits = (bits & 0xFFFFFFFu) | (quint32(a & 0xF) << 28); }
    };
    bool contains(int row, int column) const
    {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    qsizetype index(int row, int column) const { return qsizetype(column) * rows_ + row; }
    // Only for cells inside the grid.
    Cell& cell(int row, int column)
    {
        Q_ASSERT(contains(row, column));
        return cells_[std::size_t(index(row, column))];
    }
    const Cell& cell(int row, int column) const
    {
        Q_ASSERT(contains(row, column));
        return cells_[std::size_t(index(row, column))];
    }
    // Gives a cell inside the grid a content rendered from `value` (any kind but Text)
    // and emits cellChanged.
    void setValue(int row, int column, Kind kind, qint32 value);
    // Emits cellChanged; subclasses that write cells directly call it.
    void notifyCell(int row, int column)
    {
        if (cellWatched_)
            Q_EMIT cellChanged(row, column);
    }
    void connectNotify(const QMetaMethod& signal) override;

private:
    void releaseText(Cell& cell);

    int rows_;
    int columns_;
    bool cellWatched_ = false; // once a view listens; a replay before that emits nothing
    std::vector<Cell> cells_;  // column-major
    std::vector<QString> texts_;
    std::vector<qint32> freeTexts_;     // slots of texts_ no cell uses
    QHash<qsizetype, float> fontSizes_; // by cell index; column-major indices survive widening
    std::vector<int> rowHeights_;
    std::vector<int> columnWidths_;
    std::vector<quint8> columnAlignments_;
};

// Inline: recolouring a table of thousands of hanchans visits every score cell.
inline bool CellGrid::textStartsWithMinus(int row, int column) const
{
    if (!contains(row, column))
        return false;
    const Cell& c = cell(row, column);
    switch (c.kind()) {
    case Text:
        return texts_[std::size_t(c.value)].startsWith(QLatin1Char('-'));
    case Number:
        return c.value < 0;
    default:
        return false; // empty, "¥…", "半荘 …"
    }
}

inline int CellGrid::foreColour(int row, int column) const
{
    return contains(row, column) ? cell(row, column).colour() : ColourBlack;
}

// A cell that keeps its colour is not reported: nothing to repaint.
inline void CellGrid::setForeColour(int row, int column, int colour)
{
    if (!contains(row, column) || cell(row, column).colour() == (colour & 0xFFFFFF))
        return;
    cell(row, column).setColour(colour);
    notifyCell(row, column);
}

// The score table: rows 0 (headers) and 1-6 (players), column 0 names, column n hanchan n.
class ScoreTable : public CellGrid {
    Q_OBJECT
public:
    static constexpr int InitialColumns = 11;
    explicit ScoreTable(QObject* parent = nullptr) : CellGrid(7, InitialColumns, parent) {}

    // "半荘 " followed by n, the header text of column n.
    static QString HeaderText(int hanchan);
    // Writes HeaderText(n) into cell (0, n), centred; the text is rendered when asked for.
    void setHanchanHeader(int hanchan);
};

// The money table: row 0 names, row 1 "金額" and the running totals of players 1-6.
// A running total is a number; the cell text ("¥1500", "¥-1500") is its rendering.
// Writing a text into a total cell reads the number back from it, skipping a leading
// "¥" or "\"; an empty text means the player has not played yet.
class MoneyTable : public CellGrid {
    Q_OBJECT
public:
    explicit MoneyTable(QObject* parent = nullptr) : CellGrid(2, 7, parent) {}

    void setText(int row, int column, const QString& text) override;

    static constexpr QChar YenSign = QChar(0x00A5);

    std::optional<qint32> balance(int player) const; // player 1 … 6
    void setBalance(int player, std::optional<qint32> total);

    // "¥" followed by the total: "¥1500", "¥-1500", "¥0".
    static QString BalanceText(qint32 total);
    // The total in a balance text, "¥" or "\" skipped; nothing for an empty or bad text.
    static std::optional<qint32> ParseBalanceText(QStringView text);
};

} // namespace vesk

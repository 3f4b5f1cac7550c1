/*
 * Keeps a sparse table of per-cell text, alignment, colour and font size, plus per-row heights,
 * per-column widths and per-column default alignments. Cells live in a hash keyed by column
 * shifted left eight bits with the row in the low byte. The key is the reason rows are capped at
 * 255. Reads of unwritten or out-of-range cells return defaults. A write emits cellChanged only
 * when the value differs, and sizing or column-default changes emit layoutChanged.
 */
#include "cell_grid.h"

namespace vesk {

// Rows are clamped to 1…255 because key() keeps only the row's low byte; every row height starts
// at -1, the view's default.
CellGrid::CellGrid(int rows, int columns, QObject* parent)
    : QObject(parent), rows_(qBound(1, rows, 255)), columns_(qMax(columns, 1)),
      rowHeights_(std::size_t(rows_), -1)
{
}

void CellGrid::setColumnCount(int columns)
{
    columns = qMax(columns, 1); // column 0 is the fixed header column
    if (columns == columns_)
        return;
    const int old = columns_;
    // Emitted before any cell is dropped, so a listener can still read the columns being removed.
    Q_EMIT columnCountAboutToChange(old, columns);
    if (columns < columns_) {
        // Shrinking from 10 to 4 columns drops every stored key whose column (key >> 8) is 4…9.
        cells_.removeIf([columns](const auto& entry) { return int(entry.key() >> 8) >= columns; });
        columnWidths_.erase(columnWidths_.lower_bound(columns), columnWidths_.end());
        columnAlignments_.erase(columnAlignments_.lower_bound(columns), columnAlignments_.end());
    }
    columns_ = columns;
    Q_EMIT columnCountChanged(old, columns);
}

const CellGrid::Stored* CellGrid::stored(int row, int column) const
{
    if (!contains(row, column))
        return nullptr;
    const auto it = cells_.constFind(key(row, column));
    return it == cells_.cend() ? nullptr : &*it;
}

// operator[] inserts a default Stored when the cell has none, so only setters call this.
CellGrid::Stored* CellGrid::storedForWrite(int row, int column)
{
    return contains(row, column) ? &cells_[key(row, column)] : nullptr;
}

QString CellGrid::text(int row, int column) const
{
    const Stored* cell = stored(row, column);
    return cell ? cell->text : QString();
}

void CellGrid::setText(int row, int column, const QString& text)
{
    if (!contains(row, column))
        return;
    // Clearing a cell that was never written adds no entry, which keeps the hash sparse.
    if (text.isEmpty() && !stored(row, column))
        return;
    Stored* cell = storedForWrite(row, column);
    if (cell->text == text)
        return;
    cell->text = text;
    Q_EMIT cellChanged(row, column);
}

int CellGrid::alignment(int row, int column) const
{
    if (!contains(row, column))
        return AlignDefault;
    // A cell's own AlignDefault falls through to the column default, then to AlignDefault.
    if (const Stored* cell = stored(row, column); cell && cell->alignment != AlignDefault)
        return cell->alignment;
    const auto it = columnAlignments_.find(column);
    return it == columnAlignments_.end() ? int(AlignDefault) : int(it->second);
}

void CellGrid::setAlignment(int row, int column, int code)
{
    if (!contains(row, column))
        return;
    const Stored* cell = stored(row, column);
    // Only the low four bits are kept, so code 0x14 is stored and compared as 4.
    if ((cell ? cell->alignment : quint8(AlignDefault)) == quint8(code & 0xF))
        return;
    storedForWrite(row, column)->alignment = quint8(code & 0xF);
    Q_EMIT cellChanged(row, column);
}

void CellGrid::setColumnAlignment(int column, int code)
{
    if (column < 0 || column >= columns_)
        return;
    auto [it, added] = columnAlignments_.try_emplace(column, quint8(code));
    if (!added && it->second == quint8(code))
        return;
    it->second = quint8(code);
    Q_EMIT layoutChanged();
}

int CellGrid::foreColour(int row, int column) const
{
    const Stored* cell = stored(row, column);
    return cell ? cell->colour : ColourBlack;
}

void CellGrid::setForeColour(int row, int column, int colour)
{
    // Masked to 24 bits before comparing, so 0x1000000 counts as black.
    colour &= 0xFFFFFF;
    if (!contains(row, column) || foreColour(row, column) == colour)
        return;
    storedForWrite(row, column)->colour = colour;
    Q_EMIT cellChanged(row, column);
}

double CellGrid::fontSize(int row, int column) const
{
    const Stored* cell = stored(row, column);
    return cell ? double(cell->fontSize) : 0.0;
}

void CellGrid::setFontSize(int row, int column, double points)
{
    // Compared after rounding to float: 10.1 matches a stored 10.1f and emits nothing.
    if (!contains(row, column) || fontSize(row, column) == double(float(points)))
        return;
    storedForWrite(row, column)->fontSize = float(points);
    Q_EMIT cellChanged(row, column);
}

int CellGrid::rowHeight(int row) const
{
    return row >= 0 && row < rows_ ? rowHeights_[std::size_t(row)] : -1;
}

void CellGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows_ || rowHeights_[std::size_t(row)] == twips)
        return;
    rowHeights_[std::size_t(row)] = twips;
    Q_EMIT layoutChanged();
}

int CellGrid::columnWidth(int column) const
{
    const auto it = columnWidths_.find(column);
    return it == columnWidths_.end() ? -1 : it->second;
}

void CellGrid::setColumnWidth(int column, int twips)
{
    if (column < 0 || column >= columns_ || columnWidth(column) == twips)
        return;
    // A negative width removes the entry, so the column is back at -1 and out of ownColumnWidths.
    if (twips < 0)
        columnWidths_.erase(column);
    else
        columnWidths_[column] = twips;
    Q_EMIT layoutChanged();
}

} // namespace vesk

// The cells of the main window's two tables. A session of thousands of hanchans lives in
// these grids, so a cell is a small value: numbers, balances and hanchan headers keep
// their number and become text only when a view asks for it.
#include "cell_grid.h"

#include "store/hanchan_record.h"
#include "store/number_text.h"

#include <QMetaMethod>
#include <QStringBuilder>

namespace vesk {

// Clamping both counts to at least 1 keeps header row 0 and column 0 present, so CellGrid(0, 0) is
// a 1×1 grid; heights and widths start at -1 (the view's default).
CellGrid::CellGrid(int rows, int columns, QObject* parent)
    : QObject(parent), rows_(qMax(rows, 1)), columns_(qMax(columns, 1)),
      cells_(std::size_t(rows_) * std::size_t(columns_)), rowHeights_(std::size_t(rows_), -1),
      columnWidths_(std::size_t(columns_), -1),
      columnAlignments_(std::size_t(columns_), AlignDefault)
{
}

// Qt calls this on each connection; once cellChanged has a listener, notifyCell starts emitting,
// and the flag never turns back off.
void CellGrid::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&CellGrid::cellChanged))
        cellWatched_ = true;
}

// Returns a Text cell's slot to freeTexts_ so a later setText reuses it instead of growing texts_;
// clearing the string frees its memory at once. Cells of other kinds hold no slot and are left as
// they are.
void CellGrid::releaseText(Cell& c)
{
    if (c.kind() != Text)
        return;
    texts_[std::size_t(c.value)].clear();
    freeTexts_.push_back(c.value);
    c.setKind(Empty);
    c.value = 0;
}

void CellGrid::setValue(int row, int column, Kind kind, qint32 value)
{
    Q_ASSERT(kind != Text);
    Cell& c = cell(row, column);
    // Releasing first frees the slot when a text is overwritten by a number; otherwise texts_
    // would keep a string no cell points to.
    releaseText(c);
    c.setKind(kind);
    c.value = value;
    notifyCell(row, column);
}

void CellGrid::setColumnCount(int columns)
{
    columns = qMax(columns, 1); // column 0 is the fixed header column
    if (columns == columns_)
        return;
    const int old = columns_;
    // Emitted before any storage changes, so a view can still read the old column count.
    Q_EMIT columnCountAboutToChange(old, columns);
    // Column-major storage makes every index at or beyond rows × newColumns a cell of a dropped
    // column; for 7 rows going from 12 to 11 columns that is 77…83. When widening, the range is
    // empty.
    for (std::size_t i = std::size_t(rows_) * std::size_t(columns); i < cells_.size(); ++i)
        releaseText(cells_[i]);
    // Font sizes are keyed by cell index, and column-major indices below the new end still name
    // the same cells, so only the keys at or past it go.
    if (columns < columns_)
        fontSizes_.removeIf(
            [end = qsizetype(rows_) * columns](const auto& entry) { return entry.key() >= end; });
    columns_ = columns;
    cells_.resize(std::size_t(rows_) * std::size_t(columns_));
    columnWidths_.resize(std::size_t(columns_), -1);
    columnAlignments_.resize(std::size_t(columns_), AlignDefault);
    Q_EMIT columnCountChanged(old, columns);
}

QString CellGrid::text(int row, int column) const
{
    if (!contains(row, column))
        return {};
    const Cell& c = cell(row, column);
    switch (c.kind()) {
    case Empty:
        return {};
    case Text:
        return texts_[std::size_t(c.value)];
    case Number:
        return QString::number(c.value);
    case Yen:
        return MoneyTable::BalanceText(c.value);
    case HanchanHeader:
        return ScoreTable::HeaderText(c.value);
    }
    return {};
}

void CellGrid::setText(int row, int column, const QString& text)
{
    if (!contains(row, column))
        return;
    Cell& c = cell(row, column);
    // An empty text always leaves the cell Empty, whatever kind it held.
    if (text.isEmpty()) {
        releaseText(c);
        c.setKind(Empty);
        c.value = 0;
    } else if (c.kind() == Text) {
        texts_[std::size_t(c.value)] = text;
    } else {
        if (freeTexts_.empty()) {
            // Taking the size before push_back gives the index the new string will occupy.
            c.value = qint32(texts_.size());
            texts_.push_back(text);
        } else {
            // The most recently freed slot is reused first.
            c.value = freeTexts_.back();
            freeTexts_.pop_back();
            texts_[std::size_t(c.value)] = text;
        }
        c.setKind(Text);
    }
    notifyCell(row, column);
}

void CellGrid::setNumber(int row, int column, qint32 value)
{
    if (contains(row, column))
        setValue(row, column, Number, value);
}

std::optional<qint32> CellGrid::number(int row, int column) const
{
    if (!contains(row, column) || cell(row, column).kind() != Number)
        return std::nullopt;
    return cell(row, column).value;
}

bool CellGrid::isEmpty(int row, int column) const
{
    return !contains(row, column) || cell(row, column).kind() == Empty;
}

int CellGrid::alignment(int row, int column) const
{
    if (!contains(row, column))
        return AlignDefault;
    const int own = cell(row, column).alignment();
    // A cell's own code wins; only AlignDefault (0) falls back to the column's default.
    return own != AlignDefault ? own : columnAlignments_[std::size_t(column)];
}

void CellGrid::setAlignment(int row, int column, int code)
{
    // Only the low 4 bits are stored, so the comparison masks: a code of 0x14 against a stored 4
    // changes nothing and emits nothing.
    if (!contains(row, column) || cell(row, column).alignment() == (code & 0xF))
        return;
    cell(row, column).setAlignment(code);
    notifyCell(row, column);
}

void CellGrid::setColumnAlignment(int column, int code)
{
    if (column < 0 || column >= columns_ || columnAlignments_[std::size_t(column)] == quint8(code))
        return;
    columnAlignments_[std::size_t(column)] = quint8(code);
    Q_EMIT layoutChanged();
}

double CellGrid::fontSize(int row, int column) const
{
    return contains(row, column) ? double(fontSizes_.value(index(row, column))) : 0.0;
}

void CellGrid::setFontSize(int row, int column, double points)
{
    // The comparison is made in float, the stored precision; a size of 0 removes the entry, so
    // value() reads 0 again, the table's own size.
    if (!contains(row, column) || fontSizes_.value(index(row, column)) == float(points))
        return;
    // Removing rather than storing 0 keeps fontSizes_ down to the cells that really have their own
    // size.
    if (points == 0)
        fontSizes_.remove(index(row, column));
    else
        fontSizes_.insert(index(row, column), float(points));
    notifyCell(row, column);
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
    return column >= 0 && column < columns_ ? columnWidths_[std::size_t(column)] : -1;
}

void CellGrid::setColumnWidth(int column, int twips)
{
    if (column < 0 || column >= columns_ || columnWidths_[std::size_t(column)] == twips)
        return;
    columnWidths_[std::size_t(column)] = twips;
    Q_EMIT layoutChanged();
}

QString ScoreTable::HeaderText(int hanchan)
{
    return QStringLiteral("半荘 ") % QString::number(hanchan);
}

void ScoreTable::setHanchanHeader(int hanchan)
{
    if (!contains(0, hanchan))
        return;
    // Setting the alignment before setValue lets the single cellChanged that setValue emits cover
    // both changes.
    cell(0, hanchan).setAlignment(AlignCenter);
    setValue(0, hanchan, HanchanHeader, hanchan);
}

namespace {

bool isTotalCell(int row, int column)
{
    // Row 1, columns 1…PlayerCount are the running totals; the name row and the "金額" header cell
    // in column 0 are plain cells.
    return row == 1 && column >= 1 && column <= PlayerCount;
}

} // namespace

void MoneyTable::setText(int row, int column, const QString& text)
{
    // Non-total cells and empty texts take the plain path, so an empty total cell becomes Empty,
    // meaning the player has not played yet.
    if (!isTotalCell(row, column) || text.isEmpty()) {
        CellGrid::setText(row, column, text);
        return;
    }
    // A parsed total is stored as a Yen value; "\1500" becomes Yen 1500, and text() renders it as
    // "¥1500".
    if (const auto total = ParseBalanceText(text)) {
        setBalance(column, total);
        return;
    }
    CellGrid::setText(row, column, text); // not a balance: shown as it stands, counts 0
}

std::optional<qint32> MoneyTable::balance(int player) const
{
    if (!isTotalCell(1, player))
        return std::nullopt;
    const Cell& c = cell(1, player);
    switch (c.kind()) {
    case Yen:
    case Number:
        // A total written with setNumber counts as well, since only the kind differs.
        return c.value;
    default:
        return std::nullopt;
    }
}

void MoneyTable::setBalance(int player, std::optional<qint32> total)
{
    if (!isTotalCell(1, player))
        return;
    // No total makes the cell Empty; value_or(0) gives the value field its empty-cell state.
    setValue(1, player, total ? Yen : Empty, total.value_or(0));
}

QString MoneyTable::BalanceText(qint32 total)
{
    return YenSign % QString::number(total);
}

std::optional<qint32> MoneyTable::ParseBalanceText(QStringView text)
{
    // "\" is how the yen sign was typed where the font draws it as "¥"; "￥" is the
    // full-width form a Japanese input method gives.
    if (!text.isEmpty() && (text.front() == YenSign || text.front() == QLatin1Char('\\') ||
                            text.front() == QChar(0xFFE5)))
        text = text.mid(1);
    return ParseInt32(text);
}

} // namespace vesk

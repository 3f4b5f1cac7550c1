/*
 * Presents a Night as two CellGrid tables that work out text, alignment and colour on demand from
 * the night instead of storing them. ScoreTable has one row per player and one column per hanchan
 * number. MoneyTable has a name row and a total row, with one column per player. After the night
 * changes, its owner calls nightReset() or hanchanAppended() so the tables widen and emit reset()
 * or cellChanged(). FormatScoreboard sets the fixed layout and stores the first ten headings.
 */
#include "scoreboard.h"

#include "formats/yen_text.h"

#include <QCoreApplication>

namespace vesk {

namespace {

constexpr int NameColumn = 0;
constexpr int HeaderRow = 0;
constexpr int TotalRow = 1;
// The headings of columns 1 … 10 are stored grid texts set by FormatScoreboard; any later heading
// is computed in text().
constexpr int FirstTenHanchans = 10;

bool isPlayerRow(int row)
{
    return row >= 1 && row <= PlayerCount;
}

} // namespace

ScoreTable::ScoreTable(const Night& night, QObject* parent)
    : CellGrid(PlayerCount + 1, InitialColumns, parent), night_(night)
{
    widenToNight();
}

QString ScoreTable::HeaderText(int hanchan)
{
    return QCoreApplication::translate("vesk::ScoreTable", "半荘 %1").arg(hanchan);
}

const HanchanRecord* ScoreTable::hanchanInColumn(int column) const
{
    // Column n shows hanchan number n, so a number the night skipped gives an empty column.
    const int index = night_.indexOfNumber(column);
    return index < 0 ? nullptr : &night_.hanchan(index);
}

std::optional<qint32> ScoreTable::number(int row, int column) const
{
    if (!isPlayerRow(row) || column < 1 || column >= columnCount())
        return std::nullopt;
    const HanchanRecord* record = hanchanInColumn(column);
    if (!record || !HanchanRecord::isPresent(record->scores[std::size_t(row - 1)]))
        return std::nullopt;
    return record->scores[std::size_t(row - 1)];
}

QString ScoreTable::text(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    if (row == HeaderRow && column > FirstTenHanchans)
        return HeaderText(column);
    if (!isPlayerRow(row))
        return CellGrid::text(row, column);
    if (column == NameColumn)
        return night_.name(row);
    // Texts typed this run for an appended hanchan are shown as typed, ahead of the stored number.
    if (!typed_.isEmpty()) {
        if (const auto it = typed_.constFind(column); it != typed_.cend())
            return it->value(row - 1);
    }
    const std::optional<qint32> score = number(row, column);
    return score ? QString::number(*score) : QString();
}

QStringList ScoreTable::defaultColumnBounds() const
{
    // The result is empty when the night has no score range; otherwise it holds the lowest and
    // highest scores as text.
    const std::optional<Night::ScoreRange> range = night_.scoreRange();
    if (!range)
        return {};
    return {QString::number(range->lowest), QString::number(range->highest)};
}

int ScoreTable::alignment(int row, int column) const
{
    // Computed headings are centred like the ten set in FormatScoreboard.
    if (row == HeaderRow && column > FirstTenHanchans && column < columnCount())
        return AlignCenter;
    return CellGrid::alignment(row, column);
}

int ScoreTable::foreColour(int row, int column) const
{
    // Every score cell is red exactly when its text begins with "-": the colouring of
    // negative scores holds by construction, with no pass over the table.
    if (!isPlayerRow(row) || column < 1 || column >= columnCount())
        return CellGrid::foreColour(row, column);
    if (!typed_.isEmpty()) {
        if (const auto it = typed_.constFind(column); it != typed_.cend())
            return it->value(row - 1).startsWith(QLatin1Char('-')) ? ColourRed : ColourBlack;
    }
    const std::optional<qint32> score = number(row, column);
    return score && *score < 0 ? ColourRed : ColourBlack;
}

void ScoreTable::widenToNight()
{
    // Only ever widened: the headers of a longer night stay after a new session.
    if (columnCount() < night_.lastNumber() + 1)
        setColumnCount(night_.lastNumber() + 1);
}

void ScoreTable::nightReset()
{
    // Typed texts belong to the old night's columns, so they are cleared before the table is
    // reset.
    typed_.clear();
    widenToNight();
    Q_EMIT reset();
}

void ScoreTable::hanchanAppended(const QStringList& typed)
{
    // The new hanchan is the night's last number, so its column is that number.
    const int column = night_.lastNumber();
    widenToNight();
    if (!typed.isEmpty())
        typed_.insert(column, typed);
    for (int row = 1; row <= PlayerCount; ++row)
        Q_EMIT cellChanged(row, column);
    // The first ten headings are stored, so only a computed heading needs a change signal.
    if (column > FirstTenHanchans)
        Q_EMIT cellChanged(HeaderRow, column);
}

MoneyTable::MoneyTable(const Night& night, QObject* parent)
    : CellGrid(2, PlayerCount + 1, parent), night_(night)
{
}

QString MoneyTable::text(int row, int column) const
{
    if (column < 1 || column > PlayerCount)
        return CellGrid::text(row, column);
    if (row == HeaderRow)
        return night_.name(column);
    if (row == TotalRow) {
        const std::optional<qint32> total = balance(column);
        // A player with no balance yet shows an empty cell.
        return total ? YenText(*total) : QString();
    }
    return {};
}

int MoneyTable::alignment(int row, int column) const
{
    if (row == TotalRow && column >= 1 && column <= PlayerCount && balance(column))
        return AlignRightCenter;
    return CellGrid::alignment(row, column);
}

int MoneyTable::foreColour(int row, int column) const
{
    if (row == TotalRow && column >= 1 && column <= PlayerCount)
        return balance(column).value_or(0) < 0 ? ColourRed : ColourBlack;
    return CellGrid::foreColour(row, column);
}

void MoneyTable::nightReset()
{
    Q_EMIT reset();
}

void MoneyTable::hanchanAppended()
{
    // An empty night has nothing to signal; otherwise only the seats present in the last hanchan
    // can have a changed total.
    if (night_.hanchanCount() == 0)
        return;
    const SettlementResult& last = night_.settlement(night_.hanchanCount() - 1);
    for (int player = 1; player <= PlayerCount; ++player) {
        if (last.seats[std::size_t(player - 1)].present)
            Q_EMIT cellChanged(TotalRow, player);
    }
}

void FormatScoreboard(ScoreTable& scores, MoneyTable& money)
{
    scores.setColumnAlignment(NameColumn, AlignLeftBottom);
    money.setColumnAlignment(NameColumn, AlignLeftBottom);
    for (int row = 0; row < money.rowCount(); ++row)
        money.setRowHeight(row, 350);
    for (int row = 0; row < scores.rowCount(); ++row)
        scores.setRowHeight(row, 300);
    for (int n = 1; n <= FirstTenHanchans; ++n) {
        scores.setText(HeaderRow, n, ScoreTable::HeaderText(n));
        scores.setAlignment(HeaderRow, n, AlignCenter);
    }
    money.setText(TotalRow, NameColumn, QCoreApplication::translate("vesk::MoneyTable", "金額"));
    money.setAlignment(TotalRow, NameColumn, AlignCenter);
    money.setColumnWidth(NameColumn, 720);
    for (int player = 1; player <= PlayerCount; ++player) {
        money.setFontSize(TotalRow, player, 10);
        money.setColumnWidth(player, 930);
        scores.setAlignment(player, NameColumn, AlignCenter);
        money.setAlignment(HeaderRow, player, AlignCenter);
    }
}

} // namespace vesk

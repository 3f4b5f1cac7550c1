/*
 * Serves a night's scores to Qt views without copying them: every data and headerData call reads
 * the night at the moment of asking, and for a session model the session's typed texts first. The
 * session constructor delegates to the night one and then subscribes to two signals: a replaced
 * night resets the whole model, and an appended hanchan inserts any new columns and refreshes that
 * hanchan's column. columns_ only grows, because wantedColumns includes its own current value.
 * text() is the one source behind the display, the alignment and the colour of a cell.
 */
#include "score_table_model.h"

#include "app/night.h"
#include "app/night_export.h"
#include "app/session.h"

#include <QColor>
#include <algorithm>

namespace vesk::ui {

namespace {

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// The grid's general alignment: numbers right, other text left.
Qt::Alignment GeneralAlignment(const QString& text)
{
    bool number = false;
    text.toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

ScoreTableModel::ScoreTableModel(const Session& session, const QFont& tableFont, QObject* parent)
    : ScoreTableModel(session.night(), tableFont, parent)
{
    // Set after delegation, so the delegated constructor has already sized the columns from
    // session.night() alone.
    session_ = &session;
    connect(&session, &Session::nightReplaced, this, &ScoreTableModel::onNightReplaced);
    connect(&session, &Session::hanchanAppended, this, &ScoreTableModel::onHanchanAppended);
}

ScoreTableModel::ScoreTableModel(const Night& night, const QFont& tableFont, QObject* parent)
    : QAbstractTableModel(parent), night_(night), tableFont_(tableFont), columns_(0)
{
    columns_ = wantedColumns();
}

GridLayout ScoreTableModel::layout() const
{
    GridLayout layout;
    layout.font = tableFont_;
    layout.headerRowTwips = 300;
    layout.rowTwips = 300;
    // The night's lowest and highest score: no stored score is wider, digit for digit.
    layout.bounds = [this]() -> QStringList {
        const std::optional<Night::ScoreRange> range = night_.scoreRange();
        if (!range)
            return {};
        return {QString::number(range->lowest), QString::number(range->highest)};
    };
    return layout;
}

int ScoreTableModel::wantedColumns() const
{
    // columns_ in the max keeps the table from narrowing: with 14 columns and a new night whose
    // last number is 3, the result stays 14.
    return std::max({ShownHanchans, night_.lastNumber(), columns_});
}

int ScoreTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : PlayerCount;
}

int ScoreTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

std::optional<qint32> ScoreTableModel::number(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return std::nullopt;
    // Column c holds hanchan number c + 1; a negative position means no hanchan has that number,
    // and the cell stays empty.
    const int at = night_.indexOfNumber(index.column() + 1);
    if (at < 0)
        return std::nullopt;
    const qint32 score = night_.hanchan(at).scores[std::size_t(index.row())];
    // An absent player's score becomes nullopt, which text() shows as an empty string.
    return HanchanRecord::isPresent(score) ? std::optional(score) : std::nullopt;
}

QString ScoreTableModel::text(int row, int column) const
{
    // Only a session model has typed texts; an archived night's model always shows the stored
    // numbers.
    if (session_) {
        const auto& typed = session_->typedScores();
        if (!typed.isEmpty()) {
            // Typed texts are keyed by hanchan number, so a hanchan typed in this run shows its
            // text exactly as entered.
            if (const auto it = typed.constFind(column + 1); it != typed.cend())
                return it->value(row);
        }
    }
    const std::optional<qint32> score = number(index(row, column));
    return score ? QString::number(*score) : QString();
}

QVariant ScoreTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(GeneralAlignment(text(index.row(), index.column())));
    case Qt::ForegroundRole:
        // Red exactly when the text begins with "-": the colouring of negative scores holds
        // by construction, with no pass over the table.
        return text(index.row(), index.column()).startsWith(QLatin1Char('-')) ? Red : Black;
    case Qt::FontRole:
        return tableFont_;
    default:
        return {};
    }
}

QVariant ScoreTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int count = orientation == Qt::Horizontal ? columns_ : PlayerCount;
    if (section < 0 || section >= count)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Vertical sections are 0-based, while players are numbered from 1.
        return orientation == Qt::Horizontal ? HanchanHeading(section + 1)
                                             : night_.name(section + 1);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole:
        return Black;
    case Qt::FontRole:
        return tableFont_;
    default:
        return {};
    }
}

Qt::ItemFlags ScoreTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ScoreTableModel::onNightReplaced()
{
    // A reset, not a column change, because every cell and both headers may differ in the new
    // night.
    beginResetModel();
    columns_ = wantedColumns();
    endResetModel();
}

void ScoreTableModel::onHanchanAppended()
{
    const int wanted = wantedColumns();
    if (wanted > columns_) {
        // Only the columns beyond the current count are inserted: with 10 columns and hanchan 11
        // appended, column 10 alone.
        beginInsertColumns({}, columns_, wanted - 1);
        columns_ = wanted;
        endInsertColumns();
    }
    // A heading never changes once its column exists: only the scores are news.
    const int column = night_.lastNumber() - 1;
    // Column is -1 while the night has no hanchan, and then nothing is signalled.
    if (column >= 0)
        Q_EMIT dataChanged(index(0, column), index(PlayerCount - 1, column));
}

} // namespace vesk::ui

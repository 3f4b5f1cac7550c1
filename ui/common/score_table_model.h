#pragma once

#include "grid_view.h"

#include <QAbstractTableModel>
#include <QFont>
#include <optional>

namespace vesk {
class Night;
class Session;
} // namespace vesk

namespace vesk::ui {

// The main window's score table as Qt's own model over a night: one row per player 1 … 6,
// one column per hanchan number, the "半荘 n" headers across the top and the names down the
// side. Nothing is copied: every text is read from the night when the view asks, so a
// session of thousands of hanchans shows as cheaply as an empty one.
//
// A score cell shows the stored number (or, for a hanchan recorded in this run, the text as
// it was typed, "016800" staying so), red when its text begins with "-"; an absent player's
// cell is empty. The table is at least ten hanchan columns wide and only ever widens, to the
// last hanchan number: the headers of a longer night stay after a new session.
class ScoreTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Over the session's night, following it as it changes.
    ScoreTableModel(const Session& session, const QFont& tableFont, QObject* parent = nullptr);
    // Over a night that does not change (an archived one).
    ScoreTableModel(const Night& night, const QFont& tableFont, QObject* parent = nullptr);

    // Row heights and widths of the main window's grid, and what bounds the score cells.
    GridLayout layout() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The number a score cell shows, if it shows one.
    std::optional<qint32> number(const QModelIndex& index) const;

private:
    QString text(int row, int column) const;
    int wantedColumns() const;
    void onNightReplaced();
    void onHanchanAppended();

    const Night& night_;
    const Session* session_ = nullptr;
    QFont tableFont_;
    int columns_;
};

} // namespace vesk::ui

#pragma once

#include "cell_grid.h"
#include "night.h"

#include <QHash>
#include <QStringList>

namespace vesk {

// The main window's two tables as views over a night. The fixed cells (headers, "金額",
// alignments, sizes) are stored in the grid; the names, scores and balances are read from
// the night whenever a cell is asked for, so no cell keeps a copy of money and the tables
// can never disagree with the night they show.
//
// The night is not owned: its owner tells the tables when it changed, with nightReset()
// after a wholesale change or hanchanAppended() after one hanchan was added.

// The score table: rows 0 (headers) and 1-6 (players), column 0 names, column n hanchan n.
// A score cell shows the stored number (or, for a hanchan recorded in this run, the text as
// it was typed), red when its text begins with "-"; an absent player's cell is empty. The
// table is at least 11 columns wide and only ever widens, to the last hanchan number + 1.
class ScoreTable : public CellGrid {
    Q_OBJECT
public:
    static constexpr int InitialColumns = 11;
    explicit ScoreTable(const Night& night, QObject* parent = nullptr);

    // "半荘 " followed by n, the header text of column n.
    static QString HeaderText(int hanchan);

    QString text(int row, int column) const override;
    int alignment(int row, int column) const override;
    int foreColour(int row, int column) const override;
    // The number a score cell shows, if it shows one.
    std::optional<qint32> number(int row, int column) const;
    // The night's lowest and highest score: no stored score is wider, digit for digit.
    QStringList defaultColumnBounds() const override;

    // The night now holds other hanchans or settings: typed texts are forgotten.
    void nightReset();
    // The night's last hanchan was just added; `typed` are the six texts as typed (empty
    // for an absent player), or empty to show the stored numbers.
    void hanchanAppended(const QStringList& typed = {});

private:
    void widenToNight();
    const HanchanRecord* hanchanInColumn(int column) const;

    const Night& night_;
    QHash<int, QStringList> typed_; // by hanchan number
};

// The money table: row 0 names, row 1 "金額" and the running totals of players 1-6, each
// "¥" + total, right-aligned, red below 0, empty before the player's first hanchan.
class MoneyTable : public CellGrid {
    Q_OBJECT
public:
    explicit MoneyTable(const Night& night, QObject* parent = nullptr);

    std::optional<qint32> balance(int player) const { return night_.balance(player); }

    QString text(int row, int column) const override;
    int alignment(int row, int column) const override;
    int foreColour(int row, int column) const override;

    void nightReset();
    void hanchanAppended();

private:
    const Night& night_;
};

// The fixed format start-up gives both tables: default alignment 2 in column 0, row heights,
// the headers "半荘 1" … "半荘 10", "金額", column widths, the balances' 10-point font and the
// centred name cells.
void FormatScoreboard(ScoreTable& scores, MoneyTable& money);

} // namespace vesk

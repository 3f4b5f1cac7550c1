#pragma once

#include "core/csv_flavour.h"
#include "night.h"

#include <QByteArray>
#include <QString>

namespace vesk {

// The hanchan columns every form of the board shows at least: the score table's ten.
inline constexpr int ShownHanchans = 10;

// "半荘 " followed by n: the heading of hanchan n wherever the board is shown.
QString HanchanHeading(int hanchan);

// A night as text for other programs. The CSV forms are vesk-report's and must not change
// from one version to the next: scripts read them.

// The scoreboard: a header line "player,name,balance,1,…,n" (at least ten hanchan
// columns, as the score table has), then one line per player 1 … 6; CR LF line ends; a
// name with a comma, quote or line break is quoted.
QString ScoreboardCsv(const Night& night);
// The same as a file's bytes in either flavour.
QByteArray ScoreboardCsvBytes(const Night& night, CsvFlavour flavour);

// Every hanchan's amounts: "hanchan,1,2,3,4,5,6", then one line per hanchan with each
// present player's amount (empty for an absent one); CR LF line ends.
QString AmountsCsv(const Night& night);
// The same in UTF-8 (it holds no text cell, so it has one flavour).
QByteArray AmountsCsvBytes(const Night& night);

// The board for pasting into a spreadsheet: "名前", "収支", "半荘 1" … as the head row, one
// row per player who takes part, balances as plain numbers, tab-separated, LF line ends.
QString ScoreboardTsv(const Night& night);

// Rows of cells for pasting into a spreadsheet, tab-separated, LF line ends: a tab or a line
// break within a cell becomes a space, so that it stays one cell.
QString TsvText(const QList<QStringList>& rows);

} // namespace vesk

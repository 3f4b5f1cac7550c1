#pragma once

#include <QString>

class QWidget;

namespace vesk::ui {

class SummaryHub;

// The "書き出し" commands. Each takes the night from the hub as the files tell it now; the
// saving ones ask for a file through the hub's chooser (nothing happens when the user
// cancels) and write it whole or not at all. Failures show an error box over `parent`.
// Each returns true when something was copied or written.
bool CopyScoreboardText(SummaryHub& hub, QWidget* parent);
bool SaveScoreboardCsv(SummaryHub& hub, QWidget* parent);
bool SaveScoreboardImage(SummaryHub& hub, QWidget* parent);
bool SaveChartImage(SummaryHub& hub, QWidget* parent);

} // namespace vesk::ui

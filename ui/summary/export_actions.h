#pragma once

#include "core/csv_flavour.h"

#include <QString>

class QByteArray;
class QImage;
class QWidget;

namespace vesk::ui {

class SummaryHub;

// The "書き出し" commands. Each takes the night from the hub as the files tell it now; the
// saving ones ask for a file through the hub's chooser (nothing happens when the user
// cancels) and write it whole or not at all. Failures show an error box over `parent`.
// Each returns true when something was copied or written.
bool CopyScoreboardText(SummaryHub& hub, QWidget* parent);
bool SaveScoreboardCsv(SummaryHub& hub, QWidget* parent, CsvFlavour flavour = CsvFlavour::Plain);
bool SaveScoreboardImage(SummaryHub& hub, QWidget* parent);
bool SaveChartImage(SummaryHub& hub, QWidget* parent);

// The pieces of the commands above, for the windows that export what they show: a path
// asked for through the hub's chooser ("vesk-<today><what>.<suffix>" suggested, the suffix
// added when left out; empty on cancel), and a file or a PNG image written whole or not at
// all, with an error box over `parent` when that fails.
QString ChooseExportPath(SummaryHub& hub, QWidget* parent, const QString& caption,
                         const QString& what, const QString& suffix, const QString& filter);
bool WriteExportFile(QWidget* parent, const QString& path, const QByteArray& bytes);
bool SaveExportImage(QWidget* parent, const QString& path, const QImage& image);

} // namespace vesk::ui

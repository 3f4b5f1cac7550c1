#pragma once

namespace vesk::ui {

// The main window's table zoom, a percentage, kept as the user's own preference beside the
// language choice (vesk/vesk.conf in the user's configuration folder): every session and
// every copy of the program opens its tables at the zoom last chosen. Steps of 25 % from
// 100 % to 300 %.
int SavedTableZoom();                   // 100 when none is saved or the value is unusable
bool SaveTableZoom(int zoom);           // false when it could not be written
int NextTableZoom(int zoom, int steps); // `steps` up (+) or down (−), within the range

} // namespace vesk::ui

#pragma once

#include <QImage>

namespace vesk {
class Night;
}

namespace vesk::ui {

// The scoreboard as a picture for a group chat: the balances on top, then the scores in
// blocks of twenty hanchans, each block with the names again, so a long night makes a tall
// picture rather than one too wide to read on a phone. Negative numbers are red, as on the
// main window. Of a longer night only the latest ScoreboardImageMaxHanchans are drawn, and
// the picture says so.
inline constexpr int ScoreboardImageMaxHanchans = 400;
QImage RenderScoreboard(const Night& night);

} // namespace vesk::ui

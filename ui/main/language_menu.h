#pragma once

class QMenu;
class QStatusBar;

namespace vesk::ui {

// その他 › 「言語 / Language」: 日本語, English, or whatever the desktop's language makes of
// it. The choice is the user's (kept outside every session folder) and takes effect at the
// next start, since every window's texts are fixed as it is built; the status bar says so,
// without stopping anyone.
QMenu* AddLanguageMenu(QMenu* parent, QStatusBar* status);

} // namespace vesk::ui

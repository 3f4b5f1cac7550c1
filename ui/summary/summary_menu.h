#pragma once

class QMenu;
class QMenuBar;

namespace vesk {
class Session;
}

namespace vesk::ui {

class WindowRegistry;

// Registers the windows of "集計" (精算, 成績, グラフ, 過去のセッション and its viewer,
// 通算成績).
void RegisterSummaryWindows(WindowRegistry& windows, Session& session);

// Puts the menu "集計" on the main window's menu bar, right after "操作" (at the end when the
// bar has no "操作"): 精算, 成績, グラフ, the submenu 書き出し, 過去のセッション and 通算成績. Its
// items show the registered windows and run the export commands over the bar's window.
QMenu* AddSummaryMenu(QMenuBar* bar, WindowRegistry& windows, Session& session);

} // namespace vesk::ui

#pragma once

namespace vesk {
class Session;
}

namespace vesk::ui {

class WindowRegistry;

// Each window folder registers the factory of its window(s); the program calls all of
// them once at start-up, and a test calls only those it needs.
void RegisterMainWindow(WindowRegistry& windows, Session& session); // Form1 and the About box
void RegisterSettingsDialog(WindowRegistry& windows, Session& session);
void RegisterScoreEntryDialog(WindowRegistry& windows, Session& session);
void RegisterScoreEditor(WindowRegistry& windows, Session& session);
void RegisterSeatDraw(WindowRegistry& windows, Session& session);
void RegisterRulesDialog(WindowRegistry& windows, Session& session);

} // namespace vesk::ui

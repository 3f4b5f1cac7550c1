/*
 * Registers window factories for the main window and the about box; the main window's factory
 * keeps references to the registry and session.
 */
#include "about_box.h"
#include "main_window.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

namespace vesk::ui {

void RegisterMainWindow(WindowRegistry& windows, Session& session)
{
    windows.registerFactory(WindowId::Main,
                            [&windows, &session] { return new MainWindow(windows, session); });
    windows.registerFactory(WindowId::About, [] { return new AboutBox; });
}

} // namespace vesk::ui

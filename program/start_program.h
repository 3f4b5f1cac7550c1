#pragma once

#include <QString>

class QApplication;

namespace vesk::program {

// Application-wide settings made before anything else: the name (which the per-user data
// folder is named after), the program icon, the Japanese UI font for menus, tooltips and
// message boxes, and that closing a dialog never ends the program (only "終了", the main
// window's close box or a restart do).
void SetUpApplication(QApplication& app);

// Everything the program does once QApplication exists: loads the session in `folder`,
// registers every window and shows the main window, then runs the event loop. When the
// session cannot be loaded it shows why in an error box and returns 1 without writing.
int RunProgram(QApplication& app, const QString& folder);

} // namespace vesk::program

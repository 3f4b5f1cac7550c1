#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QApplication;

namespace vesk {
class Session;
namespace ui {
class WindowRegistry;
}
} // namespace vesk

namespace vesk::program {

// Application-wide settings made before anything else: the name (which the per-user data
// folder is named after), the program icon, the Japanese UI font for menus, tooltips and
// message boxes, that closing a dialog never ends the program (only "終了", the main
// window's close box or a restart do), and the language it speaks: the user's choice
// under その他 › 言語 / Language, else English for those whose first UI language is
// English and Japanese for everyone else.
void SetUpApplication(QApplication& app);

// Every window of the program, registered over the session, and the main window's menus.
void RegisterProgramWindows(ui::WindowRegistry& windows, Session& session);

// `vesk --lan-view[=PORT]`: the LAN view switched on at start, on PORT (0: any free port) or
// on the default one, each address printed with its token on standard output, one URL a
// line. Without the option the program starts as ever, the view off.
struct LanViewOption {
    bool given = false;
    bool valid = true; // false: the option is there, but PORT is not a port
    quint16 port = 0;
};
LanViewOption ParseLanViewOption(const QStringList& arguments);

// Where a start finds its session.
struct StartPlace {
    QString folder;
    QString folderNote;  // shown in the main window's status bar: why the session is there
    QString programFile; // what a restart launches; empty for this process's own file
    std::optional<quint16> lanViewPort; // --lan-view given: the port it asks for
};

// Everything the program does once QApplication exists: takes the session folder for this
// copy alone (a second copy on the folder says it is open elsewhere and returns), loads
// the session, registers every window and shows the main window, then runs the event loop.
// A torn last line is shown and, if the user agrees, set aside; any other session that
// cannot be loaded is explained in an error box. In those cases it returns 1 without
// writing.
int RunProgram(QApplication& app, const StartPlace& place);
int RunProgram(QApplication& app, const QString& folder);

// main() after SetUpApplication: finds the program's folder and the session, then runs.
int RunThisProgram(QApplication& app);

} // namespace vesk::program

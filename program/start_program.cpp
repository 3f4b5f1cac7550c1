#include "start_program.h"

#include "app/session.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/window_registry.h"
#include "ui/main/pictures.h"
#include "ui/summary/summary_menu.h"
#include "ui/wiring.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

namespace vesk::program {

void SetUpApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("vesk"));
    // Matches the installed vesk.desktop, so a desktop shows its icon for the windows.
    app.setDesktopFileName(QStringLiteral("vesk"));
    app.setWindowIcon(ui::ProgramIcon());
    app.setQuitOnLastWindowClosed(false);
    app.setFont(ui::UiFont(9));
}

int RunProgram(QApplication& app, const QString& folder)
{
    Session session(folder);
    try {
        session.LoadSession();
    } catch (const Error& error) {
        ui::ShowErrorBox(nullptr, QCoreApplication::translate("vesk::program", "ザ！ネモラ！Vesk！！"),
                         error.message(),
                         QCoreApplication::translate("vesk::program", "プログラムを終了します。"));
        return 1;
    }

    ui::WindowRegistry windows;
    ui::RegisterMainWindow(windows, session);
    ui::RegisterSettingsDialog(windows, session);
    ui::RegisterScoreEntryDialog(windows, session);
    ui::RegisterScoreEditor(windows, session);
    ui::RegisterSeatDraw(windows, session);
    ui::RegisterRulesDialog(windows, session);
    ui::RegisterSummaryWindows(windows, session);
    if (auto* main = qobject_cast<QMainWindow*>(windows.window(ui::WindowId::Main)))
        ui::AddSummaryMenu(main->menuBar(), windows, session);
    windows.show(ui::WindowId::Main);
    const int status = app.exec();
    // The windows view the session's tables, so they go first.
    QList<QPointer<QWidget>> windowsLeft;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->parent())
            windowsLeft.append(widget);
    }
    for (const QPointer<QWidget>& widget : windowsLeft)
        delete widget.data();
    return status;
}

} // namespace vesk::program

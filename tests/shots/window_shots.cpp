// Not a test: opens every window of the program on a copy of a sample session, one at a
// time, on the screen it is started on, and saves a picture of the whole screen for each
// (NAME.png in the folder given), so that someone can look at them. Run under Xvfb by
// scripts/window-shots at 1× and 2× in Japanese and English. Prints each window's size and
// whether it lies within the screen.
#include "app/session.h"
#include "lanview/lan_view.h"
#include "program/start_program.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/lanview/lan_view_window.h"
#include "ui/summary/archive_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace vesk;
using ui::WindowId;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    program::SetUpApplication(app);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: window_shots SAMPLE_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir sample(args[1]);
    const QDir output(args[2]);
    QDir().mkpath(output.path());

    QTemporaryDir folder;
    for (const QString& name : sample.entryList(QDir::Files))
        QFile::copy(sample.filePath(name), QDir(folder.path()).filePath(name));
    Session session(folder.path());
    // The same night once more as a past one, for 過去のセッション and its viewer.
    const QString past = QDir(session.archiveFolder()).filePath(QStringLiteral("20261212-230000"));
    QDir().mkpath(past);
    for (const QString& name : sample.entryList(QDir::Files))
        QFile::copy(sample.filePath(name), QDir(past).filePath(name));
    session.setLauncher([](const QString&, const QStringList&, const QString&) { return false; });
    session.LoadSession();
    ui::SetBoxInterceptorForTesting([](const ui::ShownBox&) { return ui::BoxAnswer::No; });

    ui::WindowRegistry windows;
    program::RegisterProgramWindows(windows, session);
    // The LAN view switched on, as it is at its largest, but served on loopback addresses
    // only: two of them, as a computer on a network shows its own and the loopback one.
    lanview::LanView lanView(session);
    lanView.setAddressSource([] {
        return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1")),
                                   QHostAddress(QStringLiteral("127.0.0.2"))};
    });
    lanView.setPort(0);
    ui::AddLanView(qobject_cast<QMainWindow*>(windows.window(WindowId::Main)), windows, lanView);
    if (!lanView.switchOn())
        QTextStream(stderr) << "the LAN view stays off: " << lanView.problem() << '\n';
    const std::pair<WindowId, const char*> shown[] = {
        {WindowId::Main, "main"},
        {WindowId::Settings, "settings"},
        {WindowId::ScoreEntry, "entry"},
        {WindowId::SeatDraw, "seatdraw"},
        {WindowId::About, "about"},
        {WindowId::Editor, "editor"},
        {WindowId::Settlement, "settle"},
        {WindowId::Statistics, "stats"},
        {WindowId::Chart, "chart"},
        {WindowId::Archive, "archive"},
        {WindowId::Rules, "rules"},
        {WindowId::Season, "season"},
        {WindowId::ArchiveViewer, "pastnight"},
        {WindowId::LanView, "lanview"},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTextStream out(stdout);
    int outside = 0;
    for (const auto& [id, name] : shown) {
        if (id == WindowId::ArchiveViewer) {
            if (auto* list = qobject_cast<ui::ArchiveWindow*>(windows.existing(WindowId::Archive)))
                list->open(past);
        }
        QWidget* window = windows.show(id);
        if (!window)
            continue;
        window->raise();
        window->activateWindow();
        QTest::qWait(600);
        const QRect frame = window->frameGeometry();
        const bool inside = screen.contains(frame);
        outside += inside ? 0 : 1;
        out << name << ' ' << frame.width() << 'x' << frame.height() << " at " << frame.x() << ','
            << frame.y() << (inside ? "" : "  OUTSIDE THE SCREEN") << '\n';
        out.flush();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            output.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        if (id != WindowId::Main)
            window->hide();
    }
    return outside == 0 ? 0 : 1;
}

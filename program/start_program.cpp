#include "start_program.h"

#include "app/session.h"
#include "core/settings_limits.h"
#include "i18n/language.h"
#include "lanview/lan_view.h"
#include "store/session_archive.h"
#include "store/session_folder.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/window_registry.h"
#include "ui/lanview/lan_view_window.h"
#include "ui/main/pictures.h"
#include "ui/summary/summary_menu.h"
#include "ui/wiring.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLockFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>
#include <QStatusBar>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace vesk::program {

namespace {

// A copy that restarts releases the folder just before it launches the next one; the next
// one waits this long for a lock on its way out.
constexpr int HandOverMilliseconds = 3000;

constexpr QLatin1StringView GeometryOption("--restart-geometry=");

QString title()
{
    return QCoreApplication::translate("vesk::program", "ザ！ネモラ！Vesk！！");
}

void tellOpenElsewhere(const QString& folder)
{
    ui::ShowInformationBox(nullptr, title(),
                           QCoreApplication::translate(
                               "vesk",
                               "このセッション（フォルダ「%1」）は別のウィンドウで開かれています。"
                               "\n\nそちらのウィンドウをお使いください。プログラムを終了します。")
                               .arg(QDir::toNativeSeparators(folder)));
}

// The restart hands the folder over: released before the launch, so that the new copy finds
// it free, and taken back when the launch fails and this copy goes on. The main window's
// size and place go along, so that the new copy opens where this one stood.
Launcher handingOver(QLockFile& lock, const QString& folder, ui::WindowRegistry& windows)
{
    return [&lock, &windows, folder, launch = DefaultLauncher()](const QString& program,
                                                                 const QStringList& arguments,
                                                                 const QString& workingDirectory) {
        QStringList handed = arguments;
        if (QWidget* main = windows.existing(ui::WindowId::Main))
            handed << RestartGeometryArgument(main->saveGeometry());
        const bool held = lock.isLocked();
        lock.unlock();
        if (launch(program, handed, workingDirectory))
            return true;
        if (held && !lock.tryLock(HandOverMilliseconds)) {
            // Another copy took the folder meanwhile: this one must not write any more, and
            // everything it had to write is written.
            tellOpenElsewhere(folder);
            std::_Exit(0);
        }
        return false;
    };
}

// What stands at the lock's path when it is not a file a lock can be: a folder, a symbolic
// link (dangling or not) or something else. QLockFile would take any of them for a lock that
// another copy holds, and the user would be told of a window that does not exist. Empty when
// nothing is there or a plain file.
QString notALock(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    const QString what =
        S_ISLNK(info.st_mode) ? QCoreApplication::translate("vesk::program", "シンボリックリンク")
        : S_ISDIR(info.st_mode) ? QCoreApplication::translate("vesk::program", "フォルダ")
                                : QCoreApplication::translate("vesk::program", "特殊なファイル");
    return QCoreApplication::translate(
               "vesk::program",
               "ロックファイル「%1」のところに%2があるため、セッションを開けません。"
               "\n\nこれは他のウィンドウのロックではありません。"
               "「%1」を削除するか別の場所へ移してから、もう一度起動してください。")
        .arg(QDir::toNativeSeparators(path), what);
}

// A lock file that names no one (empty, or not a lock at all: a copy killed between making
// the file and writing it, a file left by hand) is never stale to QLockFile, however old.
// It is taken over when no copy holds it: the one that makes a lock holds it from before it
// writes it, so removeStaleLockFile() refuses a lock still being made.
bool takeOverNamelessLock(QLockFile& lock)
{
    qint64 pid = 0;
    QString host, application;
    if (lock.getLockInfo(&pid, &host, &application))
        return false; // names a copy that runs: QLockFile checked that it is not gone
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

// A copy that restarts while the LAN view is on hands the view to the next copy, port and
// token, so that the pages open on the phones carry on. The environment, not the command
// line, carries the token: other users of the machine can read a command line.
constexpr char LanViewHandover[] = "VESK_LAN_VIEW_HANDOVER";

Launcher handingOverLanView(Launcher launch, const lanview::LanView& view)
{
    return [launch = std::move(launch), &view](const QString& program, const QStringList& arguments,
                                               const QString& workingDirectory) {
        if (view.isOn())
            qputenv(LanViewHandover, QByteArray::number(view.port()) + ' ' + view.token());
        const bool launched = launch(program, arguments, workingDirectory);
        qunsetenv(LanViewHandover);
        return launched;
    };
}

// The view as the start asks for it: handed over by the copy before, or --lan-view.
void startLanView(lanview::LanView& view, const StartPlace& place)
{
    const QByteArray handover = qgetenv(LanViewHandover);
    qunsetenv(LanViewHandover);
    const QList<QByteArray> parts = handover.split(' ');
    bool ok = false;
    const uint port = parts.value(0).toUInt(&ok);
    if (parts.size() == 2 && ok && port > 0 && port <= 65535 && !parts[1].isEmpty()) {
        view.resume(quint16(port), parts[1]);
        return;
    }
    if (!place.lanViewPort)
        return;
    view.setPort(*place.lanViewPort);
    if (!view.switchOn()) {
        std::fprintf(stderr, "vesk: %s\n", qPrintable(view.problem()));
        return;
    }
    QByteArray lines;
    for (const QUrl& url : view.urls())
        lines += url.toEncoded() + '\n';
    std::fwrite(lines.constData(), 1, std::size_t(lines.size()), stdout);
    std::fflush(stdout);
}

// LoadSession, offering to set a torn last line aside (each file at most once).
bool loadSession(Session& session)
{
    for (int round = 0;; ++round) {
        try {
            session.LoadSession();
            return true;
        } catch (const StoreError& error) {
            if (error.kind() != StoreError::Kind::TornLine || round >= 2) {
                ui::ShowErrorBox(
                    nullptr, title(), error.message(),
                    QCoreApplication::translate("vesk::program", "プログラムを終了します。"));
                return false;
            }
            const QString question =
                error.message() + QStringLiteral("\n\n") +
                QCoreApplication::translate(
                    "vesk",
                    "この行を除いてセッションを開きますか？\n（今のファイルは「%1」に残します）")
                    .arg(QDir::toNativeSeparators(session.archiveFolder()));
            if (!ui::AskYesNo(nullptr, title(), question, true))
                return false;
            try {
                SetTornLineAside(session.store(), error.file(), session.archiveFolder(),
                                 QDateTime::currentDateTime());
            } catch (const Error& failure) {
                ui::ShowErrorBox(
                    nullptr, title(), failure.message(),
                    QCoreApplication::translate("vesk::program", "プログラムを終了します。"));
                return false;
            }
        } catch (const Error& error) {
            ui::ShowErrorBox(
                nullptr, title(), error.message(),
                QCoreApplication::translate("vesk::program", "プログラムを終了します。"));
            return false;
        }
    }
}

} // namespace

QString RestartGeometryArgument(const QByteArray& geometry)
{
    return GeometryOption + QString::fromLatin1(geometry.toBase64());
}

QByteArray RestartGeometry(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(GeometryOption))
            return QByteArray::fromBase64(argument.mid(GeometryOption.size()).toLatin1());
    }
    return {};
}

void SetUpApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("vesk"));
    // Matches the installed vesk.desktop, so a desktop shows its icon for the windows.
    app.setDesktopFileName(QStringLiteral("vesk"));
    app.setWindowIcon(ui::ProgramIcon());
    app.setQuitOnLastWindowClosed(false);
    app.setFont(ui::UiFont(9));
    // Before the first window, whose texts are translated as it is built.
    i18n::SetUpLanguage(app);
}

void RegisterProgramWindows(ui::WindowRegistry& windows, Session& session)
{
    ui::RegisterMainWindow(windows, session);
    ui::RegisterSettingsDialog(windows, session);
    ui::RegisterScoreEntryDialog(windows, session);
    ui::RegisterScoreEditor(windows, session);
    ui::RegisterSeatDraw(windows, session);
    ui::RegisterRulesDialog(windows, session);
    ui::RegisterSummaryWindows(windows, session);
    if (auto* main = qobject_cast<QMainWindow*>(windows.window(ui::WindowId::Main)))
        ui::AddSummaryMenu(main->menuBar(), windows, session);
}

int RunProgram(QApplication& app, const QString& folder)
{
    return RunProgram(app, StartPlace{folder, {}, {}, std::nullopt, {}});
}

int RunProgram(QApplication& app, const StartPlace& place)
{
    // One writer per folder. A lock left by a copy that crashed names a process that is
    // gone and is taken over; age alone never makes a lock stale, since a session stays
    // open for hours. A folder that takes no lock file (read-only, full) takes no session
    // file either, so the start goes on and meets that with the session's own messages.
    const QString lockPath = QDir(place.folder).filePath(QStringLiteral("vesk.lock"));
    if (const QString problem = notALock(lockPath); !problem.isEmpty()) {
        ui::ShowErrorBox(nullptr, title(), problem,
                         QCoreApplication::translate("vesk::program", "プログラムを終了します。"));
        return 1;
    }
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(HandOverMilliseconds) && lock.error() == QLockFile::LockFailedError &&
        !takeOverNamelessLock(lock)) {
        tellOpenElsewhere(place.folder);
        return 1;
    }

    ui::WindowRegistry windows;
    Session session(place.folder);
    if (!place.programFile.isEmpty())
        session.setProgramFile(place.programFile);
    session.setLauncher(handingOver(lock, place.folder, windows));
    if (!loadSession(session))
        return 1;

    RegisterProgramWindows(windows, session);
    lanview::LanView lanView(session);
    session.setLauncher(handingOverLanView(handingOver(lock, place.folder, windows), lanView));
    if (auto* main = qobject_cast<QMainWindow*>(windows.window(ui::WindowId::Main))) {
        ui::AddLanView(main, windows, lanView);
        // Below the tables, which keep their size and place: the window grows by what the
        // notes add to the status bar it already makes room for. A note takes nearly all of
        // the bar's width (the archive's note, empty until 新規開始, shares it), and its
        // height is that of its lines at that width: the bar would otherwise size it for one.
        const auto addNote = [main](const char* name, const QString& text) {
            constexpr int Share = 8; // against the archive note's 1
            const int before = main->statusBar()->sizeHint().height();
            auto* note = new QLabel(text);
            note->setObjectName(QLatin1String(name));
            note->setWordWrap(true);
            main->statusBar()->addWidget(note, Share);
            // Less the permanent widgets (the LAN view's button) and the size grip, each
            // about as wide as the bar was high.
            const int width = (main->width() - 3 * before) * Share / (Share + 1);
            note->setMinimumHeight(note->heightForWidth(width));
            main->statusBar()->layout()->invalidate();
            main->resize(main->width(),
                         main->height() + main->statusBar()->sizeHint().height() - before);
        };
        if (!place.folderNote.isEmpty())
            addNote("folderNote", place.folderNote);
        // Values the settings dialog would not have written are settled as they stand, and
        // said so, until 設定 corrects them.
        QStringList flags;
        for (const SettingsFlag& flag : FlaggedSettings(session.night().settings()))
            flags << SettingsFlagText(session.store().settingsFilePath(), flag);
        if (!flags.isEmpty())
            addNote("settingsNote", flags.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                                        QCoreApplication::translate(
                                            "vesk::program", "「初期設定」で値を直してください。"));
        if (!place.windowGeometry.isEmpty())
            main->restoreGeometry(place.windowGeometry);
    }
    windows.show(ui::WindowId::Main);
    startLanView(lanView, place);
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

LanViewOption ParseLanViewOption(const QStringList& arguments)
{
    LanViewOption option;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--lan-view")) {
            option.given = true;
            option.port = lanview::LanView::DefaultPort;
        } else if (argument.startsWith(QLatin1String("--lan-view="))) {
            option.given = true;
            bool ok = false;
            const uint port = argument.mid(11).toUInt(&ok);
            option.valid = ok && port <= 65535;
            option.port = option.valid ? quint16(port) : 0;
        }
    }
    return option;
}

int RunThisProgram(QApplication& app)
{
    const LanViewOption lanView = ParseLanViewOption(app.arguments().mid(1));
    if (!lanView.valid) {
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QCoreApplication::translate(
                "vesk::program", "vesk: --lan-view=PORT のポートは 0 から 65535 までの数です。")));
        return 2;
    }
    const ProgramLocation program = LocateThisProgram();
    const SessionFolderChoice choice = ChooseSessionFolder(
        program.folder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        program.shownFolder);
    StartPlace place{choice.folder, choice.note, program.programFile, std::nullopt,
                     RestartGeometry(QCoreApplication::arguments())};
    if (lanView.given)
        place.lanViewPort = lanView.port;
    return RunProgram(app, place);
}

} // namespace vesk::program

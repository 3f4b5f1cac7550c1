// The program's own start, as main() runs it, for tests that start real processes: every
// box is written to a log instead of shown (a real box would wait for a click that never
// comes) and ends the process, questions are answered as told, and the log says when the
// main window is up. Set by the environment, which a restart passes on:
//   VESK_DRIVER_LOG       file the lines are appended to (one write each):
//                         "SHOWN <pid> <status bar note>", "BOX <pid> <text>",
//                         "QUESTION <pid> <text>", "EXIT <pid> <status>", and
//                         "NOTE <pid> <text>" for the note on the settings file's values
//   VESK_DRIVER_ANSWER    "yes" answers questions with はい, anything else いいえ
//   VESK_DRIVER_RESTART   "1": once the window is up, save names 東 南 西 北 in the settings
//                         dialog when the session has none, which restarts the program
//   VESK_DRIVER_LIFETIME  milliseconds after which the event loop ends (default 60000)
#include "program/start_program.h"
#include "ui/common/error_box.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

void log(const QString& kind, const QString& text)
{
    QString line = kind + u' ' + QString::number(::getpid()) + u' ' + text;
    line.replace(u'\n', u' ');
    const QByteArray bytes = line.toUtf8() + '\n';
    const int fd = ::open(qgetenv("VESK_DRIVER_LOG").constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        std::_Exit(90);
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::_Exit(91);
    ::close(fd);
}

QMainWindow* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"Form1" && widget->isVisible())
            return qobject_cast<QMainWindow*>(widget);
    }
    return nullptr;
}

QWidget* shownWindow(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Names typed in the settings dialog and "設定" pressed: saved, then the restart.
void saveNamesIfNone(QMainWindow* main)
{
    main->findChild<QAction*>(QStringLiteral("pref"))->trigger();
    QWidget* settings = shownWindow(QStringLiteral("Form2"));
    if (!settings)
        std::_Exit(92);
    const QStringList names = {QStringLiteral("東"), QStringLiteral("南"), QStringLiteral("西"),
                               QStringLiteral("北")};
    for (int p = 1; p <= 4; ++p) {
        auto* edit = settings->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(p));
        if (!edit)
            std::_Exit(93);
        if (!edit->text().isEmpty()) { // a session with names: this is the restarted copy
            settings->hide();
            main->show();
            return;
        }
        edit->setText(names[p - 1]);
    }
    settings->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vesk::program::SetUpApplication(app);
    const bool yes = qgetenv("VESK_DRIVER_ANSWER") == "yes";
    vesk::ui::SetBoxInterceptorForTesting([yes](const vesk::ui::ShownBox& box) {
        if (box.icon == vesk::ui::BoxIcon::Question) {
            log(QStringLiteral("QUESTION"), box.text);
            return yes ? vesk::ui::BoxAnswer::Yes : vesk::ui::BoxAnswer::No;
        }
        log(QStringLiteral("BOX"), box.text);
        std::_Exit(3);
    });

    auto* watch = new QTimer(&app);
    QObject::connect(watch, &QTimer::timeout, &app, [watch] {
        QMainWindow* main = mainWindow();
        if (!main)
            return;
        watch->stop();
        const auto* note = main->findChild<QLabel*>(QStringLiteral("folderNote"));
        log(QStringLiteral("SHOWN"), note ? note->text() : QString());
        if (const auto* flags = main->findChild<QLabel*>(QStringLiteral("settingsNote")))
            log(QStringLiteral("NOTE"), flags->text());
        if (qgetenv("VESK_DRIVER_RESTART") == "1")
            saveNamesIfNone(main);
    });
    watch->start(20);
    bool ok = false;
    const int lifetime = qEnvironmentVariableIntValue("VESK_DRIVER_LIFETIME", &ok);
    QTimer::singleShot(ok ? lifetime : 60000, &app, &QCoreApplication::quit);

    const int status = vesk::program::RunThisProgram(app);
    log(QStringLiteral("EXIT"), QString::number(status));
    return status;
}

// The program's own start, as main() runs it, for tests that start real processes: every
// box is written to a log instead of shown (a real box would wait for a click that never
// comes) and ends the process, questions are answered as told, and the log says when the
// main window is up. Set by the environment, which a restart passes on:
//   VESK_DRIVER_LOG       file the lines are appended to (one write each):
//                         "SHOWN <pid> <status bar note>", "PLACE <pid> <x,y,w,h of the
//                         main window when shown>", "BOX <pid> <text>",
//                         "QUESTION <pid> <text>", "EXIT <pid> <status>", and
//                         "NOTE <pid> <text>" for the note on the settings file's values
//   VESK_DRIVER_ANSWER    "yes" answers questions with はい, anything else いいえ
//   VESK_DRIVER_RESTART   "1": once the window is up, save names 東 南 西 北 in the settings
//                         dialog when the session has none, which restarts the program;
//                         the main window is first moved to 333,222 and made 700 × 400
//   VESK_DRIVER_LIFETIME  milliseconds after which the event loop ends (default 60000)
//   VESK_DRIVER_STDIN     "1": commands on standard input, one a line, each answered in the log
//                         once done: "record S1 … S6" (a score, or "-" for an empty field)
//                         types the scores into the score-entry dialog and presses OK
//                         ("RECORDED <pid>"); "undo" takes the last hanchan back through the
//                         menu, answering as VESK_DRIVER_ANSWER says ("UNDONE <pid>");
//                         "rate N" saves rate N in the settings dialog, which restarts the
//                         program ("SAVED <pid>" just before).
#include "program/start_program.h"
#include "ui/common/error_box.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSocketNotifier>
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
    const QRect moved(333, 222, 700, 400);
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
    main->setGeometry(moved);
    settings->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
}

// One command from standard input, carried out as a user would through the windows.
void runCommand(const QString& line)
{
    QMainWindow* main = mainWindow();
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (!main || words.isEmpty())
        return;
    if (words.first() == u"record" && words.size() == 7) {
        main->findChild<QAction*>(QStringLiteral("enter"))->trigger();
        QWidget* entry = shownWindow(QStringLiteral("Form3"));
        if (!entry)
            std::_Exit(94);
        for (int p = 1; p <= 6; ++p) {
            auto* field = entry->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(p));
            if (!field)
                std::_Exit(95);
            field->setText(words[p] == u"-" ? QString() : words[p]);
        }
        entry->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        log(QStringLiteral("RECORDED"), line);
    } else if (words.first() == u"rate" && words.size() == 2) {
        main->findChild<QAction*>(QStringLiteral("pref"))->trigger();
        QWidget* settings = shownWindow(QStringLiteral("Form2"));
        auto* rate = settings ? settings->findChild<QComboBox*>(QStringLiteral("Combo1")) : nullptr;
        if (!rate)
            std::_Exit(96);
        rate->setEditText(words[1]);
        log(QStringLiteral("SAVED"), line);
        settings->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    } else if (words.first() == u"undo") {
        main->findChild<QAction*>(QStringLiteral("undo"))->trigger();
        log(QStringLiteral("UNDONE"), line);
    }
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
        const QRect place = main->geometry();
        log(QStringLiteral("PLACE"), QStringLiteral("%1,%2,%3,%4")
                                         .arg(place.x())
                                         .arg(place.y())
                                         .arg(place.width())
                                         .arg(place.height()));
        if (const auto* flags = main->findChild<QLabel*>(QStringLiteral("settingsNote")))
            log(QStringLiteral("NOTE"), flags->text());
        if (qgetenv("VESK_DRIVER_RESTART") == "1")
            saveNamesIfNone(main);
    });
    watch->start(20);
    bool ok = false;
    const int lifetime = qEnvironmentVariableIntValue("VESK_DRIVER_LIFETIME", &ok);
    QTimer::singleShot(ok ? lifetime : 60000, &app, &QCoreApplication::quit);

    if (qgetenv("VESK_DRIVER_STDIN") == "1") {
        auto* input = new QSocketNotifier(0, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, &app, [input] {
            static QByteArray pending;
            char buffer[4096];
            const ssize_t got = ::read(0, buffer, sizeof buffer);
            if (got <= 0) {
                input->setEnabled(false);
                return;
            }
            pending.append(buffer, got);
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
                const QString line = QString::fromUtf8(pending.left(end)).trimmed();
                pending.remove(0, end + 1);
                runCommand(line);
            }
        });
    }

    const int status = vesk::program::RunThisProgram(app);
    log(QStringLiteral("EXIT"), QString::number(status));
    return status;
}

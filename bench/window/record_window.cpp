// Records one hanchan through the program's windows, as a user does: the main window is on
// screen and painted, the score-entry dialog open with four scores typed; then "OK" is
// pressed and the events run until the main window has painted what changed. Everything
// from the press to that painted frame happens inside recordThroughWindow(), which
// record_window.sh counts alone under callgrind (--toggle-collect).
//
//   vesk-record-window SESSION_DIR [--paints]
//
// With --paints it also prints, one line each, every widget of the main window painted
// during the recording, with the region it painted (what a change repaints).
#include "app/session.h"
#include "program/start_program.h"
#include "ui/common/window_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <cstdio>

using namespace vesk;

namespace {

// Runs every posted event, paints included, until none is left.
void Settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class PaintLog : public QObject {
public:
    using QObject::QObject;
    bool on = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (on && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == u"Form1") {
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            const QRect r = region.boundingRect();
            const QObject* named = watched;
            while (named && (named->objectName().isEmpty() ||
                             named->objectName().startsWith(QLatin1String("qt_"))))
                named = named->parent();
            std::printf("  painted %s %s (in %s): %d,%d %dx%d\n",
                        watched->metaObject()->className(), qPrintable(watched->objectName()),
                        named ? qPrintable(named->objectName()) : "", r.x(), r.y(), r.width(),
                        r.height());
            if (region.rectCount() > 1) {
                for (const QRect& part : region)
                    std::printf("    %d,%d %dx%d\n", part.x(), part.y(), part.width(),
                                part.height());
            }
        }
        return false;
    }
};

} // namespace

// Not inlined, so that callgrind can count it by name.
__attribute__((noinline)) void recordThroughWindow(QPushButton* ok)
{
    ok->click();
    Settle();
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: vesk-record-window SESSION_DIR [--paints]\n", stderr);
        return 2;
    }
    program::SetUpApplication(app);
    Session session(args[1]);
    session.LoadSession();
    const int before = session.night().hanchanCount();
    auto* log = new PaintLog(&app);
    app.installEventFilter(log);

    ui::WindowRegistry windows;
    program::RegisterProgramWindows(windows, session);
    windows.show(ui::WindowId::Main);
    Settle();
    QWidget* entry = windows.show(ui::WindowId::ScoreEntry);
    Settle();
    const QStringList scores{QStringLiteral("40000"), QStringLiteral("30000"),
                             QStringLiteral("20000"), QStringLiteral("10000")};
    for (int i = 0; i < scores.size(); ++i)
        entry->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i + 1))->setText(scores[i]);
    Settle();

    log->on = args.contains(QStringLiteral("--paints"));
    recordThroughWindow(entry->findChild<QPushButton*>(QStringLiteral("Command1")));
    log->on = false;

    const int after = session.night().hanchanCount();
    std::printf("%d hanchans, then %d\n", before, after);
    delete windows.existing(ui::WindowId::Main); // it views the session's night
    delete windows.existing(ui::WindowId::ScoreEntry);
    return after == before + 1 ? 0 : 1;
}

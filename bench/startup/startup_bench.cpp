// Time from process start to the first painted main window: the program opening a session
// of 10,000 hanchans against a bare Qt window holding two empty table views. One binary
// plays both parts as a child of itself, so loading and linking cost the same in both;
// the driver alternates the two and reports medians and their ratio.
//
//   vesk-startup-bench [runs]             driver (default 15 runs of each)
//   vesk-startup-bench --child vesk DIR   the program's own start on the session in DIR
//   vesk-startup-bench --child bare       the bare window
//   vesk-startup-bench --child label      a bare window showing one Japanese label, the floor
//                                         of any window that shows Japanese (first_paint.sh)
#include "program/start_program.h"
#include "store/session_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Hanchans = 10000;

// Ends the child as soon as the first paint of its main window has finished.
class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == u"Form1") {
            seen_ = true;
            // Posted, so it runs once this whole paint (children included) is done.
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int RunChild(int argc, char* argv[], const QString& mode, const QString& folder)
{
    QApplication app(argc, argv);
    app.installEventFilter(new FirstPaint(&app));
    if (mode == u"vesk") {
        vesk::program::SetUpApplication(app);
        return vesk::program::RunProgram(app, folder);
    }
    QWidget window;
    window.setObjectName(QStringLiteral("Form1"));
    window.resize(452, 286);
    if (mode == u"label") {
        auto* label = new QLabel(QStringLiteral("ザ！ネモラ！Vesk！！"), &window);
        label->move(8, 8);
        window.show();
        return app.exec();
    }
    auto* money = new QTableView(&window);
    money->setGeometry(8, 56, 427, 52);
    auto* scores = new QTableView(&window);
    scores->setGeometry(8, 112, 427, 162);
    window.show();
    return app.exec();
}

void WriteLongSession(const QString& folder)
{
    vesk::SessionStore store(folder);
    vesk::SessionSettings settings;
    settings.names = {QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"),
                      QStringLiteral("田中"), QStringLiteral("伊藤"), QStringLiteral("渡辺")};
    store.WriteSettings(settings);

    QRandomGenerator random(20240601);
    QList<vesk::HanchanRecord> records{vesk::HanchanRecord{}};
    for (int n = 1; n <= Hanchans; ++n) {
        vesk::HanchanRecord record{qint16(n), {}};
        record.scores.fill(vesk::AbsentScore);
        // Four of the six sit down, in turn; their points add up to 100000.
        qint32 rest = 100000;
        for (int k = 0; k < 4; ++k) {
            const int seat = (n + k) % 6;
            const qint32 points = k < 3 ? qint32(random.bounded(-100, 500)) * 100 : rest;
            record.scores[seat] = points;
            rest -= points;
        }
        records.append(record);
    }
    store.RewriteScoreFile(records);
}

struct Timing {
    double median = 0;
    double mean = 0;
};

Timing Summarise(QList<double> times)
{
    std::sort(times.begin(), times.end());
    Timing timing;
    timing.median = times.size() % 2 ? times[times.size() / 2]
                                     : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    for (double t : times)
        timing.mean += t / times.size();
    return timing;
}

// Milliseconds from starting the child to its "shown".
double TimeChild(const QString& self, const QStringList& arguments)
{
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(self, arguments);
    if (!child.waitForStarted(10000))
        qFatal("cannot start %s", qPrintable(self));
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            qFatal("child ended without showing its window: %s",
                   child.readAllStandardError().constData());
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(10000);
    return elapsed;
}

int RunDriver(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    WriteLongSession(dir.path());
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList vesk{QStringLiteral("--child"), QStringLiteral("vesk"), dir.path()};
    const QStringList bare{QStringLiteral("--child"), QStringLiteral("bare")};

    // One of each first, unmeasured, so that both find the libraries in the page cache.
    TimeChild(self, vesk);
    TimeChild(self, bare);
    QList<double> veskTimes, bareTimes;
    for (int i = 0; i < runs; ++i) {
        veskTimes.append(TimeChild(self, vesk));
        bareTimes.append(TimeChild(self, bare));
    }
    const Timing v = Summarise(veskTimes);
    const Timing b = Summarise(bareTimes);
    std::printf("start to first paint, %d runs each, platform %s\n", runs,
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))));
    std::printf("  vesk, %d hanchans: median %.1f ms, mean %.1f ms\n", Hanchans, v.median, v.mean);
    std::printf("  bare window:        median %.1f ms, mean %.1f ms\n", b.median, b.mean);
    std::printf("  ratio of medians:   %.2f\n", v.median / b.median);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, QString::fromLocal8Bit(argv[2]),
                        argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    return RunDriver(argc, argv);
}

// The LAN view under load, in the program's own event loop: a session with the view on over
// the loopback, hanchans recorded through Session::RecordHanchan (the road of the score-entry
// dialog), and the clients of load_clients.py in a process of their own. Measured here: each
// update's delay from the recording to its arrival on every page (median and worst), the
// longest gap between the ticks of a 10 ms timer in this event loop, and the memory (VmRSS)
// before, at its highest and at the end.
//
//   vesk-lanview-bench listeners   200 pages on the stream while 100 hanchans are recorded
//   vesk-lanview-bench alone       the same 100 hanchans with the view on and nobody
//                                  watching: the event loop's own gaps on this machine
//   vesk-lanview-bench crowd       1,000 idle connections, 50 clients sending a byte a second
//                                  and one sending a 64 MB header, while one page listens and
//                                  a hanchan is recorded every half second
//   vesk-lanview-bench pipeline    16 connections from one address sending valid requests
//                                  back to back for 40 s without reading an answer, while a
//                                  phone of another address loads the page and its data
//                                  every half second; the memory is followed for 5 s after
//                                  they close
//   vesk-lanview-bench streams     16 event streams from each of 16 addresses (every slot),
//                                  each reopened a second after the program drops it, while a
//                                  phone of a new address loads the page and its data
//   vesk-lanview-bench SCENARIO N  the clients wait N times longer: for a run under callgrind,
//                                  `valgrind --tool=callgrind
//                                  --toggle-collect='vesk::lanview::LanView::rebuild*'`, which
//                                  counts the instructions of making and sending each page
//
// Every connection goes to 127.0.0.0/8 and the clients stop by themselves.
#include "app/session.h"
#include "lanview/lan_view.h"
#include "store/session_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace vesk;

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now); // the clock Python's time.monotonic_ns() reads
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 rssKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

struct Scenario {
    QStringList clientArguments;
    int hanchans;
    int intervalMilliseconds;
    int listeners;
    int seconds = 0; // when not the hanchans' time
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString name = app.arguments().value(1, QStringLiteral("listeners"));
    Scenario scenario;
    if (name == u"listeners") {
        scenario = {{QStringLiteral("--listeners"), QStringLiteral("200")}, 100, 100, 200};
    } else if (name == u"alone") {
        scenario = {{}, 100, 100, 0};
    } else if (name == u"crowd") {
        scenario = {{QStringLiteral("--listeners"), QStringLiteral("1"), QStringLiteral("--idle"),
                     QStringLiteral("1000"), QStringLiteral("--slow"), QStringLiteral("50"),
                     QStringLiteral("--big")},
                    40,
                    500,
                    1};
    } else if (name == u"pipeline") {
        scenario = {{QStringLiteral("--pipeline"), QStringLiteral("16"), QStringLiteral("--probe")},
                    0,
                    0,
                    0,
                    40};
    } else if (name == u"streams") {
        scenario = {{QStringLiteral("--streams"), QStringLiteral("16"), QStringLiteral("16"),
                     QStringLiteral("--probe")},
                    20,
                    1000,
                    0,
                    20};
    } else {
        std::fprintf(stderr, "usage: vesk-lanview-bench listeners|alone|crowd|pipeline|streams\n");
        return 2;
    }

    QTemporaryDir dir;
    SessionStore store(dir.path());
    SessionSettings settings;
    settings.names = {QStringLiteral("東"),
                      QStringLiteral("南"),
                      QStringLiteral("西"),
                      QStringLiteral("北"),
                      {},
                      {}};
    store.WriteSettings(settings);
    Session session(dir.path());
    session.LoadSession();
    lanview::LanView view(session);
    view.setAddressSource([] { return QList<QHostAddress>{QHostAddress::LocalHost}; });
    view.setPort(0);
    if (!view.switchOn()) {
        std::fprintf(stderr, "%s\n", qPrintable(view.problem()));
        return 1;
    }

    // The event loop's health: the longest wait between two ticks of a 10 ms timer.
    QElapsedTimer tick;
    qint64 longestGap = 0;
    // RecordHanchan writes and syncs the score file in the same turn of the event loop; its
    // own time is taken out of the gap it falls into, to show what is left for the view.
    qint64 recording = 0;
    qint64 longestRecording = 0;
    qint64 longestBesideRecording = 0;
    qint64 peakRss = 0;
    bool measuring = false;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &app, [&] {
        if (measuring) {
            const qint64 gap = tick.nsecsElapsed();
            longestGap = std::max(longestGap, gap);
            longestBesideRecording = std::max(longestBesideRecording, gap - recording);
        }
        recording = 0;
        tick.start();
    });
    ticker.start(10);
    QTimer memory;
    QObject::connect(&memory, &QTimer::timeout, &app,
                     [&] { peakRss = std::max(peakRss, rssKilobytes()); });
    memory.start(100);
    const qint64 rssBefore = rssKilobytes();

    // Under callgrind the program runs many times slower: the clients wait as much longer.
    const int slower = std::max(1, app.arguments().value(2).toInt());
    const int seconds =
        (scenario.seconds > 0 ? scenario.seconds
                              : scenario.hanchans * scenario.intervalMilliseconds / 1000 + 5) *
        slower;
    QProcess clients;
    clients.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The token as one "--token=…" argument: a token may begin with '-', which the clients'
    // argument parser would take for an option of its own and refuse.
    clients.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(VESK_LOAD_CLIENTS), QStringLiteral("--port"),
                              QString::number(view.port()),
                              QStringLiteral("--token=") + QString::fromLatin1(view.token()),
                              QStringLiteral("--seconds"), QString::number(seconds)} +
                      scenario.clientArguments);

    QList<QPair<quint64, qint64>> recorded; // version, when
    QTimer recorder;
    int left = scenario.hanchans;
    QObject::connect(&recorder, &QTimer::timeout, &app, [&] {
        const int k = scenario.hanchans - left;
        Scores scores{40000, 30000, 20000, 10000, AbsentScore, AbsentScore};
        std::rotate(scores.begin(), scores.begin() + k % 4, scores.begin() + 4);
        // The page is made on the next turn of the event loop, as the next version.
        recorded.append({view.version() + 1, monotonicNs()});
        QElapsedTimer record;
        record.start();
        session.RecordHanchan(scores, {});
        recording += record.nsecsElapsed();
        longestRecording = std::max(longestRecording, record.nsecsElapsed());
        if (--left == 0)
            recorder.stop();
    });

    QByteArray output;
    QObject::connect(&clients, &QProcess::readyReadStandardOutput, &app, [&] {
        output += clients.readAllStandardOutput();
        if (!measuring && output.contains("READY\n")) {
            measuring = true;
            tick.start();
            if (scenario.hanchans > 0)
                recorder.start(scenario.intervalMilliseconds);
        }
    });
    // Once the clients have closed every connection: the memory each second for five more.
    QList<qint64> rssAfterClose;
    QTimer afterClose;
    QObject::connect(&afterClose, &QTimer::timeout, &app, [&] {
        rssAfterClose.append(rssKilobytes());
        if (rssAfterClose.size() == 5)
            app.quit();
    });
    QObject::connect(&clients, &QProcess::finished, &app, [&] {
        measuring = false;
        afterClose.start(1000);
    });
    QTimer::singleShot((seconds + 60) * 1000, &app, [&] {
        std::fprintf(stderr, "the clients did not finish\n");
        clients.kill();
        app.quit();
    });
    app.exec();
    measuring = false;
    output += clients.readAllStandardOutput();
    const qint64 rssAfter = rssAfterClose.value(0, rssKilobytes());

    const QJsonObject result =
        QJsonDocument::fromJson(output.mid(output.lastIndexOf("\n{") + 1)).object();
    const QJsonObject arrivals = result[QStringLiteral("arrivals")].toObject();
    std::vector<double> delays;
    int missing = 0;
    for (const auto& [version, when] : recorded) {
        const QJsonArray times = arrivals[QString::number(version)].toArray();
        missing += scenario.listeners - int(times.size());
        for (const QJsonValue time : times)
            delays.push_back(double(time.toInteger() - when) / 1e6);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("scenario %s: %d hanchans, %d pages listening (%d connected, %d refused)\n",
                qPrintable(name), int(recorded.size()), scenario.listeners,
                result[QStringLiteral("connected")].toInt(),
                result[QStringLiteral("refused")].toInt());
    if (!delays.empty())
        std::printf("update delay: median %.1f ms, worst %.1f ms over %zu arrivals, %d missing\n",
                    delays[delays.size() / 2], delays.back(), delays.size(), missing);
    std::printf("longest gap of the 10 ms timer: %.1f ms; without the recording's own time in "
                "it: %.1f ms (the longest recording took %.1f ms)\n",
                double(longestGap) / 1e6, double(longestBesideRecording) / 1e6,
                double(longestRecording) / 1e6);
    std::printf("memory (VmRSS): %lld kB before, %lld kB at most, %lld kB after\n", rssBefore,
                std::max(peakRss, rssAfter), rssAfter);
    if (!rssAfterClose.isEmpty()) {
        QStringList seconds;
        for (const qint64 rss : std::as_const(rssAfterClose))
            seconds.append(QString::number(rss));
        std::printf("memory (VmRSS) 1 … %d s after the clients closed: %s kB\n",
                    int(rssAfterClose.size()), qPrintable(seconds.join(QStringLiteral(", "))));
    }
    const QJsonArray probes = result[QStringLiteral("probes")].toArray();
    if (!probes.isEmpty()) {
        std::vector<double> loads;
        int failed = 0;
        for (const QJsonValue probe : probes) {
            loads.push_back(probe[0].toDouble());
            failed += probe[1].toBool() ? 0 : 1;
        }
        std::sort(loads.begin(), loads.end());
        std::printf("phone of a new address, page and data: %zu loads, %d failed, median %.1f ms, "
                    "worst %.1f ms\n",
                    loads.size(), failed, loads[loads.size() / 2], loads.back());
    }
    if (const int pipelined = result[QStringLiteral("pipelined")].toInt())
        std::printf("requests pipelined and never read: %d\n", pipelined);
    std::printf("connections dropped by the program and reopened: %d\n",
                result[QStringLiteral("reopened")].toInt());
    std::printf("connections held at the end: %d\n", view.connectionCount());
    return 0;
}

// Opening 成績 and グラフ on a night of 10,000 hanchans, each from cold: the files replayed,
// the statistics or the chart's series worked out, the window built and painted once.
// Each run starts from a freshly loaded session, so nothing is cached from the run before.
// As in the program, the main window is already on screen when the first window opens; the
// first run of each window is still shown apart, since it alone pays for the table view's
// and the chart's first use in the process. Then the median and the slowest of the other
// runs, and the parts of the road timed alone.
//
//   vesk-summary-bench [runs] [hanchans]     (default 15 runs, 10,000 hanchans)
//
// Run it under Xvfb or with QT_QPA_PLATFORM=offscreen.
#include "../replay/session_files.h"
#include "app/night_summary.h"
#include "app/read_night.h"
#include "app/session.h"
#include "ui/common/window_registry.h"
#include "ui/summary/summary_hub.h"
#include "ui/summary/summary_menu.h"
#include "ui/wiring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace vesk;

namespace {

struct Figures {
    QList<double> millis;

    void add(const QElapsedTimer& timer) { millis.append(timer.nsecsElapsed() / 1e6); }
    double first() const { return millis.first(); }
    // Of the runs after the first (all of them when there is only one).
    QList<double> warm() const { return millis.size() > 1 ? millis.mid(1) : millis; }
    double median() const
    {
        QList<double> sorted = warm();
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double slowest() const
    {
        const QList<double> w = warm();
        return *std::max_element(w.begin(), w.end());
    }
};

// Shows the window from a fresh session and paints it; returns when the paint is done.
void openWindow(const QString& folder, ui::WindowId id, Figures& figures)
{
    Session session(folder);
    session.LoadSession();
    ui::WindowRegistry windows;
    ui::RegisterSummaryWindows(windows, session);

    QElapsedTimer timer;
    timer.start();
    QWidget* window = windows.show(id);
    window->grab(); // lays out and paints the whole window
    figures.add(timer);
    delete window;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int runs = args.size() > 1 ? std::max(2, args[1].toInt()) : 15;
    const int hanchans = args.size() > 2 ? std::clamp(args[2].toInt(), 1, 32767) : 10000;

    QTemporaryDir dir;
    bench::WriteSession(dir.path(), hanchans);
    const SessionStore store(dir.path());

    Session program(dir.path());
    program.LoadSession();
    ui::WindowRegistry programWindows;
    ui::RegisterMainWindow(programWindows, program);
    programWindows.show(ui::WindowId::Main)->grab();

    Figures statistics, chart, replay, numbers, series;
    for (int run = 0; run < runs; ++run) {
        openWindow(dir.path(), ui::WindowId::Statistics, statistics);
        openWindow(dir.path(), ui::WindowId::Chart, chart);

        // The parts: the replay, then what each window works out from it.
        QElapsedTimer timer;
        timer.start();
        const Night night = ReadNight(store);
        replay.add(timer);
        timer.restart();
        const QList<PlayerStatistics> rows = NightStatistics(night);
        numbers.add(timer);
        timer.restart();
        const QList<BalanceSeries> lines = BalanceChartSeries(night);
        series.add(timer);
        if (rows.isEmpty() || lines.isEmpty())
            return 1;
    }

    std::printf(
        "%d hanchans, %d runs, milliseconds: first run, then median / slowest of the others\n",
        hanchans, runs);
    auto line = [](const char* what, const Figures& f) {
        std::printf("  %-24s %7.1f   %7.1f / %7.1f\n", what, f.first(), f.median(), f.slowest());
    };
    line("open statistics", statistics);
    line("open chart", chart);
    line("  replay of the files", replay);
    line("  statistics from it", numbers);
    line("  chart series from it", series);
    delete programWindows.existing(ui::WindowId::Main); // it views `program`'s tables
    return 0;
}

// Opening 成績 and グラフ on a night of 10,000 hanchans, each from cold: the files replayed,
// the statistics or the chart's series worked out, the window built and painted once.
// Each run starts from a freshly loaded session, so nothing is cached from the run before.
// Prints the median and the slowest of the runs, and the parts of the median run's road.
//
//   vesk-summary-bench [runs] [hanchans]     (default 15 runs, 10,000 hanchans)
//
// Run it under Xvfb or with QT_QPA_PLATFORM=offscreen.
#include "../replay/session_files.h"
#include "app/night_summary.h"
#include "app/session.h"
#include "ui/common/window_registry.h"
#include "ui/summary/summary_hub.h"
#include "ui/summary/summary_menu.h"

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
    double median() const
    {
        QList<double> sorted = millis;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double slowest() const { return *std::max_element(millis.begin(), millis.end()); }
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
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 15;
    const int hanchans = args.size() > 2 ? std::clamp(args[2].toInt(), 1, 32767) : 10000;

    QTemporaryDir dir;
    bench::WriteSession(dir.path(), hanchans);
    const SessionStore store(dir.path());

    Figures statistics, chart, replay, numbers, series;
    for (int run = 0; run < runs; ++run) {
        openWindow(dir.path(), ui::WindowId::Statistics, statistics);
        openWindow(dir.path(), ui::WindowId::Chart, chart);

        // The parts: the replay, then what each window works out from it.
        QElapsedTimer timer;
        timer.start();
        const NightReplay night = NightReplay::FromStore(store);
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

    std::printf("%d hanchans, %d runs, milliseconds (median / slowest)\n", hanchans, runs);
    std::printf("  open 成績 (statistics)   %7.1f / %7.1f\n", statistics.median(),
                statistics.slowest());
    std::printf("  open グラフ (chart)      %7.1f / %7.1f\n", chart.median(), chart.slowest());
    std::printf("    replay of the files    %7.1f / %7.1f\n", replay.median(), replay.slowest());
    std::printf("    statistics from it     %7.1f / %7.1f\n", numbers.median(), numbers.slowest());
    std::printf("    chart series from it   %7.1f / %7.1f\n", series.median(), series.slowest());
    return 0;
}

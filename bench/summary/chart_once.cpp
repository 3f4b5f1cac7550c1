// Paints the balance chart of a generated night of N hanchans once, into an image of the
// given size: the chart's paint as a process of its own, to be counted under callgrind
// (chart_cost.sh counts BalanceChart::paint alone), and the image to compare pixel by pixel
// with another build's.
//
//   vesk-chart-once HANCHANS [WIDTH HEIGHT] [IMAGE.png]      (default 760 × 460)
//   vesk-chart-once --shown HANCHANS [WIDTH HEIGHT] [IMAGE.png]
//
// With --shown the chart is a window on screen instead: firstPaint() shows it and runs its
// first paint, then exposeAgain() has it paint all of itself once more with nothing changed,
// as when another window uncovers it (chart_expose.sh counts each alone); the image is
// what the window then shows.
#include "../replay/session_files.h"
#include "app/night.h"
#include "app/night_summary.h"
#include "app/read_night.h"
#include "ui/summary/balance_chart.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

// Not inlined, so that callgrind can count each by name.
__attribute__((noinline)) void firstPaint(QWidget* chart)
{
    chart->show(); // its window is exposed, and so painted, by the events that follow
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

__attribute__((noinline)) void exposeAgain(QWidget* chart)
{
    chart->repaint();
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool shown = args.size() > 1 && args[1] == u"--shown";
    if (shown)
        args.removeAt(1);
    if (args.size() < 2) {
        std::fputs("usage: vesk-chart-once [--shown] HANCHANS [WIDTH HEIGHT] [IMAGE.png]\n",
                   stderr);
        return 2;
    }
    const int hanchans = std::clamp(args[1].toInt(), 1, 32767);
    const QSize size = args.size() >= 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize(760, 460);

    QTemporaryDir dir;
    vesk::bench::WriteSession(dir.path(), hanchans);
    const vesk::Night night = vesk::ReadNight(vesk::SessionStore(dir.path()));

    vesk::ui::BalanceChart chart;
    chart.setSeries(vesk::BalanceChartSeries(night));
    QImage image;
    if (shown) {
        chart.resize(size);
        firstPaint(&chart);
        exposeAgain(&chart);
        image = chart.grab().toImage();
    } else {
        image = chart.render(size);
    }
    if (args.size() == 3 || args.size() == 5) {
        if (!image.save(args.last()))
            return 1;
    }
    return image.isNull() ? 1 : 0;
}

// Paints the balance chart of a generated night of N hanchans once, into an image of the
// given size: the chart's paint as a process of its own, to be counted under callgrind
// (chart_cost.sh counts BalanceChart::paint alone), and the image to compare pixel by pixel
// with another build's.
//
//   vesk-chart-once HANCHANS [WIDTH HEIGHT] [IMAGE.png]      (default 760 × 460)
#include "../replay/session_files.h"
#include "app/night.h"
#include "app/night_summary.h"
#include "app/read_night.h"
#include "ui/summary/balance_chart.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: vesk-chart-once HANCHANS [WIDTH HEIGHT] [IMAGE.png]\n", stderr);
        return 2;
    }
    const int hanchans = std::clamp(args[1].toInt(), 1, 32767);
    const QSize size = args.size() >= 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize(760, 460);

    QTemporaryDir dir;
    vesk::bench::WriteSession(dir.path(), hanchans);
    const vesk::Night night = vesk::ReadNight(vesk::SessionStore(dir.path()));

    vesk::ui::BalanceChart chart;
    chart.setSeries(vesk::BalanceChartSeries(night));
    const QImage image = chart.render(size);
    if (args.size() == 3 || args.size() == 5) {
        if (!image.save(args.last()))
            return 1;
    }
    return image.isNull() ? 1 : 0;
}

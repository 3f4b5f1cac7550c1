// The balance chart on screen: an expose paints from the kept drawing, which is the same
// picture a full draw makes, and the drawing is made again only when what it shows, its size,
// its font or its language changed.
#include "app/night_summary.h"
#include "ui/summary/balance_chart.h"

#include <QBackingStore>
#include <QTest>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

namespace {

// Three players over `hanchans` hanchans, the third sitting out every fifth.
QList<BalanceSeries> MadeNight(int hanchans)
{
    // Each series starts with one point at 0 marked as not played, so it ends with hanchans + 1
    // points. Each step adds ((k * 7 + player * 13) % 21 - 10) * 100, which lies between -1000 and
    // 1000. For example, player 1 at k = 1 adds (20 - 10) * 100 = 1000, so the points become {0,
    // 1000}.
    QList<BalanceSeries> series;
    for (int player = 1; player <= 3; ++player) {
        BalanceSeries s{player, u"player %1"_s.arg(player), {0}, {false}};
        for (int k = 1; k <= hanchans; ++k) {
            const bool plays = player != 3 || k % 5 != 0;
            // Points are running totals: each new point is the previous one plus this hanchan's
            // change, and a sat-out hanchan repeats the previous value.
            s.points.push_back(s.points.back() +
                               (plays ? ((k * 7 + player * 13) % 21 - 10) * 100 : 0));
            s.played.push_back(plays);
        }
        series << s;
    }
    return series;
}

// What the window shows, as its backing store holds it: not drawn afresh, as grab() would.
QImage OnScreen(QWidget& window)
{
    // If the backing store is not held as an image, a null image comes back, and SamePixels then
    // fails on the size.
    QPaintDevice* device = window.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return {};
    const QImage& image = *static_cast<QImage*>(device);
    // The backing store can be larger than the window, so only the window's area is kept, in
    // device pixels. At 520x320 and a ratio of 2, that is 1040x640.
    return image.copy(
        QRect(QPoint(0, 0), (QSizeF(window.size()) * image.devicePixelRatio()).toSize()));
}

QImage FullDraw(const BalanceChart& chart)
{
    // Uses the widget's own size and pixel ratio so that the result can match the backing store
    // pixel for pixel.
    return chart.render(chart.size(), chart.devicePixelRatioF());
}

bool SamePixels(const QImage& a, const QImage& b)
{
    // Both sides are brought to one format, so equal pixels held in different formats still
    // compare equal.
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                                       b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestBalanceChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exposePaintsWhatAFullDrawDoes_data();
    void exposePaintsWhatAFullDrawDoes();
    void drawnAgainOnlyWhenSomethingChanged_data();
    void drawnAgainOnlyWhenSomethingChanged();
};

void TestBalanceChart::exposePaintsWhatAFullDrawDoes_data()
{
    QTest::addColumn<int>("hanchans");
    QTest::newRow("short night, every point and marker") << 30;
    // 3000 points are far more than the 520 pixel columns, so this row exercises the thinned
    // drawing.
    QTest::newRow("long night, thinned by pixel column") << 3000;
}

void TestBalanceChart::exposePaintsWhatAFullDrawDoes()
{
    QFETCH(int, hanchans);
    BalanceChart chart;
    chart.setSeries(MadeNight(hanchans));
    chart.resize(520, 320);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The kept drawing may be made after the expose, so this waits until it exists.
    QTRY_VERIFY(!chart.drawing().isNull());
    const QImage full = FullDraw(chart);
    QVERIFY(SamePixels(chart.drawing(), full));
    QVERIFY(SamePixels(OnScreen(chart), full));

    // Parts exposed alone land where they belong.
    chart.repaint(QRect(37, 21, 150, 90));
    // This rectangle ends exactly at the right and bottom edges (300 + 220 = 520, 200 + 120 =
    // 320). The first one starts at odd offsets.
    chart.repaint(QRect(300, 200, 220, 120));
    QVERIFY(SamePixels(OnScreen(chart), full));
}

void TestBalanceChart::drawnAgainOnlyWhenSomethingChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("drawnAgain");
    QTest::newRow("expose") << u"expose"_s << false;
    QTest::newRow("part exposed") << u"part"_s << false;
    QTest::newRow("hidden and shown again") << u"show"_s << false;
    QTest::newRow("resized") << u"resize"_s << true;
    QTest::newRow("a hanchan more") << u"hanchan"_s << true;
    QTest::newRow("other steps") << u"steps"_s << true;
    QTest::newRow("other font") << u"font"_s << true;
    QTest::newRow("other language") << u"language"_s << true;
}

void TestBalanceChart::drawnAgainOnlyWhenSomethingChanged()
{
    QFETCH(QString, change);
    QFETCH(bool, drawnAgain);
    BalanceChart chart;
    chart.setSeries(MadeNight(40));
    chart.resize(480, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTRY_VERIFY(!chart.drawing().isNull());
    // A QImage keeps its cacheKey until it is replaced or altered, so an unchanged key means no
    // new drawing was made.
    const qint64 before = chart.drawing().cacheKey();

    if (change == u"expose") {
        chart.repaint();
    } else if (change == u"part") {
        chart.repaint(QRect(10, 10, 50, 50));
    } else if (change == u"show") {
        chart.hide();
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
    } else if (change == u"resize") {
        // Only the width changes, by 20 pixels.
        chart.resize(500, 300);
    } else if (change == u"hanchan") {
        // Adds one point to each series.
        chart.setSeries(MadeNight(41));
    } else if (change == u"steps") {
        chart.setSteps(u"セッション"_s, {});
    } else if (change == u"font") {
        QFont font = chart.font();
        font.setPointSizeF(font.pointSizeF() + 2);
        chart.setFont(font);
    } else {
        // Sent straight to the widget, as the application would deliver it when the language is
        // switched.
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&chart, &event);
    }
    // Every branch ends in a synchronous repaint, so any redraw the change calls for has happened
    // before the key is read.
    chart.repaint();

    QCOMPARE(chart.drawing().cacheKey() != before, drawnAgain);
    // Whether or not it was redrawn, the kept drawing and the screen must both match a full draw
    // at the current state.
    QVERIFY(SamePixels(chart.drawing(), FullDraw(chart)));
    QVERIFY(SamePixels(OnScreen(chart), FullDraw(chart)));
}

QTEST_MAIN(TestBalanceChart)
#include "tst_balance_chart.moc"

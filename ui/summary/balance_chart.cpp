#include "balance_chart.h"

#include "app/settle_up.h"
#include "formats/yen_text.h"
#include "ui/common/look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>
#include <limits>

namespace vesk::ui {

namespace {

constexpr int Margin = 12;
constexpr int MarkerSize = 8;
constexpr int MinMarkerSpacing = 10; // pixels between hanchans before markers show
constexpr int SwatchWidth = 28;

// 1, 2 or 5 times a power of ten, at least `rough`.
double niceStep(double rough)
{
    if (rough <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= rough)
            return m * power;
    }
    return 10 * power;
}

void drawMarker(QPainter& painter, int player, const QPointF& at, double size)
{
    const double r = size / 2;
    QPainterPath path;
    switch ((player - 1) % 6) {
    case 0:
        path.addEllipse(at, r, r);
        break;
    case 1:
        path.addRect(QRectF(at.x() - r * 0.9, at.y() - r * 0.9, r * 1.8, r * 1.8));
        break;
    case 2:
        path.moveTo(at.x(), at.y() - r * 1.15);
        path.lineTo(at.x() + r * 1.1, at.y() + r * 0.85);
        path.lineTo(at.x() - r * 1.1, at.y() + r * 0.85);
        path.closeSubpath();
        break;
    case 3:
        path.moveTo(at.x(), at.y() - r * 1.25);
        path.lineTo(at.x() + r * 1.25, at.y());
        path.lineTo(at.x(), at.y() + r * 1.25);
        path.lineTo(at.x() - r * 1.25, at.y());
        path.closeSubpath();
        break;
    case 4:
        path.moveTo(at.x(), at.y() + r * 1.15);
        path.lineTo(at.x() + r * 1.1, at.y() - r * 0.85);
        path.lineTo(at.x() - r * 1.1, at.y() - r * 0.85);
        path.closeSubpath();
        break;
    default: { // a plus sign
        const double t = r * 0.45;
        path.addRect(QRectF(at.x() - r * 1.1, at.y() - t, r * 2.2, 2 * t));
        path.addRect(QRectF(at.x() - t, at.y() - r * 1.1, 2 * t, r * 2.2));
        path.setFillRule(Qt::WindingFill);
        break;
    }
    }
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(BalanceChart::PlayerColour(player));
    painter.drawPath(path.simplified());
}

// Beyond six players (a season) colours and markers come round again; the line tells them
// apart.
Qt::PenStyle lineStyle(int player)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    return styles[((player - 1) / 6) % 3];
}

} // namespace

struct BalanceChart::Frame {
    QRect plot;
    QRect legend;
    double yMin = 0;
    double yMax = 1;
    double yStep = 1;
    int xStep = 1;
    int hanchans = 1;

    double x(int k) const { return plot.left() + double(k) * plot.width() / hanchans; }
    double y(double value) const
    {
        return plot.bottom() - (value - yMin) / (yMax - yMin) * plot.height();
    }
};

BalanceChart::BalanceChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("balanceChart"));
    setFont(UiFont(10));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QList<int> BalanceChart::MarkedHanchans(int hanchans, int room)
{
    QList<int> marked;
    if (hanchans <= 0 || room <= 0)
        return marked;
    const int count = std::min(hanchans, room);
    marked.reserve(count);
    // The j-th of `count` marks at the j-th fraction of the night, rounded up: the last
    // hanchan always, and gaps of whole hanchans that differ by at most one.
    for (int j = 1; j <= count; ++j)
        marked << int((qint64(j) * hanchans + count - 1) / count);
    return marked;
}

QColor BalanceChart::PlayerColour(int player)
{
    // Okabe and Ito's palette, with black for the sixth.
    static const QColor colours[] = {QColor(0x00, 0x72, 0xB2), QColor(0xD5, 0x5E, 0x00),
                                     QColor(0x00, 0x9E, 0x73), QColor(0xCC, 0x79, 0xA7),
                                     QColor(0xE6, 0x9F, 0x00), QColor(0x00, 0x00, 0x00)};
    return colours[(player - 1 + 6) % 6];
}

void BalanceChart::setSeries(QList<BalanceSeries> series)
{
    series_ = std::move(series);
    low_ = 0;
    high_ = 0;
    hanchans_ = 0;
    for (const BalanceSeries& s : series_) {
        hanchans_ = std::max(hanchans_, int(s.points.size()) - 1);
        for (const qint32 v : s.points) {
            low_ = std::min(low_, v);
            high_ = std::max(high_, v);
        }
    }
    redraw();
}

void BalanceChart::setSteps(const QString& caption, const QStringList& pointNames)
{
    stepCaption_ = caption;
    pointNames_ = pointNames;
    redraw();
}

void BalanceChart::redraw()
{
    kept_ = QImage();
    update();
}

BalanceChart::Frame BalanceChart::frameFor(const QRect& area) const
{
    Frame f;
    f.hanchans = std::max(1, hanchans_);
    const QFontMetrics fm(font());

    // Steps of at least ¥100: a night whose balances all stay at 0 still gets a scale.
    f.yStep = niceStep(std::max(800.0, double(high_) - double(low_)) / 8);
    f.yMin = std::floor(low_ / f.yStep) * f.yStep;
    f.yMax = std::ceil(high_ / f.yStep) * f.yStep;
    if (f.yMax - f.yMin < f.yStep)
        f.yMax = f.yMin + f.yStep;

    int labelWidth = fm.horizontalAdvance(tr("収支"));
    for (double v = f.yMin; v <= f.yMax + f.yStep / 2; v += f.yStep)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(YenText(qint64(std::llround(v)))));

    int legendWidth = 0;
    for (const BalanceSeries& s : series_) {
        const QString text = s.name + QStringLiteral("  ") + YenText(s.points.back());
        legendWidth = std::max(legendWidth, SwatchWidth + 8 + fm.horizontalAdvance(text));
    }
    legendWidth = std::min(legendWidth, area.width() * 2 / 5);

    // Above the plot the caption "収支" with room for half the top label below it; below it
    // a row of hanchan numbers and the caption "半荘".
    const int lineHeight = fm.height();
    const int left = area.left() + Margin + labelWidth + 8;
    const int right = area.right() - Margin - (legendWidth > 0 ? legendWidth + 2 * Margin : 0);
    const int top = area.top() + Margin + lineHeight + lineHeight / 2 + 4;
    const int bottom = area.bottom() - Margin - 2 * lineHeight - 8;
    f.plot =
        QRect(QPoint(left, top), QPoint(std::max(left + 10, right), std::max(top + 10, bottom)));
    f.legend = QRect(f.plot.right() + 2 * Margin, top, legendWidth,
                     int(series_.size()) * (lineHeight + 6));

    const int labelRoom = fm.horizontalAdvance(QString::number(f.hanchans)) + 16;
    // Whole hanchans only, however much room there is.
    f.xStep = std::max(1, int(std::lround(niceStep(double(f.hanchans) * labelRoom /
                                                   std::max(1, f.plot.width())))));
    return f;
}

// Everyone's line and markers, within the plot's clip.
void BalanceChart::paintSeries(QPainter& painter, const Frame& f) const
{
    const int markerRoom = f.plot.width() / MinMarkerSpacing;
    // Every point is drawn while each hanchan has its own marker's room. Closer together,
    // where more hanchans than pixels share a column, the line keeps only each column's
    // first, lowest, highest and last value, which looks the same.
    const bool everyPoint = f.hanchans <= markerRoom;
    // The lines are smoothed at every length, each step drawn as a straight piece with square
    // ends. Qt draws such pieces on its own fast road, at about the cost of an unsmoothed
    // line; a smoothed line with round joins costs four to eight times as much, growing with
    // the length of each level stretch. The square ends fill the corners a round join would,
    // and the markers sit on them.
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF line;
    QList<QLineF> pieces;
    for (const BalanceSeries& s : series_) {
        line.clear();
        if (everyPoint) {
            line.reserve(qsizetype(s.points.size()));
            for (std::size_t k = 0; k < s.points.size(); ++k)
                line << QPointF(f.x(int(k)), f.y(s.points[k]));
        } else {
            line.reserve(std::min(qsizetype(s.points.size()), 4 * qsizetype(f.plot.width() + 1)));
            int column = std::numeric_limits<int>::min();
            qint32 first = 0, lowest = 0, highest = 0, last = 0;
            // A column of one hanchan is one point, not four.
            auto add = [&](double x, qint32 value) {
                const QPointF point(x, f.y(value));
                if (line.isEmpty() || line.constLast() != point)
                    line << point;
            };
            auto flush = [&] {
                const double x = f.plot.left() + column + 0.5;
                add(x, first);
                add(x, lowest);
                add(x, highest);
                add(x, last);
            };
            for (std::size_t k = 0; k < s.points.size(); ++k) {
                const qint32 v = s.points[k];
                const int c = int(std::floor(f.x(int(k)))) - f.plot.left();
                if (c != column) {
                    if (column != std::numeric_limits<int>::min())
                        flush();
                    column = c;
                    first = lowest = highest = last = v;
                } else {
                    lowest = std::min(lowest, v);
                    highest = std::max(highest, v);
                    last = v;
                }
            }
            flush();
        }
        pieces.clear();
        pieces.reserve(std::max<qsizetype>(1, line.size() - 1));
        for (qsizetype i = 1; i < line.size(); ++i)
            pieces << QLineF(line[i - 1], line[i]);
        if (line.size() == 1)
            pieces << QLineF(line[0], line[0]);
        painter.setPen(
            QPen(PlayerColour(s.player), 2.2, lineStyle(s.player), Qt::SquareCap, Qt::MiterJoin));
        painter.drawLines(pieces);
    }
    // Markers stand at least their spacing apart: on a longer night at evenly spread
    // hanchans, as many as there is room for, so a player is told by shape as well as colour
    // however long the night. There a mark stands for the stretch of hanchans since the one
    // before it, and goes to the last of them the player was at the table for.
    const QList<int> marked = MarkedHanchans(hanchans_, markerRoom);
    for (const BalanceSeries& s : series_) {
        int previous = 0;
        for (const int k : marked) {
            int at = std::min(k, int(s.points.size()) - 1);
            while (at > previous && !s.played[std::size_t(at)])
                --at;
            if (at > previous)
                drawMarker(painter, s.player, QPointF(f.x(at), f.y(s.points[std::size_t(at)])),
                           MarkerSize);
            previous = k;
        }
    }
}

void BalanceChart::paint(QPainter& painter, const QRect& area) const
{
    painter.fillRect(area, Qt::white);
    painter.setFont(font());
    const QFontMetrics fm(font());
    const QColor ink(0x30, 0x30, 0x30);

    if (series_.isEmpty() || hanchans_ == 0) {
        painter.setPen(ink);
        painter.drawText(area, Qt::AlignCenter, tr("まだ半荘が記録されていません"));
        return;
    }

    const Frame f = frameFor(area);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Grid and labels of the balances.
    for (double v = f.yMin; v <= f.yMax + f.yStep / 2; v += f.yStep) {
        const int y = int(std::lround(f.y(v)));
        painter.setPen(QColor(0xE4, 0xE4, 0xE4));
        painter.drawLine(f.plot.left(), y, f.plot.right(), y);
        painter.setPen(ink);
        const QRect label(area.left() + Margin, y - fm.height() / 2,
                          f.plot.left() - 8 - area.left() - Margin, fm.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         YenText(qint64(std::llround(v))));
    }
    painter.drawText(QRect(area.left() + Margin, area.top() + Margin, f.plot.left(), fm.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, tr("収支"));

    // Hanchan numbers along the bottom.
    for (int k = f.xStep; k <= hanchans_; k += f.xStep) {
        const int x = int(std::lround(f.x(k)));
        painter.setPen(QColor(0xF0, 0xF0, 0xF0));
        painter.drawLine(x, f.plot.top(), x, f.plot.bottom());
        painter.setPen(ink);
        painter.drawLine(x, f.plot.bottom(), x, f.plot.bottom() + 4);
        const QString text = QString::number(k);
        const int w = fm.horizontalAdvance(text);
        painter.drawText(QRect(x - w, f.plot.bottom() + 6, 2 * w, fm.height()), Qt::AlignCenter,
                         text);
    }
    painter.drawText(
        QRect(f.plot.left(), f.plot.bottom() + 8 + fm.height(), f.plot.width(), fm.height()),
        Qt::AlignCenter, stepCaption_.isEmpty() ? tr("半荘") : stepCaption_);

    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f.plot);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    const int zero = int(std::lround(f.y(0)));
    painter.drawLine(f.plot.left(), zero, f.plot.right(), zero);

    // The lines.
    painter.save();
    painter.setClipRect(f.plot.adjusted(-MarkerSize, -MarkerSize, MarkerSize, MarkerSize));
    paintSeries(painter, f);
    painter.restore();

    // The legend: a piece of line with the marker, the name and the final balance.
    painter.setRenderHint(QPainter::Antialiasing, true);
    int y = f.legend.top();
    for (const BalanceSeries& s : series_) {
        const int mid = y + fm.height() / 2;
        painter.setPen(QPen(PlayerColour(s.player), 2.2, lineStyle(s.player), Qt::RoundCap));
        painter.drawLine(f.legend.left(), mid, f.legend.left() + SwatchWidth, mid);
        drawMarker(painter, s.player, QPointF(f.legend.left() + SwatchWidth / 2.0, mid),
                   MarkerSize);
        painter.setPen(ink);
        const QRect text(f.legend.left() + SwatchWidth + 8, y, f.legend.width() - SwatchWidth - 8,
                         fm.height());
        const qint32 total = s.points.back();
        const int room = text.width() - fm.horizontalAdvance(QStringLiteral("  ") + YenText(total));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(s.name, Qt::ElideRight, room));
        painter.setPen(total < 0 ? NegativeYenColour() : ink);
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, YenText(total));
        y += fm.height() + 6;
    }
}

void BalanceChart::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    if (kept_.isNull() || kept_.devicePixelRatio() != ratio ||
        kept_.size() != (QSizeF(size()) * ratio).toSize())
        kept_ = render(size(), ratio);
    QPainter painter(this);
    for (const QRect& part : event->region())
        painter.drawImage(part, kept_,
                          QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
}

void BalanceChart::changeEvent(QEvent* event)
{
    // The chart's texts are in its font and translated as it is drawn.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange)
        redraw();
    QWidget::changeEvent(event);
}

QImage BalanceChart::render(const QSize& size, qreal ratio) const
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint(painter, QRect(QPoint(0, 0), size));
    return image;
}

void BalanceChart::mouseMoveEvent(QMouseEvent* event)
{
    if (series_.isEmpty() || hanchans_ == 0)
        return;
    const Frame f = frameFor(rect());
    const QPoint at = event->position().toPoint();
    if (!f.plot.adjusted(-4, -4, 4, 4).contains(at)) {
        QToolTip::hideText();
        return;
    }
    const int k = std::clamp(int(std::lround((at.x() - f.plot.left()) * double(f.hanchans) /
                                             std::max(1, f.plot.width()))),
                             0, hanchans_);
    QString text = k < pointNames_.size() ? pointNames_[k]
                   : k == 0               ? tr("開始")
                                          : tr("半荘 %1").arg(k);
    for (const BalanceSeries& s : series_) {
        text += QLatin1Char('\n') + s.name + QLatin1Char(' ') + YenText(s.points[std::size_t(k)]);
        if (k > 0 && !s.played[std::size_t(k)])
            text += tr("（休み）");
    }
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

} // namespace vesk::ui

#pragma once

#include "app/night_summary.h"

#include <QImage>
#include <QWidget>

namespace vesk::ui {

// Everyone's running balance as lines over the hanchans of the night, painted directly:
// one colour and one marker shape per player (the same player keeps them in every
// window), a legend of names with their final balance, the zero line stressed.
//
// A night of ten thousand hanchans draws about as fast as a short one, and the same way:
// smoothed lines, and as many markers as there is room for, evenly spread on a long night
// (only at hanchans the player was at the table), so the paint never gets cheaper by
// drawing less as a night grows. Where more hanchans than pixels share a column, the line
// keeps only each column's first, lowest, highest and last value, which looks the same.
//
// On screen the chart is drawn once into a kept image for the widget's size and device
// pixel ratio, and every expose paints from it: only new data (a hanchan added moves every
// point along the bottom, so the whole is drawn again), a resize, a move to a screen of
// another ratio, or another font or language draws it again.
class BalanceChart : public QWidget {
    Q_OBJECT
public:
    explicit BalanceChart(QWidget* parent = nullptr);

    void setSeries(QList<BalanceSeries> series);
    const QList<BalanceSeries>& series() const { return series_; }

    // What the steps along the bottom are, when they are not hanchans: the caption under
    // the axis, and each point's name for the tooltip (the start first).
    void setSteps(const QString& caption, const QStringList& pointNames);

    // The hanchans (1 … hanchans) that get a marker where there is room for `room` markers
    // along the plot: every one while they fit, else `room` of them spread evenly, ending
    // at the last. A longer night never has fewer.
    static QList<int> MarkedHanchans(int hanchans, int room);

    // Player 1 … 6's colour: told apart also by those who see red and green alike.
    static QColor PlayerColour(int player);

    // The chart drawn into an image of the given size in logical pixels, at `ratio` device
    // pixels to each (for saving, at 1).
    QImage render(const QSize& size, qreal ratio = 1) const;
    // What an expose paints from: the chart as last drawn for the widget, null before its
    // first paint and after a change.
    QImage drawing() const { return kept_; }

    QSize sizeHint() const override { return {760, 460}; }
    QSize minimumSizeHint() const override { return {360, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Frame; // the plot's rectangle and scales for one size
    Frame frameFor(const QRect& area) const;
    void paint(QPainter& painter, const QRect& area) const;
    void paintSeries(QPainter& painter, const Frame& f) const;
    // Drops the kept drawing, so that the next paint draws the chart again.
    void redraw();

    QList<BalanceSeries> series_;
    QString stepCaption_;
    QStringList pointNames_;
    qint32 low_ = 0;
    qint32 high_ = 0;
    int hanchans_ = 0;
    QImage kept_;
};

} // namespace vesk::ui

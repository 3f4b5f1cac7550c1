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

    // The chart drawn into an image of the given size (for saving).
    QImage render(const QSize& size) const;

    QSize sizeHint() const override { return {760, 460}; }
    QSize minimumSizeHint() const override { return {360, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Frame; // the plot's rectangle and scales for one size
    Frame frameFor(const QRect& area) const;
    void paint(QPainter& painter, const QRect& area) const;
    void paintSeries(QPainter& painter, const Frame& f) const;

    QList<BalanceSeries> series_;
    QString stepCaption_;
    QStringList pointNames_;
    qint32 low_ = 0;
    qint32 high_ = 0;
    int hanchans_ = 0;
};

} // namespace vesk::ui

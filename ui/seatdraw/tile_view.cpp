/*
 * Stores a face number and an SVG renderer, then repaints by stretching that renderer over the
 * widget's whole rectangle.
 */
#include "tile_view.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vesk::ui {

TileView::TileView(QWidget* parent) : QWidget(parent) {}

void TileView::showPicture(int face, QSvgRenderer* picture)
{
    face_ = face;
    picture_ = picture;
    update();
}

void TileView::paintEvent(QPaintEvent*)
{
    // Before any showPicture call the box stays blank.
    if (!picture_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    picture_->render(&painter, QRectF(rect()));
}

} // namespace vesk::ui

#include "pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vesk::ui {

QString PicturePath(Picture picture)
{
    switch (picture) {
    case Picture::NewSession: return QStringLiteral(":/vesk/main/command1.svg");
    case Picture::Settings: return QStringLiteral(":/vesk/main/command2.svg");
    case Picture::ScoreEntry: return QStringLiteral(":/vesk/main/command3.svg");
    case Picture::SeatDraw: return QStringLiteral(":/vesk/main/command4.svg");
    case Picture::TitleBanner: return QStringLiteral(":/vesk/main/banner.svg");
    case Picture::ProgramIcon: return QStringLiteral(":/vesk/main/program_icon.svg");
    }
    return {};
}

QSize PictureSize(Picture picture)
{
    switch (picture) {
    case Picture::ScoreEntry: return {64, 32};
    case Picture::TitleBanner: return {169, 50};
    default: return {32, 32};
    }
}

QIcon PictureIcon(Picture picture)
{
    // Rendered by hand rather than through the SVG icon plugin, which a deployment may lack.
    QSvgRenderer renderer(PicturePath(picture));
    QIcon icon;
    for (int scale = 1; scale <= 3; ++scale) {
        QPixmap pixmap(PictureSize(picture) * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ProgramIcon()
{
    return PictureIcon(Picture::ProgramIcon);
}

PictureBox::PictureBox(Picture picture, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(PicturePath(picture), this))
{
    renderer_->setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderer_->render(&painter, QRectF(rect()));
}

} // namespace vesk::ui

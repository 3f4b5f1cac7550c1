/*
 * Maps each Picture to an SVG resource path and a design size, and draws it either as an icon or
 * as a widget. Icons use an engine that creates its SVG renderer on first use and draws the vector
 * art at whatever size is asked for, so no pixmap is made in advance. Disabled icons go through a
 * pixmap so that the style can grey them. PictureBox owns its own renderer and stretches the
 * picture over its whole rect.
 */
#include "pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>

namespace vesk::ui {

namespace {

// Renders the SVG itself, at the size asked for, so an icon is as sharp at 200 % as at
// 100 % and costs nothing until it is painted. (Not through the SVG icon plugin, which a
// deployment may lack.)
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The style can only grey a pixmap. The pixmap is rendered in device pixels (a 32×32 rect
        // at ratio 2.0 gives 64×64) and tagged with that ratio, so it is drawn back at the rect's
        // logical size.
        if (mode == QIcon::Disabled) {
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
            QPixmap image = pixmap(rect.size() * ratio, mode, state);
            image.setDevicePixelRatio(ratio);
            painter->drawPixmap(rect, image);
            return;
        }
        // Every mode other than disabled draws the vector art straight into rect.
        renderer().render(painter, QRectF(rect));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap image(size);
        // A new QPixmap's contents are undefined, so the transparent fill keeps the SVG's empty
        // areas clear.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer().render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        // The painter has to end before the pixmap is handed to the style or returned.
        painter.end();
        // Greying needs the application's style, so without an application object the disabled
        // pixmap stays in colour.
        if (mode == QIcon::Disabled && qApp) {
            QStyleOption option;
            option.palette = QApplication::palette();
            image = QApplication::style()->generatedIconPixmap(QIcon::Disabled, image, &option);
        }
        return image;
    }

    // The copy shares renderer_ through the shared_ptr, so a clone made after the first paint does
    // not parse the SVG again.
    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("vesk-svg"); }

private:
    QSvgRenderer& renderer()
    {
        // Created on first use, so an icon that is never painted never reads its file.
        if (!renderer_)
            renderer_ = std::make_shared<QSvgRenderer>(path_);
        return *renderer_;
    }

    QString path_;
    std::shared_ptr<QSvgRenderer> renderer_;
};

} // namespace

QString PicturePath(Picture picture)
{
    switch (picture) {
    case Picture::NewSession:
        return QStringLiteral(":/vesk/main/command1.svg");
    case Picture::Settings:
        return QStringLiteral(":/vesk/main/command2.svg");
    case Picture::ScoreEntry:
        return QStringLiteral(":/vesk/main/command3.svg");
    case Picture::SeatDraw:
        return QStringLiteral(":/vesk/main/command4.svg");
    case Picture::TitleBanner:
        return QStringLiteral(":/vesk/main/banner.svg");
    case Picture::ProgramIcon:
        return QStringLiteral(":/vesk/main/program_icon.svg");
    }
    // Reached only for a value outside the enumerators, which gives an empty path.
    return {};
}

QSize PictureSize(Picture picture)
{
    switch (picture) {
    case Picture::ScoreEntry:
        return {64, 32};
    case Picture::TitleBanner:
        return {169, 50};
    // Every other picture, the program icon included, is 32×32.
    default:
        return {32, 32};
    }
}

QIcon PictureIcon(Picture picture)
{
    return QIcon(new SvgIconEngine(PicturePath(picture)));
}

QIcon ProgramIcon()
{
    return PictureIcon(Picture::ProgramIcon);
}

PictureBox::PictureBox(Picture picture, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(PicturePath(picture), this))
{
    // Ignoring the aspect ratio lets the picture take the widget's shape instead of being
    // letterboxed inside it.
    renderer_->setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderer_->render(&painter, QRectF(rect()));
}

} // namespace vesk::ui

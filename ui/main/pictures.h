#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace vesk::ui {

// The program's own pictures, drawn as SVG so they stay sharp at any scale.
enum class Picture {
    NewSession,  // red NEW above a green table
    Settings,    // a grey sheet of plus-led lines and a green pen
    ScoreEntry,  // 64 × 32: a brown tray of point sticks
    SeatDraw,    // a green table with two dice
    TitleBanner, // 169 × 50: ネモラＶＥＳＫ in brush lettering
    ProgramIcon, // 32 × 32: a lamp over a green table, a smoking cigarette, dark red
};

QString PicturePath(Picture picture);
// The picture's design size in pixels.
QSize PictureSize(Picture picture);
// An icon drawn from the SVG at whatever size and pixel ratio it is asked for, when it is
// first asked for.
QIcon PictureIcon(Picture picture);
QIcon ProgramIcon();

// A picture stretched to fill its box, rendered at the screen's own resolution.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(Picture picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* renderer_;
};

} // namespace vesk::ui

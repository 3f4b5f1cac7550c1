#pragma once

#include <QWidget>

class QSvgRenderer;

namespace vesk::ui {

// A box that shows one tile picture stretched to fill it. The pictures are vector
// drawings, so a tile stays sharp at any box size and screen scale. `face` tells which
// picture is shown (0 before any), so that tests can read the deal from the widgets.
class TileView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int face READ face)
public:
    explicit TileView(QWidget* parent = nullptr);

    int face() const { return face_; }
    QSvgRenderer* picture() const { return picture_; }
    void showPicture(int face, QSvgRenderer* picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int face_ = 0;
    QSvgRenderer* picture_ = nullptr;
};

} // namespace vesk::ui

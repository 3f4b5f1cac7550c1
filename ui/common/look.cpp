#include "look.h"

#include <QWidget>

namespace vesk::ui {

QFont UiFont(double points, bool bold, bool italic)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QCursor PointingHand()
{
    return QCursor(Qt::PointingHandCursor);
}

void UsePointingHand(QWidget* widget)
{
    widget->setCursor(PointingHand());
}

void PlaceClientArea(QWidget* window, int left, int top, int width, int height)
{
    // Qt positions a top-level window by its frame and sizes it by its client area; the
    // frame's size is known only once the window manager has decorated it, so the client
    // area is placed directly.
    window->resize(TwipsSize(width, height));
    window->move(TwipsPoint(left, top));
}

} // namespace vesk::ui

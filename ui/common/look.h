#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QAction;
class QMenu;
class QWidget;

namespace vesk::ui {

// Layouts are given in twips; 15 twips make one logical pixel (Qt scales logical pixels
// on high-DPI screens).
constexpr int Twips(int twips)
{
    return (twips + 7) / 15;
}
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}
inline QSize TwipsSize(int width, int height)
{
    return {Twips(width), Twips(height)};
}
inline QPoint TwipsPoint(int left, int top)
{
    return {Twips(left), Twips(top)};
}

// "ＭＳ Ｐゴシック" with the Linux fallbacks, at the given size in points.
QFont UiFont(double points, bool bold = false, bool italic = false);

// The pointing-hand pointer every clickable control shows; over the whole of an editable
// combo box too, so make the box editable first.
QCursor PointingHand();
void UsePointingHand(QWidget* widget);

// The one red of negative yen and negative scores in every window, the grid's red.
QColor NegativeYenColour();

// The object name of a member of a control array: "Text1(3)", "Command2(19)".
QString ControlName(const char* array, int index);

// A menu item with its object name, so that tests find it.
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption);

// Places a top-level window's client area at a screen position given in twips and gives
// it the client size, also in twips.
void PlaceClientArea(QWidget* window, int left, int top, int width, int height);

// Keeps a window that sizes itself by its contents within the available part of its
// screen, room left for a title bar: a laptop of 1280 × 720, or 2560 × 1440 at twice the
// scale, shows it whole with its buttons. What no longer fits scrolls inside it.
void FitIntoScreen(QWidget* window);

} // namespace vesk::ui

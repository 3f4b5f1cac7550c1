#include "look.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace vesk::ui {

namespace {

// The wanted family first, then its stand-ins on Linux. Families this machine lacks are
// dropped once: asking the font system for each missing family again on every font lookup
// (and its fallbacks for it) is most of the cost of the first paint.
const QStringList& uiFamilies()
{
    static const QStringList families = [] {
        const QStringList wanted = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                    QStringLiteral("IPAPGothic"),
                                    QStringLiteral("Noto Sans CJK JP")};
        // The plain list of installed families: hasFamily() would also resolve each
        // missing name as an alias through fontconfig, which costs more than it saves.
        const QStringList installed = QFontDatabase::families();
        QStringList present;
        for (const QString& family : wanted) {
            if (installed.contains(family, Qt::CaseInsensitive))
                present.append(family);
        }
        return present.isEmpty() ? wanted : present;
    }();
    return families;
}

} // namespace

QFont UiFont(double points, bool bold, bool italic)
{
    QFont font;
    font.setFamilies(uiFamilies());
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
    // An editable combo box is mostly its line edit, which brings its own I-beam.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->setCursor(PointingHand());
}

QColor NegativeYenColour()
{
    return QColor(255, 0, 0); // the red of the tables
}

QString ControlName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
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

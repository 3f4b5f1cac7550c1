#include "table_zoom.h"

#include "grid_view.h"

#include <QSettings>

namespace vesk::ui {

namespace {

constexpr auto ZoomKey = "tableZoom";
constexpr int Step = 25;

// The file of the language choice: named here rather than on the application, whose
// organisation name would move the per-user data folder where installed copies keep
// sessions.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vesk"),
                     QStringLiteral("vesk"));
}

int clamp(int zoom)
{
    return qBound(GridView::MinZoom, zoom, GridView::MaxZoom);
}

} // namespace

int SavedTableZoom()
{
    bool ok = false;
    const int zoom = userSettings().value(QLatin1String(ZoomKey)).toInt(&ok);
    return ok ? clamp(zoom) : GridView::MinZoom;
}

bool SaveTableZoom(int zoom)
{
    QSettings settings = userSettings();
    settings.setValue(QLatin1String(ZoomKey), clamp(zoom));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int NextTableZoom(int zoom, int steps)
{
    // From a value between steps, the first step in that direction.
    const int below = clamp(zoom) / Step * Step;
    const int from = steps > 0 || below == zoom ? below : below + Step;
    return clamp(from + steps * Step);
}

} // namespace vesk::ui

#include "window_registry.h"

namespace vesk::ui {

void WindowRegistry::registerFactory(WindowId id, Factory factory)
{
    factories_.insert(id, std::move(factory));
}

QWidget* WindowRegistry::existing(WindowId id) const
{
    return windows_.value(id).data();
}

QWidget* WindowRegistry::window(WindowId id)
{
    if (QWidget* w = existing(id))
        return w;
    const auto factory = factories_.constFind(id);
    if (factory == factories_.constEnd() || !*factory)
        return nullptr;
    QWidget* w = (*factory)();
    if (!w)
        return nullptr;
    // The close box destroys the window; the QPointer then reads null and the next request
    // builds a fresh one with its initial contents.
    w->setAttribute(Qt::WA_DeleteOnClose);
    windows_.insert(id, w);
    return w;
}

QWidget* WindowRegistry::show(WindowId id)
{
    QWidget* w = window(id);
    if (!w)
        return nullptr;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void WindowRegistry::hide(WindowId id)
{
    if (QWidget* w = existing(id))
        w->hide();
}

} // namespace vesk::ui

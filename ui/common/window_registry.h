#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vesk::ui {

enum class WindowId {
    Main,
    Settings,
    ScoreEntry,
    SeatDraw,
    About,
    Editor,
    // The end-of-night windows of the "集計" menu.
    Settlement,
    Statistics,
    Chart,
    Archive,
    ArchiveViewer,
    Rules,   // "ルール詳細"
    Season,  // "通算成績"
    LanView, // "スマホで見る"
};

// At most one instance of each window. A window is created the first time it is shown or
// asked for; hiding keeps it with all its fields; its close box destroys it (windows set
// Qt::WA_DeleteOnClose), and the next request creates it afresh. Windows are shown without
// blocking and without an owner. Windows reach each other only through here, so a dialog
// need not know the main window's class, nor the main window the dialogs'.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    void registerFactory(WindowId id, Factory factory);

    // The window, created (hidden) if it does not exist.
    QWidget* window(WindowId id);
    // The window only if it exists now.
    QWidget* existing(WindowId id) const;
    template <typename T> T* window(WindowId id) { return qobject_cast<T*>(window(id)); }

    // Creates if needed, shows, raises and activates.
    QWidget* show(WindowId id);
    void hide(WindowId id);

private:
    QHash<WindowId, Factory> factories_;
    QHash<WindowId, QPointer<QWidget>> windows_;
};

} // namespace vesk::ui

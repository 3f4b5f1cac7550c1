/*
 * Gives dialog windows no owner while keeping a dialog's frame. Off X11, or when the hints are not
 * compiled in or no X11 connection exists, the window simply gets Qt::Tool or Qt::Dialog flags
 * with a title bar and close box. On X11 the window becomes a plain Qt::Window, and an
 * X11DialogHints object parented to it catches each Show event. On each one it writes
 * _NET_WM_WINDOW_TYPE and adds _NET_WM_STATE_SKIP_TASKBAR through xcb.
 */
#include "unowned_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QWidget>

#if defined(VESK_X11_HINTS) && QT_CONFIG(xcb)
#define VESK_WRITES_X11_HINTS
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <array>
#include <cstdlib>
#include <cstring>

namespace vesk::ui {

namespace {

#ifdef VESK_WRITES_X11_HINTS

// Null when there is no application object or it is not running on the X11 platform.
xcb_connection_t* X11Connection()
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Writes the window type and the task-bar state before Qt maps the window: the Show event
// comes after the native window exists and before it is mapped. Qt merges its own states
// into _NET_WM_STATE and leaves the window type alone while the flags stay the same.
class X11DialogHints : public QObject {
public:
    // Parented to the window, so it is destroyed with it; it reacts only to its parent's events.
    X11DialogHints(DialogKind kind, QWidget* window) : QObject(window), kind_(kind)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            write(static_cast<QWidget*>(watched));
        // Returning false lets the Show event go on to the window as usual.
        return false;
    }

private:
    // Indices into the names, cookies and atoms arrays; AtomCount sizes all three.
    enum Atom { WindowType, TypeUtility, TypeDialog, TypeNormal, State, SkipTaskbar, AtomCount };

    void write(QWidget* window) const
    {
        xcb_connection_t* connection = X11Connection();
        if (!connection)
            return;
        static constexpr std::array<const char*, AtomCount> names = {"_NET_WM_WINDOW_TYPE",
                                                                     "_NET_WM_WINDOW_TYPE_UTILITY",
                                                                     "_NET_WM_WINDOW_TYPE_DIALOG",
                                                                     "_NET_WM_WINDOW_TYPE_NORMAL",
                                                                     "_NET_WM_STATE",
                                                                     "_NET_WM_STATE_SKIP_TASKBAR"};
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
        // Every request is sent before any reply is awaited, so the six lookups share one round
        // trip; atoms missing on the server are created.
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(connection, false,
                                         static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        std::array<xcb_atom_t, AtomCount> atoms{};
        for (int i = 0; i < AtomCount; ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            // A failed lookup aborts before any property is written.
            if (!reply)
                return;
            atoms[i] = reply->atom;
            std::free(reply);
        }

        const auto id = static_cast<xcb_window_t>(window->winId());
        // The usual fallback to "normal" for window managers that do not know the first.
        const std::array<xcb_atom_t, 2> type = {
            atoms[kind_ == DialogKind::Tool ? TypeUtility : TypeDialog], atoms[TypeNormal]};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms[WindowType], XCB_ATOM_ATOM,
                            32, static_cast<uint32_t>(type.size()), type.data());

        QList<xcb_atom_t> states;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, false, id, atoms[State], XCB_ATOM_ATOM, 0, 64);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
            // Anything but a list of 32-bit atoms is discarded and the state list starts empty.
            if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
                const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                // The value length is in bytes, so dividing by the atom size gives the number of
                // atoms.
                states = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(reply) /
                                                                sizeof(xcb_atom_t));
            }
            std::free(reply);
        }
        // The window is shown many times, so the skip-taskbar atom is added only once.
        if (!states.contains(atoms[SkipTaskbar]))
            states.append(atoms[SkipTaskbar]);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms[State], XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.constData());
        // Flushed now so that the properties reach the server before Qt maps the window.
        xcb_flush(connection);
    }

    DialogKind kind_;
};

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && X11Connection();
}

#else

bool OnX11()
{
    return false;
}

#endif

} // namespace

void MakeUnownedDialog(QWidget* window, DialogKind kind, Qt::WindowFlags extraHints)
{
    const Qt::WindowFlags frame =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | extraHints;
    if (!OnX11()) {
        window->setWindowFlags((kind == DialogKind::Tool ? Qt::Tool : Qt::Dialog) | frame);
        return;
    }
#ifdef VESK_WRITES_X11_HINTS
    // A plain window avoids the transient-for marking; frame still limits the title bar to the
    // close box.
    window->setWindowFlags(Qt::Window | frame);
    new X11DialogHints(kind, window);
#endif
}

} // namespace vesk::ui

// The dialogs shown as the program shows them, checked for having no owner. On the
// offscreen platform that is what Qt itself knows of a window. The second CTest entry runs
// the same tests on X11 under Xvfb, where the window manager's view is read back from the
// X server: no WM_TRANSIENT_FOR, the dialog's window type and no task-bar entry.
#include "app/session.h"
#include "store/session_store.h"
#include "ui/common/window_registry.h"
#include "ui/main/about_box.h"
#include "ui/wiring.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#ifdef VESK_X11_HINTS
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <cstdlib>

using namespace vesk;
using namespace vesk::ui;

Q_DECLARE_METATYPE(vesk::ui::WindowId)

namespace {

// A session of four players and one hanchan, every dialog registered and a plain stand-in
// for the main window.
class Harness {
public:
    Harness()
    {
        SessionStore store(dir.path());
        SessionSettings settings;
        settings.names = {QStringLiteral("亜"),
                          QStringLiteral("伊"),
                          QStringLiteral("宇"),
                          QStringLiteral("江"),
                          QString(),
                          QString()};
        store.WriteSettings(settings);
        store.RewriteScoreFile(
            {HanchanRecord{}, HanchanRecord{1, {40000, 30000, 20000, 10000, 999, 999}}});
        session.LoadSession();
        windows.registerFactory(WindowId::Main, [] { return new QWidget; });
        windows.registerFactory(WindowId::About, [] { return new AboutBox; });
        RegisterScoreEntryDialog(windows, session);
        RegisterSeatDraw(windows, session);
        RegisterSettingsDialog(windows, session);
        RegisterScoreEditor(windows, session);
    }
    ~Harness()
    {
        for (WindowId id : {WindowId::About, WindowId::ScoreEntry, WindowId::SeatDraw,
                            WindowId::Settings, WindowId::Editor, WindowId::Main})
            delete windows.existing(id);
    }

    QTemporaryDir dir;
    Session session{dir.path()};
    WindowRegistry windows;
};

#ifdef VESK_X11_HINTS

xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values of a window's property, empty when it is not set.
QList<quint32> Property(QWidget* window, xcb_atom_t property)
{
    xcb_connection_t* c = Connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, id, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    QList<quint32> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

#endif

} // namespace

class TestUnownedWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windows_data();
    void noOwner_data() { windows_data(); }
    void noOwner();
    void x11Hints_data() { windows_data(); }
    void x11Hints();
};

void TestUnownedWindows::windows_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QByteArray>("x11Type");
    QTest::newRow("About box") << WindowId::About << QByteArray("_NET_WM_WINDOW_TYPE_DIALOG");
    QTest::newRow("score entry") << WindowId::ScoreEntry
                                 << QByteArray("_NET_WM_WINDOW_TYPE_UTILITY");
    QTest::newRow("seat draw") << WindowId::SeatDraw << QByteArray("_NET_WM_WINDOW_TYPE_UTILITY");
    QTest::newRow("settings") << WindowId::Settings << QByteArray("_NET_WM_WINDOW_TYPE_UTILITY");
    QTest::newRow("score editor") << WindowId::Editor << QByteArray("_NET_WM_WINDOW_TYPE_UTILITY");
}

// A window of its own, with the dialog's border: a close box and nothing else, fixed size.
void TestUnownedWindows::noOwner()
{
    QFETCH(WindowId, id);
    Harness h;
    h.windows.show(WindowId::Main);
    QWidget* window = h.windows.show(id);
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QVERIFY(!window->parentWidget());
    QVERIFY(window->windowHandle());
    QVERIFY(!window->windowHandle()->transientParent());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->minimumSize(), window->maximumSize());
}

// What the window manager reads, on the first showing and on a later one (Qt writes the
// transient mark anew at every showing).
void TestUnownedWindows::x11Hints()
{
#ifdef VESK_X11_HINTS
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !Connection())
        QSKIP("runs on the xcb platform only");
    QFETCH(WindowId, id);
    QFETCH(QByteArray, x11Type);
    Harness h;
    h.windows.show(WindowId::Main);
    for (int showing = 1; showing <= 2; ++showing) {
        QWidget* window = h.windows.show(id);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(Property(window, XCB_ATOM_WM_TRANSIENT_FOR).isEmpty());
        const QList<quint32> type = Property(window, Atom("_NET_WM_WINDOW_TYPE"));
        QVERIFY(!type.isEmpty());
        QCOMPARE(type.first(), Atom(x11Type.constData()));
        QVERIFY(
            Property(window, Atom("_NET_WM_STATE")).contains(Atom("_NET_WM_STATE_SKIP_TASKBAR")));
        h.windows.hide(id);
        QTRY_VERIFY(!window->isVisible());
    }
#else
    QSKIP("built without X11 support");
#endif
}

QTEST_MAIN(TestUnownedWindows)
#include "tst_unowned_windows.moc"

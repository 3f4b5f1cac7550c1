// The window of the LAN view and the main window's part in it, on a session in a temporary
// folder: the menu item, the switch, the addresses with their QR codes (read back with
// zbarimg, as a phone's camera would read them) and the status-bar indicator.
#include "app/session.h"
#include "lanview/lan_view.h"
#include "ui/common/window_registry.h"
#include "ui/lanview/lan_view_window.h"
#include "ui/lanview/qr_code.h"
#include "ui/wiring.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vesk;
using namespace vesk::ui;

namespace {

// What a QR reader makes of the image; empty without zbarimg.
QString readQrCode(const QImage& image, const QString& folder)
{
    // zbarimg is looked up on PATH each call; without it the function returns an empty string,
    // which callers take as "cannot check" rather than as a failed decode.
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return {};
    // zbarimg reads files, not in-memory images, so the image goes to qr.png in the test's
    // temporary folder, replacing any earlier one.
    const QString path = folder + QStringLiteral("/qr.png");
    image.save(path);
    QProcess reader;
    // --raw prints only the decoded payload without the symbology prefix and --quiet drops the
    // scan summary, so stdout is just the text plus a newline, which trimmed() removes.
    reader.start(zbar, {QStringLiteral("--quiet"), QStringLiteral("--raw"), path});
    reader.waitForFinished(10000);
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// True if something accepts a TCP connection on the local port within one second; used to check
// that switching the view off released its port.
bool listening(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

} // namespace

class TestLanViewWindow : public QObject {
    Q_OBJECT

private:
    // Built once for the whole test object, so every test's session lives in the same folder and
    // files written by an earlier test are still there for later ones.
    QTemporaryDir dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<lanview::LanView> view_;
    std::unique_ptr<WindowRegistry> windows_;

    QMainWindow* main() { return windows_->window<QMainWindow>(WindowId::Main); }

    // Opens the window the way a user does, by triggering the main window's menu action, then asks
    // the registry for it; the result is null if the action made no window.
    QWidget* openWindow()
    {
        main()->findChild<QAction*>(QStringLiteral("lanView"))->trigger();
        return windows_->existing(WindowId::LanView);
    }

private Q_SLOTS:
    // The session is loaded before the view is built on it; the address source is pinned to
    // localhost so the window shows exactly one address whatever the machine's interfaces are.
    void init()
    {
        session_ = std::make_unique<Session>(dir_.path());
        session_->LoadSession();
        view_ = std::make_unique<lanview::LanView>(*session_);
        view_->setAddressSource([] { return QList<QHostAddress>{QHostAddress::LocalHost}; });
        windows_ = std::make_unique<WindowRegistry>();
        // The main window must be registered first, because AddLanView hangs its menu item and
        // indicator on main().
        RegisterMainWindow(*windows_, *session_);
        AddLanView(main(), *windows_, *view_);
    }

    // Windows are deleted while the registry, view and session still exist, then those are
    // released in the reverse order of their creation.
    void cleanup()
    {
        for (const WindowId id : {WindowId::LanView, WindowId::Main})
            delete windows_->existing(id);
        windows_.reset();
        view_.reset();
        session_.reset();
    }

    void menuItemLeadsOtherMenu()
    {
        auto* other = main()->menuBar()->findChild<QMenu*>(QStringLiteral("etc"));
        QVERIFY(other);
        // The LAN view item must be the first action of the "etc" menu.
        QCOMPARE(other->actions().first()->objectName(), QStringLiteral("lanView"));
        QCOMPARE(other->actions().first()->text(), QStringLiteral("スマホで見る..."));
        // The menu keeps its version item after it.
        QVERIFY(main()->findChild<QAction*>(QStringLiteral("version")));
    }

    void switchServesAndShowsTheAddresses()
    {
        auto* indicator = main()->findChild<QToolButton*>(QStringLiteral("lanViewIndicator"));
        QVERIFY(indicator);
        main()->show();
        QVERIFY(!indicator->isVisible()); // off at the start

        QWidget* window = openWindow();
        QVERIFY(window);
        auto* toggle = window->findChild<QCheckBox*>(QStringLiteral("lanViewSwitch"));
        auto* port = window->findChild<QSpinBox*>(QStringLiteral("lanViewPort"));
        QVERIFY(!toggle->isChecked());
        QCOMPARE(port->value(), int(lanview::LanView::DefaultPort));
        QVERIFY(window->findChildren<QLabel*>(QStringLiteral("url")).isEmpty());

        // Listening on port 0 lets the system pick a free port; closing the server right away
        // leaves that port for the view to take.
        QTcpServer free;
        QVERIFY(free.listen(QHostAddress::LocalHost));
        const quint16 chosen = free.serverPort();
        free.close();
        port->setValue(chosen);
        toggle->click();
        QVERIFY(view_->isOn());
        QCOMPARE(view_->port(), chosen);
        // While the view is on, the port box is disabled so the port cannot change under a running
        // server.
        QVERIFY(!port->isEnabled());
        QVERIFY(indicator->isVisible());
        // No client has connected yet, so the indicator's count reads 0 台.
        QVERIFY(indicator->text().contains(QStringLiteral("0 台")));

        const QList<QLabel*> urls = window->findChildren<QLabel*>(QStringLiteral("url"));
        QCOMPARE(urls.size(), 1);
        // One address from the source gives exactly one URL label and one QR code, and the label
        // starts with the view's first URL.
        const QString url = view_->urls().first().toString();
        QVERIFY(urls.first()->text().startsWith(url));
        const QList<QLabel*> codes = window->findChildren<QLabel*>(QStringLiteral("qrCode"));
        QCOMPARE(codes.size(), 1);
        QVERIFY(!codes.first()->pixmap().isNull());
        const QString read = readQrCode(codes.first()->pixmap().toImage(), dir_.path());
        // The decoded text is compared only when zbarimg exists or produced output; otherwise the
        // QR check is passed over quietly.
        if (!read.isEmpty() || !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QCOMPARE(read, url);
        // Setting VESK_SCREENSHOT_DIR saves images of both windows into that folder.
        if (const QByteArray shots = qgetenv("VESK_SCREENSHOT_DIR"); !shots.isEmpty()) {
            window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/window.png"));
            main()->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/main.png"));
        }

        // Closing the window leaves the view on; switching it off closes the port.
        window->close();
        QVERIFY(view_->isOn());
        // The reopened window's switch must reflect the view's state, checked here because the
        // view stayed on.
        window = openWindow();
        toggle = window->findChild<QCheckBox*>(QStringLiteral("lanViewSwitch"));
        QVERIFY(toggle->isChecked());
        toggle->click();
        QVERIFY(!view_->isOn());
        QVERIFY(!indicator->isVisible());
        QVERIFY(window->findChildren<QLabel*>(QStringLiteral("url")).isEmpty());
        // After switching off, nothing accepts connections on the chosen port any more.
        QVERIFY(!listening(chosen));
    }

    void noFreePortIsSaid()
    {
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost));
        QWidget* window = openWindow();
        // Every port the view would try: the squatter's and the ones after it.
        std::vector<std::unique_ptr<QTcpServer>> taken;
        // The squatter holds the first port and this loop takes the next PortTries - 1, so every
        // port the view would try is busy.
        for (int i = 1; i < lanview::LanView::PortTries; ++i) {
            auto server = std::make_unique<QTcpServer>();
            // A port already used by another program makes the setup impossible, so the test is
            // skipped rather than failed.
            if (!server->listen(QHostAddress::LocalHost, quint16(squatter.serverPort() + i)))
                QSKIP("a port after the squatter's is in use by something else");
            taken.push_back(std::move(server));
        }
        window->findChild<QSpinBox*>(QStringLiteral("lanViewPort"))
            ->setValue(squatter.serverPort());
        auto* toggle = window->findChild<QCheckBox*>(QStringLiteral("lanViewSwitch"));
        toggle->click();
        // A refused start leaves the view off and unchecks the switch again; the state label must
        // name the starting port.
        QVERIFY(!view_->isOn());
        QVERIFY(!toggle->isChecked());
        const QString state = window->findChild<QLabel*>(QStringLiteral("lanViewState"))->text();
        QVERIFY2(state.contains(QString::number(squatter.serverPort())), qPrintable(state));
    }

    void qrCodeHoldsItsText()
    {
        const QString text =
            QStringLiteral("http://192.168.10.20:8765/abcdefghijklmnopqrstuvwxyz012345/");
        const QImage image = QrCodeImage(text, 3);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        // The top-left pixel lies in the white quiet zone that readers need around the symbol.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white)); // the quiet zone
        const QString read = readQrCode(image, dir_.path());
        // The decode runs first and is compared only when zbarimg exists.
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg is not installed (scripts/install-deps)");
        QCOMPARE(read, text);
    }
};

QTEST_MAIN(TestLanViewWindow)
#include "tst_lan_view_window.moc"

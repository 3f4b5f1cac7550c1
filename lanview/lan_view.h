#pragma once

#include "connection_guard.h"
#include "page_data.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace vesk {
class RunningSeason;
class Session;
} // namespace vesk

namespace vesk::lanview {

class LanViewServer;

// The addresses the view is served on: the IPv4 address of every interface that is up on a
// local network (private and link-local ranges; an address reachable from the internet is
// left out), then the loopback address.
QList<QHostAddress> LocalNetworkAddresses();

// A new access token: 192 random bits, URL-safe.
QByteArray NewAccessToken();

// The LAN view of one session: off until switched on, then a read-only page on the local
// network behind a token that is new each time. It reads the session's night, the one every
// window reads, and the month of the running season, and makes the page's data once per
// change of either, never per request: a burst of changes in one turn of the event loop is
// one new page.
class LanView : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 8765;
    // Ports tried from the chosen one on, when it is taken.
    static constexpr int PortTries = 20;

    using TokenSource = std::function<QByteArray()>;
    using AddressSource = std::function<QList<QHostAddress>()>;
    using Clock = std::function<QDateTime()>;

    explicit LanView(Session& session, QObject* parent = nullptr);
    ~LanView() override;

    // For tests: fixed tokens, addresses, time (the running season's) and limits.
    void setTokenSource(TokenSource source) { tokens_ = std::move(source); }
    void setAddressSource(AddressSource source) { addresses_ = std::move(source); }
    void setClock(Clock clock);
    void setLimits(const ConnectionLimits& limits) { limits_ = limits; }

    bool isOn() const { return server_ != nullptr; }
    // The port asked for (the listening one while on); 0 for any free port.
    quint16 port() const;
    void setPort(quint16 port) { wantedPort_ = port; }

    // Serves on the chosen port, or the next free one after it (any free one for port 0),
    // with a new token. False, with problem() saying why, when no port could be had.
    bool switchOn();
    // Serves exactly on `port` with `token`: the view of a copy of the program that just
    // restarted, so that the open pages go on. The old copy may still hold the port for a
    // moment, so it is tried again for up to `waitMilliseconds`.
    void resume(quint16 port, const QByteArray& token, int waitMilliseconds = 3000);
    void switchOff();

    QString problem() const { return problem_; }
    QByteArray token() const { return token_; }
    // One address of the page per served address, the local network first.
    QList<QUrl> urls() const;
    int watcherCount() const;
    int connectionCount() const;
    // The version of the page's data: one more with every change published.
    quint64 version() const { return version_; }

Q_SIGNALS:
    void switched(bool on);
    void watcherCountChanged(int count);

private:
    bool listenOn(quint16 port, const QByteArray& token);
    void rebuild();

    Session& session_;
    RunningSeason& season_;
    TokenSource tokens_;
    AddressSource addresses_;
    ConnectionLimits limits_;
    quint16 wantedPort_ = DefaultPort;
    LanViewServer* server_ = nullptr;
    QList<QHostAddress> served_;
    QByteArray token_;
    QString problem_;
    quint64 version_ = 0;
    PageTexts texts_;
    std::array<QByteArray, PageLanguageCount> html_;
    QDate month_;
    QTimer monthWatch_;
    QTimer resumeTimer_;
};

} // namespace vesk::lanview

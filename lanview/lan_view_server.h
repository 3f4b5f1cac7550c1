#pragma once

#include "connection_guard.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <array>

namespace vesk::lanview {

// The languages the page speaks; the browser's Accept-Language picks one.
enum class PageLanguage { Japanese, English };
constexpr int PageLanguageCount = 2;
// English when the first language the browser asks for is English; Japanese otherwise, as
// the program itself decides.
PageLanguage LanguageOfRequest(const QByteArray& acceptLanguage);

// What the server hands out, made once per change of the night: for each language the page
// and its data (JSON), and the event that carries the data to open pages.
struct PublishedPage {
    quint64 version = 0;
    std::array<QByteArray, PageLanguageCount> html;
    std::array<QByteArray, PageLanguageCount> data;
};

// The read-only HTTP side of the LAN view, on Qt's HTTP module (6.4, whose API is a preview:
// everything that touches it stays in this class and the guard). It parses nothing itself and
// writes every answer whole, so that a HEAD gets no body and every answer the same headers.
//
// Rules, in the order they are checked: GET and HEAD only (405), no body (400), a bounded
// number of headers (431), one Host that is a served address (421: no DNS rebinding), the
// access token as the first segment of the path (403, with a body that names nothing). Then
//   /TOKEN/            the page      /TOKEN/page.css, page.js, icon.svg   its assets
//   /TOKEN/data.json   the data (ETag, 304)   /TOKEN/events   server-sent events
class LanViewServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr int MaxHeaderFields = 64;
    static constexpr int HeartbeatMilliseconds = 15000;
    // How long a page that polls counts as watching after its last poll.
    static constexpr int PollerMilliseconds = 5000;

    explicit LanViewServer(QByteArray token, ConnectionLimits limits = {},
                           QObject* parent = nullptr);
    ~LanViewServer() override;

    // Listens on each address on `port`; false (and listening on none) when one of them
    // cannot. Port 0 takes any free port, the same for all.
    bool listen(const QList<QHostAddress>& addresses, quint16 port);
    quint16 port() const { return port_; }
    // The Host header values accepted besides the served addresses ("localhost:PORT").
    QSet<QByteArray> acceptedHosts() const { return hosts_; }

    // New contents: served from now on and sent to every open event stream.
    void publish(const PublishedPage& page);

    // Distinct client addresses with an open event stream or a recent poll.
    int watcherCount() const { return watchers_; }
    int connectionCount() const { return guard_.connectionCount(); }

Q_SIGNALS:
    void watcherCountChanged(int count);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Stream {
        PageLanguage language;
        QHostAddress address;
    };
    void serve(const QHttpServerRequest& request, QTcpSocket* socket);
    void answer(QTcpSocket* socket, bool head, int status, const QByteArray& reason,
                const QByteArray& type, const QByteArray& body, const QByteArray& extra = {});
    void refuse(QTcpSocket* socket, bool head, int status, const QByteArray& reason,
                const QByteArray& extra = {});
    void openStream(QTcpSocket* socket, PageLanguage language, const QHostAddress& address);
    void countWatchers();
    static QByteArray eventOf(const PublishedPage& page, PageLanguage language);

    QByteArray token_;
    ConnectionGuard guard_;
    QByteArray instance_;
    quint16 port_ = 0;
    QSet<QByteArray> hosts_;
    PublishedPage page_;
    QHash<QTcpSocket*, Stream> streams_;
    QHash<QHostAddress, QElapsedTimer> pollers_;
    QTimer heartbeat_;
    QTimer pollerExpiry_;
    int watchers_ = 0;
};

} // namespace vesk::lanview

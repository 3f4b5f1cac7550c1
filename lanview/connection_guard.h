#pragma once

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>

class QTimer;

namespace vesk::lanview {

class ConnectionGuard;

// The limits the HTTP module of Qt 6.4 does not have. It buffers a request whole before any
// handler sees it, holds idle and slow clients forever and caps no connection count; the
// guard does all of that below it, at the socket, so that nothing a client sends can grow
// the program's memory or keep a phone out.
struct ConnectionLimits {
    int connections = 256;           // in all; above the phones a table ever brings
    int perAddress = 16;             // one phone opens a handful at most
    qint64 requestBytes = 16 * 1024; // a request line and its headers
    int requestMilliseconds = 5000;  // from a request's first byte to its last
    int idleMilliseconds = 15000;    // between requests on a kept-alive connection
    qint64 unsentBytes = 256 * 1024; // queued for a stream that does not read
    // Answers queued on a connection whose client does not read them: past this many bytes
    // its next request waits, and the connection is closed when they are not sent in time.
    qint64 unsentAnswerBytes = 64 * 1024;
    int drainMilliseconds = 5000;
    // Event streams of one address; its oldest makes way for a new one, so that no address
    // can take every slot with streams that are never evicted.
    int streamsPerAddress = 4;
};

// A socket that tells its guard when it goes. The HTTP module drops every connection of a
// socket it hands to its WebSocket side (QObject::disconnect()), so a signal of the socket's
// own cannot be relied on for that.
class GuardedSocket : public QTcpSocket {
    Q_OBJECT
public:
    explicit GuardedSocket(ConnectionGuard* guard, QObject* parent = nullptr);
    ~GuardedSocket() override;

private:
    QPointer<ConnectionGuard> guard_;
};

// Every connection of the LAN view's servers, counted and timed. A new connection beyond the
// limit of its address is closed at once; beyond the limit in all, the oldest connection that
// carries no event stream makes room for it, so that idle connections cannot keep a phone
// out, and an address's oldest stream makes room for its newest. A request that is larger
// than allowed gets 431, one that does not arrive in time or a connection idle too long is
// closed, and an event stream whose client stops reading is dropped before its unsent updates
// pile up. A client that sends requests and does not read the answers is not read from until
// they are sent, and closed when they are not sent in time.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    explicit ConnectionGuard(ConnectionLimits limits = {}, QObject* parent = nullptr);
    ~ConnectionGuard() override;

    const ConnectionLimits& limits() const { return limits_; }

    // The socket for a connection just accepted, or nullptr when it was refused (and closed).
    QTcpSocket* admit(qintptr descriptor, QObject* parent);

    // The server answered the request on `socket`; with `keepAlive` the next request gets a
    // fresh allowance (once the answers queued are sent), otherwise the socket closes once the
    // answer is sent.
    void answered(QTcpSocket* socket, bool keepAlive);
    // `socket` now carries an event stream: no deadline, never evicted to make room for a
    // connection of another address.
    void streaming(QTcpSocket* socket);
    // Writes to an event stream unless its client stopped reading, in which case the stream
    // is closed. False when it was closed.
    bool writeToStream(QTcpSocket* socket, const QByteArray& bytes);
    // Answers `status` (a complete response) and closes.
    void refuse(QTcpSocket* socket, const QByteArray& response);

    int connectionCount() const { return int(connections_.size()); }
    void closeAll();

Q_SIGNALS:
    // A connection is gone, whatever closed it.
    void connectionClosed(QTcpSocket* socket);

private:
    friend class GuardedSocket;
    struct Connection {
        QPointer<QTcpSocket> socket;
        QHostAddress address;
        quint64 serial = 0;
        qint64 requestBytes = 0;
        bool inRequest = false;
        bool streaming = false;
        bool holding = false; // not read from while its answers go out
        QTimer* timer = nullptr;
    };

    void forget(QTcpSocket* socket);
    void onReadyRead(QTcpSocket* socket);
    void onBytesWritten(QTcpSocket* socket);
    void evictOldestStream(const QHostAddress& address);
    void arm(Connection& connection, int milliseconds);
    void close(QTcpSocket* socket);
    bool evictOldestIdle();

    ConnectionLimits limits_;
    quint64 nextSerial_ = 0;
    QHash<QTcpSocket*, Connection> connections_;
    // The connections that carry no event stream, oldest first: the next to make room.
    std::map<quint64, QTcpSocket*> evictable_;
    QHash<QHostAddress, int> perAddress_;
};

// A listening socket whose connections pass the guard before the HTTP module sees them.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit GuardedTcpServer(ConnectionGuard& guard, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionGuard& guard_;
};

// The responses the guard gives on its own, complete with the LAN view's headers.
QByteArray PlainResponse(int status, const QByteArray& reason, const QByteArray& body,
                         bool withBody = true, const QByteArray& extraHeaders = {});

} // namespace vesk::lanview

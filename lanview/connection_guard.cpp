#include "connection_guard.h"

#include <QTimer>

namespace vesk::lanview {

namespace {

// A refused client gets this long to read its answer before the connection is cut.
constexpr int GraceMilliseconds = 2000;

} // namespace

QByteArray PlainResponse(int status, const QByteArray& reason, const QByteArray& body,
                         bool withBody, const QByteArray& extraHeaders)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                          "\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n"
                          "Content-Length: " +
                          QByteArray::number(body.size()) +
                          "\r\n"
                          "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'\r\n"
                          "X-Content-Type-Options: nosniff\r\n"
                          "Referrer-Policy: no-referrer\r\n"
                          "Cache-Control: no-store\r\n" +
                          extraHeaders + "Connection: close\r\n\r\n";
    if (withBody)
        response += body;
    return response;
}

GuardedSocket::GuardedSocket(ConnectionGuard* guard, QObject* parent)
    : QTcpSocket(parent), guard_(guard)
{
}

GuardedSocket::~GuardedSocket()
{
    if (guard_)
        guard_->forget(this);
}

ConnectionGuard::ConnectionGuard(ConnectionLimits limits, QObject* parent)
    : QObject(parent), limits_(limits)
{
}

ConnectionGuard::~ConnectionGuard()
{
    closeAll();
}

QTcpSocket* ConnectionGuard::admit(qintptr descriptor, QObject* parent)
{
    auto* socket = new GuardedSocket(this, parent);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    const QHostAddress address = socket->peerAddress();
    if (perAddress_.value(address) >= limits_.perAddress ||
        (int(connections_.size()) >= limits_.connections && !evictOldestIdle())) {
        socket->abort();
        delete socket;
        return nullptr;
    }
    // The module buffers a request whole: this many bytes is all it can ever hold, and
    // onReadyRead answers 431 when a request reaches it.
    socket->setReadBufferSize(limits_.requestBytes + 1);

    Connection& connection = connections_[socket];
    connection.socket = socket;
    connection.address = address;
    connection.serial = nextSerial_++;
    evictable_.emplace(connection.serial, socket);
    connection.timer = new QTimer(socket);
    connection.timer->setSingleShot(true);
    connect(connection.timer, &QTimer::timeout, socket, [this, socket] { close(socket); });
    ++perAddress_[address];
    // A connection is opened to send a request: it has the request's time to send one.
    arm(connection, limits_.requestMilliseconds);
    // Before the module's own handler, which is connected once the socket is pending.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { onBytesWritten(socket); });
    return socket;
}

void ConnectionGuard::onReadyRead(QTcpSocket* socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    Connection& connection = *it;
    // Taken out of the module's sight before its own handler runs, until the hold ends.
    if (connection.holding) {
        socket->skip(socket->bytesAvailable());
        return;
    }
    if (!connection.inRequest) {
        connection.inRequest = true;
        arm(connection, limits_.requestMilliseconds);
    }
    connection.requestBytes += socket->bytesAvailable();
    if (connection.requestBytes > limits_.requestBytes) {
        refuse(socket,
               PlainResponse(431, "Request Header Fields Too Large", "Request too large.\n"));
        return;
    }
}

void ConnectionGuard::answered(QTcpSocket* socket, bool keepAlive)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    if (!keepAlive) {
        it->inRequest = false;
        socket->disconnectFromHost();
        arm(*it, GraceMilliseconds);
        return;
    }
    it->inRequest = false;
    it->requestBytes = 0;
    if (socket->bytesToWrite() <= limits_.unsentAnswerBytes) {
        arm(*it, limits_.idleMilliseconds);
        return;
    }
    // The client sends requests and does not read the answers, which would pile up without
    // end: no request is read until they have gone out. The module reads every request that
    // is buffered, so what is buffered is passed over in a transaction of the guard's own,
    // to be given back when the hold ends; a read buffer already as full as its limit of one
    // byte takes nothing more in from the network meanwhile.
    it->holding = true;
    socket->setReadBufferSize(1);
    socket->startTransaction();
    socket->skip(socket->bytesAvailable());
    arm(*it, limits_.drainMilliseconds);
}

void ConnectionGuard::onBytesWritten(QTcpSocket* socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end() || !it->holding ||
        socket->bytesToWrite() > limits_.unsentAnswerBytes)
        return;
    it->holding = false;
    socket->rollbackTransaction();
    socket->setReadBufferSize(limits_.requestBytes + 1);
    arm(*it, limits_.idleMilliseconds);
    // The requests given back bring no readyRead of their own.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, &QIODevice::readyRead, Qt::QueuedConnection);
}

void ConnectionGuard::streaming(QTcpSocket* socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    // A copy: the eviction may move the hash's entries.
    evictOldestStream(QHostAddress(it->address));
    it = connections_.find(socket);
    it->streaming = true;
    evictable_.erase(it->serial);
    it->inRequest = false;
    it->requestBytes = 0;
    it->timer->stop();
}

bool ConnectionGuard::writeToStream(QTcpSocket* socket, const QByteArray& bytes)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (socket->bytesToWrite() + bytes.size() > limits_.unsentBytes) {
        close(socket);
        return false;
    }
    socket->write(bytes);
    return true;
}

void ConnectionGuard::refuse(QTcpSocket* socket, const QByteArray& response)
{
    auto it = connections_.find(socket);
    if (it == connections_.end() || socket->property("vesk_refused").toBool())
        return;
    socket->setProperty("vesk_refused", true);
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->write(response);
    // The module may have let go of the socket: the guard sees to its end itself.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (connections_.contains(socket))
        arm(connections_[socket], GraceMilliseconds);
}

void ConnectionGuard::arm(Connection& connection, int milliseconds)
{
    connection.timer->start(milliseconds);
}

void ConnectionGuard::close(QTcpSocket* socket)
{
    // abort() tells the module (disconnected) while it still listens; the deletion is ours
    // for a socket it let go of.
    socket->abort();
    socket->deleteLater();
}

bool ConnectionGuard::evictOldestIdle()
{
    if (evictable_.empty())
        return false;
    QTcpSocket* oldest = evictable_.begin()->second;
    // Counted out now: the deletion comes later.
    forget(oldest);
    close(oldest);
    return true;
}

void ConnectionGuard::evictOldestStream(const QHostAddress& address)
{
    int streams = 0;
    const Connection* oldest = nullptr;
    for (const Connection& connection : std::as_const(connections_)) {
        if (!connection.streaming || connection.address != address)
            continue;
        ++streams;
        if (!oldest || connection.serial < oldest->serial)
            oldest = &connection;
    }
    if (!oldest || streams < limits_.streamsPerAddress)
        return;
    QTcpSocket* socket = oldest->socket;
    forget(socket);
    close(socket);
}

void ConnectionGuard::forget(QTcpSocket* socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    auto count = perAddress_.find(it->address);
    if (count != perAddress_.end() && --*count <= 0)
        perAddress_.erase(count);
    evictable_.erase(it->serial);
    connections_.erase(it);
    Q_EMIT connectionClosed(socket);
}

void ConnectionGuard::closeAll()
{
    const QList<QTcpSocket*> sockets = connections_.keys();
    for (QTcpSocket* socket : sockets) {
        forget(socket);
        socket->abort();
        socket->deleteLater();
    }
}

GuardedTcpServer::GuardedTcpServer(ConnectionGuard& guard, QObject* parent)
    : QTcpServer(parent), guard_(guard)
{
    // Out of descriptors, accept() fails and the server pauses itself; at once again it
    // would spin on the same failure, so it tries again a moment later.
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(100, this, &QTcpServer::resumeAccepting); });
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    if (QTcpSocket* socket = guard_.admit(descriptor, this))
        addPendingConnection(socket);
}

} // namespace vesk::lanview

/*
 * Serves the LAN view over HTTP on top of ConnectionGuard. listen opens one GuardedTcpServer per
 * address on one shared port. Each request passes through handleRequest to serve, which checks
 * method, body, header count, Host and the token path segment before answering with the page, an
 * asset, the JSON data or an event stream. publish stores the latest page and sends one
 * server-sent event to every open stream, and a heartbeat writes to each stream so that dead ones
 * fail a write. Watchers are the distinct addresses that hold a stream or fetched data.json within
 * PollerMilliseconds. The guard's connectionClosed removes streams, and each non-stream answer is
 * reported back to the guard, which arms the next deadline.
 */
#include "lan_view_server.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QRandomGenerator>

namespace vesk::lanview {

namespace {

// The page's own files and nothing else: no inline script or style, no other host, no frame.
const QByteArray SecurityHeaders =
    "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
    "img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Cache-Control: no-store\r\n";

// Reads a file from the program's resources; a file that cannot be opened gives an empty array,
// served as an empty 200 body.
QByteArray asset(const char* name)
{
    QFile file(QStringLiteral(":/vesk/lanview/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The header's values, the name in any case.
QList<QByteArray> values(const QHttpServerRequest& request, const QByteArray& name)
{
    // Every matching header is collected, not just the first, so callers can reject duplicates
    // such as two Host or two Content-Length headers.
    QList<QByteArray> found;
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            found.append(value.trimmed());
    }
    return found;
}

// Compares without an early exit, so that the time taken tells nothing about the token.
bool sameToken(QByteArrayView given, QByteArrayView token)
{
    // Only the length can exit early; for tokens of equal length every byte is compared, whichever
    // one differs.
    if (given.size() != token.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}

QByteArray hostOf(const QHostAddress& address, quint16 port)
{
    const QByteArray host = address.protocol() == QAbstractSocket::IPv6Protocol
                                ? '[' + address.toString().toLatin1() + ']'
                                : address.toString().toLatin1();
    return host + ':' + QByteArray::number(port);
}

} // namespace

PageLanguage LanguageOfRequest(const QByteArray& acceptLanguage)
{
    // "en-US,en;q=0.9,ja;q=0.8": the first entry is the one the browser prefers.
    const QByteArray first = acceptLanguage.split(',').value(0).split(';').value(0).trimmed();
    const QByteArray primary = first.split('-').value(0).split('_').value(0);
    return primary.compare("en", Qt::CaseInsensitive) == 0 ? PageLanguage::English
                                                           : PageLanguage::Japanese;
}

LanViewServer::LanViewServer(QByteArray token, ConnectionLimits limits, QObject* parent)
    : QAbstractHttpServer(parent), token_(std::move(token)), guard_(limits),
      // Versions count from 1 again in a restarted program: the tag tells the two apart.
      instance_(QByteArray::number(QRandomGenerator::global()->generate(), 36))
{
    // A stream closed by the guard, for any reason, leaves the map here and the watchers are
    // counted again.
    connect(&guard_, &ConnectionGuard::connectionClosed, this, [this](QTcpSocket* socket) {
        if (streams_.remove(socket))
            countWatchers();
    });
    // Single-shot and restarted by countWatchers for the next poller to run out, so the count
    // drops on time without a periodic check.
    pollerExpiry_.setSingleShot(true);
    pollerExpiry_.setTimerType(Qt::PreciseTimer);
    connect(&pollerExpiry_, &QTimer::timeout, this, &LanViewServer::countWatchers);
    heartbeat_.setInterval(HeartbeatMilliseconds);
    // A comment line: a client that is gone shows up as a failed write.
    connect(&heartbeat_, &QTimer::timeout, this, [this] {
        // Keys are copied first so the loop does not depend on streams_ staying the same while
        // sockets are written to and closed; the recount afterwards also drops expired pollers.
        const QList<QTcpSocket*> sockets = streams_.keys();
        for (QTcpSocket* socket : sockets)
            guard_.writeToStream(socket, QByteArrayLiteral(":\n\n"));
        countWatchers();
    });
}

LanViewServer::~LanViewServer()
{
    // Cleared before closeAll, so the connectionClosed emitted for each socket finds nothing to
    // remove and does not recount each time.
    streams_.clear();
    guard_.closeAll();
}

bool LanViewServer::listen(const QList<QHostAddress>& addresses, quint16 port)
{
    QList<GuardedTcpServer*> listening;
    // All addresses share one port: with port 0 the first server's chosen port is used for the
    // rest. When any address fails, the servers already listening are deleted and false is
    // returned, leaving none open.
    for (const QHostAddress& address : addresses) {
        auto* server = new GuardedTcpServer(guard_, this);
        if (!server->listen(address, port)) {
            delete server;
            qDeleteAll(listening);
            return false;
        }
        port = server->serverPort();
        listening.append(server);
    }
    port_ = port;
    hosts_.clear();
    // The accepted Host values are localhost and each served address, all with the port; any other
    // name, even one resolving to this machine, gets 421.
    hosts_.insert("localhost:" + QByteArray::number(port));
    for (GuardedTcpServer* server : listening) {
        hosts_.insert(hostOf(server->serverAddress(), port));
        // bind hands the server to the HTTP module; each connection it gets has already been
        // admitted by the guard.
        bind(server);
    }
    heartbeat_.start();
    return true;
}

void LanViewServer::publish(const PublishedPage& page)
{
    page_ = page;
    // One event per language, however many pages are open.
    std::array<QByteArray, PageLanguageCount> events;
    // Built once per language, so the cost does not grow with the number of open pages.
    for (int l = 0; l < PageLanguageCount; ++l)
        events[std::size_t(l)] = eventOf(page_, PageLanguage(l));
    const QList<QTcpSocket*> sockets = streams_.keys();
    for (QTcpSocket* socket : sockets) {
        // Looked up again for each key, since a stream may leave the map while the loop runs.
        const auto it = streams_.constFind(socket);
        if (it != streams_.constEnd())
            guard_.writeToStream(socket, events[std::size_t(it->language)]);
    }
}

QByteArray LanViewServer::eventOf(const PublishedPage& page, PageLanguage language)
{
    // Compact JSON holds no line break, so the data is one "data:" line.
    return "id: " + QByteArray::number(page.version) +
           "\ndata: " + page.data[std::size_t(language)] + "\n\n";
}

bool LanViewServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // A request pipelined behind one that closed the connection, or one the guard refused.
    if (socket->state() != QAbstractSocket::ConnectedState ||
        socket->property("vesk_refused").toBool())
        return true;
    // The module hands an upgraded socket over to its WebSocket side unless the request is
    // left unhandled; missingHandler refuses it.
    if (!values(request, "upgrade").isEmpty())
        return false;
    // Every other request is answered by serve; true tells the module it was handled.
    serve(request, socket);
    return true;
}

void LanViewServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    // A socket that is already closing gets nothing more.
    if (socket->state() == QAbstractSocket::ConnectedState)
        guard_.refuse(socket, PlainResponse(400, "Bad Request", "Bad request.\n"));
}

void LanViewServer::serve(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const auto method = request.method();
    const bool head = method == QHttpServerRequest::Method::Head;
    // Only GET and HEAD pass; the 405 carries an Allow header and, with head false here, always
    // its body.
    if (method != QHttpServerRequest::Method::Get && !head) {
        refuse(socket, false, 405, "Method Not Allowed", "Allow: GET, HEAD\r\n");
        return;
    }
    const QList<QByteArray> lengths = values(request, "content-length");
    // Any body is refused: a GET with Content-Length: 5, with Transfer-Encoding, or with two
    // Content-Length headers gets 400, while a single "Content-Length: 0" passes.
    if (!request.body().isEmpty() || !values(request, "transfer-encoding").isEmpty() ||
        lengths.size() > 1 || (lengths.size() == 1 && lengths.first() != "0")) {
        refuse(socket, head, 400, "Bad Request");
        return;
    }
    // A cap on the number of fields, apart from the guard's cap on bytes.
    if (request.headers().size() > MaxHeaderFields) {
        refuse(socket, head, 431, "Request Header Fields Too Large");
        return;
    }
    // The Host the browser put there, never the URL's, which the module fills in itself
    // when the header is missing.
    const QList<QByteArray> host = values(request, "host");
    // Exactly one Host header, compared lowercased with hosts_.
    if (host.size() != 1 || !hosts_.contains(host.first().toLower())) {
        refuse(socket, head, 421, "Misdirected Request");
        return;
    }

    const QByteArray path = request.url().path(QUrl::FullyEncoded).toLatin1();
    // "/abc/page.css" has its slash at index 4, so "abc" is compared with the token and rest is
    // "page.css"; "/abc" and "/" have no such slash and get 403.
    const qsizetype slash = path.indexOf('/', 1);
    if (!path.startsWith('/') || slash < 0 ||
        !sameToken(QByteArrayView(path).sliced(1, slash - 1), token_)) {
        refuse(socket, head, 403, "Forbidden");
        return;
    }
    const QByteArray rest = path.mid(slash + 1);
    const PageLanguage language = LanguageOfRequest(values(request, "accept-language").value(0));
    const std::size_t l = std::size_t(language);
    const QList<QByteArray> connection = values(request, "connection");
    // Keep-alive unless the first Connection header is "close"; a request with no Connection
    // header counts as keep-alive.
    const bool keepAlive = connection.isEmpty() || connection.first().toLower() != "close";

    // Loaded on the first request and kept for the program's life.
    static const QByteArray css = asset("page.css");
    static const QByteArray script = asset("page.js");
    static const QByteArray icon = asset("icon.svg");
    if (rest.isEmpty()) {
        answer(socket, head, 200, "OK", "text/html; charset=utf-8", page_.html[l]);
    } else if (rest == "page.css") {
        answer(socket, head, 200, "OK", "text/css; charset=utf-8", css);
    } else if (rest == "page.js") {
        answer(socket, head, 200, "OK", "text/javascript; charset=utf-8", script);
    } else if (rest == "icon.svg") {
        answer(socket, head, 200, "OK", "image/svg+xml", icon);
    } else if (rest == "data.json") {
        // A fetch of data.json marks the address as watching for PollerMilliseconds.
        pollers_[request.remoteAddress()].start();
        countWatchers();
        // Instance tag, version and language together, as in "k3x9-12-1": a restarted program
        // counts versions from 1 again but has a new tag, so an old ETag does not match.
        const QByteArray tag = "\"" + instance_ + '-' + QByteArray::number(page_.version) + '-' +
                               QByteArray::number(int(l)) + "\"";
        const QByteArray extra = "ETag: " + tag + "\r\nVary: Accept-Language\r\n";
        // Only the first If-None-Match value is compared; a match gets 304 with no body (head
        // forced true) but still the ETag.
        if (values(request, "if-none-match").value(0) == tag)
            answer(socket, true, 304, "Not Modified", "application/json", {}, extra);
        else
            answer(socket, head, 200, "OK", "application/json; charset=utf-8", page_.data[l],
                   extra);
    } else if (rest == "events" && !head) {
        // Returns before answered, so the guard sets no idle deadline; streaming has already
        // stopped its timer.
        openStream(socket, language, request.remoteAddress());
        return;
    } else {
        answer(socket, head, 404, "Not Found", "text/plain; charset=utf-8", "Not found.\n");
    }
    // The answer is written: the guard gives the next request a fresh allowance, or closes the
    // connection after the answer when the client asked for close.
    guard_.answered(socket, keepAlive);
}

void LanViewServer::answer(QTcpSocket* socket, bool head, int status, const QByteArray& reason,
                           const QByteArray& type, const QByteArray& body, const QByteArray& extra)
{
    // For HEAD, Content-Length still gives the size of the body a GET would get; SecurityHeaders
    // ends in CRLF, so extra follows it directly.
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                          "\r\nContent-Type: " + type +
                          "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" +
                          SecurityHeaders + extra + "\r\n";
    if (!head)
        response += body;
    socket->write(response);
}

void LanViewServer::refuse(QTcpSocket* socket, bool head, int status, const QByteArray& reason,
                           const QByteArray& extra)
{
    // The status line again as the body: nothing about the night.
    guard_.refuse(socket,
                  PlainResponse(status, reason, QByteArray::number(status) + ' ' + reason + '\n',
                                !head, extra));
}

void LanViewServer::openStream(QTcpSocket* socket, PageLanguage language,
                               const QHostAddress& address)
{
    // No Content-Length, so the response stays open as a stream; the current page's event goes out
    // at once instead of waiting for the next publish.
    socket->write("HTTP/1.1 200 OK\r\n"
                  "Content-Type: text/event-stream; charset=utf-8\r\n" +
                  SecurityHeaders +
                  "Connection: keep-alive\r\n\r\n"
                  // A page that lost the stream (a restart of the program) asks again soon.
                  "retry: 1000\n\n" +
                  eventOf(page_, language));
    // The guard may evict this address's oldest stream here; its connectionClosed is emitted
    // during the call and removes that stream from streams_ before this one is added.
    guard_.streaming(socket);
    streams_.insert(socket, Stream{language, address});
    countWatchers();
}

void LanViewServer::countWatchers()
{
    // Watchers are distinct addresses: a phone with both a stream and polling, or with two open
    // tabs, counts once.
    QSet<QHostAddress> watching;
    for (const Stream& stream : std::as_const(streams_))
        watching.insert(stream.address);
    qint64 nextExpiry = -1;
    for (auto it = pollers_.begin(); it != pollers_.end();) {
        // A poller seen PollerMilliseconds minus 300 ms ago has 300 left, so the timer is set to
        // 301 ms and that poller has expired when it fires.
        const qint64 left = PollerMilliseconds - it->elapsed();
        if (left <= 0) {
            it = pollers_.erase(it);
        } else {
            watching.insert(it.key());
            nextExpiry = nextExpiry < 0 ? left : qMin(nextExpiry, left);
            ++it;
        }
    }
    // Counted again when the next poller runs out.
    if (nextExpiry >= 0)
        pollerExpiry_.start(int(nextExpiry) + 1);
    // Emitted only when the count changes.
    if (int(watching.size()) != watchers_) {
        watchers_ = int(watching.size());
        Q_EMIT watcherCountChanged(watchers_);
    }
}

} // namespace vesk::lanview

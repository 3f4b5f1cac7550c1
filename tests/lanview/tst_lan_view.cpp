// The LAN view's server from the outside, as a phone or an attacker on the network meets it:
// raw requests over TCP to a view switched on over a real session, so that the module's
// parser, the guard and the rules all take part.
#include "../season_fixture.h"
#include "app/running_season.h"
#include "app/session.h"
#include "app/settle_up.h"
#include "formats/yen_text.h"
#include "lanview/lan_view.h"
#include "lanview/lan_view_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/resource.h>

using namespace vesk;
using namespace vesk::lanview;

namespace {

// 32 characters. Each switch-on is handed this token unless a case changes nextToken_, and base()
// builds every path from it.
const QByteArray Token = "fixed-token-for-tests-0123456789";

struct Reply {
    // Set from the answer's status line.
    int status = 0; // 0: no answer before the server closed or the time ran out
    // The status line and header lines, without the blank line that ends them.
    QByteArray head;
    QByteArray body;
    // Set when the connection was no longer open, whether or not an answer came.
    bool closed = false;

    QByteArray header(const QByteArray& name) const
    {
        // Lines are split on "\n" alone, and trimmed() removes the "\r" left on each. Names
        // compare case-insensitively, the first match wins, and a missing header gives an empty
        // array. colon > 0 leaves out lines with no colon, such as the status line.
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// Reads what has come so far as one answer; true once it is whole.
bool parse(const QByteArray& bytes, Reply& reply, bool head)
{
    // Nothing counts until the blank line after the headers has arrived.
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    reply.head = bytes.left(end);
    // The status is the second space-separated word: "HTTP/1.1 304 Not Modified" gives 304. A line
    // with no second word gives 0.
    reply.status = reply.head.split(' ').value(1).toInt();
    const QByteArray length = reply.header("Content-Length");
    // A HEAD answer and a 304 carry no body, so the head alone is the whole answer.
    if (head || reply.status == 304) {
        reply.body.clear();
        return true;
    }
    reply.body = bytes.mid(end + 4);
    // Otherwise the answer is whole only with a Content-Length and at least that many body bytes.
    // A length of 12 with 10 bytes read returns false. Without the header, the caller waits for
    // the close or the time limit.
    return !length.isEmpty() && reply.body.size() >= length.toLongLong();
}

// Sends `request` from `from` and waits for the whole answer (or the close).
Reply exchange(quint16 port, const QByteArray& request, const QHostAddress& from = {},
               int waitMilliseconds = 5000)
{
    QTcpSocket socket;
    // Binding to a chosen loopback address lets one process appear to the server as several
    // clients.
    if (!from.isNull())
        socket.bind(from);
    Reply reply;
    QByteArray bytes;
    QEventLoop loop;
    const bool head = request.startsWith("HEAD ");
    // The request goes out only once the connection is made.
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        bytes += socket.readAll();
        if (parse(bytes, reply, head))
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        reply.closed = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] { loop.quit(); });
    // The timer is the last resort. The loop also ends on a whole answer, on a close, or on an
    // error such as a refused connection, which leaves status 0.
    QTimer::singleShot(waitMilliseconds, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    // Bytes that came with the close, or in the last turn of the loop, are read and parsed once
    // more, so a body sent just before closing is not lost.
    bytes += socket.readAll();
    parse(bytes, reply, head);
    if (!reply.closed && reply.status != 0) {
        // An answer that closes the connection: wait for the close too.
        QEventLoop closing;
        QObject::connect(&socket, &QTcpSocket::disconnected, &closing, &QEventLoop::quit);
        // After "Connection: close" it waits up to three seconds for the close. Otherwise the zero
        // timer ends the wait at the next turn, and closed reports only what had already happened.
        QTimer::singleShot(reply.header("Connection") == "close" ? 3000 : 0, &closing,
                           &QEventLoop::quit);
        if (socket.state() == QAbstractSocket::ConnectedState)
            closing.exec();
        reply.closed = socket.state() != QAbstractSocket::ConnectedState;
    }
    return reply;
}

QByteArray get(const QByteArray& path, quint16 port, const QByteArray& extra = {})
{
    // The Host names the loopback address and the port the view listens on. Each extra header must
    // end in "\r\n", and the final "\r\n" ends the head.
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" +
           extra + "\r\n";
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which still compares equal before and
    // after a request.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLanView : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<LanView> view_;
    // Read by the token source at each switch-on; init puts Token back for each case.
    QByteArray nextToken_ = Token;

    // The port the view actually listens on, which can differ from the one set.
    quint16 port() const { return view_->port(); }
    // Built from Token, not nextToken_, so after a case hands out another token it names the old
    // path.
    QByteArray base() const { return '/' + Token + '/'; }

    QJsonObject data(const QByteArray& extra = {})
    {
        // A body that is not a JSON object gives an empty object, so the checks on it fail instead
        // of crashing.
        const Reply reply = exchange(port(), get(base() + "data.json", port(), extra));
        return QJsonDocument::fromJson(reply.body).object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both ends of a thousand connections live in this process.
        rlimit files{};
        // The soft limit is raised to the hard limit or 8192, whichever is smaller. Each loopback
        // connection holds a descriptor at both ends in this process.
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
        setrlimit(RLIMIT_NOFILE, &files);
        // Below 4096, the crowd case, which opens over a thousand clients plus the server's side
        // of each, may not get them all; the run goes on with a warning.
        if (files.rlim_cur < 4096)
            qWarning("only %d descriptors: the crowd test may run short", int(files.rlim_cur));
    }

    void init()
    {
        QVERIFY(dir_.isValid());
        nextToken_ = Token;
        // Each case starts from a folder emptied of whatever earlier cases left, and the fixture's
        // night is written afresh.
        QDir(dir_.path()).removeRecursively();
        test::WriteNight(dir_.path(),
                         {QStringLiteral("東"), QStringLiteral("南"), QStringLiteral("西"),
                          QStringLiteral("北")},
                         6, 24);
        // Player 5, who has not played yet, is named as an attacker would name someone.
        SessionStore store(dir_.path());
        // The changed name is written before the Session is made, so the session loads it.
        SessionSettings settings = store.ReadSettings();
        settings.names[4] = QStringLiteral("<img src=x onerror=alert(1)>");
        store.WriteSettings(settings);
        session_ = std::make_unique<Session>(dir_.path());
        session_->LoadSession();
        // Made on the session, which is why cleanup resets the view first.
        view_ = std::make_unique<LanView>(*session_);
        view_->setAddressSource([] { return QList<QHostAddress>{QHostAddress::LocalHost}; });
        view_->setTokenSource([this] { return nextToken_; });
        // Port 0 leaves the choice to the system; port() then reports the one taken.
        view_->setPort(0);
        QVERIFY(view_->switchOn());
    }

    void cleanup()
    {
        // The view goes before the session it was built on.
        view_.reset();
        session_.reset();
    }

    void servesThePageAndItsData()
    {
        const Reply page = exchange(port(), get(base(), port()));
        QCOMPARE(page.status, 200);
        QCOMPARE(page.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
        // The page loads page.js as a separate script, as the policy below requires.
        QVERIFY(page.body.contains("page.js"));
        // The headers every answer carries.
        QVERIFY(page.header("Content-Security-Policy").contains("default-src 'none'"));
        QVERIFY(page.header("Content-Security-Policy").contains("script-src 'self'"));
        // No keyword containing "unsafe" anywhere in the policy.
        QVERIFY(!page.header("Content-Security-Policy").contains("unsafe"));
        QCOMPARE(page.header("X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(page.header("Referrer-Policy"), QByteArray("no-referrer"));
        QCOMPARE(page.header("Cache-Control"), QByteArray("no-store"));

        // HEAD: the same head, no body.
        const Reply head = exchange(port(), "HEAD " + base() + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                QByteArray::number(port()) + "\r\n\r\n");
        QCOMPARE(head.status, 200);
        // HEAD must announce the same length that GET sends.
        QCOMPARE(head.header("Content-Length"), page.header("Content-Length"));
        QVERIFY(head.body.isEmpty());

        // Each static asset is served with its own type and a body.
        for (const auto& [asset, type] : {std::pair{"page.js", "text/javascript"},
                                          {"page.css", "text/css"},
                                          {"icon.svg", "image/svg+xml"}}) {
            const Reply reply = exchange(port(), get(base() + asset, port()));
            QCOMPARE(reply.status, 200);
            QVERIFY(reply.header("Content-Type").startsWith(type));
            QVERIFY(!reply.body.isEmpty());
        }

        // The data, the names as plain strings, in the standings' order.
        const Reply json = exchange(port(), get(base() + "data.json", port()));
        // The standings below must mirror the session's own figures.
        QCOMPARE(json.status, 200);
        const QJsonArray standings = QJsonDocument::fromJson(json.body)["standings"].toArray();
        // Five rows: the four who played and the named fifth.
        QCOMPARE(standings.size(), 5);
        // Starts at the largest value so the first balance passes. No later row may be higher, so
        // the rows must run from best to worst.
        qint64 previous = std::numeric_limits<qint64>::max();
        for (const QJsonValue row : standings) {
            const int player = row["player"].toInt();
            // Skipped without updating previous; its place at the end is checked after the loop.
            if (player == 5) { // named, never played: listed last, without a balance
                QCOMPARE(row["name"].toString(), QStringLiteral("<img src=x onerror=alert(1)>"));
                QVERIFY(row["balance"].isUndefined());
                continue;
            }
            const qint64 balance = row["balance"]["value"].toInteger();
            // Both the number and its text must match what the session itself computes.
            QCOMPARE(balance, qint64(*session_->night().balance(player)));
            QCOMPARE(row["balance"]["text"].toString(), YenText(balance));
            QVERIFY(balance <= previous);
            previous = balance;
        }
        QCOMPARE(standings.last()["player"].toInt(), 5);

        // Polling: unchanged data is "not modified".
        const QByteArray tag = json.header("ETag");
        // The tag identifies the data just served; sent back as If-None-Match it must get 304,
        // which parse accepts from the head alone.
        QVERIFY(!tag.isEmpty());
        QCOMPARE(
            exchange(port(), get(base() + "data.json", port(), "If-None-Match: " + tag + "\r\n"))
                .status,
            304);
        // The machine's own name for itself is one of the served hosts.
        QCOMPARE(exchange(port(), "GET " + base() + " HTTP/1.1\r\nHost: localhost:" +
                                      QByteArray::number(port()) + "\r\n\r\n")
                     .status,
                 200);
    }

    // The chart's axis comes labelled in the program's yen, and the month's season follows
    // the alias list as soon as it is saved, with no hanchan in between.
    void axisAndAliasesComeFromTheProgram()
    {
        // The expected axis is worked out here from the night itself.
        const Night& night = session_->night();
        // Both start at 0, so the range takes in zero even when every balance is on one side.
        // Balances running between 3000 and 12000 give high 12000 and low 0.
        qint64 high = 0, low = 0;
        for (int h = 0; h < night.hanchanCount(); ++h) {
            // Every player's running balance after every hanchan.
            for (int p = 1; p <= PlayerCount; ++p) {
                high = std::max<qint64>(high, night.balanceAfter(h, p));
                low = std::min<qint64>(low, night.balanceAfter(h, p));
            }
        }
        const QJsonObject chart = data()[QStringLiteral("chart")].toObject();
        QCOMPARE(chart[QStringLiteral("high")].toInteger(), high);
        QCOMPARE(chart[QStringLiteral("low")].toInteger(), low);
        // Three labels, top to bottom: high, zero, low.
        QCOMPARE(chart[QStringLiteral("labels")].toArray(),
                 (QJsonArray{YenText(high), YenText(0), YenText(low)}));

        // Fetches data.json afresh on each call.
        const auto names = [this] {
            QStringList names;
            for (const QJsonValue player :
                 data()[QStringLiteral("season")][QStringLiteral("players")].toArray())
                names << player[QStringLiteral("name")].toString();
            return names;
        };
        QVERIFY(names().contains(QStringLiteral("南")));
        // Saving the aliases must raise the version by exactly one. QTRY_COMPARE keeps the event
        // loop turning until it does.
        const quint64 version = view_->version();
        RunningSeason::of(*session_).saveAliases({{QStringLiteral("南"), QStringLiteral("東")}});
        QTRY_COMPARE(view_->version(), version + 1);
        QVERIFY(!names().contains(QStringLiteral("南")));
        // With 南 counted as 東, 東 must appear once, not twice.
        QCOMPARE(names().count(QStringLiteral("東")), 1);
    }

    void speaksTheBrowsersLanguage()
    {
        const auto balance = [this](const QByteArray& header) {
            return data(header)[QStringLiteral("labels")][QStringLiteral("balance")].toString();
        };
        // English only when English is the first preference. Japanese first, a language without a
        // translation, or no header at all gives Japanese.
        QCOMPARE(balance("Accept-Language: en-US,en;q=0.9,ja;q=0.8\r\n"),
                 QStringLiteral("Balance"));
        QCOMPARE(balance("Accept-Language: ja,en;q=0.8\r\n"), QStringLiteral("収支"));
        QCOMPARE(balance("Accept-Language: fr-FR\r\n"), QStringLiteral("収支"));
        QCOMPARE(balance({}), QStringLiteral("収支"));
    }

    void settleUpCarriesChipsAndFee()
    {
        const auto settle = [this] { return data()[QStringLiteral("settlement")].toObject(); };
        // Before a chip or fee is set, the settlement has no extra columns but does list payments.
        QVERIFY(!settle()[QStringLiteral("columns")].toBool());
        QVERIFY(!settle()[QStringLiteral("payments")].toArray().isEmpty());

        HouseRules rules = session_->night().houseRules();
        // Chip rate, fee and chip counts for the six places are set so that the settlement gains
        // its chips and fee columns.
        rules.chip = 100;
        rules.fee = 300;
        rules.chips = {5, -5, 0, 0, 0, 0};
        session_->SaveHouseRules(rules);
        // The change goes through the session and reaches the view only once the event loop runs,
        // hence QTRY_VERIFY.
        QTRY_VERIFY(settle()[QStringLiteral("columns")].toBool());
        const Night& night = session_->night();
        const QJsonArray rows = settle()[QStringLiteral("rows")].toArray();
        QCOMPARE(rows.size(), 4); // the four who played; the unplayed fifth settles nothing
        // Row p − 1 belongs to player p, and each is checked against the night's own end-of-night
        // figures.
        for (int p = 1; p <= 4; ++p) {
            const QJsonValue row = rows[p - 1];
            const Night::EndOfNightRow end = *night.endOfNight(p);
            QCOMPARE(row[QStringLiteral("chips")][QStringLiteral("value")].toInteger(), end.chips);
            QCOMPARE(row[QStringLiteral("fee")][QStringLiteral("text")].toString(),
                     YenText(end.fee));
            QCOMPARE(row[QStringLiteral("total")][QStringLiteral("value")].toInteger(), end.total);
        }
        // The month's season takes the chips and the fee in too.
        const QJsonObject season = data()[QStringLiteral("season")].toObject();
        QVERIFY(season[QStringLiteral("totals")].toBool());
        bool found = false;
        // 東 is the first name in the fixture, so that player's season total must equal the night's
        // total for player 1.
        for (const QJsonValue player : season[QStringLiteral("players")].toArray()) {
            if (player[QStringLiteral("name")].toString() != QStringLiteral("東"))
                continue;
            found = true;
            QCOMPARE(player[QStringLiteral("total")][QStringLiteral("value")].toInteger(),
                     night.endOfNight(1)->total);
        }
        QVERIFY(found);
        QCOMPARE(settle()[QStringLiteral("feeTotal")].toString(), YenText(TableFeeTotal(night)));
    }

    void refusesWhatDoesNotBelong_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // The port is unknown while rows are built, since init switches the view on after this
        // data function runs, so %PORT% is filled in by the test.
        const QByteArray host = "Host: 127.0.0.1:%PORT%\r\n";
        const QByteArray page = "/" + Token + "/";
        QTest::newRow("no token") << "GET / HTTP/1.1\r\n" + host + "\r\n" << 403;
        QTest::newRow("no token, data") << "GET /data.json HTTP/1.1\r\n" + host + "\r\n" << 403;
        // Differs from Token in its last character only.
        QTest::newRow("wrong token")
            << "GET /fixed-token-for-tests-0123456788/data.json HTTP/1.1\r\n" + host + "\r\n"
            << 403;
        // Only a prefix of Token.
        QTest::newRow("token cut short")
            << "GET /fixed-token/data.json HTTP/1.1\r\n" + host + "\r\n"
            << 403;
        QTest::newRow("foreign host (DNS rebinding)")
            << "GET " + page + " HTTP/1.1\r\nHost: attacker.example:%PORT%\r\n\r\n"
            << 421;
        QTest::newRow("no host") << "GET " + page + " HTTP/1.1\r\n\r\n" << 421;
        // Two Host headers are refused, even though the first one is right.
        QTest::newRow("two hosts")
            << "GET " + page + " HTTP/1.1\r\n" + host + "Host: attacker.example\r\n\r\n"
            << 421;
        // Methods other than GET and HEAD get 405, with or without a body.
        QTest::newRow("POST") << "POST " + page + " HTTP/1.1\r\n" + host +
                                     "Content-Length: 2\r\n\r\n{}"
                              << 405;
        QTest::newRow("PUT") << "PUT " + page + "data.json HTTP/1.1\r\n" + host +
                                    "Content-Length: 2\r\n\r\n{}"
                             << 405;
        QTest::newRow("DELETE") << "DELETE " + page + " HTTP/1.1\r\n" + host + "\r\n" << 405;
        // A GET with a body is refused, whether the body is sent by length or chunked.
        QTest::newRow("GET with a body")
            << "GET " + page + " HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello" << 400;
        QTest::newRow("GET chunked")
            << "GET " + page + " HTTP/1.1\r\n" + host +
                   "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
            << 400;
        // The module's parser closes the connection on these without a word (status 0).
        QTest::newRow("malformed request line") << QByteArray("GARBAGE\r\n\r\n") << 0;
        QTest::newRow("request line with no version")
            << QByteArray("GET /\x01\x02 what\r\n\r\n") << 0;
        // One header line of 64 KiB.
        QTest::newRow("oversized header") << "GET " + page + " HTTP/1.1\r\n" + host +
                                                 "X-Big: " + QByteArray(64 * 1024, 'a') + "\r\n\r\n"
                                          << 431;
        QByteArray many;
        // Eighty small fields: their number is what goes over the limit, not their size.
        for (int i = 0; i < 80; ++i)
            many += "X-Field-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("too many headers") << "GET " + page + " HTTP/1.1\r\n" + host + many + "\r\n"
                                          << 431;
        // A WebSocket handshake on the events path is refused; that path answers only with its own
        // stream.
        QTest::newRow("websocket upgrade")
            << "GET " + page + "events HTTP/1.1\r\n" + host +
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: "
                   "13\r\n\r\n"
            << 400;
    }

    void refusesWhatDoesNotBelong()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        // Both files are read before the request, so any write it caused would show afterwards.
        const QByteArray settings = fileBytes(session_->store().settingsFilePath());
        const QByteArray scores = fileBytes(session_->store().scoreFilePath());
        request.replace("%PORT%", QByteArray::number(port()));

        const Reply reply = exchange(port(), request);
        QCOMPARE(reply.status, status);
        // Every row requires the connection to be closed after the refusal.
        QVERIFY(reply.closed);
        // Nothing of the night in a refusal.
        for (const char* secret : {"東", "南", "img", "¥", "\xc2\xa5"})
            QVERIFY2(!reply.body.contains(secret), reply.body.constData());
        QCOMPARE(fileBytes(session_->store().settingsFilePath()), settings);
        QCOMPARE(fileBytes(session_->store().scoreFilePath()), scores);
        // And the server goes on serving.
        QCOMPARE(exchange(port(), get(base(), port())).status, 200);
    }

    void eachSwitchOnHasItsOwnToken()
    {
        const quint16 first = port();
        // 32 characters at 6 bits each give 192 bits, at least 128.
        QVERIFY(Token.size() * 6 >= 128);
        QCOMPARE(NewAccessToken().size(), 32); // 192 bits
        // Two fresh tokens must differ.
        QVERIFY(NewAccessToken() != NewAccessToken());

        view_->switchOff();
        // switchOff clears the URLs and stops listening, so a one-second try on the old port gets
        // no answer at all.
        QVERIFY(view_->urls().isEmpty());
        QCOMPARE(exchange(first, get(base(), first), {}, 1000).status, 0); // nothing listens

        // The next switch-on hands out this token.
        nextToken_ = "another-token-for-tests-98765432";
        // Asking for the same port again gets it back, since switching off freed it.
        view_->setPort(first);
        QVERIFY(view_->switchOn());
        QCOMPARE(port(), first);
        // The old token is refused once the view is switched on again.
        QCOMPARE(exchange(port(), get(base(), port())).status, 403);
        QCOMPARE(exchange(port(), get("/" + nextToken_ + "/", port())).status, 200);
        // The first URL holds the loopback address, the port and the new token.
        QCOMPARE(view_->urls().value(0).toString(), QStringLiteral("http://127.0.0.1:%1/%2/")
                                                        .arg(port())
                                                        .arg(QString::fromLatin1(nextToken_)));
    }

    void takesTheNextPortWhenTaken()
    {
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost));
        view_->switchOff();
        // The view is asked for the very port the squatter holds.
        view_->setPort(squatter.serverPort());
        QVERIFY(view_->switchOn());
        // The view tries the following ports, so it ends above the squatter's port and below that
        // port plus PortTries.
        QVERIFY(port() > squatter.serverPort());
        QVERIFY(port() < squatter.serverPort() + LanView::PortTries);
        QCOMPARE(exchange(port(), get(base(), port())).status, 200);
    }

    void openPagesFollowTheNight()
    {
        QTcpSocket stream;
        QByteArray received;
        // The stream is collected as it arrives. Each event begins a line with "data: ", so
        // counting "\ndata: " counts events.
        connect(&stream, &QTcpSocket::readyRead, this, [&] { received += stream.readAll(); });
        stream.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(stream.waitForConnected(3000));
        stream.write(get(base() + "events", port()));
        const auto events = [&] { return received.count("\ndata: "); };
        // The first event arrives on connecting, before anything has changed.
        QTRY_COMPARE(events(), 1);
        QVERIFY(received.contains("text/event-stream"));
        QTRY_COMPARE(view_->watcherCount(), 1);

        // Two hanchans in one turn of the event loop: one new page, sent once.
        const quint64 version = view_->version();
        Scores scores{40000, 30000, 20000, 10000, AbsentScore, AbsentScore};
        // Two records in one turn of the event loop must give one version step and one event.
        session_->RecordHanchan(scores, {});
        session_->RecordHanchan(scores, {});
        QTRY_COMPARE(events(), 2);
        QCOMPARE(view_->version(), version + 1);
        // The new balance's text must appear in what the stream sent.
        QVERIFY(received.contains(YenText(*session_->night().balance(1)).toUtf8()));

        // Requests make nothing anew.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(data()["version"].toInteger(), qint64(version + 1));
        // Twenty data requests in between leave the version one step above the start.
        QCOMPARE(view_->version(), version + 1);

        // An undone hanchan, a correction, a new session: each is on the page.
        const int count = session_->night().hanchanCount();
        // Removes the last hanchan.
        session_->RemoveHanchan(count, session_->night().hanchan(count - 1));
        QTRY_COMPARE(events(), 3);
        const int last = session_->night().hanchanCount();
        // Replaces the new last hanchan with the scores reversed.
        session_->CorrectHanchan(last, session_->night().hanchan(last - 1),
                                 Scores{10000, 20000, 30000, 40000, AbsentScore, AbsentScore});
        QTRY_COMPARE(events(), 4);
        // The newest hanchan comes first.
        QCOMPARE(data()["hanchans"].toArray().first()["scores"][0]["score"].toString(),
                 QStringLiteral("10000"));
        // A new session leaves the page with no hanchans.
        session_->StartNewSession();
        QTRY_COMPARE(events(), 5);
        QCOMPARE(data()["hanchans"].toArray().size(), 0);

        // The page that polled data.json above counts as watching for a few seconds more.
        stream.abort();
        // Waiting the poller time plus three seconds lets the data.json requests above stop
        // counting as a watcher.
        QTRY_COMPARE_WITH_TIMEOUT(view_->watcherCount(), 0,
                                  lanview::LanViewServer::PollerMilliseconds + 3000);
    }

    void crowdsOfIdleConnectionsKeepNoOneOut()
    {
        view_->switchOff();
        ConnectionLimits limits;
        // One-second limits, so the idle crowd below is closed well within the five seconds waited
        // at the end.
        limits.requestMilliseconds = 1000;
        limits.idleMilliseconds = 1000;
        view_->setLimits(limits);
        QVERIFY(view_->switchOn());

        // A thousand from one address, and more than the cap from addresses of their own.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        // Each socket connects and sends nothing. It stays open in idle until the case ends.
        const auto open = [&](const QHostAddress& from) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->bind(from);
            socket->connectToHost(QHostAddress::LocalHost, port());
            idle.push_back(std::move(socket));
        };
        for (int i = 0; i < 1000; ++i)
            open(QHostAddress(QStringLiteral("127.0.0.1")));
        for (int i = 0; i < limits.connections + 50; ++i)
            open(QHostAddress(QStringLiteral("127.0.1.%1").arg(i % 250 + 1)));
        // 200 ms for the connections to be accepted or turned away.
        QTest::qWait(200);
        QVERIFY(view_->connectionCount() <= limits.connections);

        // A phone still gets its page while they hang on.
        const Reply phone =
            exchange(port(), get(base(), port()), QHostAddress(QStringLiteral("127.0.2.1")));
        QCOMPARE(phone.status, 200);
        // And they are all let go of in the end.
        QTRY_COMPARE_WITH_TIMEOUT(view_->connectionCount(), 0, 5000);
    }

    void answersNobodyReadsAreHeldBack()
    {
        view_->switchOff();
        ConnectionLimits limits;
        // Caps the answer bytes a client has not yet taken, and how long the server waits for them
        // to drain.
        limits.unsentAnswerBytes = 16 * 1024;
        limits.drainMilliseconds = 500;
        view_->setLimits(limits);
        QVERIFY(view_->switchOn());
        const QByteArray request = get(base() + "page.js", port());

        // Pipelined requests whose answers go past the cap are held back, not lost: a client
        // that reads gets every answer.
        QTcpSocket reader;
        QByteArray answers;
        connect(&reader, &QTcpSocket::readyRead, this, [&] { answers += reader.readAll(); });
        reader.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(reader.waitForConnected(3000));
        // Forty requests in a single write, pipelined.
        reader.write(request.repeated(40));
        // Every answer must arrive, counted by its status line.
        QTRY_COMPARE(answers.count("HTTP/1.1 200 OK"), 40);

        // A client that sends request after request, one at a time as the program reads them
        // (so that none is refused as too large), and reads no answer: once the buffers on the
        // way are full, it is read from no more and closed when its answers are not taken.
        QTcpSocket greedy;
        // A one-byte read buffer makes the socket stop taking data once it holds a byte, so
        // answers pile up in the buffers on the way.
        greedy.setReadBufferSize(1);
        greedy.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(greedy.waitForConnected(3000));
        QElapsedTimer clock;
        clock.start();
        // Sends one request per millisecond until the server closes the connection or ten seconds
        // pass.
        while (greedy.state() == QAbstractSocket::ConnectedState && !clock.hasExpired(10000)) {
            greedy.write(request);
            QTest::qWait(1);
        }
        // The connection must have been ended by the server, not by the time limit.
        QCOMPARE(greedy.state(), QAbstractSocket::UnconnectedState);
        // The reader's connection stays, and a page is served.
        QTRY_COMPARE(view_->connectionCount(), 1);
        QCOMPARE(exchange(port(), get(base(), port())).status, 200);
    }

    void eachAddressHasItsShareOfStreams()
    {
        view_->switchOff();
        ConnectionLimits limits;
        // Four slots in all, four per address, but only two streams per address.
        limits.connections = 4;
        limits.perAddress = 4;
        limits.streamsPerAddress = 2;
        view_->setLimits(limits);
        QVERIFY(view_->switchOn());

        // As many streams from one address as there are slots: its oldest make way.
        std::vector<std::unique_ptr<QTcpSocket>> streams;
        // Each stream waits for its first bytes, or its close, before the next one opens, so they
        // are accepted in order.
        for (int i = 0; i < limits.connections; ++i) {
            auto stream = std::make_unique<QTcpSocket>();
            stream->bind(QHostAddress(QStringLiteral("127.0.0.5")));
            stream->connectToHost(QHostAddress::LocalHost, port());
            QVERIFY(stream->waitForConnected(3000));
            stream->write(get(base() + "events", port()));
            QTRY_VERIFY(stream->bytesAvailable() > 0 ||
                        stream->state() != QAbstractSocket::ConnectedState);
            streams.push_back(std::move(stream));
        }
        const auto open = [&](int i) {
            return streams[i]->state() == QAbstractSocket::ConnectedState;
        };
        // Opening the third and fourth streams closed the first and second, the oldest.
        QTRY_VERIFY(!open(0) && !open(1));
        QVERIFY(open(2) && open(3));
        QCOMPARE(view_->connectionCount(), 2);

        // Another address gets its page and a stream of its own, which the next stream of the
        // first address does not take.
        const QHostAddress other(QStringLiteral("127.0.0.6"));
        // A plain request from the other address is served while the first address holds its
        // streams.
        QCOMPARE(exchange(port(), get(base() + "data.json", port()), other).status, 200);
        QTcpSocket phone;
        phone.bind(other);
        phone.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(phone.waitForConnected(3000));
        phone.write(get(base() + "events", port()));
        QTRY_VERIFY(phone.bytesAvailable() > 0);
        // The check waits until the stream from the other address is counted as a watcher too.
        QTRY_COMPARE(view_->watcherCount(), 2);
        QTcpSocket again;
        again.bind(QHostAddress(QStringLiteral("127.0.0.5")));
        again.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(again.waitForConnected(3000));
        again.write(get(base() + "events", port()));
        QTRY_VERIFY(!open(2));
        QVERIFY(open(3));
        QCOMPARE(phone.state(), QAbstractSocket::ConnectedState);
    }

    void slowClientsAreCutOff()
    {
        view_->switchOff();
        ConnectionLimits limits;
        // A whole request must arrive within 500 ms.
        limits.requestMilliseconds = 500;
        view_->setLimits(limits);
        QVERIFY(view_->switchOn());

        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(slow.waitForConnected(3000));
        const QByteArray request = get(base(), port());
        QElapsedTimer clock;
        clock.start();
        qsizetype sent = 0;
        // One byte every 100 ms. The request is about 75 bytes, so it would need some seven
        // seconds, far over the 500 ms allowed.
        while (slow.state() == QAbstractSocket::ConnectedState && sent < request.size() &&
               !clock.hasExpired(5000)) {
            slow.write(request.mid(sent++, 1));
            QTest::qWait(100);
        }
        QCOMPARE(slow.state(), QAbstractSocket::UnconnectedState);
        // The connection must be cut off before the whole request was sent.
        QVERIFY(sent < request.size());
        // No page is served for the part that did arrive.
        QVERIFY(!slow.readAll().startsWith("HTTP/1.1 200"));
    }
};

QTEST_GUILESS_MAIN(TestLanView)
#include "tst_lan_view.moc"

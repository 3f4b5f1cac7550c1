/*
 * Runs the LAN view: it chooses the addresses to serve on, makes access tokens, starts a
 * LanViewServer on a port, and republishes the page whenever the running season changes or the
 * month turns over. A port is found either by trying successive ports (switchOn) or by retrying
 * one port until a deadline (resume). The per-language HTML is made once in the constructor.
 * rebuild pairs that HTML with fresh JSON for the night and the month and hands it to the server
 * under an incremented version. server_ is the on/off state: listenOn sets it and switchOff
 * deletes it, and while it is null rebuild, urls and the counts do nothing or return empty or
 * zero.
 */
#include "lan_view.h"

#include "app/running_season.h"
#include "app/session.h"
#include "lan_view_server.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QRandomGenerator>

namespace vesk::lanview {

namespace {

// The ranges a home or club network hands out; nothing outside them is the local network.
bool onLocalNetwork(const QHostAddress& address)
{
    static const QList<QPair<QHostAddress, int>> ranges = {
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        // Phones sharing their connection hand out addresses of this shared range.
        QHostAddress::parseSubnet(QStringLiteral("100.64.0.0/10")),
    };
    for (const auto& range : ranges) {
        if (address.isInSubnet(range))
            return true;
    }
    return false;
}

} // namespace

QList<QHostAddress> LocalNetworkAddresses()
{
    QList<QHostAddress> addresses;
    // Interfaces that are down, not running or loopback are skipped, and an address two interfaces
    // both report is kept once; with no local interface at all, only loopback is returned.
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && onLocalNetwork(ip) &&
                !addresses.contains(ip))
                addresses.append(ip);
        }
    }
    // Loopback goes last, after every local address, which is why urls() lists the local network
    // first.
    addresses.append(QHostAddress(QHostAddress::LocalHost));
    return addresses;
}

QByteArray NewAccessToken()
{
    // Six 32-bit words are 24 bytes, which base64 turns into exactly 32 characters with no
    // padding; the URL alphabet keeps '+' and '/' out of the path segment.
    std::array<quint32, 6> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

LanView::LanView(Session& session, QObject* parent)
    : QObject(parent), session_(session), season_(RunningSeason::of(session)),
      tokens_(NewAccessToken), addresses_(LocalNetworkAddresses)
{
    // The HTML of a language depends only on texts_, so it is made once here and copied into every
    // published page.
    for (int l = 0; l < PageLanguageCount; ++l)
        html_[std::size_t(l)] = PageHtml(PageLanguage(l), texts_);
    connect(&season_, &RunningSeason::changed, this, &LanView::rebuild);
    // The month's season turns over at midnight on the first, with nothing else changing.
    monthWatch_.setInterval(60 * 1000);
    // Once a minute the month's first date is compared with the one the last rebuild stored; a
    // difference means the first of a month has begun. The timer runs only while the view is on.
    connect(&monthWatch_, &QTimer::timeout, this, [this] {
        if (season_.dates(SeasonSpan::Month).first != month_)
            rebuild();
    });
    resumeTimer_.setInterval(100);
}

void LanView::setClock(Clock clock)
{
    season_.setClock(std::move(clock));
}

LanView::~LanView()
{
    delete server_;
}

quint16 LanView::port() const
{
    return server_ ? server_->port() : wantedPort_;
}

bool LanView::switchOn()
{
    if (isOn())
        return true;
    resumeTimer_.stop();
    // One token serves every port tried.
    const QByteArray token = tokens_();
    // Port 0 needs one try, since the system picks a free port. Otherwise up to PortTries
    // consecutive ports are tried, stopping at 65535: from 8765 that is 8765 to 8784, from 65530
    // only 65530 to 65535.
    const int tries = wantedPort_ == 0 ? 1 : PortTries;
    for (int i = 0; i < tries && int(wantedPort_) + i <= 65535; ++i) {
        if (listenOn(quint16(wantedPort_ + i), token))
            return true;
    }
    // The message names the range that was tried, its upper end clipped to 65535 as the loop
    // clipped it.
    problem_ = wantedPort_ == 0
                   ? QCoreApplication::translate("vesk::lanview::LanView",
                                                 "空いているポートがありません。")
                   : QCoreApplication::translate(
                         "vesk::lanview::LanView",
                         "ポート %1 から %2 までが使われています。別のポートを選んでください。")
                         .arg(wantedPort_)
                         .arg(qMin(65535, wantedPort_ + PortTries - 1));
    return false;
}

void LanView::resume(quint16 port, const QByteArray& token, int waitMilliseconds)
{
    // One try at once; the retry timer starts only when the port is still taken, and calls again
    // every 100 ms.
    if (isOn() || listenOn(port, token))
        return;
    // Shared by every copy of the lambda. The timer stops once listening succeeds, the view is on
    // by another path, or waitMilliseconds have passed; in the last case the view stays off.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Dropping the timer's earlier connections keeps an older resume's handler, with its old port
    // and token, from running alongside this one.
    resumeTimer_.disconnect();
    connect(&resumeTimer_, &QTimer::timeout, this, [this, port, token, started, waitMilliseconds] {
        if (isOn() || listenOn(port, token) || started->hasExpired(waitMilliseconds))
            resumeTimer_.stop();
    });
    resumeTimer_.start();
}

bool LanView::listenOn(quint16 port, const QByteArray& token)
{
    // A server is built for each attempt and deleted when it cannot listen. limits_ is read here,
    // so setLimits takes effect from the next switch-on.
    auto* server = new LanViewServer(token, limits_, this);
    // Addresses are read on each attempt, and served_ keeps exactly the set the listening server
    // got, so urls() matches what is served.
    const QList<QHostAddress> addresses = addresses_();
    if (!server->listen(addresses, port)) {
        delete server;
        return false;
    }
    server_ = server;
    served_ = addresses;
    token_ = token;
    problem_.clear();
    connect(server_, &LanViewServer::watcherCountChanged, this, &LanView::watcherCountChanged);
    // A page is published at once, so a client that connects right away gets data.
    rebuild();
    monthWatch_.start();
    Q_EMIT switched(true);
    return true;
}

void LanView::switchOff()
{
    // Stopping the retry timer first also cancels a resume still waiting for its port.
    resumeTimer_.stop();
    if (!server_)
        return;
    monthWatch_.stop();
    // Every connection goes with the server: an open page loses its stream at once.
    delete server_;
    server_ = nullptr;
    token_.clear();
    served_.clear();
    // Emitted here because the server that would report the drop is gone.
    Q_EMIT watcherCountChanged(0);
    Q_EMIT switched(false);
}

QList<QUrl> LanView::urls() const
{
    QList<QUrl> urls;
    if (!server_)
        return urls;
    for (const QHostAddress& address : served_) {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(address.toString());
        url.setPort(server_->port());
        // The trailing slash is needed: the server answers 403 to a path with no slash after the
        // token.
        url.setPath(QLatin1Char('/') + QString::fromLatin1(token_) + QLatin1Char('/'));
        urls.append(url);
    }
    return urls;
}

int LanView::watcherCount() const
{
    return server_ ? server_->watcherCount() : 0;
}

int LanView::connectionCount() const
{
    return server_ ? server_->connectionCount() : 0;
}

void LanView::rebuild()
{
    // Nothing to make while nobody can look.
    if (!server_)
        return;
    // month_ is what the minute check compares against.
    const auto [from, to] = season_.dates(SeasonSpan::Month);
    month_ = from;
    // The season as 通算成績 counts it: each night once, the one in progress by its identity.
    // An alias list that cannot be read counts unmerged; the season window says why.
    const Season month = season_.season(from, to);
    const Night& night = session_.night();

    PublishedPage page;
    // version_ is never reset, so versions keep rising across switch-offs.
    page.version = ++version_;
    for (int l = 0; l < PageLanguageCount; ++l) {
        page.html[std::size_t(l)] = html_[std::size_t(l)];
        page.data[std::size_t(l)] = PageDataJson(night, month, PageLanguage(l), texts_, version_);
    }
    server_->publish(page);
}

} // namespace vesk::lanview

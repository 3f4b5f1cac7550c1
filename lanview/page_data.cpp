/*
 * Builds, for one language, the JSON data the LAN view's phones read and the HTML page that shows
 * it. PageDataJson makes a Builder over the Night, and each Builder method produces one section
 * (labels, standings, latest hanchans, settlement, chart, season) as a JSON value. Every text goes
 * through PageTexts: English from the loaded catalogue, Japanese as the source string itself. The
 * Labels table serves twice, since sourceOf finds single sources in it by key and labels() sends
 * all of it to the page. PageHtml fills the bundled template's placeholders with the language tag
 * and the escaped title and loading texts.
 */
#include "page_data.h"

#include "app/night.h"
#include "app/night_summary.h"
#include "app/season.h"
#include "app/settle_up.h"
#include "formats/yen_text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>

namespace vesk::lanview {

namespace {

// Must equal the context of every QT_TRANSLATE_NOOP in this file, since PageTexts::text translates
// under it; a mismatch would leave the English page in Japanese.
constexpr char Context[] = "vesk::lanview::Page";
// The hanchans a phone shows, newest first; the main window has them all.
constexpr int LatestHanchans = 4;

// Every text of the page, marked for lupdate; PageTexts looks them up by these sources.
struct Label {
    const char* key;
    const char* source;
};
// labels() sends every entry under its key, so an entry added here reaches the page with no other
// change; sourceOf also reads the "hanchan", "unallocated", "season" and "title" entries from
// here.
constexpr Label Labels[] = {
    {"title", QT_TRANSLATE_NOOP("vesk::lanview::Page", "今夜のセッション")},
    {"standings", QT_TRANSLATE_NOOP("vesk::lanview::Page", "順位")},
    {"name", QT_TRANSLATE_NOOP("vesk::lanview::Page", "名前")},
    {"balance", QT_TRANSLATE_NOOP("vesk::lanview::Page", "収支")},
    {"played", QT_TRANSLATE_NOOP("vesk::lanview::Page", "半荘数")},
    {"latest", QT_TRANSLATE_NOOP("vesk::lanview::Page", "最近の半荘")},
    {"hanchan", QT_TRANSLATE_NOOP("vesk::lanview::Page", "半荘 %1")},
    {"settlement", QT_TRANSLATE_NOOP("vesk::lanview::Page", "精算")},
    {"chips", QT_TRANSLATE_NOOP("vesk::lanview::Page", "チップ")},
    {"fee", QT_TRANSLATE_NOOP("vesk::lanview::Page", "場代")},
    {"total", QT_TRANSLATE_NOOP("vesk::lanview::Page", "合計")},
    {"noPayments", QT_TRANSLATE_NOOP("vesk::lanview::Page", "支払いはありません。")},
    {"unallocated", QT_TRANSLATE_NOOP("vesk::lanview::Page", "誰も受け取らない金額: %1")},
    {"chart", QT_TRANSLATE_NOOP("vesk::lanview::Page", "グラフ")},
    {"season", QT_TRANSLATE_NOOP("vesk::lanview::Page", "通算成績 %1")},
    {"nights", QT_TRANSLATE_NOOP("vesk::lanview::Page", "セッション数")},
    {"noHanchans", QT_TRANSLATE_NOOP("vesk::lanview::Page", "まだ半荘がありません。")},
    {"live", QT_TRANSLATE_NOOP("vesk::lanview::Page", "最新")},
    {"offline", QT_TRANSLATE_NOOP("vesk::lanview::Page", "接続を待っています…")},
};
// A linear search over Labels. An unknown key yields an empty source, not a null pointer, so
// callers can pass the result on unchecked.
const char* sourceOf(const char* key)
{
    for (const Label& label : Labels) {
        if (qstrcmp(label.key, key) == 0)
            return label.source;
    }
    return "";
}

const char* const BlankName = QT_TRANSLATE_NOOP("vesk::lanview::Page", "プレーヤー%1");
const char* const MonthFormat = QT_TRANSLATE_NOOP("vesk::lanview::Page", "yyyy年M月");
const char* const Loading = QT_TRANSLATE_NOOP("vesk::lanview::Page", "読み込み中…");

// Each amount goes out three ways: as text in the program's yen form for display, as a JSON number
// (a double), and as a flag for below zero.
QJsonObject yen(qint64 amount)
{
    return QJsonObject{{QStringLiteral("text"), YenText(amount)},
                       {QStringLiteral("value"), double(amount)},
                       {QStringLiteral("negative"), amount < 0}};
}

// Holds references only. The Night and PageTexts must outlive it, which PageDataJson ensures by
// keeping it local to the call.
class Builder {
public:
    Builder(const Night& night, PageLanguage language, const PageTexts& texts)
        : night_(night), language_(language), texts_(texts)
    {
    }

    QString text(const char* source) const { return texts_.text(language_, source); }

    QString name(int player) const
    {
        const QString& name = night_.name(player);
        // A player with no name gets the numbered placeholder, so player 3 shows as "プレーヤー3" on
        // the Japanese page.
        return name.isEmpty() ? text(BlankName).arg(player) : name;
    }

    // Only players who take part, in player-number order; standings relies on this order for its
    // ties.
    QList<int> listed() const
    {
        QList<int> players;
        for (int p = 1; p <= PlayerCount; ++p) {
            if (night_.takesPart(p))
                players.append(p);
        }
        return players;
    }

    QJsonArray standings() const
    {
        QList<int> players = listed();
        // Highest balance first; who has not played yet comes last, in player order.
        std::stable_sort(players.begin(), players.end(), [this](int a, int b) {
            const auto x = night_.balance(a);
            const auto y = night_.balance(b);
            // If balances are 5000 for player 2, none for player 1 and -3000 for player 3, the
            // order is 2, 3, 1. Two players without a balance compare equal, so the stable sort
            // keeps them in number order.
            if (x.has_value() != y.has_value())
                return x.has_value();
            return x && *x > *y;
        });
        QJsonArray rows;
        for (const int p : players) {
            QJsonObject row{{QStringLiteral("player"), p},
                            {QStringLiteral("name"), name(p)},
                            {QStringLiteral("played"), night_.hanchansPlayed(p)}};
            // A player with no balance yet gets no "balance" field at all, not a zero.
            if (const auto balance = night_.balance(p))
                row.insert(QStringLiteral("balance"), yen(*balance));
            rows.append(row);
        }
        return rows;
    }

    QJsonArray latest() const
    {
        QJsonArray hanchans;
        const int count = night_.hanchanCount();
        // With 6 hanchans, i runs 5, 4, 3, 2. With 2 it runs 1, 0, and with none the loop does not
        // run.
        for (int i = count - 1; i >= std::max(0, count - LatestHanchans); --i) {
            const HanchanRecord& record = night_.hanchan(i);
            QJsonArray scores;
            for (int p = 1; p <= PlayerCount; ++p) {
                // scores is indexed from 0 for player 1.
                const qint32 score = record.scores[std::size_t(p - 1)];
                // A seat marked AbsentScore sat out that hanchan and is left out of its list.
                if (score == AbsentScore)
                    continue;
                scores.append(QJsonObject{{QStringLiteral("player"), p},
                                          {QStringLiteral("name"), name(p)},
                                          {QStringLiteral("score"), QString::number(score)},
                                          // Red in the program's table: its text begins "-".
                                          {QStringLiteral("negative"), score < 0}});
            }
            hanchans.append(
                QJsonObject{{QStringLiteral("title"), text(sourceOf("hanchan")).arg(record.number)},
                            {QStringLiteral("scores"), scores}});
        }
        return hanchans;
    }

    QJsonObject settlement() const
    {
        // The Night's own end-of-night rows, as 精算 shows them.
        QJsonArray rows;
        for (int p = 1; p <= PlayerCount; ++p) {
            const auto end = night_.endOfNight(p);
            // A player with no end-of-night row gets no settlement row.
            if (!end)
                continue;
            QJsonObject row{{QStringLiteral("name"), name(p)},
                            {QStringLiteral("balance"), yen(end->balance)}};
            // The chips, fee and total columns appear only when the night has chips or a fee;
            // "columns" tells the page the same thing.
            if (night_.hasChipsOrFee()) {
                row.insert(QStringLiteral("chips"), yen(end->chips));
                row.insert(QStringLiteral("fee"), yen(end->fee));
                row.insert(QStringLiteral("total"), yen(end->total));
            }
            rows.append(row);
        }
        // Any amount the payment plan leaves uncovered is reported as the "unallocated" text, and
        // only when it is not zero.
        const PaymentPlan plan = PlanPayments(night_.betweenPlayers());
        QJsonArray payments;
        for (const Payment& payment : plan.payments) {
            payments.append(QJsonObject{{QStringLiteral("from"), name(payment.from)},
                                        {QStringLiteral("to"), name(payment.to)},
                                        {QStringLiteral("yen"), YenText(payment.yen)}});
        }
        QJsonObject settlement{{QStringLiteral("columns"), night_.hasChipsOrFee()},
                               {QStringLiteral("rows"), rows},
                               {QStringLiteral("payments"), payments}};
        if (plan.imbalance != 0)
            settlement.insert(QStringLiteral("unallocated"),
                              text(sourceOf("unallocated")).arg(YenText(plan.imbalance)));
        if (night_.hasChipsOrFee())
            settlement.insert(QStringLiteral("feeTotal"), YenText(TableFeeTotal(night_)));
        return settlement;
    }

    QJsonObject chart() const
    {
        QJsonArray series;
        // The axis runs from the lowest point to the highest with 0 always on it, labelled
        // at those three (highest first) in the program's yen.
        qint64 low = 0, high = 0;
        // low and high start at 0, so 0 always lies inside the axis even when every point is on
        // one side.
        for (const BalanceSeries& line : BalanceChartSeries(night_)) {
            QJsonArray points;
            for (const qint32 point : line.points) {
                points.append(point);
                low = std::min<qint64>(low, point);
                high = std::max<qint64>(high, point);
            }
            series.append(QJsonObject{{QStringLiteral("player"), line.player},
                                      {QStringLiteral("name"), name(line.player)},
                                      {QStringLiteral("points"), points}});
        }
        // When every point is 0, or there are no series, low and high are both 0. high then
        // becomes 1 so the range is never empty, and the labels read 1, 0, 0 in yen form.
        if (low == high)
            high = low + 1;
        return QJsonObject{
            {QStringLiteral("hanchans"), night_.hanchanCount()},
            {QStringLiteral("series"), series},
            {QStringLiteral("low"), double(low)},
            {QStringLiteral("high"), double(high)},
            {QStringLiteral("labels"), QJsonArray{YenText(high), YenText(0), YenText(low)}}};
    }

    QJsonObject season(const Season& month) const
    {
        QJsonArray players;
        bool totals = false; // chips or a fee somewhere in the month: what each took home too
        for (const SeasonPlayer& player : month.players) {
            // A single player whose total differs from their balance is enough to turn on the
            // take-home column for the whole month.
            totals = totals || player.total != player.balance;
            players.append(QJsonObject{{QStringLiteral("name"), player.name},
                                       {QStringLiteral("nights"), player.nights},
                                       {QStringLiteral("hanchans"), player.hanchans},
                                       {QStringLiteral("balance"), yen(player.balance)},
                                       {QStringLiteral("total"), yen(player.total)}});
        }
        // The locale follows the page's language, so month names in a translated format come out
        // in that language.
        const QLocale locale = language_ == PageLanguage::English
                                   ? QLocale(QLocale::English, QLocale::UnitedStates)
                                   : QLocale(QLocale::Japanese, QLocale::Japan);
        const QString monthText = locale.toString(month.from, text(MonthFormat));
        return QJsonObject{{QStringLiteral("title"), text(sourceOf("season")).arg(monthText)},
                           {QStringLiteral("totals"), totals},
                           {QStringLiteral("players"), players}};
    }

    QJsonObject labels() const
    {
        QJsonObject labels;
        for (const Label& label : Labels)
            labels.insert(QLatin1String(label.key), text(label.source));
        return labels;
    }

private:
    const Night& night_;
    PageLanguage language_;
    const PageTexts& texts_;
};

// Applied only to texts put into the HTML template; the data JSON goes out unescaped.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

PageTexts::PageTexts()
{
    // Without the catalogue the English page shows the Japanese texts, as the program does.
    (void)english_.load(QStringLiteral("vesk_en"), QStringLiteral(":/vesk/i18n"));
}

// Japanese is the source itself. English falls back to the source when the catalogue has no entry
// or was not loaded.
QString PageTexts::text(PageLanguage language, const char* source) const
{
    if (language == PageLanguage::English) {
        const QString translated = english_.translate(Context, source);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source);
}

QByteArray PageDataJson(const Night& night, const Season& month, PageLanguage language,
                        const PageTexts& texts, quint64 version)
{
    const Builder builder(night, language, texts);
    const QJsonObject data{
        {QStringLiteral("version"), double(version)},
        {QStringLiteral("lang"),
         language == PageLanguage::English ? QStringLiteral("en") : QStringLiteral("ja")},
        {QStringLiteral("labels"), builder.labels()},
        {QStringLiteral("standings"), builder.standings()},
        {QStringLiteral("hanchans"), builder.latest()},
        {QStringLiteral("settlement"), builder.settlement()},
        {QStringLiteral("chart"), builder.chart()},
        {QStringLiteral("season"), builder.season(month)},
    };
    // Compact output has no whitespace between tokens, which keeps the data small for the phones.
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

QByteArray PageHtml(PageLanguage language, const PageTexts& texts)
{
    QFile file(QStringLiteral(":/vesk/lanview/page.html"));
    // When the template cannot be opened, the result is an empty page rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString html = QString::fromUtf8(file.readAll());
    // The language tag is one of two fixed values, so only the translated texts below need
    // escaping.
    html.replace(QLatin1String("{{lang}}"),
                 language == PageLanguage::English ? QLatin1String("en") : QLatin1String("ja"));
    html.replace(QLatin1String("{{title}}"), escaped(texts.text(language, sourceOf("title"))));
    html.replace(QLatin1String("{{loading}}"), escaped(texts.text(language, Loading)));
    return html.toUtf8();
}

} // namespace vesk::lanview

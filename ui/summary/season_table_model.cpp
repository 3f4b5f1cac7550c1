/*
 * Serves a season's statistics to Qt views in one of two shapes, chosen at construction: one row
 * per player, or one row per night with a column per player. setSeason swaps the shared Season
 * under a model reset and, for the nights kind, works out the date column's sort keys in advance.
 * data hands each request to playerData or nightData, which give display text, a raw number under
 * SortRole and plain text under ExportRole. sortNumber gives the whole-number SortRole values
 * without a QVariant. columnShapes groups rows by the shape of their text so that a caller can
 * measure a few texts instead of all. Both must stay in step with nightData.
 */
#include "season_table_model.h"

#include "formats/yen_text.h"
#include "ui/common/look.h"

#include <QDir>
#include <algorithm>
#include <limits>

namespace vesk::ui {

namespace {

// The count of decimal digits, at least one: 0 and 9 give 1, 10 gives 2, and 12345 gives 5.
int digitCount(quint64 magnitude)
{
    int digits = 1;
    for (; magnitude >= 10; magnitude /= 10)
        ++digits;
    return digits;
}

// The rate is a fraction: 0.256 gives "25.6%", with one decimal always shown.
QString percent(double rate)
{
    return QString::number(rate * 100, 'f', 1) + QLatin1Char('%');
}

} // namespace

QString SeasonDateText(const QDateTime& time)
{
    // Written out by hand for the years of four digits: the chart and the nights table date
    // every night, and a format string is read through the locale each time.
    const QDate date = time.date();
    // The fast path covers only four-digit years, so the text is always exactly ten characters;
    // any other date goes through toString.
    if (date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
        QString text(10, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        // put writes the value's last `digits` digits from right to left, padding with zeros, then
        // moves past them. Month 3 with 2 digits gives "03".
        const auto put = [&out](int value, int digits) {
            for (int k = digits - 1; k >= 0; --k, value /= 10)
                out[k] = char16_t(u'0' + value % 10);
            out += digits;
        };
        put(date.year(), 4);
        *out++ = u'/';
        put(date.month(), 2);
        *out++ = u'/';
        put(date.day(), 2);
        return text;
    }
    return time.toString(QStringLiteral("yyyy/MM/dd"));
}

// Only 1–9 change, while '0' and every other character stay: "¥-12,345" becomes "¥-00,000".
QString DigitsAsZero(QString text)
{
    for (QChar& ch : text) {
        if (ch >= u'1' && ch <= u'9')
            ch = u'0';
    }
    return text;
}

SeasonTableModel::SeasonTableModel(Kind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind)
{
}

void SeasonTableModel::setSeason(std::shared_ptr<const Season> season)
{
    // A full reset is needed because a new season can change the row count and, for nights, the
    // column count as well.
    beginResetModel();
    season_ = std::move(season);
    nightTimes_.clear();
    if (season_ && kind_ == Kind::Nights) {
        const QList<SeasonNight>& nights = season_->nights;
        nightTimes_.reserve(std::size_t(nights.size()));
        // The season's nights come oldest first, so a night's place in that order sorts as
        // its time does, nights of one time under one number; a list in any other order
        // sorts by the times themselves.
        const bool ordered = std::is_sorted(
            nights.cbegin(), nights.cend(),
            [](const SeasonNight& a, const SeasonNight& b) { return a.time < b.time; });
        // Nights with times a, a, b, oldest first, get 0, 0, 2. Equal times share a key and later
        // times get larger keys, so sorting by key matches sorting by time.
        for (qsizetype n = 0; n < nights.size(); ++n) {
            // When the list is not in time order, the keys fall back to milliseconds since the
            // epoch.
            if (!ordered)
                nightTimes_.push_back(nights[n].time.toMSecsSinceEpoch());
            else if (n > 0 && nights[n].time == nights[n - 1].time)
                nightTimes_.push_back(nightTimes_.back());
            else
                nightTimes_.push_back(n);
        }
    }
    endResetModel();
}

std::optional<qint64> SeasonTableModel::sortNumber(int row, int column) const
{
    // The nights' SortRole, all whole numbers (a player's yen, or below every yen for a night
    // the player missed).
    if (kind_ != Kind::Nights || !season_ || row < 0 || row >= season_->nights.size() ||
        column < 0 || column >= columnCount())
        return std::nullopt;
    // These values must equal nightData's SortRole values for the same cells, because a sort may
    // compare through either one.
    if (column == Date)
        return nightTimes_[std::size_t(row)];
    if (column == NightHanchans)
        return season_->nights[row].hanchans;
    const std::optional<qint32> yen = season_->yen(row, column - FirstPlayer);
    return yen ? qint64(*yen) : std::numeric_limits<qint64>::min();
}

QStringList SeasonTableModel::columnShapes(int column) const
{
    QStringList shapes;
    const int rows = rowCount();
    // For players, or before any season is set, every row's text is returned, shaped but not
    // grouped.
    if (kind_ == Kind::Players || !season_) {
        shapes.reserve(rows);
        for (int r = 0; r < rows; ++r)
            shapes.append(DigitsAsZero(data(index(r, column)).toString()));
        return shapes;
    }
    // A shape for each row, worked out from the numbers without their texts; the first row
    // of each shape stands for it. Shapes that do not fit the few kinds below get a row of
    // their own.
    struct Shape {
        qint64 kind;
        int row;
    };
    std::vector<Shape> seen;
    for (int r = 0; r < rows; ++r) {
        const SeasonNight& n = season_->nights[r];
        qint64 kind = 0;
        if (column == Date) {
            const int year = n.time.date().year();
            // For a four-digit year the date text has a fixed length, so rows differ only in
            // whether they carry the current-session suffix, giving kind 0 or 1. Any other year
            // gets -1, so its row is measured on its own.
            kind = year >= 1000 && year <= 9999 ? qint64(n.current) : -1;
        } else if (column == NightHanchans) {
            // An unreadable night gets 1, for its fixed text. Otherwise the kind is 2 plus the
            // digit count, so 12 hanchans give 4; a negative count gets -1.
            kind = !n.problem.isEmpty() ? 1
                   : n.hanchans >= 0    ? 2 + digitCount(quint64(n.hanchans))
                                        : -1;
        } else if (column >= FirstPlayer && column - FirstPlayer < season_->players.size()) {
            // The grouped yen: its sign and how many digits.
            if (const std::optional<qint32> yen = season_->yen(r, column - FirstPlayer)) {
                const qint64 value = *yen;
                // Negative 1500 yen gives 104 and 800 gives 203. A night the player missed keeps
                // kind 0, which stands for its empty text.
                kind = (value < 0 ? 100 : 200) + digitCount(quint64(value < 0 ? -value : value));
            }
        } else {
            kind = -1;
        }
        // Negative kinds always get a row of their own; any other kind is kept only on its first
        // row.
        if (kind < 0 || std::none_of(seen.cbegin(), seen.cend(),
                                     [kind](const Shape& s) { return s.kind == kind; }))
            seen.push_back({kind, r});
    }
    shapes.reserve(qsizetype(seen.size()));
    for (const Shape& s : seen)
        shapes.append(DigitsAsZero(data(index(s.row, column)).toString()));
    return shapes;
}

int SeasonTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so any valid parent has no children, and there are no rows before a
    // season is set.
    if (parent.isValid() || !season_)
        return 0;
    return int(kind_ == Kind::Players ? season_->players.size() : season_->nights.size());
}

int SeasonTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (kind_ == Kind::Players)
        return PlayerColumnCount;
    // The date and hanchan columns come first, then one column per player, so four players make
    // six columns.
    return FirstPlayer + (season_ ? int(season_->players.size()) : 0);
}

QVariant SeasonTableModel::data(const QModelIndex& index, int role) const
{
    // Rows past rowCount return nothing, and so does any call before a season is set.
    if (!index.isValid() || !season_ || index.row() >= rowCount())
        return {};
    return kind_ == Kind::Players ? playerData(index.row(), index.column(), role)
                                  : nightData(index.row(), index.column(), role);
}

QVariant SeasonTableModel::playerData(int row, int column, int role) const
{
    const SeasonPlayer& p = season_->players[row];
    if (role == Qt::TextAlignmentRole)
        return column == Name ? int(Qt::AlignLeft | Qt::AlignVCenter)
                              : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole) {
        // The colour follows the shown value. AverageYen is rounded the way it is displayed, so a
        // mean of -0.4 shows as 0 and is not red.
        const qint64 yen = column == Balance      ? p.balance
                           : column == Chips      ? p.chips
                           : column == Fee        ? p.fee
                           : column == Total      ? p.total
                           : column == AverageYen ? std::llround(p.averageYen())
                           : column == Best       ? p.best
                           : column == Worst      ? p.worst
                                                  : 0;
        return yen < 0 ? QVariant(NegativeYenColour()) : QVariant();
    }
    // A blank player's tooltip names the date of that player's best night.
    if (role == Qt::ToolTipRole && column == Name && p.blank)
        return tr("名前のないプレーヤー（%1 のセッション）")
            .arg(SeasonDateText(season_->nights[p.bestNight].time));
    if (role != Qt::DisplayRole && role != SortRole && role != ExportRole)
        return {};

    const bool shown = role == Qt::DisplayRole;
    // yen gives the raw number under SortRole, grouped text for display and plain digits for
    // export.
    const auto yen = [&](qint64 value) -> QVariant {
        if (role == SortRole)
            return value;
        return shown ? YenGroupedText(value) : QString::number(value);
    };
    // Only the display text adds the night's date in brackets; sorting and export see the yen
    // alone.
    const auto night = [&](qint32 value, int n) -> QVariant {
        if (role != Qt::DisplayRole)
            return yen(value);
        return tr("%1（%2）").arg(YenGroupedText(value), SeasonDateText(season_->nights[n].time));
    };
    switch (column) {
    case Name:
        return p.name;
    case Nights:
        return role == SortRole ? QVariant(p.nights) : QString::number(p.nights);
    case Hanchans:
        return role == SortRole ? QVariant(p.hanchans) : QString::number(p.hanchans);
    case Balance:
        return yen(p.balance);
    case Chips:
        return yen(p.chips);
    case Fee:
        return yen(p.fee);
    case Total:
        return yen(p.total);
    case AverageYen:
        // AverageYen sorts by the exact mean but shows it rounded.
        return role == SortRole ? QVariant(p.averageYen()) : yen(std::llround(p.averageYen()));
    case AveragePlace:
        return role == SortRole ? QVariant(p.averagePlace())
                                : QString::number(p.averagePlace(), 'f', 2);
    case First:
    case Second:
    case Third:
    case Fourth: {
        // The columns First to Fourth read places[0] to places[3].
        const int count = p.places[std::size_t(column - First)];
        return role == SortRole ? QVariant(count) : QString::number(count);
    }
    case FirstRate:
    case SecondRate:
    case ThirdRate:
    case FourthRate: {
        // placeRate takes a place from 1 to 4, so FirstRate asks for 1.
        const double rate = p.placeRate(column - FirstRate + 1);
        return role == SortRole ? QVariant(rate) : percent(rate);
    }
    case Best:
        return night(p.best, p.bestNight);
    case Worst:
        return night(p.worst, p.worstNight);
    }
    return {};
}

QVariant SeasonTableModel::nightData(int row, int column, int role) const
{
    const SeasonNight& n = season_->nights[row];
    const bool damaged = !n.problem.isEmpty();
    if (role == Qt::TextAlignmentRole)
        return column == Date ? int(Qt::AlignLeft | Qt::AlignVCenter)
                              : int(Qt::AlignRight | Qt::AlignVCenter);
    // The date column always shows the night's folder as a tooltip. A damaged night shows it in
    // every column, followed by its problem on a second line.
    if (role == Qt::ToolTipRole && (column == Date || damaged))
        return damaged ? QDir::toNativeSeparators(n.folder) + QLatin1Char('\n') + n.problem
                       : QDir::toNativeSeparators(n.folder);
    std::optional<qint32> yen;
    if (column >= FirstPlayer)
        yen = season_->yen(row, column - FirstPlayer);
    if (role == Qt::ForegroundRole)
        return yen.value_or(0) < 0 || (damaged && column == NightHanchans)
                   ? QVariant(NegativeYenColour())
                   : QVariant();
    if (role == SortRole) {
        if (column == Date)
            return nightTimes_[std::size_t(row)];
        if (column == NightHanchans)
            return n.hanchans;
        // A night the player missed sorts below every night played.
        return yen ? qint64(*yen) : std::numeric_limits<qint64>::min();
    }
    if (role != Qt::DisplayRole && role != ExportRole)
        return {};
    if (column == Date)
        return n.current ? tr("%1（今のセッション）").arg(SeasonDateText(n.time))
                         : SeasonDateText(n.time);
    if (column == NightHanchans)
        return damaged ? tr("読めません") : QString::number(n.hanchans);
    // A night the player missed is empty both on screen and in an export.
    if (!yen)
        return QString();
    return role == ExportRole ? QString::number(*yen) : YenGroupedText(*yen);
}

QVariant SeasonTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (kind_ == Kind::Nights) {
        if (section == Date)
            return tr("日付");
        if (section == NightHanchans)
            return tr("半荘数");
        // Player columns start at FirstPlayer, and a section past the last player gets no header.
        if (season_ && section - FirstPlayer < season_->players.size())
            return season_->players[section - FirstPlayer].name;
        return {};
    }
    switch (section) {
    case Name:
        return tr("名前");
    case Nights:
        return tr("セッション数");
    case Hanchans:
        return tr("半荘数");
    case Balance:
        return tr("収支");
    case Chips:
        return tr("チップ");
    case Fee:
        return tr("場代");
    case Total:
        return tr("合計");
    case AverageYen:
        return tr("半荘平均");
    case AveragePlace:
        return tr("平均順位");
    case First:
        return tr("1位");
    case Second:
        return tr("2位");
    case Third:
        return tr("3位");
    case Fourth:
        return tr("4位");
    case FirstRate:
        return tr("1位率");
    case SecondRate:
        return tr("2位率");
    case ThirdRate:
        return tr("3位率");
    case FourthRate:
        return tr("4位率");
    case Best:
        return tr("最高");
    case Worst:
        return tr("最低");
    }
    return {};
}

} // namespace vesk::ui

#include "season_window.h"

#include "app/session.h"
#include "balance_chart.h"
#include "export_actions.h"
#include "formats/yen_text.h"
#include "summary_hub.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"

#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vesk::ui {

namespace {

QString dateText(const QDateTime& time)
{
    // Written out by hand for the years of four digits: the chart and the nights table date
    // every night, and a format string is read through the locale each time.
    const QDate date = time.date();
    if (date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
        QString text(10, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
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

int digitCount(quint64 magnitude)
{
    int digits = 1;
    for (; magnitude >= 10; magnitude /= 10)
        ++digits;
    return digits;
}

// The text with its digits 1–9 read as 0: in a font whose digits are of one width, texts
// that differ only in their digits are of one width.
QString digitsAsZero(QString text)
{
    for (QChar& ch : text) {
        if (ch >= u'1' && ch <= u'9')
            ch = u'0';
    }
    return text;
}

QString percent(double rate)
{
    return QString::number(rate * 100, 'f', 1) + QLatin1Char('%');
}

// Sorts by the numbers behind the texts, asking the season's model for them without a
// QVariant for each comparison where it can.
class SeasonSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto* model = static_cast<const SeasonTableModel*>(sourceModel());
        if (left.column() == right.column()) {
            const std::optional<qint64> a = model->sortNumber(left.row(), left.column());
            const std::optional<qint64> b = model->sortNumber(right.row(), right.column());
            if (a && b)
                return *a < *b;
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }
};

QTableView* newTable(const char* name, SeasonTableModel* model, QWidget* parent)
{
    auto* proxy = new SeasonSortProxy(parent);
    proxy->setSourceModel(model);
    proxy->setSortRole(SeasonTableModel::SortRole);
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(proxy);
    view->setSortingEnabled(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSortIndicatorShown(true);
    // Rows of one line, and columns sized by fitColumns(): letting the headers size
    // themselves to the contents lays out the text of every cell, which for two hundred
    // nights costs more than reading them.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return view;
}

// Each column as wide as its widest text or its header, measured as plain text.
void fitColumns(QTableView* view)
{
    // The widths do not depend on the rows' order: the texts are read past the sort.
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view->model());
    const QAbstractItemModel* model = proxy ? proxy->sourceModel() : view->model();
    const auto* season = qobject_cast<const SeasonTableModel*>(model);
    const QFontMetrics metrics = view->fontMetrics();
    // The item's margins on both sides, as the style pads a cell's text.
    const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    const QFontMetrics headerMetrics = view->horizontalHeader()->fontMetrics();
    const int indicator = view->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 8;
    // Laying out a text costs more than reading a night. In a font whose digits are of one
    // width (a UI font's are), texts that differ only in their digits are of one width, so
    // one of them is measured: the nights' dates and yen come to a few shapes a column.
    bool evenDigits = true;
    const int digitWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char16_t d = u'1'; d <= u'9'; ++d)
        evenDigits = evenDigits && metrics.horizontalAdvance(QChar(d)) == digitWidth;
    for (int c = 0; c < model->columnCount(); ++c) {
        int width =
            headerMetrics.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) +
            padding + indicator;
        // Digits are of one width in a UI font, so only the longest texts are measured.
        QStringList texts;
        if (evenDigits && season) {
            texts = season->columnShapes(c);
        } else {
            texts.reserve(model->rowCount());
            for (int r = 0; r < model->rowCount(); ++r) {
                QString text = model->index(r, c).data().toString();
                texts.append(evenDigits ? digitsAsZero(std::move(text)) : std::move(text));
            }
        }
        qsizetype longest = 0;
        for (const QString& text : std::as_const(texts))
            longest = std::max(longest, text.size());
        QSet<QString> measured;
        for (const QString& text : std::as_const(texts)) {
            if (text.size() + 1 >= longest && !measured.contains(text)) {
                measured.insert(text);
                width = std::max(width, metrics.horizontalAdvance(text) + padding);
            }
        }
        view->setColumnWidth(c, width);
    }
}

// A table as the view shows it (its order of rows), tab-separated with LF line ends, for
// pasting into a spreadsheet.
QString viewTsv(const QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    QString out;
    for (int c = 0; c < model->columnCount(); ++c)
        out += (c > 0 ? QStringLiteral("\t") : QString()) +
               TsvField(model->headerData(c, Qt::Horizontal).toString());
    out += QLatin1Char('\n');
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c)
            out += (c > 0 ? QStringLiteral("\t") : QString()) +
                   TsvField(model->index(r, c).data(SeasonTableModel::ExportRole).toString());
        out += QLatin1Char('\n');
    }
    return out;
}

QPushButton* newButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    UsePointingHand(button);
    return button;
}

} // namespace

SeasonTableModel::SeasonTableModel(Kind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind)
{
}

void SeasonTableModel::setSeason(std::shared_ptr<const Season> season)
{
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
        for (qsizetype n = 0; n < nights.size(); ++n) {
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
    if (kind_ == Kind::Players || !season_) {
        shapes.reserve(rows);
        for (int r = 0; r < rows; ++r)
            shapes.append(digitsAsZero(data(index(r, column)).toString()));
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
            kind = year >= 1000 && year <= 9999 ? qint64(n.current) : -1;
        } else if (column == NightHanchans) {
            kind = !n.problem.isEmpty() ? 1
                   : n.hanchans >= 0    ? 2 + digitCount(quint64(n.hanchans))
                                        : -1;
        } else if (column >= FirstPlayer && column - FirstPlayer < season_->players.size()) {
            // The grouped yen: its sign and how many digits.
            if (const std::optional<qint32> yen = season_->yen(r, column - FirstPlayer)) {
                const qint64 value = *yen;
                kind = (value < 0 ? 100 : 200) + digitCount(quint64(value < 0 ? -value : value));
            }
        } else {
            kind = -1;
        }
        if (kind < 0 || std::none_of(seen.cbegin(), seen.cend(),
                                     [kind](const Shape& s) { return s.kind == kind; }))
            seen.push_back({kind, r});
    }
    shapes.reserve(qsizetype(seen.size()));
    for (const Shape& s : seen)
        shapes.append(digitsAsZero(data(index(s.row, column)).toString()));
    return shapes;
}

int SeasonTableModel::rowCount(const QModelIndex& parent) const
{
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
    return FirstPlayer + (season_ ? int(season_->players.size()) : 0);
}

QVariant SeasonTableModel::data(const QModelIndex& index, int role) const
{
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
    if (role == Qt::ToolTipRole && column == Name && p.blank)
        return tr("名前のないプレーヤー（%1 のセッション）")
            .arg(dateText(season_->nights[p.bestNight].time));
    if (role != Qt::DisplayRole && role != SortRole && role != ExportRole)
        return {};

    const bool shown = role == Qt::DisplayRole;
    const auto yen = [&](qint64 value) -> QVariant {
        if (role == SortRole)
            return value;
        return shown ? YenGroupedText(value) : QString::number(value);
    };
    const auto night = [&](qint32 value, int n) -> QVariant {
        if (role != Qt::DisplayRole)
            return yen(value);
        return tr("%1（%2）").arg(YenGroupedText(value), dateText(season_->nights[n].time));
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
        return role == SortRole ? QVariant(p.averageYen()) : yen(std::llround(p.averageYen()));
    case AveragePlace:
        return role == SortRole ? QVariant(p.averagePlace())
                                : QString::number(p.averagePlace(), 'f', 2);
    case First:
    case Second:
    case Third:
    case Fourth: {
        const int count = p.places[std::size_t(column - First)];
        return role == SortRole ? QVariant(count) : QString::number(count);
    }
    case FirstRate:
    case SecondRate:
    case ThirdRate:
    case FourthRate: {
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
        return n.current ? tr("%1（今のセッション）").arg(dateText(n.time)) : dateText(n.time);
    if (column == NightHanchans)
        return damaged ? tr("読めません") : QString::number(n.hanchans);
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

SeasonWindow::SeasonWindow(SummaryHub& hub, QWidget* parent)
    : QWidget(parent, Qt::Window), hub_(hub), clock_([] { return QDateTime::currentDateTime(); }),
      archive_(hub.session().archiveFolder())
{
    setObjectName(QStringLiteral("SeasonWindow"));
    setWindowTitle(tr("通算成績"));
    setFont(UiFont(10));

    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("from"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("to"));
    for (QDateEdit* edit : {from_, to_}) {
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setCalendarPopup(true);
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            range_ = Range::Custom;
            rebuild();
        });
    }
    auto* thisMonth = newButton("thisMonth", tr("今月"), this);
    auto* thisYear = newButton("thisYear", tr("今年"), this);
    auto* all = newButton("all", tr("全期間"), this);
    connect(thisMonth, &QPushButton::clicked, this, [this] { pick(Range::ThisMonth); });
    connect(thisYear, &QPushButton::clicked, this, [this] { pick(Range::ThisYear); });
    connect(all, &QPushButton::clicked, this, [this] { pick(Range::All); });

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(tr("期間"), this));
    range->addWidget(from_);
    range->addWidget(new QLabel(tr("～"), this));
    range->addWidget(to_);
    range->addSpacing(12);
    range->addWidget(thisMonth);
    range->addWidget(thisYear);
    range->addWidget(all);
    range->addStretch();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    playersModel_ = new SeasonTableModel(SeasonTableModel::Kind::Players, this);
    nightsModel_ = new SeasonTableModel(SeasonTableModel::Kind::Nights, this);
    players_ = newTable("players", playersModel_, this);
    players_->sortByColumn(SeasonTableModel::Balance, Qt::DescendingOrder);
    nights_ = newTable("nights", nightsModel_, this);
    nights_->sortByColumn(SeasonTableModel::Date, Qt::AscendingOrder);
    chart_ = new BalanceChart(this);
    tabs_->addTab(players_, tr("成績"));
    tabs_->addTab(nights_, tr("セッション別"));
    tabs_->addTab(chart_, tr("グラフ"));

    // The alias editor: its rows stay as typed until saved.
    auto* aliasPage = new QWidget(this);
    auto* aliasNote = new QLabel(
        tr("名前を変えたプレーヤーの成績を一つにまとめます。元の名前で記録されたセッションは、"
           "新しい名前の成績に入ります（過去のセッションのフォルダの aliases.ini に保存します）。"),
        aliasPage);
    aliasNote->setWordWrap(true);
    aliasTable_ = new QTableWidget(0, 2, aliasPage);
    aliasTable_->setObjectName(QStringLiteral("aliases"));
    aliasTable_->setHorizontalHeaderLabels({tr("元の名前"), tr("新しい名前")});
    aliasTable_->verticalHeader()->hide();
    aliasTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(aliasTable_, &QTableWidget::itemChanged, this, [this] { aliasesEdited_ = true; });
    auto* addAlias = newButton("addAlias", tr("追加"), aliasPage);
    auto* removeAlias = newButton("removeAlias", tr("削除"), aliasPage);
    auto* saveAliases = newButton("saveAliases", tr("保存"), aliasPage);
    connect(addAlias, &QPushButton::clicked, this, [this] {
        const int row = aliasTable_->rowCount();
        aliasTable_->insertRow(row);
        aliasTable_->setItem(row, 0, new QTableWidgetItem);
        aliasTable_->setItem(row, 1, new QTableWidgetItem);
        aliasTable_->setCurrentCell(row, 0);
        aliasTable_->editItem(aliasTable_->item(row, 0));
        aliasesEdited_ = true;
    });
    connect(removeAlias, &QPushButton::clicked, this, [this] {
        if (aliasTable_->currentRow() >= 0)
            aliasTable_->removeRow(aliasTable_->currentRow());
        aliasesEdited_ = true;
    });
    connect(saveAliases, &QPushButton::clicked, this, &SeasonWindow::saveAliases);
    auto* aliasButtons = new QHBoxLayout;
    aliasButtons->addWidget(addAlias);
    aliasButtons->addWidget(removeAlias);
    aliasButtons->addStretch();
    aliasButtons->addWidget(saveAliases);
    auto* aliasLayout = new QVBoxLayout(aliasPage);
    aliasLayout->addWidget(aliasNote);
    aliasLayout->addWidget(aliasTable_, 1);
    aliasLayout->addLayout(aliasButtons);
    tabs_->addTab(aliasPage, tr("名前の統合"));

    problems_ = new QLabel(this);
    problems_->setObjectName(QStringLiteral("problems"));
    problems_->setWordWrap(true);
    problems_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = problems_->palette();
    palette.setColor(QPalette::WindowText, NegativeYenColour());
    problems_->setPalette(palette);
    problems_->hide();

    auto* copy = newButton("copytable", tr("表をコピー"), this);
    auto* csv = newButton("savecsv", tr("CSV で保存..."), this);
    auto* excel = newButton("saveexcelcsv", tr("Excel 用 CSV..."), this);
    excel->setToolTip(tr("Excel 用（BOM 付き UTF-8）の CSV で保存"));
    auto* png = newButton("savegraph", tr("グラフを画像で保存..."), this);
    connect(copy, &QPushButton::clicked, this, &SeasonWindow::copyTable);
    connect(csv, &QPushButton::clicked, this, [this] { saveCsv(CsvFlavour::Plain); });
    connect(excel, &QPushButton::clicked, this, [this] { saveCsv(CsvFlavour::Excel); });
    connect(png, &QPushButton::clicked, this, &SeasonWindow::saveChart);
    auto* exports = new QHBoxLayout;
    exports->addStretch();
    exports->addWidget(copy);
    exports->addWidget(csv);
    exports->addWidget(excel);
    exports->addWidget(png);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(tabs_, 1);
    layout->addWidget(problems_);
    layout->addLayout(exports);

    connect(&hub_, &SummaryHub::changed, this, &SeasonWindow::refresh);
    refresh();
    showAliases();
    // Wide enough for every column of the totals.
    const int table = players_->horizontalHeader()->length() + 2 * players_->frameWidth() +
                      players_->verticalScrollBar()->sizeHint().width();
    resize(std::max(920, table + 2 * layout->contentsMargins().left() + 8), 560);
    FitIntoScreen(this); // the totals scroll beyond that
}

void SeasonWindow::setClock(Clock clock)
{
    clock_ = std::move(clock);
    rebuild();
}

void SeasonWindow::refresh()
{
    archive_.refresh(hub_.session().currentNightId());
    try {
        aliases_ = ReadAliases(archive_.folder());
        aliasesProblem_.clear();
    } catch (const Error& error) {
        aliases_.clear();
        aliasesProblem_ = error.message();
    }
    if (!aliasesEdited_)
        showAliases();
    rebuild();
}

void SeasonWindow::rebuild()
{
    const QDateTime now = clock_();
    const QDate today = now.date();
    QList<SeasonNight> nights = archive_.nights();
    if (hub_.night().hanchanCount() > 0) {
        const auto& identity = hub_.session().identity();
        nights.append(SeasonNightOf(hub_.night(), hub_.session().store().folder(),
                                    identity ? identity->started : now, true,
                                    hub_.session().currentNightId()));
    }

    QDate from, to;
    switch (range_) {
    case Range::All:
        break;
    case Range::ThisMonth:
        from = QDate(today.year(), today.month(), 1);
        to = from.addMonths(1).addDays(-1);
        break;
    case Range::ThisYear:
        from = QDate(today.year(), 1, 1);
        to = QDate(today.year(), 12, 31);
        break;
    case Range::Custom:
        from = from_->date();
        to = to_->date();
        break;
    }
    auto season = std::make_shared<Season>(BuildSeason(nights, from, to, aliases_));
    if (range_ == Range::All) {
        // The edits show the span the nights cover.
        from = today;
        to = today;
        for (const SeasonNight& night : season->nights) {
            from = std::min(from, night.time.date());
            to = std::max(to, night.time.date());
        }
    }
    if (range_ != Range::Custom) {
        const QSignalBlocker blockFrom(from_), blockTo(to_);
        from_->setDate(from);
        to_->setDate(to);
    }

    season_ = season;
    playersModel_->setSeason(season_);
    nightsModel_->setSeason(season_);
    QStringList points{tr("開始")};
    for (const SeasonNight& night : season_->nights)
        points.append(dateText(night.time));
    chart_->setSteps(tr("セッション"), points);
    chart_->setSeries(SeasonChartSeries(*season_));
    // Like 精算: chips, fee and total only for a group that plays with chips or a fee.
    const bool endOfNight = std::any_of(season_->players.cbegin(), season_->players.cend(),
                                        [](const SeasonPlayer& p) { return p.chips || p.fee; });
    for (const int column :
         {SeasonTableModel::Chips, SeasonTableModel::Fee, SeasonTableModel::Total})
        players_->setColumnHidden(column, !endOfNight);
    fitColumns(players_);
    fitColumns(nights_);

    const QString problems = problemText();
    problems_->setText(problems);
    problems_->setVisible(!problems.isEmpty());
}

void SeasonWindow::pick(Range range)
{
    range_ = range;
    rebuild();
}

QString SeasonWindow::problemText() const
{
    QStringList lines;
    if (!archive_.problem().isEmpty())
        lines << tr("過去のセッションを読めないため、集計に入っていません。%1")
                     .arg(archive_.problem());
    const QList<int> damaged = season_->damagedNights();
    if (!damaged.isEmpty()) {
        lines << tr("読めないセッションがあります。この期間の集計に入っていません。");
        for (const int n : damaged) {
            const SeasonNight& night = season_->nights[n];
            lines << tr("%1（%2）: %3")
                         .arg(night.time.toString(QStringLiteral("yyyy/MM/dd HH:mm")),
                              QDir::toNativeSeparators(night.folder), night.problem);
        }
    }
    if (!aliasesProblem_.isEmpty())
        lines << tr("名前の統合を読めないため、名前をまとめずに集計しています。%1")
                     .arg(aliasesProblem_);
    return lines.join(QLatin1Char('\n'));
}

void SeasonWindow::showAliases()
{
    const QSignalBlocker block(aliasTable_);
    aliasTable_->setRowCount(0);
    for (const PlayerAlias& alias : aliases_) {
        const int row = aliasTable_->rowCount();
        aliasTable_->insertRow(row);
        aliasTable_->setItem(row, 0, new QTableWidgetItem(alias.from));
        aliasTable_->setItem(row, 1, new QTableWidgetItem(alias.to));
    }
    aliasesEdited_ = false;
}

bool SeasonWindow::saveAliases()
{
    PlayerAliases aliases;
    for (int row = 0; row < aliasTable_->rowCount(); ++row) {
        const QTableWidgetItem* from = aliasTable_->item(row, 0);
        const QTableWidgetItem* to = aliasTable_->item(row, 1);
        PlayerAlias alias{from ? from->text() : QString(), to ? to->text() : QString()};
        if (!alias.from.isEmpty() || !alias.to.isEmpty())
            aliases.append(alias);
    }
    try {
        WriteAliases(archive_.folder(), aliases);
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), tr("名前の統合を保存できませんでした。"),
                     error.message());
        return false;
    }
    aliases_ = aliases;
    aliasesProblem_.clear();
    showAliases();
    rebuild();
    return true;
}

bool SeasonWindow::copyTable()
{
    QGuiApplication::clipboard()->setText(
        viewTsv(tabs_->currentWidget() == nights_ ? nights_ : players_));
    return true;
}

bool SeasonWindow::saveCsv(CsvFlavour flavour)
{
    const QString caption =
        flavour == CsvFlavour::Excel ? tr("Excel 用 CSV で保存") : tr("CSV で保存");
    const QString path = ChooseExportPath(hub_, this, caption, QStringLiteral("-season"),
                                          QStringLiteral("csv"), tr("CSV ファイル (*.csv)"));
    return !path.isEmpty() && WriteExportFile(this, path, SeasonCsvBytes(*season_, flavour));
}

bool SeasonWindow::saveChart()
{
    const QString path =
        ChooseExportPath(hub_, this, tr("グラフを画像で保存"), QStringLiteral("-season-chart"),
                         QStringLiteral("png"), tr("PNG 画像 (*.png)"));
    return !path.isEmpty() && SaveExportImage(this, path, chart_->render(QSize(1200, 700)));
}

} // namespace vesk::ui

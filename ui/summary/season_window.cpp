/*
 * Builds the season window. It holds a range bar that picks a span or custom dates, tabs with the
 * players and nights tables, a balance chart and an alias editor, a red problem line, and export
 * buttons. Every change of range, clock, aliases or running season ends in rebuild. rebuild asks
 * the running season for a fresh Season and hands the same shared object to both table models and
 * the chart, after which the columns are refitted. The tables sit behind a proxy that sorts by the
 * models' SortRole numbers, and copying reads through that proxy. Alias rows the user has typed
 * are kept across refreshes until they are saved.
 */
#include "season_window.h"

#include "app/night_export.h"
#include "app/session.h"
#include "balance_chart.h"
#include "export_actions.h"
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

// Sorts by the numbers behind the texts, asking the season's model for them without a
// QVariant for each comparison where it can.
class SeasonSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        // The static_cast relies on newTable always pairing this proxy with a SeasonTableModel.
        const auto* model = static_cast<const SeasonTableModel*>(sourceModel());
        if (left.column() == right.column()) {
            const std::optional<qint64> a = model->sortNumber(left.row(), left.column());
            const std::optional<qint64> b = model->sortNumber(right.row(), right.column());
            // When either side has no whole number, as in every cell of the players kind, the base
            // class compares the SortRole QVariants instead.
            if (a && b)
                return *a < *b;
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }
};

QTableView* newTable(const char* name, SeasonTableModel* model, QWidget* parent)
{
    // The proxy is parented to the window rather than the view, so the window owns both.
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
    // The font height plus 6 gives a fixed row height of one line.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return view;
}

// Each column as wide as its widest text or its header, measured as plain text.
void fitColumns(QTableView* view)
{
    // The widths do not depend on the rows' order: the texts are read past the sort.
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view->model());
    // The source model is read rather than the proxy, so columnShapes can be reached.
    const QAbstractItemModel* model = proxy ? proxy->sourceModel() : view->model();
    const auto* season = qobject_cast<const SeasonTableModel*>(model);
    const QFontMetrics metrics = view->fontMetrics();
    // The item's margins on both sides, as the style pads a cell's text.
    const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    const QFontMetrics headerMetrics = view->horizontalHeader()->fontMetrics();
    // The header width leaves room for the sort arrow, since every column can sort.
    const int indicator = view->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 8;
    // Laying out a text costs more than reading a night. In a font whose digits are of one
    // width (a UI font's are), texts that differ only in their digits are of one width, so
    // one of them is measured: the nights' dates and yen come to a few shapes a column.
    bool evenDigits = true;
    // If any digit from 1 to 9 differs in width from '0', evenDigits is false, and every row's
    // text is then measured as it stands.
    const int digitWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char16_t d = u'1'; d <= u'9'; ++d)
        evenDigits = evenDigits && metrics.horizontalAdvance(QChar(d)) == digitWidth;
    for (int c = 0; c < model->columnCount(); ++c) {
        int width =
            headerMetrics.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) +
            padding + indicator;
        // Digits are of one width in a UI font, so only the longest texts are measured.
        QStringList texts;
        // The cheap path needs both even digits and a season model that can give shapes.
        if (evenDigits && season) {
            texts = season->columnShapes(c);
        } else {
            texts.reserve(model->rowCount());
            for (int r = 0; r < model->rowCount(); ++r) {
                QString text = model->index(r, c).data().toString();
                texts.append(evenDigits ? DigitsAsZero(std::move(text)) : std::move(text));
            }
        }
        qsizetype longest = 0;
        for (const QString& text : std::as_const(texts))
            longest = std::max(longest, text.size());
        QSet<QString> measured;
        for (const QString& text : std::as_const(texts)) {
            // Only texts within one character of the longest are measured, each only once: with a
            // longest of 9, texts of 8 or 9 characters count.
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
    // Row 0 holds the headers, and each row after it is one view row.
    QList<QStringList> rows(model->rowCount() + 1);
    for (int c = 0; c < model->columnCount(); ++c)
        rows[0] << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c)
            rows[r + 1] << model->index(r, c).data(SeasonTableModel::ExportRole).toString();
    }
    return TsvText(rows);
}

QPushButton* newButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    UsePointingHand(button);
    return button;
}

} // namespace

SeasonWindow::SeasonWindow(SummaryHub& hub, QWidget* parent)
    : QWidget(parent, Qt::Window), hub_(hub), running_(RunningSeason::of(hub.session()))
{
    setObjectName(QStringLiteral("SeasonWindow"));
    setWindowTitle(tr("通算成績"));
    setFont(UiFont(10));

    QLayout* rangeBar = buildRangeBar();
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    playersModel_ = new SeasonTableModel(SeasonTableModel::Kind::Players, this);
    nightsModel_ = new SeasonTableModel(SeasonTableModel::Kind::Nights, this);
    players_ = newTable("players", playersModel_, this);
    // The players tab opens sorted by balance, highest first, and the nights tab oldest first.
    players_->sortByColumn(SeasonTableModel::Balance, Qt::DescendingOrder);
    nights_ = newTable("nights", nightsModel_, this);
    nights_->sortByColumn(SeasonTableModel::Date, Qt::AscendingOrder);
    chart_ = new BalanceChart(this);
    tabs_->addTab(players_, tr("成績"));
    tabs_->addTab(nights_, tr("セッション別"));
    tabs_->addTab(chart_, tr("グラフ"));
    tabs_->addTab(buildAliasEditor(), tr("名前の統合"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rangeBar);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildProblemLine());
    layout->addLayout(buildExportBar());

    // The first refresh fills the models and fits the columns, which the width just below depends
    // on.
    connect(&running_, &RunningSeason::changed, this, &SeasonWindow::refresh);
    refresh();
    // Wide enough for every column of the totals.
    const int table = players_->horizontalHeader()->length() + 2 * players_->frameWidth() +
                      players_->verticalScrollBar()->sizeHint().width();
    resize(std::max(920, table + 2 * layout->contentsMargins().left() + 8), 560);
    FitIntoScreen(this); // the totals scroll beyond that
}

QLayout* SeasonWindow::buildRangeBar()
{
    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("from"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("to"));
    for (QDateEdit* edit : {from_, to_}) {
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setCalendarPopup(true);
        // Editing either date switches to a custom range. showRange blocks these signals when it
        // sets the dates itself.
        connect(edit, &QDateEdit::dateChanged, this, [this] { pick(std::nullopt); });
    }
    auto* thisMonth = newButton("thisMonth", tr("今月"), this);
    auto* thisYear = newButton("thisYear", tr("今年"), this);
    auto* all = newButton("all", tr("全期間"), this);
    connect(thisMonth, &QPushButton::clicked, this, [this] { pick(SeasonSpan::Month); });
    connect(thisYear, &QPushButton::clicked, this, [this] { pick(SeasonSpan::Year); });
    connect(all, &QPushButton::clicked, this, [this] { pick(SeasonSpan::All); });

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
    return range;
}

QWidget* SeasonWindow::buildAliasEditor()
{
    // Its rows stay as typed until saved.
    auto* page = new QWidget(this);
    auto* note = new QLabel(
        tr("名前を変えたプレーヤーの成績を一つにまとめます。元の名前で記録されたセッションは、"
           "新しい名前の成績に入ります（過去のセッションのフォルダの aliases.ini に保存します）。"),
        page);
    note->setWordWrap(true);
    aliasTable_ = new QTableWidget(0, 2, page);
    aliasTable_->setObjectName(QStringLiteral("aliases"));
    aliasTable_->setHorizontalHeaderLabels({tr("元の名前"), tr("新しい名前")});
    aliasTable_->verticalHeader()->hide();
    aliasTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Once a cell is edited, refresh stops reloading the aliases over the typed rows.
    connect(aliasTable_, &QTableWidget::itemChanged, this, [this] { aliasesEdited_ = true; });
    auto* add = newButton("addAlias", tr("追加"), page);
    auto* remove = newButton("removeAlias", tr("削除"), page);
    auto* save = newButton("saveAliases", tr("保存"), page);
    connect(add, &QPushButton::clicked, this, &SeasonWindow::addAliasRow);
    connect(remove, &QPushButton::clicked, this, &SeasonWindow::removeAliasRow);
    connect(save, &QPushButton::clicked, this, &SeasonWindow::saveAliases);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(aliasTable_, 1);
    layout->addLayout(buttons);
    return page;
}

QLabel* SeasonWindow::buildProblemLine()
{
    problems_ = new QLabel(this);
    problems_->setObjectName(QStringLiteral("problems"));
    problems_->setWordWrap(true);
    problems_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = problems_->palette();
    palette.setColor(QPalette::WindowText, NegativeYenColour());
    problems_->setPalette(palette);
    problems_->hide();
    return problems_;
}

QLayout* SeasonWindow::buildExportBar()
{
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
    return exports;
}

void SeasonWindow::addAliasRow()
{
    const int row = aliasTable_->rowCount();
    aliasTable_->insertRow(row);
    aliasTable_->setItem(row, 0, new QTableWidgetItem);
    aliasTable_->setItem(row, 1, new QTableWidgetItem);
    aliasTable_->setCurrentCell(row, 0);
    aliasTable_->editItem(aliasTable_->item(row, 0));
    aliasesEdited_ = true;
}

void SeasonWindow::removeAliasRow()
{
    // With no current row nothing is removed, but the table still counts as edited.
    if (aliasTable_->currentRow() >= 0)
        aliasTable_->removeRow(aliasTable_->currentRow());
    aliasesEdited_ = true;
}

void SeasonWindow::setClock(Clock clock)
{
    running_.setClock(std::move(clock));
    // A new clock can move the spans, so the season is rebuilt, while the typed aliases are left
    // untouched.
    rebuild();
}

void SeasonWindow::refresh()
{
    // Aliases are reloaded only while nothing has been typed, so unsaved rows survive a change to
    // the running season.
    if (!aliasesEdited_)
        showAliases();
    rebuild();
}

void SeasonWindow::pick(std::optional<SeasonSpan> span)
{
    // No span means the range comes from the two date edits.
    span_ = span;
    rebuild();
}

std::pair<QDate, QDate> SeasonWindow::range() const
{
    return span_ ? running_.dates(*span_) : std::pair{from_->date(), to_->date()};
}

void SeasonWindow::rebuild()
{
    const auto [from, to] = range();
    // A new Season is made for each rebuild. Both models and the chart receive the same shared
    // object through showSeason.
    season_ = std::make_shared<Season>(running_.season(from, to));
    // showRange must come after season_ is replaced, because for the All span it reads the new
    // nights.
    showRange();
    showSeason();
}

void SeasonWindow::showRange()
{
    // A custom range leaves the edits exactly as typed.
    if (!span_)
        return; // the dates stay as typed
    auto [from, to] = range();
    if (span_ == SeasonSpan::All) {
        // The edits show the span the nights cover.
        from = to = running_.now().date();
        for (const SeasonNight& night : season_->nights) {
            from = std::min(from, night.time.date());
            to = std::max(to, night.time.date());
        }
    }
    // The blockers stop these setDate calls from reaching pick(nullopt), which would drop the
    // chosen span.
    const QSignalBlocker blockFrom(from_), blockTo(to_);
    from_->setDate(from);
    to_->setDate(to);
}

void SeasonWindow::showSeason()
{
    playersModel_->setSeason(season_);
    nightsModel_->setSeason(season_);
    // The chart has one step more than there are nights, with the first labelled as the start.
    QStringList points{tr("開始")};
    for (const SeasonNight& night : season_->nights)
        points.append(SeasonDateText(night.time));
    chart_->setSteps(tr("セッション"), points);
    chart_->setSeries(SeasonChartSeries(*season_));
    // Like 精算: chips, fee and total only for a group that plays with chips or a fee.
    const bool endOfNight = std::any_of(season_->players.cbegin(), season_->players.cend(),
                                        [](const SeasonPlayer& p) { return p.chips || p.fee; });
    for (const int column :
         {SeasonTableModel::Chips, SeasonTableModel::Fee, SeasonTableModel::Total})
        players_->setColumnHidden(column, !endOfNight);
    // Columns are fitted after both models hold the new season and after the columns are hidden or
    // shown.
    fitColumns(players_);
    fitColumns(nights_);

    const QString problems = problemText();
    problems_->setText(problems);
    problems_->setVisible(!problems.isEmpty());
}

QString SeasonWindow::problemText()
{
    QStringList lines;
    // Problems can come from three places: the archive, single damaged nights and the aliases.
    // Each non-empty one adds its own lines.
    if (const QString& problem = running_.archiveProblem(); !problem.isEmpty())
        lines << tr("過去のセッションを読めないため、集計に入っていません。%1").arg(problem);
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
    if (const QString& problem = running_.aliasesProblem(); !problem.isEmpty())
        lines << tr("名前の統合を読めないため、名前をまとめずに集計しています。%1").arg(problem);
    return lines.join(QLatin1Char('\n'));
}

void SeasonWindow::showAliases()
{
    // Blocking the table's signals keeps this reload from setting aliasesEdited_ through
    // itemChanged.
    const QSignalBlocker block(aliasTable_);
    aliasTable_->setRowCount(0);
    for (const PlayerAlias& alias : running_.aliases()) {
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
        // Rows with both names empty are dropped, but rows with only one name are passed on as
        // typed.
        if (!alias.from.isEmpty() || !alias.to.isEmpty())
            aliases.append(alias);
    }
    try {
        running_.saveAliases(aliases);
    } catch (const Error& error) {
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), tr("名前の統合を保存できませんでした。"),
                     error.message());
        return false;
    }
    // On success the table is reloaded from what was saved, which clears aliasesEdited_, and the
    // season is recomputed with the new names.
    showAliases();
    rebuild();
    return true;
}

bool SeasonWindow::copyTable()
{
    // The nights tab copies the nights table; any other tab, including the chart and the aliases,
    // copies the players table.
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
    // An empty path from the chooser returns false without writing. The CSV is built from season_,
    // not from the view.
    return !path.isEmpty() && WriteExportFile(this, path, SeasonCsvBytes(*season_, flavour));
}

bool SeasonWindow::saveChart()
{
    const QString path =
        ChooseExportPath(hub_, this, tr("グラフを画像で保存"), QStringLiteral("-season-chart"),
                         QStringLiteral("png"), tr("PNG 画像 (*.png)"));
    // The chart is rendered at a fixed 1200 × 700, whatever the window's size.
    return !path.isEmpty() && SaveExportImage(this, path, chart_->render(QSize(1200, 700)));
}

} // namespace vesk::ui

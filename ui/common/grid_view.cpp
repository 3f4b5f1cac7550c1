#include "grid_view.h"

#include "cell_grid_model.h"
#include "settlement/cell_grid.h"
#include "ui/common/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

namespace vesk::ui {

namespace {

const QColor GridLineColour(0xc0, 0xc0, 0xc0);  // silver
const QColor BeyondCellsColour(0x80, 0x80, 0x80); // the grey past the last row and column
const QColor FixedLineColour(0x80, 0x80, 0x80);
constexpr int DefaultColumnWidthTwips = 960;

// The silver grid lines: QTableView asks its style for the line colour.
class GridLineStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return static_cast<int>(GridLineColour.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for all grids: a style is not cheap to make.
QStyle* SharedGridLineStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new GridLineStyle;
        style->setParent(qApp);
    }
    return style;
}

// A fixed row or column of the grid: flat button-face cells with the grid's lines, the
// text drawn with the cell's own alignment, colour and font from the model.
class FixedCellHeader : public QHeaderView {
public:
    FixedCellHeader(Qt::Orientation orientation, QWidget* parent)
        : QHeaderView(orientation, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
        setSectionResizeMode(QHeaderView::Fixed);
    }

    // The view fixes the header row's height and the header column's width from the grid;
    // QHeaderView's own hint would lay out the text of every section to find them, which
    // with thousands of hanchan columns is most of the cost of opening the window.
    QSize sizeHint() const override
    {
        return orientation() == Qt::Horizontal ? QSize(length(), minimumHeight())
                                               : QSize(minimumWidth(), length());
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(FixedLineColour);
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette().color(QPalette::Light));
        painter->drawLine(rect.topLeft(), rect.topRight() - QPoint(1, 0));
        painter->drawLine(rect.topLeft(), rect.bottomLeft() - QPoint(0, 1));

        const QAbstractItemModel* source = model();
        const QString text = source->headerData(logicalIndex, orientation()).toString();
        if (!text.isEmpty()) {
            const QVariant font = source->headerData(logicalIndex, orientation(), Qt::FontRole);
            if (font.canConvert<QFont>())
                painter->setFont(font.value<QFont>());
            const QVariant colour =
                source->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
            painter->setPen(colour.canConvert<QColor>() ? colour.value<QColor>()
                                                        : palette().color(QPalette::ButtonText));
            const auto alignment =
                source->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole)
                    .value<Qt::Alignment>();
            painter->drawText(rect.adjusted(3, 1, -4, -2), int(alignment), text);
        }
        painter->restore();
    }
};

} // namespace

GridView::GridView(CellGridModel* model, QWidget* parent)
    : QTableView(parent), model_(model), defaultColumnWidth_(Twips(DefaultColumnWidthTwips))
{
    setStyle(SharedGridLineStyle());

    setHorizontalHeader(new FixedCellHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedCellHeader(Qt::Vertical, this));
    setFont(model->tableFont());
    horizontalHeader()->setFont(model->tableFont());
    verticalHeader()->setFont(model->tableFont());
    // Before the model comes, so that its sections are made at their size at once: setting
    // the default later visits every section.
    defaultColumnWidth_ =
        qMax(defaultColumnWidth_, widestHeader(0, model->columnCount() - 1));
    horizontalHeader()->setDefaultSectionSize(defaultColumnWidth());
    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    setModel(model);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);

    // Make the body white cells on the grey beyond; the view paints the grey itself.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);

    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* target : {viewport(), horizontalHeader()->viewport(),
                            verticalHeader()->viewport(), corner_}) {
        if (target)
            target->installEventFilter(this);
    }

    CellGrid& grid = model->grid();
    connect(&grid, &CellGrid::layoutChanged, this, &GridView::applyGridLayout);
    connect(model, &QAbstractItemModel::modelReset, this, &GridView::applyGridLayout);
    connect(model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                fitDefaultWidthToHeaders(first, last);
                applyOwnColumnWidths(first, last);
            });
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    fitDefaultWidthToHeaders(first, last);
            });
    applyGridLayout();
}

int GridView::defaultRowHeight() const
{
    return fontMetrics().height() + 6;
}

int GridView::defaultColumnWidth() const
{
    return defaultColumnWidth_;
}

int GridView::widestHeader(int firstColumn, int lastColumn) const
{
    int widest = 0;
    for (const int column : {firstColumn, lastColumn}) {
        const QString text = model_->headerData(column, Qt::Horizontal).toString();
        if (!text.isEmpty())
            widest = qMax(widest, fontMetrics().horizontalAdvance(text) + 12);
    }
    return widest;
}

void GridView::fitDefaultWidthToHeaders(int firstColumn, int lastColumn)
{
    const int widest = widestHeader(firstColumn, lastColumn);
    if (widest <= defaultColumnWidth_)
        return;
    defaultColumnWidth_ = widest;
    horizontalHeader()->setDefaultSectionSize(widest);
    applyOwnColumnWidths(0, model_->columnCount() - 1);
}

void GridView::applyGridLayout()
{
    const CellGrid& grid = model_->grid();
    const auto pixels = [](int twips, int fallback) { return twips < 0 ? fallback : Twips(twips); };

    horizontalHeader()->setFixedHeight(pixels(grid.rowHeight(0), defaultRowHeight()));
    verticalHeader()->setFixedWidth(pixels(grid.columnWidth(0), Twips(DefaultColumnWidthTwips)));

    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    for (int row = 1; row < grid.rowCount(); ++row)
        verticalHeader()->resizeSection(row - 1, pixels(grid.rowHeight(row), defaultRowHeight()));

    fitDefaultWidthToHeaders(0, model_->columnCount() - 1);
    applyOwnColumnWidths(0, model_->columnCount() - 1);
}

void GridView::applyOwnColumnWidths(int firstColumn, int lastColumn)
{
    const auto& own = model_->grid().ownColumnWidths();
    // Grid column c is the view's column c - 1; column 0 is the vertical header.
    for (auto it = own.lower_bound(firstColumn + 1); it != own.end() && it->first <= lastColumn + 1;
         ++it) {
        const int width = Twips(it->second);
        if (horizontalHeader()->sectionSize(it->first - 1) != width)
            horizontalHeader()->resizeSection(it->first - 1, width);
    }
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Q_EMIT gridDoubleClicked();
    } else if (event->type() == QEvent::Paint && watched == corner_) {
        paintCorner(corner_);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::paintCorner(QWidget* corner)
{
    QPainter painter(corner);
    const QRect rect = corner->rect();
    painter.fillRect(rect, palette().button());
    painter.setPen(FixedLineColour);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);

    // Past the last column and below the last row the grid shows grey, not white.
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    const int right = horizontalHeader()->length() - horizontalHeader()->offset();
    const int bottom = verticalHeader()->length() - verticalHeader()->offset();
    if (right < area.width())
        painter.fillRect(QRect(right, 0, area.width() - right, area.height()), BeyondCellsColour);
    if (bottom < area.height())
        painter.fillRect(QRect(0, bottom, qMin(right, area.width()), area.height() - bottom),
                         BeyondCellsColour);
}

} // namespace vesk::ui

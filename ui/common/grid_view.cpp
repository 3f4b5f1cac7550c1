#include "grid_view.h"

#include "ui/common/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QtMath>

namespace vesk::ui {

namespace {

const QColor GridLineColour(0xc0, 0xc0, 0xc0);    // silver
const QColor BeyondCellsColour(0x80, 0x80, 0x80); // the grey past the last row and column
const QColor FixedLineColour(0x80, 0x80, 0x80);
constexpr int DefaultColumnWidthTwips = 960;
// Space between a cell's text and its edges: the item views add one pixel to the style's
// focus-frame margin on each side; headers keep one pixel clear of their edge lines.
constexpr int CellTextInset = 2;
constexpr int HeaderTextInset = 2;
// A changed range larger than this is sized by the grid's bounds, not cell by cell.
constexpr int MeasuredCellsAtMost = 64;
constexpr qsizetype MeasuredTextsAtMost = 4096;

// The text with every digit replaced by the font's widest digit: a bound for any number of
// as many digits.
QString WithWidestDigits(const QString& text, const QFontMetricsF& metrics)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString out = text;
    for (QChar& c : out) {
        if (c.isDigit())
            c = widest;
    }
    return out;
}

// An item view repaints its whole viewport when its window is activated or deactivated, for
// the selection's colours; with the same colours in both states nothing changes on screen.
// The widget itself still repaints when they differ.
bool ActivationLooksTheSame(const QEvent* event, const QWidget* view)
{
    return (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
           view->palette().isEqual(QPalette::Active, QPalette::Inactive);
}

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

    // Cell text sits 2 px inside its cell, as in the grid control, not the 3 px of the
    // usual item views: a balance such as ¥-19500 then fits the 62-pixel columns.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin)
            return CellTextInset - 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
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
    FixedCellHeader(Qt::Orientation orientation, GridView* grid)
        : QHeaderView(orientation, grid), grid_(grid)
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
    bool event(QEvent* event) override
    {
        if (ActivationLooksTheSame(event, this))
            return QAbstractScrollArea::event(event); // past the item view's repaint of it all
        return QHeaderView::event(event);
    }

    bool viewportEvent(QEvent* event) override
    {
        if (ActivationLooksTheSame(event, this))
            return QAbstractScrollArea::viewportEvent(event);
        return QHeaderView::viewportEvent(event);
    }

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
                painter->setFont(grid_->zoomed(font.value<QFont>()));
            const QVariant colour =
                source->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
            painter->setPen(colour.canConvert<QColor>() ? colour.value<QColor>()
                                                        : palette().color(QPalette::ButtonText));
            const auto alignment =
                source->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole)
                    .value<Qt::Alignment>();
            painter->drawText(rect.adjusted(HeaderTextInset, 1, -HeaderTextInset, -2),
                              int(alignment), text);
        }
        painter->restore();
    }

private:
    const GridView* grid_;
};

// What a plain cell's picture depends on: a cell that shows the same is painted from the
// same picture.
struct CellLook {
    QString text;
    QFont font;
    QRgb ink;
    QRgb base;
    int alignment;
    int state; // enabled, active
    int features;
    QSize size;
    qreal ratio;
    QImage::Format format;

    bool operator==(const CellLook&) const = default;
};

size_t qHash(const CellLook& look, size_t seed = 0)
{
    return qHashMulti(seed, look.text, look.font, look.ink, look.alignment, look.size.width(),
                      look.size.height());
}

// The body cells' fonts, which the model gives, at the grid's zoom.
//
// Laying a cell's text out costs far more than showing it, and a grid shows few distinct
// cells: a plain cell (not selected, focused or hovered, with no background, icon or check
// of its own) is drawn by the style once into a picture of its size, on the grid's white,
// and painted from that picture wherever the same text in the same font, colour and
// alignment is shown. A picture drawn at the screen's whole device pixel ratio, into the
// screen's own format, holds the very pixels the style draws there.
class ZoomedCellDelegate : public QStyledItemDelegate {
public:
    explicit ZoomedCellDelegate(GridView* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QPaintDevice* target = painter->paintEngine()->paintDevice();
        const qreal ratio = target->devicePixelRatio();
        constexpr auto ownLook =
            QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
        constexpr auto ownParts = QStyleOptionViewItem::HasCheckIndicator |
                                  QStyleOptionViewItem::HasDecoration |
                                  QStyleOptionViewItem::Alternate;
        if ((cell.state & ownLook) || (cell.features & ownParts) ||
            cell.backgroundBrush.style() != Qt::NoBrush || target->devType() != QInternal::Image ||
            ratio != qFloor(ratio) || painter->transform().type() > QTransform::TxTranslate) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QColor base = grid_->viewport()->palette().color(QPalette::Base);
        // The colour group the style takes the text's colour from.
        const QPalette::ColorGroup group =
            !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (cell.state & QStyle::State_Active) ? QPalette::Active
                                                  : QPalette::Inactive;
        CellLook look{cell.text,
                      cell.font,
                      cell.palette.color(group, QPalette::Text).rgba(),
                      base.rgba(),
                      int(cell.displayAlignment),
                      int(cell.state & (QStyle::State_Enabled | QStyle::State_Active)),
                      int(cell.features),
                      cell.rect.size(),
                      ratio,
                      static_cast<const QImage*>(target)->format()};
        auto drawn = pictures_.constFind(look);
        if (drawn == pictures_.cend()) {
            if (pictures_.size() >= PicturesAtMost)
                pictures_.clear();
            QImage picture(cell.rect.size() * ratio, look.format);
            picture.setDevicePixelRatio(ratio);
            picture.fill(base);
            QPainter on(&picture);
            cell.rect.moveTo(0, 0);
            QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &cell, &on, cell.widget);
            drawn = pictures_.insert(look, picture);
        }
        painter->drawImage(option.rect.topLeft(), *drawn);
    }

    // Another style draws other pictures.
    void forgetPictures() { pictures_.clear(); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Without a font of its own a cell has the view's, which is already zoomed.
        if (index.data(Qt::FontRole).canConvert<QFont>())
            option->font = grid_->zoomed(option->font);
    }

private:
    static constexpr qsizetype PicturesAtMost = 1024;
    const GridView* grid_;
    mutable QHash<CellLook, QImage> pictures_;
};

} // namespace

GridView::GridView(QAbstractItemModel* model, GridLayout layout, QWidget* parent)
    : QTableView(parent), model_(model), layout_(std::move(layout)),
      defaultColumnWidth_(Twips(DefaultColumnWidthTwips))
{
    setStyle(SharedGridLineStyle());

    setHorizontalHeader(new FixedCellHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedCellHeader(Qt::Vertical, this));
    setItemDelegate(new ZoomedCellDelegate(this));
    setFont(layout_.font);
    horizontalHeader()->setFont(layout_.font);
    verticalHeader()->setFont(layout_.font);
    // Before the model comes, so that its sections are made at their size at once: setting
    // the default later visits every section.
    defaultColumnWidth_ = fittedDefaultWidth();
    horizontalHeader()->setDefaultSectionSize(defaultColumnWidth_);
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
    for (QWidget* target :
         {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport(), corner_}) {
        if (target)
            target->installEventFilter(this);
    }

    connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this,
            &GridView::holdColumnRepaints);
    // Fewer columns may leave room again, which the last column stretches into (fillSpace).
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        applyGridLayout(true);
        fillSpace();
    });
    connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { fillSpace(); });
    connect(model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                repaintInsertedColumns(first);
                if (layout_.columnTwips >= 0)
                    ownWidths_.insert(first, last - first + 1, 0);
                widenDefault(fittedDefaultWidth());
                applyOwnColumnWidths(first, last);
                fillSpace();
            });
    connect(model, &QAbstractItemModel::headerDataChanged, this, &GridView::fitChangedHeaders);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                fitChangedCells(topLeft, bottomRight);
            });
    // The default width is already worked out above.
    applyRowHeights();
    applyOwnColumnWidths(0, model_->columnCount() - 1);
    fitFixedColumn();
}

int GridView::defaultRowHeight() const
{
    return fontMetrics().height() + 6;
}

int GridView::defaultColumnWidth() const
{
    return defaultColumnWidth_;
}

QFont GridView::zoomed(const QFont& font) const
{
    if (zoom_ == 100)
        return font;
    QFont out = font;
    if (font.pointSizeF() > 0)
        out.setPointSizeF(font.pointSizeF() * zoom_ / 100.0);
    else if (font.pixelSize() > 0)
        out.setPixelSize(qRound(font.pixelSize() * zoom_ / 100.0));
    return out;
}

int GridView::pixels(int twips) const
{
    return zoom_ == 100 ? Twips(twips) : qRound(twips * zoom_ / 1500.0);
}

int GridView::rowHeight() const
{
    return layout_.rowTwips < 0 ? defaultRowHeight() : pixels(layout_.rowTwips);
}

int GridView::widthForAllColumns() const
{
    int columns = 0;
    if (layout_.columnTwips >= 0) {
        for (int width : ownWidths_)
            columns += width;
    } else {
        columns = model_->columnCount() * defaultColumnWidth_;
    }
    const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    return 2 * frameWidth() + verticalHeader()->width() + columns + scrollBar;
}

int GridView::heightForAllRows() const
{
    return 2 * frameWidth() + horizontalHeader()->height() + model_->rowCount() * rowHeight();
}

void GridView::setZoom(int percent)
{
    percent = qBound(MinZoom, percent, MaxZoom);
    if (percent == zoom_)
        return;
    // What was measured cell by cell scales with the text; the rest is measured afresh.
    measuredDefault_ = qCeil(double(measuredDefault_) * percent / zoom_);
    zoom_ = percent;
    const QFont font = zoomed(layout_.font);
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    applyGridLayout(false);
    fillSpace();
    viewport()->update();
    Q_EMIT columnWidthsChanged(); // the rows changed height in any case
}

void GridView::setFillsSpace(bool fill)
{
    fills_ = fill;
    // The last column takes the pixels the shares leave only while the columns leave room
    // (fillSpace); a stretched section makes the header visit every section at each resize.
    if (!fill)
        horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setStretchLastSection(fill);
    if (!fill) {
        extraWidth_ = extraHeight_ = 0;
        setDefaultWidth(defaultColumnWidth_);
        applyOwnColumnWidths(0, model_->columnCount() - 1);
        applyRowHeights();
    }
    fillSpace();
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fillSpace();
}

void GridView::fillSpace()
{
    if (!fills_ || filling_)
        return;
    filling_ = true;
    // Whether a scroll bar shows depends on the cells before filling: with one, there is no
    // room to share in that direction.
    const int columns = model_->columnCount();
    const int rows = model_->rowCount();
    const int naturalWidth = widthForAllColumns() - 2 * frameWidth() - verticalHeader()->width() -
                             (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
    const int naturalHeight = rows * rowHeight();
    int width = this->width() - 2 * frameWidth() - verticalHeader()->width();
    int height = this->height() - 2 * frameWidth() - horizontalHeader()->height();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = naturalWidth > width;
    bool down = naturalHeight > height;
    if (down)
        width -= barWidth;
    if (!across && naturalWidth > width)
        across = true;
    if (across)
        height -= barWidth;
    if (!down && naturalHeight > height) {
        down = true;
        width -= barWidth;
    }
    const int extraWidth = across || columns == 0 ? 0 : (width - naturalWidth) / columns;
    // Ten thousand hanchan columns leave no room, and then no column is stretched: a
    // stretched one would have the header walk every column on each resize and show.
    horizontalHeader()->setStretchLastSection(!across);
    const int extraHeight = down || rows == 0 ? 0 : (height - naturalHeight) / rows;
    if (extraWidth != extraWidth_) {
        extraWidth_ = extraWidth;
        horizontalHeader()->setDefaultSectionSize(defaultColumnWidth_ + extraWidth_);
        for (int section = 0; section < ownWidths_.size() && section < columns; ++section)
            horizontalHeader()->resizeSection(section, ownWidths_[section] + extraWidth_);
    }
    if (extraHeight != extraHeight_) {
        extraHeight_ = extraHeight;
        applyRowHeights();
    }
    filling_ = false;
}

void GridView::scrollToGridColumn(int column)
{
    if (model_->columnCount() == 0)
        return;
    // Columns just inserted may not have reached the scroll bar's range yet.
    updateGeometries();
    scrollTo(model_->index(0, qBound(0, column - 1, model_->columnCount() - 1)), EnsureVisible);
}

int GridView::cellWidth(const QString& text, const QFont& font) const
{
    // As the item delegate lays a cell out: the text between two insets, and the grid line.
    const int inset = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return textWidth(text, font) + 2 * inset + (showGrid() ? 1 : 0);
}

int GridView::headerWidth(const QString& text, const QFont& font) const
{
    return textWidth(text, font) + 2 * HeaderTextInset;
}

int GridView::textWidth(const QString& text, const QFont& font) const
{
    // The same few texts are measured again and again: the bounds and the last heading at
    // every new column, the names and balances at every new hanchan.
    const auto key = std::make_pair(text, font);
    if (const auto known = widths_.constFind(key); known != widths_.cend())
        return *known;
    if (widths_.size() >= MeasuredTextsAtMost)
        widths_.clear();
    const int width = qCeil(QFontMetricsF(font, this).horizontalAdvance(text));
    widths_.insert(key, width);
    return width;
}

QFont GridView::fontOf(const QVariant& font, const QFont& fallback) const
{
    return zoomed(font.canConvert<QFont>() ? font.value<QFont>() : fallback);
}

int GridView::headerWidth(int section, Qt::Orientation orientation, bool anyDigits) const
{
    const QString text = model_->headerData(section, orientation).toString();
    if (text.isEmpty())
        return 0;
    const QFont font = fontOf(model_->headerData(section, orientation, Qt::FontRole), layout_.font);
    return headerWidth(anyDigits ? WithWidestDigits(text, QFontMetricsF(font, this)) : text, font);
}

bool GridView::hasOwnWidth(int section) const
{
    return layout_.columnTwips >= 0 && section >= 0 && section < model_->columnCount();
}

int GridView::fittedDefaultWidth() const
{
    int width = pixels(DefaultColumnWidthTwips);
    const QFont font = zoomed(layout_.font);
    const QFontMetricsF metrics(font, this);
    for (const QString& text : layout_.bounds ? layout_.bounds() : QStringList())
        width = qMax(width, cellWidth(WithWidestDigits(text, metrics), font));
    // Header numbers only grow to the right: the first and the last header bound the rest.
    const int count = model_->columnCount();
    for (const int section : {0, count - 1}) {
        if (section >= 0 && !hasOwnWidth(section))
            width = qMax(width, headerWidth(section, Qt::Horizontal, true));
    }
    return qMax(width, measuredDefault_);
}

int GridView::fittedOwnWidth(int section) const
{
    int width = pixels(layout_.columnTwips);
    width = qMax(width, headerWidth(section, Qt::Horizontal, false));
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex cell = model_->index(row, section);
        const QString text = cell.data().toString();
        if (!text.isEmpty())
            width = qMax(width, cellWidth(text, fontOf(cell.data(Qt::FontRole), layout_.font)));
    }
    return width;
}

void GridView::applyRowHeights()
{
    horizontalHeader()->setFixedHeight(layout_.headerRowTwips < 0 ? defaultRowHeight()
                                                                  : pixels(layout_.headerRowTwips));
    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    for (int row = 0; row < model_->rowCount(); ++row)
        verticalHeader()->resizeSection(row, rowHeight() + extraHeight_);
}

void GridView::applyGridLayout(bool sinceReset)
{
    applyRowHeights();
    // After a reset every text may be another: the widths are worked out afresh.
    if (sinceReset)
        measuredDefault_ = 0;
    if (layout_.columnTwips >= 0) {
        // A reset gives every section the default size again: all are set anew.
        ownWidths_.resize(model_->columnCount());
        if (sinceReset)
            ownWidths_.fill(0);
    }
    bool changed = setDefaultWidth(fittedDefaultWidth());
    changed |= applyOwnColumnWidths(0, model_->columnCount() - 1);
    changed |= fitFixedColumn();
    if (changed)
        Q_EMIT columnWidthsChanged();
}

bool GridView::setDefaultWidth(int width)
{
    if (width == defaultColumnWidth_ &&
        horizontalHeader()->defaultSectionSize() == width + extraWidth_)
        return false;
    defaultColumnWidth_ = width;
    // This resizes every section, the ones with a width of their own too.
    horizontalHeader()->setDefaultSectionSize(width + extraWidth_);
    for (int section = 0; section < ownWidths_.size(); ++section)
        ownWidths_[section] = 0;
    applyOwnColumnWidths(0, model_->columnCount() - 1);
    fillSpace();
    return true;
}

void GridView::widenDefault(int width)
{
    if (width > defaultColumnWidth_ && setDefaultWidth(width))
        Q_EMIT columnWidthsChanged();
}

bool GridView::applyOwnColumnWidths(int firstColumn, int lastColumn)
{
    if (layout_.columnTwips < 0)
        return false;
    bool changed = false;
    for (int section = qMax(0, firstColumn); section <= lastColumn; ++section) {
        if (section >= model_->columnCount())
            break;
        const int width = fittedOwnWidth(section);
        if (ownWidths_.size() <= section)
            ownWidths_.resize(section + 1);
        if (ownWidths_[section] != width) {
            ownWidths_[section] = width;
            horizontalHeader()->resizeSection(section, width + extraWidth_);
            changed = true;
        }
    }
    if (changed)
        fillSpace();
    return changed;
}

bool GridView::fitFixedColumn()
{
    const int own = layout_.fixedColumnTwips;
    int width = own < 0 ? pixels(DefaultColumnWidthTwips) : pixels(own);
    for (int row = 0; row < model_->rowCount(); ++row)
        width = qMax(width, headerWidth(row, Qt::Vertical, false));
    if (verticalHeader()->width() == width && verticalHeader()->minimumWidth() == width)
        return false;
    verticalHeader()->setFixedWidth(width);
    updateGeometries();
    return true;
}

void GridView::fitChangedCells(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const int rows = bottomRight.row() - topLeft.row() + 1;
    const int columns = bottomRight.column() - topLeft.column() + 1;
    if (qint64(rows) * columns > MeasuredCellsAtMost) {
        widenDefault(fittedDefaultWidth());
        if (applyOwnColumnWidths(topLeft.column(), bottomRight.column()))
            Q_EMIT columnWidthsChanged();
        return;
    }
    bool ownChanged = false;
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
        if (hasOwnWidth(column)) {
            ownChanged |= applyOwnColumnWidths(column, column);
            continue;
        }
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const QModelIndex cell = model_->index(row, column);
            const QString text = cell.data().toString();
            if (text.isEmpty())
                continue;
            measuredDefault_ = qMax(measuredDefault_,
                                    cellWidth(text, fontOf(cell.data(Qt::FontRole), layout_.font)));
        }
    }
    if (ownChanged)
        Q_EMIT columnWidthsChanged();
    widenDefault(measuredDefault_);
}

void GridView::fitChangedHeaders(Qt::Orientation orientation, int first, int last)
{
    if (orientation == Qt::Vertical) {
        if (fitFixedColumn())
            Q_EMIT columnWidthsChanged();
        return;
    }
    if (applyOwnColumnWidths(first, last))
        Q_EMIT columnWidthsChanged();
    for (const int section : {first, last}) {
        if (section >= 0 && section < model_->columnCount() && !hasOwnWidth(section))
            widenDefault(headerWidth(section, Qt::Horizontal, false));
    }
}

bool GridView::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        if (auto* cells = dynamic_cast<ZoomedCellDelegate*>(itemDelegate()))
            cells->forgetPictures();
    }
    if (ActivationLooksTheSame(event, this))
        return QAbstractScrollArea::event(event); // past the item view's repaint of it all
    return QTableView::event(event);
}

bool GridView::viewportEvent(QEvent* event)
{
    if (ActivationLooksTheSame(event, this))
        return QAbstractScrollArea::viewportEvent(event);
    return QTableView::viewportEvent(event);
}

void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles)
{
    const qint64 cells = qint64(bottomRight.row() - topLeft.row() + 1) *
                         (bottomRight.column() - topLeft.column() + 1);
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid() ||
        cells > MeasuredCellsAtMost) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            const QModelIndex cell = model_->index(row, column);
            QTableView::dataChanged(cell, cell, roles);
        }
    }
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx == 0)
        return;
    // What moved is not painted again, which differs from painting it in two places: the
    // header's edge lines lie half a pixel into the next column at a fractional scale, so the
    // pixel beside the newly shown strip is painted with it; and Qt places text that starts
    // left of the view a little otherwise than the same text within it, so the column cut by
    // the left edge is painted afresh.
    QHeaderView* header = horizontalHeader();
    const int edge = dx < 0 ? viewport()->width() + dx - 1 : dx;
    QList<int> columns{edge, 1}; // left, width
    const int cut = header->logicalIndexAt(0);
    if (cut >= 0 && header->sectionViewportPosition(cut) < 0)
        columns << 0 << header->sectionViewportPosition(cut) + header->sectionSize(cut);
    for (qsizetype i = 0; i < columns.size(); i += 2) {
        viewport()->update(QRect(columns[i], 0, columns[i + 1], viewport()->height()));
        header->viewport()->update(QRect(columns[i], 0, columns[i + 1], header->height()));
    }
}

void GridView::holdColumnRepaints()
{
    // The table and its header repaint all they show at every inserted column, though only
    // what lies right of it moves.
    QWidget* header = horizontalHeader()->viewport();
    if (!viewport()->updatesEnabled() || !header->updatesEnabled())
        return;
    // Set directly: setUpdatesEnabled(true) would repaint everything when the hold ends.
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    header->setAttribute(Qt::WA_UpdatesDisabled, true);
    holding_ = true;
    offsetBeforeInsert_ = horizontalHeader()->offset();
}

void GridView::repaintInsertedColumns(int first)
{
    if (!holding_)
        return;
    holding_ = false;
    QHeaderView* header = horizontalHeader();
    // The view moves its columns to the start of the first one in view, which the screen
    // does not show: it stays where it was, and the next scroll starts from there.
    if (header->offset() != offsetBeforeInsert_)
        header->setOffset(offsetBeforeInsert_);
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    header->viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    // Stretched meanwhile, the last column changed width unpainted: all of it.
    if (header->stretchLastSection()) {
        viewport()->update();
        header->viewport()->update();
        return;
    }
    // From the pixel before it: the header's edge lines lie half a pixel into the column
    // before at a fractional scale.
    const int x = header->sectionViewportPosition(first) - 1;
    viewport()->update(QRect(x, 0, viewport()->width() - x, viewport()->height()));
    header->viewport()->update(
        QRect(x, 0, header->viewport()->width() - x, header->viewport()->height()));
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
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

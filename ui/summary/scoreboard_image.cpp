/*
 * Renders a night's scoreboard into a QImage. RenderScoreboard picks the players taking part and
 * measures one shared column width from every text that will be drawn. It then builds a money
 * table and blocks of score tables as plain grids of cells, sizes the image from them, and paints
 * them top to bottom with drawTable. The image height is worked out before painting from the same
 * run of titles, rows and margins that the drawing lambdas step through, so the two must change
 * together. Only hanchans from index `first` on are measured and drawn.
 */
#include "scoreboard_image.h"

#include "app/night.h"
#include "app/night_export.h"
#include "app/settle_up.h"
#include "formats/yen_text.h"
#include "ui/common/look.h"

#include <QCoreApplication>
#include <QPainter>

namespace vesk::ui {

namespace {

// The gap around the image's edge and below each table; it is also the left x of every table and
// title.
constexpr int Margin = 16;
constexpr int BlockColumns = 20;
constexpr int Padding = 8;
const QColor HeaderFill(0xEC, 0xEC, 0xEC);
const QColor Lines(0xC0, 0xC0, 0xC0);

// Players are numbered from 1, so player p's score sits at index p - 1. A score for which
// isPresent is false gives an empty text, and so an empty cell.
QString scoreText(const HanchanRecord& record, int player)
{
    const qint32 score = record.scores[std::size_t(player - 1)];
    return HanchanRecord::isPresent(score) ? QString::number(score) : QString();
}

// One drawn cell. Header cells get the grey fill and centred text, the others white fill and
// right-aligned text. `red` switches the text pen to the negative-yen colour.
struct Cell {
    QString text;
    bool header = false;
    bool red = false;
};

// Draws one table (rows of cells, the first row and column as headers) at `top`;
// returns its height.
int drawTable(QPainter& painter, int top, const QList<QList<Cell>>& rows, int nameWidth,
              int columnWidth, int rowHeight)
{
    for (int r = 0; r < rows.size(); ++r) {
        int x = Margin;
        for (int c = 0; c < rows[r].size(); ++c) {
            const int w = c == 0 ? nameWidth : columnWidth;
            const QRect box(x, top + r * rowHeight, w, rowHeight);
            const Cell& cell = rows[r][c];
            painter.fillRect(box, cell.header ? HeaderFill : Qt::white);
            // The pen is set twice per cell, grey for the border and then black or red for the
            // text, because drawRect and drawText both draw with the current pen.
            painter.setPen(Lines);
            painter.drawRect(box);
            painter.setPen(cell.red ? NegativeYenColour() : QColor(Qt::black));
            const Qt::Alignment align =
                cell.header ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
            // The Padding inset on both sides keeps right-aligned numbers off the border line.
            painter.drawText(box.adjusted(Padding, 0, -Padding, 0), align, cell.text);
            x += w;
        }
    }
    // Every row has the same height, so the height is rows × rowHeight: the money table's two rows
    // at a rowHeight of 27 give 54.
    return int(rows.size()) * rowHeight;
}

using Table = QList<QList<Cell>>;

QString amountHeading()
{
    return QCoreApplication::translate("vesk::ui::ScoreboardImage", "金額");
}

// The board's two widths: the names' column and every other, each from the widest text it
// holds.
struct ColumnWidths {
    int name = 0;
    int column = 0;
};

// The money table (names across) and the score blocks (hanchans across) share widths.column. It is
// therefore the widest of the totals, the names, the hanchan headings and the scores. The name
// column must also hold the amount heading, which labels the money table's second row.
ColumnWidths measureColumns(const Night& night, const QList<int>& players, int first,
                            const QFontMetrics& fm)
{
    ColumnWidths widths;
    widths.name = fm.horizontalAdvance(amountHeading());
    for (const int p : players)
        widths.name = std::max(widths.name, fm.horizontalAdvance(night.displayName(p)));
    widths.name += 2 * Padding;
    // A floor of six characters' width, so that a night of short scores still gets readable
    // columns.
    int column = fm.horizontalAdvance(QStringLiteral("-00000"));
    for (const int p : players) {
        if (const auto total = night.balance(p))
            column = std::max(column, fm.horizontalAdvance(YenText(*total)));
        column = std::max(column, fm.horizontalAdvance(night.displayName(p)));
    }
    for (int h = first; h < night.hanchanCount(); ++h) {
        column = std::max(column, fm.horizontalAdvance(HanchanHeading(night.hanchan(h).number)));
        for (const int p : players)
            column = std::max(column, fm.horizontalAdvance(scoreText(night.hanchan(h), p)));
    }
    widths.column = column + 2 * Padding;
    return widths;
}

// The balances: names across, one row of totals.
Table moneyTable(const Night& night, const QList<int>& players)
{
    // Row 0 holds the names as headers over an empty corner. Row 1 starts with the amount heading
    // and holds each total, which is empty when the player has no balance and red when it is below
    // zero.
    Table money(2);
    money[0].append({QString(), true});
    money[1].append({amountHeading(), true});
    for (const int p : players) {
        money[0].append({night.displayName(p), true});
        const auto total = night.balance(p);
        money[1].append({total ? YenText(*total) : QString(), false, total && *total < 0});
    }
    return money;
}

// The scores from hanchan `first` on, in blocks of BlockColumns hanchans: names down the
// side.
QList<Table> scoreBlocks(const Night& night, const QList<int>& players, int first)
{
    const int count = night.hanchanCount();
    QList<Table> blocks;
    // With first 0 and 45 hanchans, the blocks start at 0, 20 and 40, and the last one holds 5
    // score columns.
    for (int start = first; start < count; start += BlockColumns) {
        Table block(players.size() + 1);
        block[0].append({QString(), true});
        for (int i = 0; i < players.size(); ++i)
            block[i + 1].append({night.displayName(players[i]), true});
        for (int h = start; h < std::min(count, start + BlockColumns); ++h) {
            // Each column is headed by the hanchan's own number, which is read from the record
            // rather than taken from its index h.
            const int column = night.hanchan(h).number;
            block[0].append({HanchanHeading(column), true});
            for (int i = 0; i < players.size(); ++i) {
                const QString text = scoreText(night.hanchan(h), players[i]);
                // A score is red when its text starts with a minus sign; an empty text is never
                // red.
                block[i + 1].append({text, false, text.startsWith(QLatin1Char('-'))});
            }
        }
        blocks.append(block);
    }
    return blocks;
}

} // namespace

QImage RenderScoreboard(const Night& night)
{
    const QFont font = UiFont(11);
    const QFont titleFont = UiFont(13, true);
    const QFontMetrics fm(font);
    const QFontMetrics titleMetrics(titleFont);

    QList<int> players;
    // Player numbers run from 1 to PlayerCount, and only players who take part get a column.
    for (int p = 1; p <= PlayerCount; ++p) {
        if (night.takesPart(p))
            players.append(p);
    }
    const int count = night.hanchanCount();
    // With a maximum of 400 and 450 hanchans, first is 50 and the latest 400 are drawn. With 30
    // hanchans, first is 0 and all of them are drawn.
    const int first = std::max(0, count - ScoreboardImageMaxHanchans);
    const ColumnWidths widths = measureColumns(night, players, first, fm);
    const int rowHeight = fm.height() + 10;
    const Table money = moneyTable(night, players);
    const QList<Table> blocks = scoreBlocks(night, players, first);

    const QString title = QCoreApplication::translate("vesk::ui::ScoreboardImage", "収支");
    // The scores title gives a count only when older hanchans were dropped: 450 hanchans give
    // "latest 400".
    const QString scoresTitle =
        first > 0
            ? QCoreApplication::translate("vesk::ui::ScoreboardImage", "点数（最新の %1 半荘）")
                  .arg(count - first)
            : QCoreApplication::translate("vesk::ui::ScoreboardImage", "点数");
    const int moneyWidth = widths.name + int(players.size()) * widths.column;
    // The widest block has min(20, count - first) score columns. With no hanchans it is just the
    // name column, and the money table or the title then sets the width.
    const int blockWidth = widths.name + std::min(BlockColumns, count - first) * widths.column;
    const int width = 2 * Margin + std::max({moneyWidth, blockWidth,
                                             titleMetrics.horizontalAdvance(scoresTitle)});
    const int titleHeight = titleMetrics.height() + 8;
    // This must match the drawing below. It adds the top margin, the title, the two-row money
    // table and the margin that drawBoard adds after it. If there are blocks, it adds a second
    // title and, for each block, players + 1 rows plus a margin.
    int height = Margin + titleHeight + 2 * rowHeight + Margin;
    if (!blocks.isEmpty())
        height +=
            titleHeight + int(blocks.size()) * ((int(players.size()) + 1) * rowHeight + Margin);

    // QImage leaves new pixel data uninitialised, so the image is filled white before anything is
    // painted.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    int y = Margin;
    // drawTitle moves y past the title and switches back to the body font. drawTable relies on
    // that font, because it never sets one itself.
    const auto drawTitle = [&](const QString& text) {
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(Margin, y, width - 2 * Margin, titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        y += titleHeight;
        painter.setFont(font);
    };
    const auto drawBoard = [&](const Table& table) {
        // Each board moves y by its own height plus a Margin, matching the height computed above.
        y += drawTable(painter, y, table, widths.name, widths.column, rowHeight) + Margin;
    };
    drawTitle(title);
    drawBoard(money);
    if (!blocks.isEmpty()) {
        drawTitle(scoresTitle);
        for (const Table& block : blocks)
            drawBoard(block);
    }
    return image;
}

} // namespace vesk::ui
